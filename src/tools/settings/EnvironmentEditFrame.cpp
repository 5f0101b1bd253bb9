/*
 * Puts a ConfigEditPanel over "/environment" into a frame and fits the frame to it.
 */
#include "tools/settings/EnvironmentEditFrame.h"

#include "tools/settings/ConfigEditPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>

EnvironmentEditFrame::EnvironmentEditFrame(ConfigBase* config, wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style)
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_editPanel = new ConfigEditPanel(panel, wxID_ANY, "/environment", config, "/environment", "/environment",
                                      "/environment");
    sizer->Add(m_editPanel, 0, wxEXPAND | wxALL, 5);
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    // The client area takes the fitted size first. GetSize then includes the borders and the title
    // bar, so the minimum is the whole window as fitted, and the size passed to the constructor
    // gives way to it.
    SetClientSize(panel->GetSize());
    SetMinSize(GetSize());
}
