#pragma once

#include <wx/panel.h>

class wxHtmlWindow;

// The analyser's "Help" page: its help file from the program's help tree, read once.
class RTLiveAnalyzerHelpPanel : public wxPanel
{
public:
    static const char* const kHelpPage;
    static const char* const kErrorPage;

    explicit RTLiveAnalyzerHelpPanel(wxWindow* parent);

    // The page as shown: the lines run together, and images written relative to the help
    // tree ("../../...") pointed at the help folder itself.
    static wxString rewritePage(const wxArrayString& lines, const wxString& helpDir);

private:
    void loadHelpPage(wxHtmlWindow* html);
};
