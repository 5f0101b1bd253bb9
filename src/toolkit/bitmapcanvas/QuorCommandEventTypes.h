#pragma once

#include <wx/event.h>

// Command events without a class of their own, carried by a plain wxCommandEvent.

// The content of an editable control changed; the integer says how (1: it became null).
wxDECLARE_EVENT(wxEVT_CONTENT_CHANGED, wxCommandEvent);
// The graph descriptor editors' change notice is the same event: what their fields send and
// what their panels post travel together (the integer: 1 a value edited, 2 the structure).
inline const wxEventTypeTag<wxCommandEvent>& DESC_CHANGE_EVENT = wxEVT_CONTENT_CHANGED;
// A configuration value changed, so the main window rebuilds its user menu.
wxDECLARE_EVENT(wxEVT_REFRESH_USER_MENU, wxCommandEvent);
