/*
 * Lets the user pick an injector output and an ignition output for each cylinder and checks that
 * the picks are complete. The constructor builds all rows with empty lists; setCylinderCount()
 * enables and fills the first n, so it has to run before there is anything to choose. Ignition
 * entries are made from output codes of the database, one by one or in pairs as the Dual box says,
 * and ticking the box rebuilds them. The choices live only in the combo boxes.
 */
#include "tuning/setupwizard/PhysicalOrderPanel.h"

#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/OutputType.h"
#include "foundation/events/GeneralEvent.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <memory>
#include <set>

namespace
{
// Outputs of this type are told apart by letter, not by number.
const int kLetteredType = 6;

// The channel sits in bits 4 to 7, and 8 to 15 fold onto 0 to 7: code 0x36 gives 3, code 0x92
// gives 9 and so 1.
int channelNumber(int code)
{
    const int channel = (code >> 4) & 0x0F;
    return channel > 7 ? channel - 8 : channel;
}

// The type is the low four bits: 6 for code 0x36.
int typeId(int code)
{
    return code & 0x0F;
}

// Channel 3 gives 65, 'A', and channel 7 gives 'E'; only channels 3 to 7 yield letters.
wxChar channelLetter(int code)
{
    return wxChar(62 + channelNumber(code));
}

wxString singleLabel(int code, const OutputType& type)
{
    wxString label = type.title;
    // Code 0x36 is of the lettered type, so its title is followed by "A"; code 0x31 has the same
    // channel but another type and gets "3".
    if (typeId(code) == kLetteredType)
        label += wxString::Format(" %c", channelLetter(code));
    else
        label += wxString::Format(" %d", channelNumber(code));
    return label + " (" + type.current + "A) " + type.type + wxString::Format(", EC%d", type.connector_type) + " pin " +
           type.pin;
}

// a is the code the ignition map lists, b its partner one channel lower.
wxString pairLabel(int a, const OutputType& typeA, int b, const OutputType& typeB)
{
    // The partner is named first so that the channels rise: a = 0x41 with b = 0x31 reads "3+4",
    // and the pins at the end follow the same order. Title, current, type and connector are taken
    // from a alone.
    wxString label = typeA.title;
    if (typeId(a) == kLetteredType)
        label += wxString::Format(" %c+%c", channelLetter(b), channelLetter(a));
    else
        label += wxString::Format(" %d+%d", channelNumber(b), channelNumber(a));
    return label + " (" + typeA.current + "A) " + typeA.type + wxString::Format(", EC%d ", typeA.connector_type) + " pin " +
           typeB.pin + ", " + typeA.pin;
}

void refuse(const wxString& message, long icon)
{
    wxMessageBox(message, "Error", wxOK | icon, nullptr);
}
}

PhysicalOrderPanel::PhysicalOrderPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxButton* switchButton = ECUSetupWizardPageBase::addViewHeader(
        this, sizer, "Physical order", "Switch to Firing order view");

    auto* grid = new wxFlexGridSizer(3, 3, 3);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(2);
    for (const char* heading : {"Injectors output", "Cyl.No", "Ignition output"})
        grid->Add(ECUSetupWizardPageBase::boldLabel(this, heading), 1, wxALIGN_CENTER);
    // One line for each of the three columns, which together make a full grid row under the
    // headings.
    for (int i = 0; i < 3; ++i)
        grid->Add(new wxStaticLine(this), 1, wxEXPAND | wxALL, 2);
    // Every entry a row may get, so that the list's choice shows whole whatever is chosen.
    wxArrayString injectors;
    for (int i = 0; i < kRows; ++i)
        injectors.Add(wxString::Format("Injector %d", i));
    // Single and paired labels are both measured here, so ticking Dual later needs no new width.
    wxArrayString outputs = ignitionOutputLabels(false);
    for (const wxString& pair : ignitionOutputLabels(true))
        outputs.Add(pair);
    for (int row = 0; row < kRows; ++row)
    {
        // Created without entries; the labels gathered above serve only to set the width.
        m_injectorCombos[row] = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                               wxArrayString(), wxCB_READONLY | wxCB_DROPDOWN);
        ECUSetupWizardPageBase::fitToEntries(m_injectorCombos[row], injectors);
        grid->Add(m_injectorCombos[row]);
        // Cylinders are counted from 1, while injector outputs are counted from 0.
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("%d", row + 1)), 1, wxALIGN_CENTER);
        // This list sorts itself, so a selected index is not a place in the database's order; a
        // choice has to be recognised by its text.
        m_ignitionCombos[row] = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(310, -1),
                                               wxArrayString(), wxCB_READONLY | wxCB_DROPDOWN | wxCB_SORT);
        ECUSetupWizardPageBase::fitToEntries(m_ignitionCombos[row], outputs);
        grid->Add(m_ignitionCombos[row], 1, wxALIGN_CENTER);
    }
    // Two spacers fill the first two columns, so that the Dual box lands under the ignition
    // outputs.
    grid->Add(3, 3);
    grid->Add(3, 3);
    m_dualCheckBox = new wxCheckBox(this, wxID_ANY, "Dual");
    grid->Add(m_dualCheckBox);
    sizer->Add(grid, 1, wxEXPAND | wxTOP, 5);
    SetSizerAndFit(sizer);

    switchButton->Bind(wxEVT_BUTTON, &PhysicalOrderPanel::OnSwitchButton, this);
    m_dualCheckBox->Bind(wxEVT_CHECKBOX, &PhysicalOrderPanel::OnDualClicked, this);
}

