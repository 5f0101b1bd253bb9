/*
 * Connects a combo box to its validator part. The constructor attaches the two, and from then on
 * text and focus events are reported to the validator, which handles null text and changes.
 */
#include "toolkit/bitmapcanvas/wxComboBoxNullEx.h"

#include <wx/event.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxComboBoxNullEx, wxComboBox);

wxBEGIN_EVENT_TABLE(wxComboBoxNullEx, wxComboBox)
    EVT_SET_FOCUS(wxComboBoxNullEx::OnSetFocus)
    EVT_KILL_FOCUS(wxComboBoxNullEx::OnKillFocus)
wxEND_EVENT_TABLE()

wxComboBoxNullEx::wxComboBoxNullEx(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxString& nullText, const wxPoint& pos, const wxSize& size,
                                   const wxArrayString& choices, long style, const wxValidator& validator,
                                   const wxString& name, bool queueEvents)
    : wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
{
    attachControl(this, value, nullText, queueEvents);
    // Bound only after attachControl, so a text event sent while attaching does not count as an
    // edit.
    Bind(wxEVT_TEXT, &wxComboBoxNullEx::OnTextUpdated, this);
}

void wxComboBoxNullEx::OnTextUpdated(wxCommandEvent& event)
{
    event.Skip();
    onContentEdited(true);
}

void wxComboBoxNullEx::OnSetFocus(wxFocusEvent& event)
{
    // The native control needs focus events too, so both focus handlers skip them.
    event.Skip();
    onFocusIn();
}

void wxComboBoxNullEx::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    onFocusOut();
}
