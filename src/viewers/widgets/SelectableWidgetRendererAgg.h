#pragma once

#include "viewers/widgets/SelectableWidgetRendererBase.h"

// The selection frame drawn anti-aliased: a white veil with four square corner handles.
class SelectableWidgetRendererAgg : public SelectableWidgetRendererBase
{
public:
    SelectableWidgetRendererAgg() = default;
    ~SelectableWidgetRendererAgg() override = default;

    // Null for an empty size, where there is nothing to draw on.
    wxBitmap* createShape(const wxRect& rect) override;
};
