#include "setupwizard/TriggerSettingsPage.h"

#include "staticdata/STDataMgrFacade.h"

#include <wx/log.h>
#include <wx/sizer.h>

TriggerSettingsPage::TriggerSettingsPage(wxWizard* parent, STDataMgrFacade* dataMgr)
    : ECUSetupWizardPageBase(parent, dataMgr)
{
    SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
}

void TriggerSettingsPage::sendData()
{
    // Nothing reaches the ECU, so the page is not marked done.
    if (m_dataMgr)
        wxLogMessage("The trigger settings page writes nothing to the ECU; nothing was sent.");
}

void TriggerSettingsPage::burnData()
{
    if (m_dataMgr == nullptr)
        return;
    if (!m_dataMgr->isOnline())
    {
        tellNotSaved("The ECU is offline: nothing was burned for the trigger settings.");
        return;
    }
    m_dataMgr->burn();
    postDone();
}

void TriggerSettingsPage::postDone()
{
    postToWizard(kDone, kIndex);
}
