#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

// Style bits of bcStaticLine.
enum : long
{
    BCSL_HORIZONTAL = 0x1,
    BCSL_VERTICAL = 0x2
};

// An etched separator, horizontal or vertical; a horizontal one may carry a label set into
// the line. It takes no clicks, keys or focus.
class bcStaticLine : public BitmapCanvasWidgetBase
{
public:
    bcStaticLine();
    bcStaticLine(BitmapCanvasParentBase* parent, int id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = BCSL_HORIZONTAL);

    void DrawWidget() override;
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}
    bool AcceptsFocus() const override { return false; }

    void setLabel(const wxString& label);
    wxString getLabel() const { return m_label; }
    // Above 0.0001 and below 1 a share of the width, otherwise pixels from the left.
    void setLabelPosition(double position);
    double getLabelPosition() const { return m_labelPos; }
    // The label's enclosing pixels when drawn at (0, 0); all zero without a font.
    wxRect measureLabel();
    // Where the gap for the label begins on a line of the width.
    double labelStart(double width) const;

    static const wxColour& darkColour();

private:
    wxString fontPath() const;

    double m_labelPos = 0;
    wxString m_label;
    double m_labelGap = 3;

    wxDECLARE_DYNAMIC_CLASS(bcStaticLine);
};
