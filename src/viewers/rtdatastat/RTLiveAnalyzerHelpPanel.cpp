/*
 * Shows one HTML page in a scrolling window that is filled during construction. The file is read
 * as text and passed on as a string, which gives the HTML window no base folder for relative
 * paths, so rewritePage first points the image links at the help folder. If the file cannot be
 * opened, a built-in error page takes its place.
 */
#include "viewers/rtdatastat/RTLiveAnalyzerHelpPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textfile.h>

const char* const RTLiveAnalyzerHelpPanel::kHelpPage = "main/tools/live_analyzer.html";
const char* const RTLiveAnalyzerHelpPanel::kErrorPage =
    "<html><body><font size='+3' color='red'>Error opening help file</font></body></html>";

RTLiveAnalyzerHelpPanel::RTLiveAnalyzerHelpPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    auto* html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow");
    html->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    html->ClearBackground();
    loadHelpPage(html);
    html->SetScrollRate(10, 10);
    html->SetScrollbars(10, 10, 100, 100, 0, 0, true);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(html, 1, wxALL | wxEXPAND, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

wxString RTLiveAnalyzerHelpPanel::rewritePage(const wxArrayString& lines, const wxString& helpDir)
{
    wxString page;
    for (const wxString& line : lines)
        page += line;
    wxString dir = helpDir;
    dir.Replace("\\", "/");
    // The replaced text includes the slash after "../..", so the folder must end with a separator.
    // With "C:\help\" a source of "../../img/a.png" becomes "C:/help/img/a.png". Only tags spelled
    // exactly like this are changed.
    page.Replace("<img src=\"../../", "<img src=\"" + dir);
    return page;
}

void RTLiveAnalyzerHelpPanel::loadHelpPage(wxHtmlWindow* html)
{
    // Built with "/" throughout: on this platform that is the separator.
    const wxString dir = DirHelper::getDir(DirHelper::DIR_HELP_HTML, true);
    wxTextFile file;
    if (!file.Open(dir + kHelpPage, CheckedTextConv(CheckedTextConv::Mode::Auto)))
    {
        html->SetPage(kErrorPage);
        return;
    }
    wxArrayString lines;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        lines.Add(file.GetLine(i));
    html->SetPage(rewritePage(lines, dir));
    file.Close();
}