// n must not exceed kRows, since the loops below use it to index the combo arrays.
void PhysicalOrderPanel::setCylinderCount(int n)
{
    // Stored first, because fillIgnitionOutputs() takes the number of rows from it.
    m_cylinderCount = n;
    // Holds back repainting while the lists are emptied and refilled; every way out has to reach
    // Thaw().
    Freeze();
    for (int row = 0; row < kRows; ++row)
    {
        // Rows from n on are disabled and stay empty; validate() does not look at them.
        m_injectorCombos[row]->Enable(row < n);
        m_ignitionCombos[row]->Enable(row < n);
        m_injectorCombos[row]->Clear();
        m_ignitionCombos[row]->Clear();
    }
    fillIgnitionOutputs();
    wxArrayString injectors;
    // As many injectors as cylinders: together with the ban on duplicates in validate(), a valid
    // choice uses each of them exactly once.
    for (int i = 0; i < n; ++i)
        injectors.Add(wxString::Format("Injector %d", i));
    for (int row = 0; row < n; ++row)
        m_injectorCombos[row]->Append(injectors);
    Thaw();
}

wxArrayString PhysicalOrderPanel::ignitionOutputLabels(bool dual)
{
    wxArrayString labels;
    const std::vector<int> codes = OutputChannelSQL::getIgnitionOutputCodes(dual);
    if (!dual)
    {
        // A code for which the database returns no type is left out of the list.
        for (int code : codes)
            if (const std::unique_ptr<OutputType> type = OutputChannelSQL::getOutputType(code & 0xFF))
                labels.Add(singleLabel(code & 0xFF, *type));
        return labels;
    }
    // Neighbouring codes form a pair, and the condition i + 1 keeps a last odd one out: five codes
    // give two pairs.
    for (size_t i = 0; i + 1 < codes.size(); i += 2)
    {
        const int a = codes[i] & 0xFF;
        const int b = codes[i + 1] & 0xFF;
        const std::unique_ptr<OutputType> typeA = OutputChannelSQL::getOutputType(a);
        const std::unique_ptr<OutputType> typeB = OutputChannelSQL::getOutputType(b);
        // Both halves must be known, or the whole pair is dropped.
        if (typeA && typeB)
            labels.Add(pairLabel(a, *typeA, b, *typeB));
    }
    return labels;
}

// Only appends, so the caller must clear the lists first or the entries would appear twice.
void PhysicalOrderPanel::fillIgnitionOutputs()
{
    const wxArrayString labels = ignitionOutputLabels(m_dualCheckBox->GetValue());
    for (int row = 0; row < m_cylinderCount; ++row)
        m_ignitionCombos[row]->Append(labels);
}

bool PhysicalOrderPanel::validate()
{
    std::set<int> used;
    for (int row = 0; row < m_cylinderCount; ++row)
    {
        // Tested before the insert: two rows without a choice would both have the index -1 and be
        // reported as a duplicate.
        if (m_injectorCombos[row]->GetValue().empty())
        {
            refuse("Set injector output for all cylinders", wxICON_INFORMATION);
            return false;
        }
        // insert() reports false in second for an index already there: if rows 0 and 2 both choose
        // "Injector 1", the check stops at row 2.
        if (!used.insert(m_injectorCombos[row]->GetSelection()).second)
        {
            refuse("One injector output can be used only for one cylinder", wxICON_INFORMATION);
            return false;
        }
    }
    // Runs only once all injectors are in order. Ignition outputs need only be present; the same
    // one may be chosen for several cylinders.
    for (int row = 0; row < m_cylinderCount; ++row)
        if (m_ignitionCombos[row]->GetValue().empty())
        {
            refuse("Set ignition output for all cylinders", wxICON_ERROR);
            return false;
        }
    return true;
}

void PhysicalOrderPanel::OnDualClicked(wxCommandEvent&)
{
    // Single and paired labels do not match each other, so the ignition choices made so far are
    // dropped; the injector choices stay.
    for (int row = 0; row < m_cylinderCount; ++row)
        m_ignitionCombos[row]->Clear();
    fillIgnitionOutputs();
}

void PhysicalOrderPanel::OnSwitchButton(wxCommandEvent&)
{
    GeneralEvent event(0);
    event.setText(CylinderOrderPage::kSwitchView);
    // Queued as a copy and handled later, so the parent switches views only after this button
    // handler has returned.
    GetParent()->GetEventHandler()->AddPendingEvent(event);
}
