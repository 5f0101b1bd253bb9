#pragma once

#include <wx/event.h>

// Command events without a class of their own, carried by a plain wxCommandEvent.

// The content of an editable control changed; the integer says how (1: it became null).
wxDECLARE_EVENT(wxEVT_CONTENT_CHANGED, wxCommandEvent);
// A configuration value changed, so the main window rebuilds its user menu.
wxDECLARE_EVENT(wxEVT_REFRESH_USER_MENU, wxCommandEvent);
