#pragma once

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "common/RealPointArray.h"
#include "common/wxRealRect.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>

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
class bcCheckBox : public BitmapCanvasWidgetBase
{
public:
    enum : uint32_t
    {
        STATE_PRESSED = 1,
        STATE_CHECKED = 2
    };

    bcCheckBox();
    bcCheckBox(BitmapCanvasParentBase* parent, int id, const wxString& label,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~bcCheckBox() override;

    void DrawWidget() override;
    virtual void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) {}
    bool AcceptsFocus() const override { return false; }
    virtual wxSize getBestSize();
    virtual wxRealRect getEmptyRect() { return wxRealRect(0, 0, 0, 0); }

    bool isChecked() const { return (m_state & STATE_CHECKED) != 0; }
    bool isPressed() const { return (m_state & STATE_PRESSED) != 0; }
    void setChecked(bool checked);
    void setCustomMark(const RealPointArray& points);
    const wxString& getLabel() const { return m_label; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    void drawMark(wxAgg2& context, const wxRealRect& box);
    wxString fontPath() const;
    // A release that the box does not get still ends its press.
    void OnHostLeftUp(wxMouseEvent& event);
    void watchHost();

    uint32_t m_state = 0;
    wxString m_label;
    RealPointArray m_markPoints;
    wxWeakRef<wxWindow> m_watchedHost;

    wxDECLARE_DYNAMIC_CLASS(bcCheckBox);
    wxDECLARE_EVENT_TABLE();
};
