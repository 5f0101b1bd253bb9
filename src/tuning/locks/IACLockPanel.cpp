/*
 * Locks the idle-air valve at a typed position and lets an optional IACControl carry on from
 * there. OnEnter is the centre: a target speed goes to the controller only, while a position is
 * sent through commandRequest first and starts or stops the loop only when that succeeded. The
 * controller arrives later through setIACControl, so every use of it allows for null, and without
 * it the panel is a plain lock.
 */
#include "tuning/locks/IACLockPanel.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/locks/IACControl.h"
#include "tuning/locks/LockCommandBuilder.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The target speed field gets a fresh id of its own, by which OnEnter tells it from the other
// sources.
IACLockPanel::IACLockPanel(wxWindow* parent, CommandRequestBase* requester)
    : LockPanelBase(parent, requester, "IACLockPanel"), m_targetRpmId(wxWindow::NewControlId())
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "Idle Air Controller Lock Dialog\n\n To activate set 1-255\n To disable set 0 or close"),
                0, wxALL | wxEXPAND, 5);
    auto* grid = new wxFlexGridSizer(3, 1, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "IAC position:"), 0, wxALL | wxEXPAND, 5);
    m_valueText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    grid->Add(m_valueText, 0, wxALL | wxEXPAND, 5);
    // The grid has three columns, so a row without a unit needs an empty third cell; otherwise
    // "Target rpm:" would slip into this row.
    grid->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), 0, wxALL | wxEXPAND, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Target rpm:"), 0, wxALL | wxEXPAND, 5);
    m_targetRpmText =
        new wxTextCtrl(this, m_targetRpmId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    grid->Add(m_targetRpmText, 0, wxALL | wxEXPAND, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "1/min"), 0, wxALL | wxEXPAND, 5);
    column->Add(grid, 0, wxALL | wxEXPAND, 0);
    addIdleSettingsWarning(column, wxColour(255, 0, 0));
    addMissingValuesLine(column);
    addSendAndClose(column);
    finishLayout(column);
}

IACLockPanel::~IACLockPanel()
{
    Logger::logMessage(0, "IACLockPanel dtor!");
    // The loop must not send a position after the release.
    m_control.reset();
    wxString text;
    LockCommandBuilder::idleAirText(0, text);
    Logger::logMessage(0, "IACLockPanel::OnEnter() iac. lock command: %s", text);
    sendRelease(new StringCommand(text, 0, false), "idle-air lock");
}

// Deletes the controller held before, so the one already held must not be passed again. It is not
// started here: OnEnter does that. Null leaves the panel without a loop.
void IACLockPanel::setIACControl(IACControl* control)
{
    m_control.reset(control);
    if (m_control)
        // Told inside the live-data walk: the window changes after it.
        m_control->setMissingListener(
            [this](const wxString& names) { CallAfter([this, names] { showMissingValues(names); }); });
}

// The position goes out as two hex digits: 128 gives "Manmdi80mbye". False covers both a value out
// of range and a command that was not sent.
bool IACLockPanel::commandRequest(int value)
{
    wxString text;
    if (!LockCommandBuilder::idleAirText(value, text))
        return false;
    Logger::logMessage(0, "IACLockPanel::OnEnter() iac. lock command: %s", text);
    return send(new StringCommand(text, 0, false));
}

void IACLockPanel::OnEnter(wxCommandEvent& event)
{
    Logger::logMessage(0, "IACLockPanel::OnEnter()");
    int value = 0;
    // A new target sends no command and neither starts nor stops the loop; unreadable text keeps
    // the old target.
    if (event.GetId() == m_targetRpmId)
    {
        Logger::logMessage(0, "IACLockPanel::OnEnter() target rpm");
        if (m_control && LockCommandBuilder::readInteger(m_targetRpmText->GetValue(), value))
            m_control->setTargetRpm(value);
        return;
    }
    if (!LockCommandBuilder::readInteger(m_valueText->GetValue(), value))
        return;
    Logger::logMessage(0, "IACLockPanel::OnEnter() valu=%d", value);
    // A refused or unsent position leaves the loop as it is. For example, 120 locks the valve and
    // starts the loop, 300 then changes nothing, and 0 releases the valve and stops the loop.
    if (!commandRequest(value) || !m_control)
        return;
    // The loop holds the speed from the position the user set; it stops with the release, which
    // it would otherwise undo with its next position.
    if (value == 0)
        m_control->stop();
    else
        m_control->start();
}
