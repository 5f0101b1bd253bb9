#pragma once

#include "toolkit/bitmapcanvas/bcToggleWidgetBase.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxAgg2;

// Style bits of bcCheckBox.
enum : long
{
    BCCB_CHECK_MARK = 0x1,
    BCCB_SQUARE_MARK = 0x2,
    BCCB_CROSS_MARK = 0x4,
    BCCB_CROSS_MARK_FULL = 0x8,
    BCCB_CUSTOM_MARK = 0x10,
    BCCB_GRADIENT_REVERSED = 0x20,
    BCCB_TEXT_SHADOW = 0x40,
    BCCB_AUTO_SIZE = 0x100,
    BCCB_BOX_FROM_HEIGHT = 0x200
};

// A drawn check box: a gradient box with one of several marks, the label to its right. A
// click (press and release on the box) toggles it and posts wxEVT_COMMAND_CHECKBOX_CLICKED.
class bcCheckBox : public bcToggleWidgetBase
{
public:
    bcCheckBox();
    bcCheckBox(BitmapCanvasParentBase* parent, int id, const wxString& label,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~bcCheckBox() override;

    void DrawWidget() override;
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}
    wxSize getBestSize() override;
    virtual wxRealRect getEmptyRect() { return wxRealRect(0, 0, 0, 0); }

    void setCustomMark(const RealPointArray& points);

protected:
    void onClick() override;

private:
    void drawMark(wxAgg2& context, const wxRealRect& box);

    RealPointArray m_markPoints;

    wxDECLARE_DYNAMIC_CLASS(bcCheckBox);
};
