/*
 * Builds the chained pages and carries everything that passes between them. Leaving a page
 * validates it when going forward, passes on the welcome page's choice, lets the following page
 * load, and hands the cylinder count to the cylinder-order page. The last page's Send and Burn
 * arrive as queued events with a bit mask of pages, and a page's done event travels back the same
 * way to become a mark on the last page.
 */
#include "tuning/setupwizard/ECUSetupWizard.h"

#include "foundation/common/DirHelper.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/WizardHelper.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWelcomePage.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/InjectorSizePage.h"
#include "tuning/setupwizard/TriggerSettingsPage.h"

#include <wx/image.h>
#include <wx/sizer.h>

wxIMPLEMENT_CLASS(ECUSetupWizard, wxWizard);

ECUSetupWizard::ECUSetupWizard(wxWindow* parent, STDataMgrFacade* dataMgr) : m_dataMgr(dataMgr)
{
    // Has to come before Create, which makes the dialog's buttons; that is why the base is
    // default-constructed and created in a second step.
    SetExtraStyle(GetExtraStyle() | wxWIZARD_EX_HELPBUTTON);
    Create(parent, wxID_ANY, "ECU Setup Wizard", drawBanner(makeBanner()), wxDefaultPosition, wxCAPTION);

    // A page's position in this list is its index for getPage, for the kIndex constants and for
    // the bits of the Send and Burn mask, so a page cannot be inserted or moved without changing
    // those too.
    m_pages.push_back(new ECUSetupWelcomePage(this));
    m_pages.push_back(new InjectorSizePage(this, m_dataMgr));
    m_pages.push_back(new CylinderOrderPage(this, true, m_dataMgr));
    m_pages.push_back(new TriggerSettingsPage(this, m_dataMgr));
    m_pages.push_back(new FinalizeSettingsPage(this, m_dataMgr));
    for (size_t i = 0; i + 1 < m_pages.size(); ++i)
        wxWizardPageSimple::Chain(m_pages[i], m_pages[i + 1]);
    // One page is enough here: wxWizard follows the chain from it when it works out the size the
    // pages need.
    GetPageAreaSizer()->Add(m_pages[0], 0, 0, 0);
    GetPageAreaSizer()->SetMinSize(wxSize(kPageAreaMinWidth, -1));

    Bind(wxEVT_WIZARD_PAGE_CHANGING, &ECUSetupWizard::OnPageChanging, this);
    Bind(wxEVT_GENERAL, &ECUSetupWizard::OnGeneralEvent, this);
    Bind(wxEVT_CLOSE_WINDOW, &ECUSetupWizard::OnClose, this);
}

ECUSetupWizard::~ECUSetupWizard()
{
    // The pages are child windows and go with the wizard.
    m_pages.clear();
}

wxBitmap ECUSetupWizard::makeBanner()
{
    wxImage image;
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg.png";
    const wxBitmap picture = WizardHelper::loadPng(path);
    if (picture.IsOk())
        image = picture.ConvertToImage();
    // Resize needs a valid image, so a picture that did not load gives an empty bitmap instead.
    if (!image.IsOk())
        return wxBitmap();
    // Anchored at the top left: a picture taller than the canvas loses its bottom rows, and the
    // width stays as it is.
    image.Resize(wxSize(image.GetWidth(), kBannerHeight), wxPoint(0, 0), 0, 0, 0);
    return wxBitmap(image);
}

wxBitmap ECUSetupWizard::drawBanner(const wxBitmap& banner)
{
    return WizardHelper::drawBannerTitle(banner, "ECU Setup Wizard Dialog", {{wxPoint(72, 370), wxColour(192, 0, 0, 255)}});
}

ECUSetupWizardPageBase* ECUSetupWizard::getPage(unsigned index) const
{
    return index < m_pages.size() ? m_pages[index] : m_pages[0];
}

int ECUSetupWizard::getPageIndex(const wxWizardPage* page) const
{
    // Compares addresses, so a null or foreign page gives -1, which OnPageChanging tests before it
    // indexes.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page)
            return int(i);
    return -1;
}

void ECUSetupWizard::OnPageChanging(wxWizardEvent& event)
{
    auto* page = dynamic_cast<ECUSetupWizardPageBase*>(event.GetPage());
    if (page == nullptr)
        return;
    // A veto keeps the user on the page; what follows still runs, so the later pages see
    // what this one holds.
    if (event.GetDirection() && !page->validatePage())
        event.Veto();
    // Comes before loadFromConfig below, so the next page already knows the choice when it loads.
    if (page == m_pages[0])
    {
        const bool use = static_cast<ECUSetupWelcomePage*>(page)->isUseConfigChecked();
        for (ECUSetupWizardPageBase* each : m_pages)
            each->setUseConfig(use);
    }
    // Runs for Back as well as Next, and concerns the page after the one being left; the last page
    // has none.
    const int index = getPageIndex(page);
    if (index >= 0 && index + 1 < int(m_pages.size()))
        m_pages[size_t(index) + 1]->loadFromConfig();
    if (index == InjectorSizePage::kIndex)
    {
        wxVariantHash parameters;
        // With 6 cylinders entered, the hash holds 6 and applyParameters sets both order panels up
        // for 6. The new hash replaces the page's earlier one.
        parameters["num_cylinders"] = long(static_cast<InjectorSizePage*>(page)->getCylinders());
        m_pages[CylinderOrderPage::kIndex]->setParameters(parameters);
        m_pages[CylinderOrderPage::kIndex]->applyParameters();
    }
}

void ECUSetupWizard::OnGeneralEvent(GeneralEvent& event)
{
    const wxString& text = event.getText();
    if (text == ECUSetupWizardPageBase::kBurn || text == ECUSetupWizardPageBase::kSend)
    {
        const bool burn = text == ECUSetupWizardPageBase::kBurn;
        // Bit i stands for page i: a mask of 10 (binary 1010) calls pages 1 and 3. Bit 0, the
        // welcome page's, is not looked at.
        for (size_t i = 1; i < m_pages.size(); ++i)
            if (event.getIntValue() & (1 << i))
            {
                if (burn)
                    m_pages[i]->burnData();
                else
                    m_pages[i]->sendData();
            }
        return;
    }
    // The event carries a page index, one above the row on the last page: 3, the trigger page,
    // marks row 2.
    if (text == ECUSetupWizardPageBase::kDone)
        if (auto* finalize = dynamic_cast<FinalizeSettingsPage*>(m_pages.back()))
            finalize->markDone(event.getIntValue() - 1);
}

void ECUSetupWizard::OnClose(wxCloseEvent& event)
{
    WizardHelper::closeAsCancel(*this, event);
}
