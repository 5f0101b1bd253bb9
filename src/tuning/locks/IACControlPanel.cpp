/*
 * Drives the idle-air valve from typed input in two ways: a single lock command for a position, or
 * a closed loop run by the IACControl it owns. Text from the fields goes through
 * LockCommandBuilder, which refuses what is no number, and then either into the controller's
 * settings or into a StringCommand. Start sends the typed position and runs the loop only if that
 * command went out. Where the loop is ended together with the lock, the loop stops first and the
 * release, position 0, follows, so that no later step can lock the valve again.
 */
#include "tuning/locks/IACControlPanel.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/locks/IACControl.h"
#include "tuning/locks/LockCommandBuilder.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

// The controller is held before the controls are built because createControls fills the fields
// from it. The listener comes after them, since stopForMissing uses the buttons. With a null
// controller the panel still sends single positions, but the settings fields stay empty and Start
// and Stop do nothing.
IACControlPanel::IACControlPanel(wxWindow* parent, CommandRequestBase* requester, IACControl* control)
    : LockPanelBase(parent, requester, "IACControlPanel"), m_control(control)
{
    createControls();
    if (m_control)
        // Told inside the live-data walk: the window changes after it.
        m_control->setMissingListener(
            [this](const wxString& names) { CallAfter([this, names] { stopForMissing(names); }); });
    Bind(wxEVT_BUTTON, &IACControlPanel::OnStartStop, this, ID_START);
    Bind(wxEVT_BUTTON, &IACControlPanel::OnStartStop, this, ID_STOP);
}

// The controller is destroyed here by hand: as a member it would otherwise live until after this
// body, and so past the release. Its listener, which holds a pointer to this panel, goes with it.
IACControlPanel::~IACControlPanel()
{
    if (m_control)
    {
        m_control->stop();
        m_control.reset();
    }
    wxString text;
    LockCommandBuilder::idleAirText(0, text);
    Logger::logMessage(0, "IACControlPanel::OnEnter() iac. lock command: %s", text);
    sendRelease(new StringCommand(text, 0, false), "idle-air lock");
}

void IACControlPanel::createControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "Idle Air Controller Lock Dialog\n\n To activate set 1-255\n To disable set 0 or close"),
                0, wxALL | wxEXPAND, 5);
    // Real numbers with a sign: digits, the point and the minus.
    wxTextValidator numbers(wxFILTER_INCLUDE_CHAR_LIST);
    // This filters single characters, not their order: "1-2" can still be typed and is refused
    // only when readInteger or readNumber parses it. The text controls keep their own copy of the
    // validator, so this local one may go out of scope.
    numbers.SetCharIncludes("0123456789.-");
    const auto field = [&](wxWindowID id, const wxString& value) {
        auto* text = new wxTextCtrl(this, id, value, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER, numbers);
        return text;
    };
    const bool withControl = m_control != nullptr;
    m_valueText = field(wxID_ANY, wxEmptyString);
    m_targetRpmText =
        field(ID_TARGET_RPM, withControl ? wxString::Format("%.0f", double(m_control->getTargetRpm())) : wxString());
    // Three decimals, so a gain of 0.005 shows in full; a finer one shows rounded, and pressing
    // Enter in the field would then store the rounded value.
    m_integralText = field(ID_INTEGRAL, withControl ? wxString::Format("%.3f", m_control->getIntegral()) : wxString());
    m_differentialText =
        field(ID_DIFFERENTIAL, withControl ? wxString::Format("%.3f", m_control->getDifferential()) : wxString());
    auto* grid = new wxFlexGridSizer(3, 1, 5);
    const struct
    {
        const char* label;
        wxTextCtrl* text;
        const char* unit;
        int labelFlags;
    } rows[] = {
        {"IAC position:", m_valueText, "", wxEXPAND},
        {"Target rpm:", m_targetRpmText, "1/min", wxEXPAND},
        {"I", m_integralText, "", 0},
        {"D", m_differentialText, "", 0},
    };
    for (const auto& row : rows)
    {
        // The toolkit takes either the expansion or the centring, not both.
        grid->Add(new wxStaticText(this, wxID_ANY, row.label), 0,
                  wxALL | (row.labelFlags != 0 ? row.labelFlags : wxALIGN_CENTER_VERTICAL), 5);
        grid->Add(row.text, 0, wxALL | wxEXPAND, 5);
        grid->Add(new wxStaticText(this, wxID_ANY, row.unit), 0, wxALL | wxEXPAND, 5);
    }
    column->Add(grid, 0, wxEXPAND, 0);
    addIdleSettingsWarning(column, wxColour(200, 0, 0));
    column->Add(new wxStaticText(this, wxID_ANY, "NOTE: See help - especially if experiencing oscillation"), 0,
                wxALL | wxEXPAND, 5);
    addMissingValuesLine(column);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_APPLY, "Send"), 0, wxALL, 5);
    // This stretching space and the one after Stop share the spare width equally, which keeps
    // Start and Stop between Send on the left and Close on the right.
    buttons->Add(0, 0, 1, 0, 0);
    m_startButton = new wxButton(this, ID_START, "Start");
    buttons->Add(m_startButton, 0, wxALL, 5);
    m_stopButton = new wxButton(this, ID_STOP, "Stop");
    buttons->Add(m_stopButton, 0, wxALL, 5);
    buttons->Add(0, 0, 1, 0, 0);
    buttons->Add(new wxButton(this, wxID_CLOSE, "Close"), 0, wxALL, 5);
    column->Add(buttons, 1, wxALL | wxEXPAND, 5);
    // Just one of the two buttons is enabled at a time. This matches a controller that is handed
    // over stopped; start, OnStartStop and stopForMissing each switch both together.
    m_stopButton->Enable(false);
    m_startButton->Enable(true);
    finishLayout(column);
}

