/*
 * Gives the wizard's pages their shared tools: fonts and widths for controls, lookup of symbols,
 * and messages to the wizard and to the user. A page reports to the wizard by a queued event made
 * of a text and a number, and the three texts defined here tell the wizard what the number is for.
 * The layout helpers are static, so panels inside a page can use them as well.
 */
#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

#include "foundation/common/StringHelper.h"
#include "formats/description/MTConfigData.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/BoldText.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>


const char* const ECUSetupWizardPageBase::kSend = "SEND";
const char* const ECUSetupWizardPageBase::kBurn = "BURN";
const char* const ECUSetupWizardPageBase::kDone = "E_DONE";

ECUSetupWizardPageBase::ECUSetupWizardPageBase(wxWizard* parent) : ECUSetupWizardPageBase(parent, nullptr) {}

ECUSetupWizardPageBase::ECUSetupWizardPageBase(wxWizard* parent, STDataMgrFacade* dataMgr)
    : wxWizardPageSimple(parent), m_dataMgr(dataMgr), m_wizard(parent)
{
}

ECUSetupWizardPageBase::~ECUSetupWizardPageBase()
{
    m_parameters.clear();
}

void ECUSetupWizardPageBase::setBoldFont(wxWindow* window, int pointSize)
{
    // A pointSize of 0 or less keeps the size the window already has.
    wxFont font = window->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    if (pointSize > 0)
        font.SetPointSize(pointSize);
    BoldText::setFont(window, font);
}

void ECUSetupWizardPageBase::fitToEntries(wxComboBox* combo, const wxArrayString& entries)
{
    // Measured in the combo box's current font, so a font change has to come before this call.
    int widest = 0;
    for (const wxString& entry : entries)
        widest = std::max(widest, combo->GetTextExtent(entry).x);
    const wxSize need = combo->GetSizeFromTextSize(widest);
    // Only ever widens: with a minimum of 52, a need of 70 gives 70 and a need of 40 leaves 52.
    // The minimum height is kept.
    combo->SetMinSize(wxSize(std::max(combo->GetMinSize().x, need.x), combo->GetMinSize().y));
}

void ECUSetupWizardPageBase::fitToText(wxTextCtrl* field, const wxString& longest)
{
    const wxSize need = field->GetSizeFromTextSize(field->GetTextExtent(longest).x);
    field->SetMinSize(wxSize(std::max(field->GetMinSize().x, need.x), field->GetMinSize().y));
}

wxStaticText* ECUSetupWizardPageBase::boldLabel(wxWindow* parent, const wxString& text, int pointSize)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    setBoldFont(label, pointSize);
    return label;
}

wxButton* ECUSetupWizardPageBase::addViewHeader(wxWindow* parent, wxSizer* sizer, const wxString& title,
                                                const wxString& switchLabel)
{
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(boldLabel(parent, title, 14), 0, wxALL, 2);
    // Returned without a handler; the calling panel binds its own.
    auto* switchButton = new wxButton(parent, wxID_ANY, switchLabel);
    header->Add(switchButton, 0, wxALL, 2);
    sizer->Add(header, 0, 0, 0);
    return switchButton;
}

long ECUSetupWizardPageBase::leadingInteger(const wxString& text)
{
    return StringHelper::leadingLong(text);
}

void ECUSetupWizardPageBase::postToWizard(const wxString& text, int value)
{
    if (m_wizard == nullptr)
        return;
    GeneralEvent event(0);
    event.setText(text);
    event.setIntValue(value);
    // AddPendingEvent queues a clone, so the local event may go out of scope here.
    m_wizard->GetEventHandler()->AddPendingEvent(event);
}

Symbol* ECUSetupWizardPageBase::findSymbol(const wxString& name)
{
    MTConfigData* description = MTConfigData::getGlobal();
    // Null also when no description is loaded, so callers have one case to test.
    return description ? description->getSymbol(name) : nullptr;
}

void ECUSetupWizardPageBase::tellNotSaved(const wxString& why)
{
    // Passed as an argument, not as the format, so a percent sign in the reason is printed as it
    // is.
    wxLogMessage("%s", why);
    wxMessageBox(why, "ECU Setup Wizard", wxOK | wxICON_WARNING | wxCENTRE);
}
