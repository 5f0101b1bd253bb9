/*
 * Turns the chosen frequency into a three-byte frame and sends it as a raw command. Enter and Send
 * both arrive in OnEnter(), which checks the range and calls commandRequest(); that builds the
 * frame in frameFor() and passes it to the base class. The destructor builds the frame for -1 the
 * same way, so a release is attempted however the panel goes.
 */
#include "tuning/locks/TachometerLockPanel.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/RawCommand.h"
#include "tuning/locks/LockCommandBuilder.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

TachometerLockPanel::TachometerLockPanel(wxWindow* parent, CommandRequestBase* requester)
    : LockPanelBase(parent, requester, "TachometerLockPanel")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "Tachometer Lock Dialog\n\n To activate set 0-3900\n To disable set -1 or close"),
                0, wxALL | wxEXPAND, 5);
    auto* grid = new wxFlexGridSizer(3, 1, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Tachometer frequency:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    const wxArrayString frequencies = LockCommandBuilder::tachometerFrequencies();
    // Entry 0 is "-1", so the panel starts on entry 1, the lowest real frequency.
    m_frequency = new wxComboBox(this, wxID_ANY, frequencies[1], wxDefaultPosition, wxDefaultSize, frequencies,
                                 wxCB_READONLY | wxTE_PROCESS_ENTER);
    m_frequency->SetSelection(1);
    grid->Add(m_frequency, 0, wxALL | wxEXPAND, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), 0, wxALL | wxEXPAND, 5);
    column->Add(grid, 0, wxALL | wxEXPAND, 0);
    addSendAndClose(column);
    finishLayout(column);
}

TachometerLockPanel::~TachometerLockPanel()
{
    // The base part still exists while this destructor runs, so sendRelease() can use the
    // requester and the parent windows.
    TxData frame;
    if (frameFor(-1, frame))
        sendRelease(new RawCommand(frame), "tachometer lock");
}

bool TachometerLockPanel::frameFor(int frequency, TxData& frame)
{
    if (!LockCommandBuilder::tachometerFrame(frequency, frame))
        return false;
    // The divider of -1 is no rate the output runs at: it only switches the output off.
    if (frequency == -1)
        Logger::logMessage(0, "TachometerLockPanel::commandRequest() tacho. off");
    else
        Logger::logMessage(0, "TachometerLockPanel::commandRequest() tacho. val=%d",
                           LockCommandBuilder::tachometerDivider(frequency));
    wxString bytes;
    for (int32_t i = 0; i < frame.len; ++i)
        bytes += wxString::Format(i == 0 ? "%02X" : " %02X", unsigned(frame.data[i]));
    Logger::logMessage(0, "TachometerLockPanel::commandRequest() tacho. lock command: %s", bytes);
    return true;
}

bool TachometerLockPanel::commandRequest(int frequency)
{
    TxData frame;
    // The frame is built and logged first, so a refused frequency allocates no command, and a
    // logged frame may still fail to be sent.
    return frameFor(frequency, frame) && send(new RawCommand(frame));
}

void TachometerLockPanel::OnEnter(wxCommandEvent& /*event*/)
{
    Logger::logMessage(0, "TachometerLockPanel::OnEnter()");
    long frequency = 0;
    // The range is checked on the long, before the cast to int could cut it.
    if (!m_frequency->GetValue().ToLong(&frequency, 10) || frequency < LockCommandBuilder::kTachometerMin ||
        frequency > LockCommandBuilder::kTachometerMax)
        return;
    commandRequest(int(frequency));
}
