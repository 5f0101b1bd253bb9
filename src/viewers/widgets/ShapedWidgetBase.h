#pragma once

#include <wx/region.h>

// A widget that can describe its outline, so that the window carrying it can cut itself to
// that shape, and that remembers whether the carrier currently does.
class ShapedWidgetBase
{
public:
    ShapedWidgetBase() = default;
    virtual ~ShapedWidgetBase() = default;

    // In the widget's own client coordinates.
    virtual wxRegion GetShape() = 0;
    virtual wxRegion GetBorderRegion() = 0;
    virtual bool isShaped() { return m_shaped; }
    virtual void setShaped(bool shaped) { m_shaped = shaped; }

protected:
    bool m_shaped = false;
};
