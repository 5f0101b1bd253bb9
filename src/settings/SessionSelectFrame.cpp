#include "settings/SessionSelectFrame.h"

#include "config/ConfigFile.h"
#include "settings/SessionSelectPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>

SessionSelectFrame::SessionSelectFrame(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN)
{
    auto* inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_sessionPanel = new SessionSelectPanel(inner, wxID_ANY, "Project");
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
        m_sessionPanel->setSessions(file->getGroupNames("/sessions"));
    m_sessionPanel->addObserver(this);
    sizer->Add(m_sessionPanel, 0, wxEXPAND | wxALL, 5);
    inner->SetSizer(sizer);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND);
    SetSizerAndFit(outer);
}

SessionSelectFrame::~SessionSelectFrame()
{
    m_sessionPanel->removeObserver(this);
}
