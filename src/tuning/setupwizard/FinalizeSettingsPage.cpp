/*
 * Lays out one row per group of settings, each with a check box, a place for a done mark and a
 * button back to the group's page. Send and Burn turn the ticked boxes into a bit mask and post it
 * to the wizard, which calls the chosen pages; nothing is written from here. Marks appear later,
 * when the wizard passes on a page's done event. The row number ties it all together: row n
 * belongs to wizard page n + 1.
 */
#include "tuning/setupwizard/FinalizeSettingsPage.h"

#include "shell/gui/BoldText.h"
#include "shell/gui/WizardHelper.h"
#include "tuning/setupwizard/ECUSetupWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

const char* const FinalizeSettingsPage::kCylinderOrderNotice =
    "Not written: the ECU takes no cylinder order\nfrom this wizard; the page only checks it.";
const char* const FinalizeSettingsPage::kFinishNotice =
    "Finish writes nothing to the ECU: it only closes the wizard.\n"
    "Press Send to send the ticked settings, or Burn to send and burn them, before Finish.";

FinalizeSettingsPage::FinalizeSettingsPage(wxWizard* parent, STDataMgrFacade* dataMgr)
    : ECUSetupWizardPageBase(parent, dataMgr)
{
    createControls();
    // Works although the wizard is still being constructed: it creates its pages in its
    // constructor body, where its class info is already that of ECUSetupWizard. With another kind
    // of parent this is null and the buttons do nothing.
    m_ecuSetupWizard = wxDynamicCast(parent, ECUSetupWizard);
    // One handler for the whole id range, so the ids in the Button enum have to stay consecutive.
    // Clicks on the buttons inside the static boxes reach it because command events travel up
    // through the parents.
    Bind(wxEVT_BUTTON, &FinalizeSettingsPage::OnButton, this, BUTTON_SEND, BUTTON_BACK_TRIGGER);
}

