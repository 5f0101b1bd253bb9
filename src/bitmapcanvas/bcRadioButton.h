#pragma once

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>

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
class bcRadioButton : public BitmapCanvasWidgetBase
{
public:
    enum : uint32_t
    {
        STATE_PRESSED = 1,
        STATE_CHECKED = 2
    };

    bcRadioButton();
    bcRadioButton(BitmapCanvasParentBase* parent, int id, const wxString& label, int group,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~bcRadioButton() override;

    void DrawWidget() override;
    virtual void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) {}
    bool AcceptsFocus() const override { return false; }
    virtual wxSize getBestSize();

    bool isChecked() const { return (m_state & STATE_CHECKED) != 0; }
    bool isPressed() const { return (m_state & STATE_PRESSED) != 0; }
    // Touches no other member of the group.
    void setChecked(bool checked);
    void setGroup(int group) { m_group = group; }
    int getGroup() const { return m_group; }
    void uncheckGroup();

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    wxString fontPath() const;
    void OnHostLeftUp(wxMouseEvent& event);

    uint32_t m_state = 0;
    int m_group = 0;
    wxString m_label;
    wxWeakRef<wxWindow> m_watchedHost;

    wxDECLARE_DYNAMIC_CLASS(bcRadioButton);
    wxDECLARE_EVENT_TABLE();
};
