#pragma once

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxButton;
class wxTextCtrl;

// The one-number question of the 2D table editor: a value field and OK, placed under the cell
// or header it edits. A value counts only when the whole text is one number within the limits.
class QUORCellEditorDialog : public wxDialog
{
public:
    // The field holds at most this many characters.
    static constexpr int kMaxLength = 6;

    // rect is the edited cell in screen coordinates; the field shows initialText when it is
    // not empty, else the value printed with format.
    QUORCellEditorDialog(wxWindow* parent, float value, float minValue, float maxValue, const wxRect& rect,
                         const wxFont& font, const wxColour& textColour, const wxString& format,
                         const wxString& initialText);

    // The box widens to show the whole title; it is never narrower than its field and OK.
    void SetTitle(const wxString& title) override;
    // What the value must be, for the message after a value that was not accepted.
    wxString rangeText() const { return m_rangeText; }

    bool isValueAccepted() const { return m_valueAccepted; }
    float getEnteredValue() const { return m_value; }

    // The whole text as one number in the C locale, finite; nothing else around it.
    static bool parseValue(const wxString& text, double* value);
    // The top-left corner that puts a dialog of that size under the cell, held inside the
    // parent's rectangle at its right and bottom edges (and at its left and top ones).
    static wxPoint placement(const wxRect& cell, const wxRect& parent, const wxSize& size);
    // printf of one number in the C locale.
    static wxString formatNumber(const wxString& format, double value);

protected:
    void OnOK(wxCommandEvent& event);

    bool m_valueAccepted = false;
    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 0.0f;
    wxTextCtrl* m_textCtrl = nullptr;
    wxButton* m_okButton = nullptr;
    wxString m_rangeText;
    // The edited cell and the parent's rectangle, to place the box again when it widens.
    wxRect m_cellRect;
    wxRect m_parentRect;

private:
    wxDECLARE_EVENT_TABLE();
};
