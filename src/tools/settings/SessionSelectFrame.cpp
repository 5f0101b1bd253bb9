#include "tools/settings/SessionSelectFrame.h"

#include "foundation/config/ConfigFile.h"
#include "toolkit/drawing/TitleBarWidth.h"
#include "tools/settings/SessionSelectPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

SessionSelectFrame::SessionSelectFrame(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN)
{
    auto* inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_sessionPanel = new SessionSelectPanel(inner, wxID_ANY, "Project");
    wxArrayString sessions;
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
        sessions = SessionSelectPanel::storedSessions(*file);
    m_sessionPanel->setSessions(sessions);
    m_sessionPanel->addObserver(this);
    sizer->Add(m_sessionPanel, 0, wxEXPAND | wxALL, 5);
    if (sessions.empty())
    {
        // An empty list under a bare box reads as a window that failed to fill itself.
        m_emptyNote = new wxStaticText(inner, wxID_ANY,
                                       "There is no project to choose: the program settings (k5gui.cfg) hold "
                                       "none yet.");
        m_emptyNote->Wrap(FromDIP(360));
        sizer->Add(m_emptyNote, 0, wxALL, 8);
    }
    inner->SetSizer(sizer);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND);
    SetSizerAndFit(outer);
    // A title bar ellipsizes a title wider than its window. Sized by its inside: the outside
    // counts the window manager's frame as the toolkit last learnt it.
    const wxSize fitted = GetClientSize();
    SetClientSize(std::max(fitted.x, titleBarWidth(*this)), fitted.y);
    SetMinClientSize(GetClientSize());
}

SessionSelectFrame::~SessionSelectFrame()
{
    m_sessionPanel->removeObserver(this);
}
