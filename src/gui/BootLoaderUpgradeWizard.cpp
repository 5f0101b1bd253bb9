#include "gui/BootLoaderUpgradeWizard.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

BootLoaderUpgradeWizard::BootLoaderUpgradeWizard(wxWindow* parent, QuorDeviceController* device)
    : wxWizard(parent, wxID_ANY, "Boot loader upgrade"), m_device(device), m_firstPage(new wxWizardPageSimple(this))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(m_firstPage, wxID_ANY, "Boot loader upgrade"), 0, wxALL, 8);
    m_firstPage->SetSizer(sizer);
    GetPageAreaSizer()->Add(m_firstPage);
}
