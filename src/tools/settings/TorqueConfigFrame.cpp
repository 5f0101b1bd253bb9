/*
 * Stacks the project chooser over two editors of one settings store, one for the torque group and
 * one for the drivetrain group below it. Both editors observe the chooser, so a choice there
 * reaches them as a "/sessions/" path without the frame taking part.
 */
#include "tools/settings/TorqueConfigFrame.h"

#include "foundation/config/ConfigFile.h"
#include "tools/settings/ConfigEditPanel.h"
#include "tools/settings/SessionSelectPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>

TorqueConfigFrame::TorqueConfigFrame(wxWindow* parent, wxWindowID id, const wxString& title, ConfigBase* config)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN)
{
    auto* inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_torquePanel = new ConfigEditPanel(inner, wxID_ANY, "/torqueConfig", config, "/defaultTorqueConfig/",
                                        "/defaultTorqueConfig/", "/torqueConfig/");
    m_drivetrainPanel =
        new ConfigEditPanel(inner, wxID_ANY, "/torqueConfig/drivetrain", config, "/defaultTorqueConfig/drivetrain",
                            "/defaultTorqueConfig/drivetrain", "/torqueConfig/drivetrain/");
    m_sessionPanel = new SessionSelectPanel(inner, wxID_ANY, "Project");
    // Only a ConfigFile can list its groups. With another kind of store, or null, the cast gives
    // null and the chooser starts with an empty list.
    if (auto* file = dynamic_cast<ConfigFile*>(config))
        m_sessionPanel->setSessions(SessionSelectPanel::storedSessions(*file));
    m_sessionPanel->addObserver(m_torquePanel);
    m_sessionPanel->addObserver(m_drivetrainPanel);
    sizer->Add(m_sessionPanel, 0, wxEXPAND | wxALL, 5);
    sizer->Add(m_torquePanel, 0, wxEXPAND | wxALL, 5);
    sizer->Add(m_drivetrainPanel, 0, wxEXPAND | wxALL, 5);
    inner->SetSizer(sizer);
    // The inner panel is fitted first because the frame takes its client size from it; the
    // resulting outer size becomes the minimum.
    sizer->Fit(inner);
    SetClientSize(inner->GetSize());
    SetMinSize(GetSize());
}

TorqueConfigFrame::~TorqueConfigFrame()
{
    // The chooser outlives this body by a moment; it must not tell panels that are going.
    m_sessionPanel->removeObserver(m_torquePanel);
    m_sessionPanel->removeObserver(m_drivetrainPanel);
}