// The controller has already stopped itself, so only the message and the buttons follow. Nothing
// is sent: the valve stays locked at the last position until another command, such as 0, goes out.
void IACControlPanel::stopForMissing(const wxString& names)
{
    showMissingValues(names);
    m_stopButton->Enable(false);
    m_startButton->Enable(true);
}

// The id of the field tells what is meant. A setting goes straight into the controller without
// restarting a running loop, and text that cannot be read leaves the old setting in place. A
// target speed loses its fraction: "950.7" sets 950.
void IACControlPanel::OnEnter(wxCommandEvent& event)
{
    Logger::logMessage(0, "IACControlPanel::OnEnter()");
    double number = 0;
    int whole = 0;
    switch (event.GetId())
    {
    case ID_TARGET_RPM:
        Logger::logMessage(0, "IACControlPanel::OnEnter() target rpm");
        if (m_control && LockCommandBuilder::readInteger(m_targetRpmText->GetValue(), whole))
            m_control->setTargetRpm(whole);
        break;
    case ID_INTEGRAL:
        Logger::logMessage(0, "IACControlPanel::OnEnter() integral");
        if (m_control && LockCommandBuilder::readNumber(m_integralText->GetValue(), number))
            m_control->setIntegral(number);
        break;
    case ID_DIFFERENTIAL:
        Logger::logMessage(0, "IACControlPanel::OnEnter() differential");
        if (m_control && LockCommandBuilder::readNumber(m_differentialText->GetValue(), number))
            m_control->setDifferential(number);
        break;
    default:
        // The position field has an automatic id, so its Enter lands here, as does any event that
        // comes from none of the three settings fields.
        sendValue();
        break;
    }
}

void IACControlPanel::sendValue()
{
    int value = 0;
    if (!LockCommandBuilder::readInteger(m_valueText->GetValue(), value))
        return;
    Logger::logMessage(0, "IACControlPanel::OnEnter() value=%d", value);
    // A negative number wraps to a huge unsigned one, so -1 becomes 4294967295 and fails the upper
    // limit in sendLockCommand.
    sendLockCommand(unsigned(value));
}

bool IACControlPanel::sendLockCommand(unsigned value)
{
    wxString text;
    // The limit is checked while the value is still unsigned, so the conversion to int sees only 0
    // to the maximum and cannot turn a huge value negative.
    if (value > unsigned(LockCommandBuilder::kIdleAirMax) || !LockCommandBuilder::idleAirText(int(value), text))
        return false;
    Logger::logMessage(0, "IACControlPanel::OnEnter() iac. lock command: %s", text);
    return send(new StringCommand(text, 0, false));
}

void IACControlPanel::OnStartStop(wxCommandEvent& event)
{
    if (!m_control)
        return;
    if (event.GetId() == ID_START)
    {
        start();
        return;
    }
    // The loop has to stop before the release goes out, or its next step could send a position and
    // take the lock back.
    m_control->stop();
    wxString text;
    LockCommandBuilder::idleAirText(0, text);
    Logger::logMessage(0, "IACControlPanel::OnEnter() iac. lock command: %s", text);
    sendRelease(new StringCommand(text, 0, false), "idle-air lock");
    m_stopButton->Enable(false);
    m_startButton->Enable(true);
}

void IACControlPanel::start()
{
    // The loop moves the valve step by step from where the lock holds it; without a position
    // to hold first it would run on whatever the ECU's own idle control does, unseen.
    int position = 0;
    // Zero is refused because it releases the lock instead of holding a position. The fraction is
    // cut first, so "0.9" counts as 0 and is refused, while "180.6" starts from 180.
    if (!LockCommandBuilder::readInteger(m_valueText->GetValue(), position) || position < 1 ||
        position > LockCommandBuilder::kIdleAirMax)
    {
        Logger::logMessage(0, "IACControlPanel::start() no IAC position");
        showMissing("Start needs the IAC position to hold first: type 1-255 in \"IAC position:\".");
        return;
    }
    Logger::logMessage(0, "IACControlPanel::OnEnter() value=%d", position);
    // The position is known to be in range here, so a false result means that the command did not
    // go out. The loop and the buttons then stay as they were.
    if (!sendLockCommand(unsigned(position)))
    {
        showMissing("The idle control did not start: the ECU is not connected for commands.");
        return;
    }
    hideMissing();
    m_control->start();
    m_stopButton->Enable(true);
    m_startButton->Enable(false);
}
