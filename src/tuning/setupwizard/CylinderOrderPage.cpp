/*
 * Keeps two alternative panels in one wizard page and shows one of them, changing over when a
 * queued switch request arrives. The cylinder count comes in through the page's parameters and
 * goes to both panels, so the hidden one already has it when it is shown. Validation asks the
 * visible panel alone, and sending or burning ends in a log message.
 */
#include "tuning/setupwizard/CylinderOrderPage.h"

#include "foundation/events/GeneralEvent.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/PhysicalOrderPanel.h"

#include <wx/log.h>
#include <wx/sizer.h>

const char* const CylinderOrderPage::kSwitchView = "SWITCH_VIEW";

CylinderOrderPage::CylinderOrderPage(wxWizard* wizard, bool showFiringOrder, STDataMgrFacade* dataMgr)
    : ECUSetupWizardPageBase(wizard, dataMgr), m_firingOrderShown(showFiringOrder)
{
    m_firingOrderPanel = new FiringOrderPanel(this);
    m_physicalOrderPanel = new PhysicalOrderPanel(this);
    // Both panels stay in the sizer, which gives a hidden window no room, so the visible one gets
    // the whole page.
    if (showFiringOrder)
        m_physicalOrderPanel->Hide();
    else
        m_firingOrderPanel->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_firingOrderPanel, 1, wxEXPAND, 0);
    sizer->Add(m_physicalOrderPanel, 1, wxEXPAND, 0);
    SetSizer(sizer);
    Bind(wxEVT_GENERAL, &CylinderOrderPage::OnSwitchView, this);
}

bool CylinderOrderPage::validatePage()
{
    return m_firingOrderShown ? m_firingOrderPanel->validate() : m_physicalOrderPanel->validate();
}

void CylinderOrderPage::sendData()
{
    tellNothingStored();
}

void CylinderOrderPage::burnData()
{
    tellNothingStored();
}

void CylinderOrderPage::tellNothingStored()
{
    wxLogMessage("The cylinder order and the outputs are checked by the wizard but not stored in the ECU; "
                 "nothing was sent.");
}

void CylinderOrderPage::applyParameters()
{
    const wxVariant& given = m_parameters["num_cylinders"];
    // A missing count and one that does not convert both become 0. As unsigned values, -1 is huge
    // and 9 is above 8, so both end as 8.
    long count = 0;
    if (!given.IsNull() && !given.Convert(&count))
        count = 0;
    // Compared unsigned, as the row count it becomes: anything outside 0-8 fills every row.
    if (static_cast<unsigned long>(count) > unsigned(FiringOrderPanel::kRows))
        count = FiringOrderPanel::kRows;
    m_firingOrderPanel->setCylinderCount(int(count));
    m_physicalOrderPanel->setCylinderCount(int(count));
}

void CylinderOrderPage::OnSwitchView(GeneralEvent& event)
{
    if (event.getText() != kSwitchView)
        return;
    m_firingOrderShown = !m_firingOrderShown;
    m_firingOrderPanel->Show(m_firingOrderShown);
    m_physicalOrderPanel->Show(!m_firingOrderShown);
    // Showing and hiding do not rearrange the sizer; without this the panel that appears could
    // keep an outdated size.
    Layout();
}
