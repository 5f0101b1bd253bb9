#pragma once

#include "viewers/gauges/FontSizePanel.h"

#include <vector>

// The font sizes both graph gauges keep: one a text of the gauge, each under its title, all
// starting at one size.
class GraphFontSizes
{
public:
    static constexpr long kDefaultSize = 10;

    // The keys of the texts, in the order their menu shows them.
    static const std::vector<const char*>& keys();
    // Every text at the default size, under its title.
    static void fillDefaults(FontSizeTable& sizes);

private:
    GraphFontSizes() = delete;
};
