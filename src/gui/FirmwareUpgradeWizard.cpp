#include "gui/FirmwareUpgradeWizard.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

FirmwareUpgradeWizard::FirmwareUpgradeWizard(wxWindow* parent, QuorDeviceController* device)
    : wxWizard(parent, wxID_ANY, "Firmware upgrade"), m_device(device), m_firstPage(new wxWizardPageSimple(this))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(m_firstPage, wxID_ANY, "Firmware upgrade"), 0, wxALL, 8);
    m_firstPage->SetSizer(sizer);
    GetPageAreaSizer()->Add(m_firstPage);
}
