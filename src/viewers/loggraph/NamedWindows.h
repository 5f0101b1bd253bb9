#pragma once

#include <wx/string.h>

class wxWindow;

// The process-wide registry of windows by name: it keeps ids, so a window that has gone is
// never handed out; its stale entry is dropped at the next lookup.
void registerNamedWindow(const wxString& name, wxWindow* window);
wxWindow* findNamedWindow(const wxString& name);
