#pragma once

#include "foundation/geometry/wxRealSize.h"

// What a drawing context needs of a widget it is made for: the widget's size. The widgets
// sit above the drawing layer, so they reach the context through this interface.
class wxAgg2SizeSourceIF
{
public:
    virtual ~wxAgg2SizeSourceIF() = default;

    // An empty size when the widget has none.
    virtual wxRealSize getSize() const = 0;
};
