/*
 * Asks for one number in a small modal box and keeps it only if it parses completely and lies
 * within the limits. The constructor builds the field and button, then stores the cell and parent
 * rectangles, and only then lets SetTitle size and place the box. Pressing OK runs the text
 * through parseValue and sets the accepted flag, which the caller reads after the box has closed.
 * Printing and parsing both switch the calling thread to the C locale for the length of one call.
 */
#include "tuning/tables/QUORCellEditorDialog.h"

#include "toolkit/drawing/TitleBarWidth.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
// Made on first use and kept for the life of the process, so it is not freed after a call.
locale_t cellDialogCLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isNumberCharacter(wxUniChar c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}
} // namespace

wxBEGIN_EVENT_TABLE(QUORCellEditorDialog, wxDialog)
    EVT_BUTTON(wxID_OK, QUORCellEditorDialog::OnOK)
wxEND_EVENT_TABLE()

QUORCellEditorDialog::QUORCellEditorDialog(wxWindow* parent, float value, float minValue, float maxValue,
                                           const wxRect& rect, const wxFont& font, const wxColour& textColour,
                                           const wxString& format, const wxString& initialText)
    : wxDialog(parent, wxID_ANY, wxString(), rect.GetPosition(), rect.GetSize(),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_min(minValue),
      m_max(maxValue)
{
    m_rangeText = formatNumber(format, minValue) + " and " + formatNumber(format, maxValue);
    // There is no sizer yet, so the base class is called directly just to store the text; the call
    // at the end of the constructor does the sizing.
    wxDialog::SetTitle(m_rangeText);

    const wxString text = initialText.empty() ? formatNumber(format, value) : initialText;
    m_textCtrl = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxSize(140, -1), wxTE_CENTRE,
                                wxTextValidator(wxFILTER_NUMERIC));
    m_textCtrl->SetMaxLength(kMaxLength);
    if (font.IsOk())
        m_textCtrl->SetFont(font);
    m_textCtrl->SetForegroundColour(textColour);

    m_okButton = new wxButton(this, wxID_OK, "&OK", wxDefaultPosition, wxSize(60, -1));
    m_okButton->SetDefault();
    // Escape and the close box cancel. The box shows no Cancel button, which is what the
    // toolkit's own Escape would press.
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            EndDialog(wxID_CANCEL);
        else
            event.Skip();
    });

    m_textCtrl->SetFocus();
    if (!initialText.empty())
    {
        // A typed character goes after the given text instead of replacing it.
        m_textCtrl->SetSelection(-1, 0);
        m_textCtrl->SetInsertionPointEnd();
        // GTK selects an entry's whole text when it gains the focus, after this.
        m_textCtrl->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            CallAfter([this] { m_textCtrl->SetInsertionPointEnd(); });
        });
    }

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_textCtrl, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    sizer->Add(m_okButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);

    m_cellRect = rect;
    m_parentRect = parent != nullptr ? parent->GetScreenRect() : wxRect();
    // Must come after the sizer and both rectangles are set, because the override measures the one
    // and places the box by the others.
    SetTitle(GetTitle());
}

void QUORCellEditorDialog::SetTitle(const wxString& title)
{
    wxDialog::SetTitle(title);
    if (GetSizer() == nullptr)
        return;
    // Fitted to the field and OK alone, the title bar cut the middle out of the title. Sized by
    // its inside: the outside counts the window manager's frame as the toolkit last learnt it.
    const wxSize fitting = GetSizer()->ComputeFittingClientSize(this);
    const int width = std::max(fitting.x, titleBarWidth(*this));
    SetMinClientSize(wxSize(width, fitting.y));
    SetClientSize(wxSize(width, fitting.y));
    const wxRect parent = m_parentRect.IsEmpty() ? wxRect(m_cellRect.GetPosition(), GetSize()) : m_parentRect;
    // GetSize is read after the client size was set, so the placement counts the new width and the
    // frame.
    Move(placement(m_cellRect, parent, GetSize()));
}

wxString QUORCellEditorDialog::formatNumber(const wxString& format, double value)
{
    const std::string pattern = format.ToStdString();
    const locale_t previous = uselocale(cellDialogCLocale());
    char buffer[128];
    // Text longer than 127 characters is cut to fit the buffer; only a negative result counts as a
    // failure and gives an empty string.
    const int length = std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
    uselocale(previous);
    if (length < 0)
        return wxString();
    return wxString::FromAscii(buffer);
}

bool QUORCellEditorDialog::parseValue(const wxString& text, double* value)
{
    if (text.empty())
        return false;
    // strtod alone would also take leading blanks, hex, "inf" and "nan".
    for (wxUniChar c : text)
        if (!isNumberCharacter(c))
            return false;
    // The characters have been checked as plain ASCII, so the narrow copy loses nothing and its
    // length can be compared with where strtod stopped.
    const std::string narrow = text.ToStdString();
    const locale_t previous = uselocale(cellDialogCLocale());
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(narrow.c_str(), &end);
    const int error = errno;
    uselocale(previous);
    // strtod must have used every character: "1e" stops after the 1 and is refused. A text too
    // small for a double that comes out as 0 passes as 0. On failure value is left unwritten.
    if (end != narrow.c_str() + narrow.size() || !std::isfinite(parsed) || (error == ERANGE && parsed != 0.0))
        return false;
    *value = parsed;
    return true;
}

// A cell at x 100, 50 wide, with a dialog 200 wide gives x 25; a parent starting at 60 moves that
// to 60. The left and top edges are tested first, and the opposite edge is then not looked at.
wxPoint QUORCellEditorDialog::placement(const wxRect& cell, const wxRect& parent, const wxSize& size)
{
    const int x0 = cell.x + cell.width / 2 - size.x / 2;
    const int y0 = cell.y + cell.height;
    int x = x0;
    if (parent.x > x0)
        x = parent.x;
    else if (x0 + size.x > parent.x + parent.width - 1)
        x = parent.x + parent.width - 1 - size.x;
    int y = y0;
    if (parent.y > y0)
        y = parent.y;
    else if (y0 + size.y > parent.y + parent.height - 1)
        y = parent.y + parent.height - 1 - size.y;
    return wxPoint(x, y);
}

void QUORCellEditorDialog::OnOK(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_okButton)
    {
        double parsed = 0.0;
        if (parseValue(m_textCtrl->GetValue(), &parsed))
        {
            // The limits are floats, so the number is compared as one: 0.1f is slightly above the
            // double 0.1, and a typed 0.1 would otherwise fail a minimum of 0.1f. A number out of
            // range still closes the box, with the accepted flag left false.
            const float narrowed = float(parsed);
            if (narrowed >= m_min && narrowed <= m_max)
            {
                m_value = narrowed;
                m_valueAccepted = true;
            }
        }
    }
    // The dialog's own OK handling validates the field and ends the modal loop.
    event.Skip();
}
