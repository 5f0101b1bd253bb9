#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxFont;
class wxStaticBoxSizer;
class wxStaticText;
class wxWindow;

// The bold headings, verdicts and group titles of the dialogs, panels and wizard pages.
class BoldText
{
public:
    // A new label in the parent's font, bold, at the point size.
    static wxStaticText* create(wxWindow* parent, const wxString& text, int pointSize, wxWindowID id = wxID_ANY);
    // A new group box titled in bold black, with its sizer laid out in the orientation; the
    // box's controls are its children.
    static wxStaticBoxSizer* group(wxWindow* parent, const wxString& title, int orientation);
    // Gives a label or a button another font and keeps it room for its label in that font.
    static void setFont(wxWindow* window, const wxFont& font);
};
