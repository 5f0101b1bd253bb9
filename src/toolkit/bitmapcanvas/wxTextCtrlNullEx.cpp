/*
 * Connects a text field to its validator part: the constructor attaches them, then edits and focus
 * changes are reported to the validator.
 */
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"

#include <wx/event.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTextCtrlNullEx, wxTextCtrl);

wxBEGIN_EVENT_TABLE(wxTextCtrlNullEx, wxTextCtrl)
    EVT_SET_FOCUS(wxTextCtrlNullEx::OnSetFocus)
    EVT_KILL_FOCUS(wxTextCtrlNullEx::OnKillFocus)
wxEND_EVENT_TABLE()

wxTextCtrlNullEx::wxTextCtrlNullEx(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxString& nullText, const wxPoint& pos, const wxSize& size,
                                   long style, const wxValidator& validator, const wxString& name,
                                   bool queueEvents)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name)
{
    attachControl(this, value, nullText, queueEvents);
    // Comes after attachControl, so text events sent during attaching are not taken for edits.
    Bind(wxEVT_TEXT, &wxTextCtrlNullEx::OnTextUpdated, this);
}

void wxTextCtrlNullEx::OnTextUpdated(wxCommandEvent& event)
{
    // Skipping lets other handlers of the same text event run as well.
    event.Skip();
    onContentEdited(true);
}

void wxTextCtrlNullEx::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    onFocusIn();
}

void wxTextCtrlNullEx::OnKillFocus(wxFocusEvent& event)
{
    // The native field must also see focus events, for instance to manage its caret.
    event.Skip();
    onFocusOut();
}