void FinalizeSettingsPage::createControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(boldLabel(this, "Finalize and save settings", 14), 0, 0, 0);
    auto* subtitle = new wxStaticText(this, wxID_ANY, "Select settings you want to save to your ECU");
    wxFont subtitleFont = subtitle->GetFont();
    subtitleFont.SetPointSize(12);
    BoldText::setFont(subtitle, subtitleFont);
    sizer->Add(subtitle, 0, wxTOP, 21);

    struct Row
    {
        const char* group;
        const char* box;
        int button;
        const char* back;
    };
    // The order has to match boxes below, the array in getSaveCheckBox, the done marks and the
    // order of the wizard's pages; swapping two rows here alone would send the wrong page.
    const Row rows[kRows] = {
        {"Req fuel", "Save req_fuel", BUTTON_BACK_REQ_FUEL, "Go back to the req_fuel page"},
        {"Cylinder order", "Save cylinder order", BUTTON_BACK_CYLINDER_ORDER, "Go back to the\ncylinder order page"},
        {"Trigger", "Save trigger settings", BUTTON_BACK_TRIGGER, "Go back to the triggers page"},
    };
    // Addresses of the members, so the loop can both create each box and tell which row it is on.
    wxCheckBox** boxes[kRows] = {&m_saveReqFuel, &m_saveCylinderOrder, &m_saveTrigger};
    for (int i = 0; i < kRows; ++i)
    {
        sizer->Add(20, 20);
        auto* box = new wxStaticBox(this, wxID_ANY, rows[i].group);
        setBoldFont(box, 0);
        auto* row = new wxStaticBoxSizer(box, wxHORIZONTAL);
        *boxes[i] = new wxCheckBox(box, wxID_ANY, rows[i].box);
        (*boxes[i])->SetValue(true);
        if (boxes[i] == &m_saveCylinderOrder)
        {
            // The ECU takes no cylinder order from the wizard: a tick would promise what Send
            // and Burn never write, so the row says so instead.
            m_saveCylinderOrder->SetValue(false);
            m_saveCylinderOrder->Disable();
            m_saveCylinderOrder->SetToolTip(kCylinderOrderNotice);
            auto* column = new wxBoxSizer(wxVERTICAL);
            column->Add(m_saveCylinderOrder, 0, wxALL, 2);
            m_cylinderOrderNotice = new wxStaticText(box, wxID_ANY, kCylinderOrderNotice);
            // In the page's plain font, not the box's bold title font, with room for it.
            BoldText::setFont(m_cylinderOrderNotice, GetFont());
            column->Add(m_cylinderOrderNotice, 0, wxLEFT | wxRIGHT | wxBOTTOM, 2);
            row->Add(column, 0, wxEXPAND, 0);
        }
        else
            row->Add(*boxes[i], 0, wxEXPAND | wxALL, 2);
        // Empty until markDone gives it a picture.
        m_doneMarks[i] = new wxStaticBitmap(box, wxID_ANY, wxNullBitmap);
        row->Add(m_doneMarks[i], 0, 0, 0);
        // 600 is a proportion, not pixels. As the row's only stretching item, the spacer takes all
        // the free width and pushes the button to the right edge.
        row->AddStretchSpacer(600);
        row->Add(new wxButton(box, rows[i].button, rows[i].back), 0, wxEXPAND | wxALL, 3);
        sizer->Add(row, 0, wxEXPAND | wxALL, 4);
    }
    sizer->Add(50, 50);
    // Finish only closes the wizard: a tuner who takes it for "apply" would leave the ECU as it was.
    auto* notice = new wxStaticText(this, wxID_ANY, kFinishNotice);
    BoldText::setFont(notice, notice->GetFont().Bold());
    sizer->Add(notice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(600);
    auto* send = new wxButton(this, BUTTON_SEND, "Send", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    send->SetToolTip("Send data to ECU");
    buttons->Add(send, 0, wxALL, 4);
    auto* burn = new wxButton(this, BUTTON_BURN, "Burn", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    burn->SetBackgroundColour(*wxRED);
    setBoldFont(burn, 0);
    burn->SetToolTip("Burn data to ECU");
    buttons->Add(burn, 0, wxALL, 4);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
}

wxCheckBox* FinalizeSettingsPage::getSaveCheckBox(int row) const
{
    // The array adds const to the pointers because the method is const; the cast takes it off
    // again. A row outside the table gives null.
    const wxCheckBox* const boxes[kRows] = {m_saveReqFuel, m_saveCylinderOrder, m_saveTrigger};
    return row >= 0 && row < kRows ? const_cast<wxCheckBox*>(boxes[row]) : nullptr;
}

int FinalizeSettingsPage::pageMask() const
{
    // Bit 0 stays clear, as it would be the welcome page's. With rows 0 and 2 ticked the mask is 2
    // | 8 = 10, which the wizard reads as pages 1 and 3.
    int mask = 0;
    for (int row = 0; row < kRows; ++row)
        if (getSaveCheckBox(row)->GetValue())
            mask |= 1 << (row + 1);
    return mask;
}

void FinalizeSettingsPage::markDone(int row)
{
    if (row < 0 || row >= kRows)
        return;
    m_doneMarks[row]->SetBitmap(WizardHelper::loadPageIcon("green_cm.png"));
    // The mark grows from an empty bitmap to the icon, so the row has to be arranged again to make
    // room for it.
    Layout();
}

void FinalizeSettingsPage::OnButton(wxCommandEvent& event)
{
    if (m_ecuSetupWizard == nullptr)
        return;
    const int id = event.GetId();
    if (id == BUTTON_SEND || id == BUTTON_BURN)
    {
        // Posted even for no rows: the wizard then calls no page.
        postToWizard(id == BUTTON_SEND ? kSend : kBurn, pageMask());
        return;
    }
    // Button ids 2, 3 and 4 become pages 1, 2 and 3. ShowPage is told it goes forward, so the
    // wizard validates this page first, which always succeeds here.
    if (wxWizardPage* page = m_ecuSetupWizard->getPage(unsigned(id - BUTTON_BACK_REQ_FUEL + 1)))
        m_ecuSetupWizard->ShowPage(page, true);
}
