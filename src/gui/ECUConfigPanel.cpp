#include "gui/ECUConfigPanel.h"

#include <wx/sizer.h>
#include <wx/window.h>

ECUConfigPanel::ECUConfigPanel(wxWindow* parent, QuorTuneController* controller)
    : wxDialog(parent, wxID_ANY, "ECU Communication"), m_controller(controller)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL))
        sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}
