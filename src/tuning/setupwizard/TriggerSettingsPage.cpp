/*
 * Shows the trigger settings in an embedded panel with a notice that edits are not written.
 * Sending therefore only logs a message, while burning asks the ECU to store what it already
 * holds. The page is marked done only after a burn that went out.
 */
#include "tuning/setupwizard/TriggerSettingsPage.h"

#include "formats/description/MTConfigData.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
const SymbolTable& triggerPageSymbols()
{
    // Static because a reference to it is returned; it stands in as an empty table while no
    // description is loaded.
    static const SymbolTable none;
    MTConfigData* description = MTConfigData::getGlobal();
    return description ? description->getSymbolMgr().getSymbols() : none;
}
}

const char* const TriggerSettingsPage::kNotice =
    "Shown as the ECU holds them: changes made on this page are not written to the ECU.\n"
    "Burn on the last page stores the ECU's trigger settings as they are.";

TriggerSettingsPage::TriggerSettingsPage(wxWizard* parent, STDataMgrFacade* dataMgr)
    : ECUSetupWizardPageBase(parent, dataMgr)
{
    m_panel = new TriggerSettingsPanel(this, m_dataMgr, triggerPageSymbols(), nullptr);
    // The combo is asked for only once the panel reports its settings as built.
    if (m_panel->isSettingsBuilt())
        m_panel->getCylindersCombo()->Disable();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 0, 0, 0);
    // The panel writes nothing here: an edit the page let pass unsaid would be taken for set.
    m_notice = new wxStaticText(this, wxID_ANY, kNotice);
    sizer->Add(m_notice, 0, wxTOP, 4);
    SetSizerAndFit(sizer);
}

bool TriggerSettingsPage::validatePage()
{
    // Without built settings the page does not validate, and no message is shown from here.
    return m_panel->isSettingsBuilt();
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
    // Refers to the burn just asked for, so it must follow burn(); on a refusal the page stays not
    // done.
    if (!m_dataMgr->lastBurnSent())
    {
        tellNotSaved("The ECU link refused the burn: nothing was burned for the trigger settings.");
        return;
    }
    postDone();
}

void TriggerSettingsPage::postDone()
{
    postToWizard(kDone, kIndex);
}
