#pragma once

#include "toolkit/drawing/wxAgg2DrawerProviderBase.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/colour.h>

class wxAgg2;

// Paints a filled rectangle with a 3-D edge into a drawing context. The caller sets the brush
// (the fill, from which both edge shades come) and the pen width; the drawer sets the pen's
// style and colour itself.
class BorderProviderBase : public wxAgg2DrawerProviderBase
{
public:
    explicit BorderProviderBase(int kind) : m_kind(kind) {}
    ~BorderProviderBase() override = default;

    // The whole context.
    bool draw(wxAgg2* context) override;
    // False, with nothing drawn, for a missing or invalid context.
    virtual bool draw(wxAgg2* context, const wxRealRect& rect) = 0;

    int getKind() const { return m_kind; }

    // The shades of the edges: the fill's lightness moved up or down, clamped.
    static wxColour lightEdge(const wxColour& fill);
    static wxColour darkEdge(const wxColour& fill);

    static constexpr double LIGHT_DELTA = 0.2353;
    static constexpr double DARK_DELTA = 0.1569;

protected:
    // Draws the top and left edges in one colour, then the bottom and right ones in the other.
    static void drawEdges(wxAgg2& context, const wxRealRect& rect, const wxColour& topLeft,
                          const wxColour& bottomRight);

private:
    int m_kind;
};
