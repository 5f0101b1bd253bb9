/*
 * Lets the user give each place in the firing order a cylinder and name the first cylinder after
 * sync. The combo boxes are created empty; setCylinderCount fills them and decides how many rows
 * are in use, so it has to run before validate can accept anything. The view is not changed here:
 * the button posts a request to the parent page, which hides this panel and shows the other.
 */
#include "tuning/setupwizard/FiringOrderPanel.h"

#include "foundation/events/GeneralEvent.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <set>

namespace
{
void refuse(const wxString& message)
{
    // Modal, so validate returns false only after the user has closed the message.
    wxMessageBox(message, "Error", wxOK | wxICON_INFORMATION, nullptr);
}
}

FiringOrderPanel::FiringOrderPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxButton* switchButton = ECUSetupWizardPageBase::addViewHeader(
        this, sizer, "Set up firing order", "Switch to Physical order view");

    // Used for measuring only: the boxes are still empty, and their width has to suit the highest
    // number they may get later.
    wxArrayString numbers;
    for (int n = 1; n <= kRows; ++n)
        numbers.Add(wxString::Format("%d", n));
    // Two columns filled from left to right, so the controls have to be added in pairs; the
    // separator takes two lines, one per column.
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->Add(ECUSetupWizardPageBase::boldLabel(this, "Firing order"));
    grid->Add(ECUSetupWizardPageBase::boldLabel(this, "Cylinder"));
    grid->Add(new wxStaticLine(this), 1, wxEXPAND | wxALL, 2);
    grid->Add(new wxStaticLine(this), 1, wxEXPAND | wxALL, 2);
    for (int row = 0; row < kRows; ++row)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("%d", row + 1)));
        m_orderCombos[row] = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(52, -1),
                                            wxArrayString(), wxCB_READONLY | wxCB_DROPDOWN);
        ECUSetupWizardPageBase::fitToEntries(m_orderCombos[row], numbers);
        grid->Add(m_orderCombos[row]);
    }
    sizer->Add(grid, 0, 0, 0);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, "First cylinder after sync: "));
    // Unlike the order boxes this one is not read-only, so validate has to expect typed text.
    m_firstCylinderCombo =
        new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(52, -1), wxArrayString(), 0);
    ECUSetupWizardPageBase::fitToEntries(m_firstCylinderCombo, numbers);
    bottom->Add(m_firstCylinderCombo);
    sizer->Add(bottom, 0, wxTOP, 10);
    SetSizerAndFit(sizer);

    switchButton->Bind(wxEVT_BUTTON, &FiringOrderPanel::OnSwitchButton, this);
}

void FiringOrderPanel::setCylinderCount(int n)
{
    m_cylinderCount = n;
    wxArrayString numbers;
    for (int i = 1; i <= n; ++i)
        numbers.Add(wxString::Format("%d", i));
    for (int row = 0; row < kRows; ++row)
    {
        wxComboBox* combo = m_orderCombos[row];
        // Drops the earlier choice too, so a new count, even the same one again, makes the user
        // choose afresh. With n = 4, rows 0-3 offer 1 to 4 and the rest are empty and disabled.
        combo->Clear();
        combo->Enable(row < n);
        if (row < n)
            combo->Append(numbers);
    }
    m_firstCylinderCombo->Clear();
    m_firstCylinderCombo->Append(numbers);
}

bool FiringOrderPanel::validate()
{
    // The boxes offer only 1 to n, so n different values use each cylinder exactly once: 1, 3, 4,
    // 2 passes, while 1, 3, 4, 1 is refused at the fourth row.
    std::set<long> used;
    for (int row = 0; row < m_cylinderCount; ++row)
    {
        const wxString text = m_orderCombos[row]->GetValue();
        if (text.empty())
        {
            refuse("Please select value for all orders");
            return false;
        }
        if (!used.insert(ECUSetupWizardPageBase::leadingInteger(text)).second)
        {
            refuse("One cylinder can be assigned only to one order!");
            return false;
        }
    }
    // An empty field or one without a leading digit gives 0 and fails the range test; "3x" counts
    // as 3.
    const long first = ECUSetupWizardPageBase::leadingInteger(m_firstCylinderCombo->GetValue());
    if (first < 1 || first > m_cylinderCount)
    {
        refuse("First cylinder after sync should be " +
               (m_cylinderCount == 1 ? wxString("1") : wxString::Format("between 1 and %d", m_cylinderCount)));
        return false;
    }
    return true;
}

void FiringOrderPanel::OnSwitchButton(wxCommandEvent&)
{
    GeneralEvent event(0);
    event.setText(CylinderOrderPage::kSwitchView);
    // Queued, so this panel is hidden only after its button's handler has returned.
    GetParent()->GetEventHandler()->AddPendingEvent(event);
}
