#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/panel.h>

class bcLinkEvent;
class wxBitmap;
class wxGridBagSizer;
class wxImage;
class wxSizer;

// The "Start here" page: banner, version, the web site, buttons for the open dialogs and the
// communication settings, and links to the recent, example and default files. It does nothing
// itself: every click is posted to the command target (the main window) as a numbered
// command, and nothing is posted while there is none.
class QuorWelcomeScreen : public wxPanel, public BitmapCanvasParentBase
{
public:
    QuorWelcomeScreen(wxWindow* parent, int id);
    ~QuorWelcomeScreen() override;

    // Not owned.
    void setCommandTarget(wxEvtHandler* target) { m_commandTarget = target; }
    wxEvtHandler* getCommandTarget() const { return m_commandTarget; }
    int getHeaderHeight() const { return m_headerHeight; }
    // A slice of the background as wide as this, which the paint lays side by side.
    const wxBitmap* getBackground() const { return m_background; }
    // The page size the background was drawn for.
    wxSize getBackgroundSize() const { return m_backgroundSize; }
    static constexpr int kBackgroundStripWidth = 64;
    wxGridBagSizer* getRecentGrid() const { return m_recentGrid; }
    wxGridBagSizer* getExampleGrid() const { return m_exampleGrid; }

    // The file lists, by the pattern each finds in a file name, and the longest name shown whole.
    static const char* const kExampleLogPattern;
    static const char* const kK5ConfigPattern;
    static const char* const kOrbelConfigPattern;
    static constexpr int kLinkMaxLength = 95;

private:
    void createPage();
    // The page's parts top down: banner and version, the open and link buttons, the file lists.
    void addTitleRows(wxSizer* outer);
    wxSizer* createButtonRows(const wxImage& logIcon, const wxImage& cfgIcon);
    void addFileLists(wxSizer* content, const wxImage& logIcon, const wxImage& cfgIcon);
    void addSectionTitle(wxGridBagSizer* grid, int& row, const wxString& title, int column);
    void addFileEntry(wxGridBagSizer* grid, int& row, const wxString& path, const wxImage& icon, int column);
    void renderBackground();
    void postCommand(int code, const wxString& text);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnLinkClicked(bcLinkEvent& event);

    wxBitmap* m_background = nullptr;
    // The size it was drawn for: drawn anew at the next paint of another size, never for the
    // sizes a layout passes through unseen.
    wxSize m_backgroundSize;
    int m_headerHeight = 0;
    wxEvtHandler* m_commandTarget = nullptr;
    wxGridBagSizer* m_recentGrid = nullptr;
    wxGridBagSizer* m_exampleGrid = nullptr;

    wxDECLARE_EVENT_TABLE();
};
