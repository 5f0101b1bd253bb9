#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>
#include <wx/wizard.h>

class STDataMgrFacade;
class Symbol;
class wxArrayString;
class wxButton;
class wxComboBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

// A page of the engine set-up wizard. The wizard alone calls these operations: pages never
// call each other, it hands them the welcome page's choice and the values of earlier pages.
class ECUSetupWizardPageBase : public wxWizardPageSimple
{
public:
    // Notifications between the finalize page, the pages and the wizard.
    static const char* const kSend;
    static const char* const kBurn;
    static const char* const kDone;

    explicit ECUSetupWizardPageBase(wxWizard* parent);
    ECUSetupWizardPageBase(wxWizard* parent, STDataMgrFacade* dataMgr);
    ~ECUSetupWizardPageBase() override;

    // False keeps the wizard on the page; the page says why itself.
    virtual bool validatePage() = 0;
    // Each page that really wrote its settings posts kDone with its index.
    virtual void sendData() = 0;
    virtual void burnData() = 0;
    virtual void loadFromConfig() {}
    // After the wizard replaced the parameters.
    virtual void applyParameters() = 0;

    static void setBoldFont(wxWindow* window, int pointSize);
    // At least as wide as the combo box needs to show the widest entry it may get.
    static void fitToEntries(wxComboBox* combo, const wxArrayString& entries);
    // At least as wide as the field needs to show that text.
    static void fitToText(wxTextCtrl* field, const wxString& longest);
    // A new label in the bold font, at that size when above 0.
    static wxStaticText* boldLabel(wxWindow* parent, const wxString& text, int pointSize = 0);
    // The heading row of a cylinder-order view: its title beside the button that switches to
    // the other view, added to sizer; the button.
    static wxButton* addViewHeader(wxWindow* parent, wxSizer* sizer, const wxString& title,
                                   const wxString& switchLabel);
    // The leading base-10 integer of a typed number, past blanks and one sign ("1598.7" is
    // 1598, "440,5" 440, "2x" 2); 0 when it starts with no digit.
    static long leadingInteger(const wxString& text);

    bool getUseConfig() const { return m_useConfig; }
    void setUseConfig(bool use) { m_useConfig = use; }
    const wxVariantHash& getParameters() const { return m_parameters; }
    void setParameters(const wxVariantHash& parameters) { m_parameters = parameters; }

protected:
    // Queued, so the wizard handles it after the page's operation has returned.
    void postToWizard(const wxString& text, int value);
    // A symbol of the loaded firmware description; null when it has none of that name.
    static Symbol* findSymbol(const wxString& name);
    // Why a send or burn of the page did not reach the ECU: the finalize page then shows no
    // done mark, so the user has to hear the reason.
    static void tellNotSaved(const wxString& why);

    wxVariantHash m_parameters;
    bool m_useConfig = false;
    STDataMgrFacade* m_dataMgr = nullptr;
    wxWizard* m_wizard = nullptr;
};
