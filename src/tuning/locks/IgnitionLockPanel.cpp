/*
 * Turns a typed advance in degrees into a lock command counted in quarter degrees. OnEnter reads
 * and scales the text, commandRequest checks the range and sends, and the destructor sends the 0
 * that ends the lock. There is no loop here: a value is sent once for each event.
 */
#include "tuning/locks/IgnitionLockPanel.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/locks/LockCommandBuilder.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

IgnitionLockPanel::IgnitionLockPanel(wxWindow* parent, CommandRequestBase* requester)
    : LockPanelBase(parent, requester, "IgnitionLockPanel")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "Ignition Lock Dialog\n\n To activate set 0-63 deg\n To disable set 0 or close"),
                0, wxALL | wxEXPAND, 5);
    auto* grid = new wxFlexGridSizer(3, 1, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Ignition advance:"), 0, wxALL | wxEXPAND, 5);
    m_valueText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    grid->Add(m_valueText, 0, wxALL | wxEXPAND, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Deg."), 0, wxALL | wxEXPAND, 5);
    // Three empty cells fill the second row. That row takes the spare height and so pushes the
    // buttons to the bottom.
    for (int i = 0; i < 3; ++i)
        grid->Add(0, 0, 1, 0, 0);
    grid->AddGrowableRow(1);
    grid->Add(new wxButton(this, wxID_APPLY, "Send"), 0, wxALL, 5);
    grid->Add(new wxButton(this, wxID_CLOSE, "Close"), 0, wxALL, 5);
    column->Add(grid, 1, wxALL | wxEXPAND, 0);
    finishLayout(column);
}

IgnitionLockPanel::~IgnitionLockPanel()
{
    wxString text;
    LockCommandBuilder::ignitionText(0, text);
    Logger::logMessage(0, "IgnitionLockPanel::OnEnter() ign. lock command: %s", text);
    sendRelease(new StringCommand(text, 0, false), "ignition lock");
}

// Expects quarter degrees, not degrees: 50 means 12.5 degrees and gives "Manmda32mbye".
bool IgnitionLockPanel::commandRequest(int value)
{
    wxString text;
    if (!LockCommandBuilder::ignitionText(value, text))
        return false;
    Logger::logMessage(0, "IgnitionLockPanel::OnEnter() ign. lock command: %s", text);
    return send(new StringCommand(text, 0, false));
}

void IgnitionLockPanel::OnEnter(wxCommandEvent& /*event*/)
{
    Logger::logMessage(0, "IgnitionLockPanel::OnEnter()");
    double advance = 0;
    int quarters = 0;
    // The scaling comes before the fraction is cut, which keeps the quarters: 12.3 gives 49.2,
    // then 49, which is 12.25 degrees. Anything from 0 up to just below 0.25 becomes 0, the
    // release value. Text that is no number sends nothing.
    if (!LockCommandBuilder::readNumber(m_valueText->GetValue(), advance) ||
        !LockCommandBuilder::truncate(advance * 4.0, quarters))
        return;
    Logger::logMessage(0, "IgnitionLockPanel::OnEnter() spark*4=%d", quarters);
    // The result is not used: 64 degrees gives 256, which is refused without a message, and an
    // earlier lock stays in force.
    commandRequest(quarters);
}
