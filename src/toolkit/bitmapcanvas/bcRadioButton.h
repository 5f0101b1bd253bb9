#pragma once

#include "toolkit/bitmapcanvas/bcToggleWidgetBase.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

// Style bits of bcRadioButton.
enum : long
{
    BCRB_TOGGLE = 0x1,
    BCRB_GRADIENT_REVERSED = 0x2,
    BCRB_TEXT_SHADOW = 0x4,
    BCRB_AUTO_SIZE = 0x8
};

// A drawn radio button: a gradient circle with a dot when selected, the label to its right.
// Buttons with the same group number on one canvas exclude each other; a click posts
// wxEVT_COMMAND_RADIOBUTTON_SELECTED.
class bcRadioButton : public bcToggleWidgetBase
{
public:
    bcRadioButton();
    bcRadioButton(BitmapCanvasParentBase* parent, int id, const wxString& label, int group,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~bcRadioButton() override;

    void DrawWidget() override;
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}
    wxSize getBestSize() override;

    // setChecked touches no other member of the group.
    void setGroup(int group) { m_group = group; }
    int getGroup() const { return m_group; }
    void uncheckGroup();

protected:
    void onClick() override;

private:
    int m_group = 0;

    wxDECLARE_DYNAMIC_CLASS(bcRadioButton);
};
