#pragma once

#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

#include <wx/bitmap.h>
#include <wx/wizard.h>

#include <vector>

class GeneralEvent;
class STDataMgrFacade;

// Leads through the basic set-up of an engine: required fuel, cylinder order, trigger
// settings, then sends and burns the chosen groups. The pages never call each other: the
// wizard hands values between them and turns the last page's Send and Burn into calls of
// each chosen page.
class ECUSetupWizard : public wxWizard
{
public:
    static constexpr int kBannerHeight = 415;
    static constexpr int kPageAreaMinWidth = 520;

    ECUSetupWizard(wxWindow* parent, STDataMgrFacade* dataMgr);
    ~ECUSetupWizard() override;

    // The welcome page for an index past the last page.
    ECUSetupWizardPageBase* getPage(unsigned index) const;
    int getPageIndex(const wxWizardPage* page) const;

    // The banner picture on its 415 pixel high canvas, black below it.
    static wxBitmap makeBanner();
    static wxBitmap drawBanner(const wxBitmap& banner);

private:
    void OnPageChanging(wxWizardEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    void OnClose(wxCloseEvent& event);

    std::vector<ECUSetupWizardPageBase*> m_pages;
    STDataMgrFacade* m_dataMgr;

    wxDECLARE_CLASS(ECUSetupWizard);
};
