#pragma once

#include <wx/string.h>

class wxFrame;

// A top-level "Help" frame without parent showing the page at the path; returned hidden, the
// caller places and shows it. It goes like any top-level window when closed.
wxFrame* showHelpFrame(const wxString& pagePath);
