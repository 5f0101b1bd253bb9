#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxStaticText;
class wxWindow;

// The bold headings and verdicts of the dialogs and wizard pages.
class BoldText
{
public:
    // A new label in the parent's font, bold, at the point size.
    static wxStaticText* create(wxWindow* parent, const wxString& text, int pointSize, wxWindowID id = wxID_ANY);
};
