/*
 * Stacks a session choice above a parameter editor and registers the editor as an observer of the
 * choice, so that picking a session reloads the values below.
 */
#include "tools/settings/ConfigEditFrame.h"

#include "foundation/config/ConfigFile.h"
#include "tools/settings/ConfigEditPanel.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "tools/settings/SessionSelectPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>

ConfigEditFrame::ConfigEditFrame(ConfigBase* config, wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style)
{
    ProgramIcon::apply(this);
    auto* inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The starting group is the default group itself, so a Save before a session is chosen writes
    // to the defaults.
    m_editPanel = new ConfigEditPanel(inner, wxID_ANY, "/params", config, "/defaultparams/", "/defaultparams/",
                                      "/params/");
    m_sessionPanel = new SessionSelectPanel(inner, wxID_ANY, "Project");
    // With a null or different kind of config the cast gives null and no sessions are set.
    if (auto* file = dynamic_cast<ConfigFile*>(config))
        m_sessionPanel->setSessions(SessionSelectPanel::storedSessions(*file));
    m_sessionPanel->addObserver(m_editPanel);
    sizer->Add(m_sessionPanel, 0, wxEXPAND | wxALL, 5);
    sizer->Add(m_editPanel, 0, wxEXPAND | wxALL, 5);
    inner->SetSizer(sizer);
    sizer->Fit(inner);
    inner->Layout();
    SetClientSize(inner->GetSize());
    // The fitted size becomes the minimum, so the user can enlarge the frame but not cut off
    // controls.
    SetMinSize(GetSize());
}

ConfigEditFrame::~ConfigEditFrame()
{
    // The child panels still exist here; the base class destroys them after this body.
    if (m_sessionPanel)
        m_sessionPanel->removeObserver(m_editPanel);
}
