#pragma once

#include "toolkit/bitmapcanvas/wxPanelWithCtrlExBase.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <functional>

class wxTextCtrl;

// A colour as text ("#RRGGBB" when opaque, "rgba(r,g,b,a)" otherwise, empty for none, which
// shows "NULL" while the field is not being typed in) with a button that opens the colour
// dialog. Every write marks the field and tells the owner.
class ColorSetupPanel : public wxPanelWithCtrlExBase
{
public:
    // No window.
    ColorSetupPanel() = default;
    ColorSetupPanel(wxWindow* parent, const wxColour& colour, int stringFlags);

    void setColour(const wxColour& colour);
    wxColour getColour() const;
    void setText(const wxString& text);
    wxString getText() const;
    void setVariantValue(const wxVariant& value) override;
    wxVariant getVariantValue() override;

    void OnOpenColorDialog(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    // Stands in for the modal colour dialog in tests: given the preset, fills the chosen
    // colour and returns the dialog's end code.
    using ColourDialogRunner = std::function<int(wxWindow* parent, const wxColour& preset, wxColour& chosen)>;
    static void setColourDialogRunner(ColourDialogRunner runner);

private:
    wxTextCtrl* m_text = nullptr;
    int m_stringFlags = 4;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ColorSetupPanel);
    wxDECLARE_EVENT_TABLE();
};
