#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class bcSpinButton;
class bcTextCtrl;

// A number field with arrows at its right edge, keeping one integer within a range. The
// field takes digits and the minus sign; what is typed snaps into the range at once. The
// control posts nothing itself: the parts' events reach the host.
class bcSpinCtrl : public BitmapCanvasWidgetBase
{
public:
    bcSpinCtrl();
    bcSpinCtrl(BitmapCanvasParentBase* parent, int id, const wxString& value = wxString(),
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxSP_ARROW_KEYS, int minimum = 0, int maximum = 100, int initial = 0);
    ~bcSpinCtrl() override;

    bool Create(BitmapCanvasParentBase* parent, int id, const wxString& value, const wxPoint& position,
                const wxSize& size, long style, int minimum, int maximum, int initial);

    void DrawWidget() override {}
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}
    bool AcceptsFocus() const override { return false; }
    // Reaches the field and the arrows; the control's own enabled property stays.
    void Enable(bool enable = true) override;
    void Disable() override { Enable(false); }

    void SetValue(int value);
    // Text that is no base-10 number is ignored.
    void SetValue(const wxString& text);
    int GetValue() const { return m_value; }
    void SetRange(int minimum, int maximum);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }

    bcTextCtrl* getTextCtrl() const { return m_textCtrl; }
    bcSpinButton* getSpinButton() const { return m_spinButton; }

private:
    void OnSpin(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    int limited(int value) const;
    void showValue();

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bcTextCtrl* m_textCtrl = nullptr;
    bcSpinButton* m_spinButton = nullptr;
    int m_textId = -1;
    int m_spinId = -1;

    wxDECLARE_DYNAMIC_CLASS(bcSpinCtrl);
};
