#pragma once

#include <wx/panel.h>

class wxFrame;
class wxStaticText;

// Fills a tool window that has no table to show with the reason, wrapped to the window's
// width; the window grows where a word (a long folder path) is wider than that.
class NoTableReason : public wxPanel
{
public:
    NoTableReason(wxFrame* frame, const wxString& reason);

    wxStaticText* getText() const { return m_text; }

private:
    wxStaticText* m_text;
};
