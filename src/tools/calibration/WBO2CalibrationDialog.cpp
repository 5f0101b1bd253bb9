/*
 * Carries live sensor readings to a status text and, in automatic mode, to new calibration values.
 * Readings arrive in refresh, which drops those of a cold sensor and then either advises the user
 * or hands them to autoCalibrationStep. A new value from Send, Burn, the spin control or an
 * automatic step goes through setCalibrationValue, which also empties the averaging window, so no
 * mean mixes readings of two values. The path back is update, which copies the stored value into
 * the spin control, where the next automatic step reads it. The mode flags decide which path a
 * reading takes.
 */
#include "tools/calibration/WBO2CalibrationDialog.h"

#include "tools/calibration/CalibrationDialogParts.h"
#include "foundation/config/SymbolMgr.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierPanel.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>

const char* const WBO2CalibrationDialog::kHeatingText = "HEATING...";

namespace
{
const char* const kWbo2Title = "WBO2 Calibration Dialog";
const char* const kValueHint = " the WBO2 Calibration value";
const wxColour kCalibratedColour(0, 80, 0);
const wxColour kAdviceColour(0, 0, 80);
const wxColour kBurnWantedColour(180, 0, 0);

// One id each for the program's run.
const int kWbo2SpinId = wxNewId();
// The order follows ButtonIndex: OnButton finds the id's position here and uses it as the index,
// so both lists must change together.
const int kWbo2ButtonIds[WBO2CalibrationDialog::BUTTON_COUNT] = {wxNewId(), wxNewId(), wxNewId(), wxNewId(),
                                                                  wxNewId()};
// "the WBO2 calibration value 37" for the cells given.
wxString describeCalibration(const CutLinkReport::Cells& cells)
{
    wxString text;
    for (const CutLinkReport::Cell& cell : cells)
    {
        // The cell's value is rounded to the nearest whole number, so 36.6 is told as 37; other
        // cells keep the report's default wording.
        const wxString entry = cell.name == "wbo2_calibration"
                                   ? wxString::Format("the WBO2 calibration value %ld", std::lround(cell.value))
                                   : CutLinkReport::defaultDescription({cell});
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}
} // namespace

WBO2CalibrationDialog::WBO2CalibrationDialog(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                             SymbolMgr* symbols, CommandRequestBase* commands)
    : wxDialog(parent, wxID_ANY, kWbo2Title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_rtDataMgr(rtDataMgr),
      m_stDataMgr(stDataMgr),
      m_symbols(symbols),
      m_commands(commands),
      m_clock([] { return static_cast<long>(wxGetLocalTimeMillis().GetValue()); })
{
    // The names are listed before the viewer is registered, because registerSymbols asks for what
    // this list holds.
    m_watched.Add("stallO2");
    m_watched.Add("rpm");
    if (rtDataMgr != nullptr)
    {
        m_manager = rtDataMgr;
        rtDataMgr->setViewersChanged();
    }
    setDataMgr(stDataMgr);
    if (rtDataMgr != nullptr)
        rtDataMgr->registerViewer(this);
    if (stDataMgr != nullptr)
        stDataMgr->registerViewer(this);
    if (symbols != nullptr)
        m_calibrationSymbol = symbols->find("wbo2_calibration");
    // The layout makes the buttons and the spin control that update writes to, so it has to come
    // before that call.
    createLayout();
    m_averager.restartSettle(now());
    update();
}

WBO2CalibrationDialog::~WBO2CalibrationDialog()
{
    // This touches only the command channel and the flags, no widgets, so it can run while the
    // dialog is being taken down. It is sent even when no calibration was started.
    stopCalibrationMode();
    detachFromDataMgr();
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->unregisterViewer(this);
    if (m_carrier != nullptr)
        m_carrier->unregisterWidgetIfActive();
}

void WBO2CalibrationDialog::createLayout()
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap banner = CalibrationDialogParts::loadBanner("WBO2 Calibration", 270);
    if (banner.IsOk())
        sizer->Add(new wxStaticBitmap(this, wxID_ANY, banner), 0, wxALL, 5);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* instructions = new wxStaticText(panel, wxID_ANY,
                                          "1. Switch off engine and remove LSU4 sensor from exhaust\n"
                                          "    Switching off engine is not enough by itself\n\n"
                                          "2. Calibrate WBO2 Sensor Calibration\n"
                                          "    Manually: Press 'Start cal.' to start calibration.\n"
                                          "              Change the value of the WBO2 Calibration textbox.\n"
                                          "              The O2 gauge should show 20.9%\n\n"
                                          "    Or press 'Auto cal.' to start the automatic calibration\n\n"
                                          "    Finally press 'Stop cal.' when sensor is calibrated and press Burn");
    wxFont bold = instructions->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    instructions->SetFont(bold);
    column->Add(instructions, 0, wxALL, 3);
    column->Add(10, 10);
    column->Add(new wxStaticLine(panel, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    column->Add(10, 10);

    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(new wxStaticText(panel, wxID_ANY, "WBO2 Calibration"), 0, wxALL, 3);
    // The limits are the same 0 to 255 that setCalibrationValue clamps to and update wraps into.
    m_spin = new wxSpinCtrl(panel, kWbo2SpinId, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                            255, 0);
    // 50 pixels wide, unless the toolkit's spin button with its arrows needs more: narrower
    // than its least it is drawn wrongly and complains.
    m_spin->SetInitialSize(wxSize(std::max(50, m_spin->GetBestSize().x), -1));
    valueRow->Add(m_spin, 0, wxALL, 3);
    column->Add(valueRow, 0, wxALL, 3);

    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    auto* statusLabel = new wxStaticText(panel, wxID_ANY, "Status:");
    statusLabel->SetFont(bold);
    statusRow->Add(statusLabel, 0, wxALL, 3);
    m_status = new wxStaticText(panel, wxID_ANY, "Idle");
    m_status->SetForegroundColour(*wxBLACK);
    // Set by hand to match the label, since setStatus compares with this text and not with the
    // control.
    m_lastStatus = "Idle";
    statusRow->Add(m_status, 0, wxALL, 3);
    column->Add(statusRow, 0, wxALL, 3);
    m_missingText = CalibrationDialogParts::addMissingLine(panel, column);
    column->Add(8, 8);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    const char* const labels[BUTTON_COUNT] = {"Send", "Burn", "Start cal.", "Stop cal.", "Auto cal."};
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        // The loop index ties id, label and pointer together, so the labels must stand in
        // ButtonIndex order too.
        m_buttons[i] = new wxButton(panel, kWbo2ButtonIds[i], labels[i]);
        m_buttons[i]->SetWindowStyle(wxBU_EXACTFIT);
        buttonRow->Add(m_buttons[i], 0, 0, 0);
    }
    column->Add(buttonRow, 0, wxALL, 3);
    panel->SetSizer(column);
    column->Fit(panel);
    column->SetSizeHints(panel);
    sizer->Add(panel, 0, wxALL, 5);

    m_carrier = CalibrationDialogParts::addGauge(this, "stallO2", "wbo2Cal", 205, 207);
    sizer->Add(m_carrier, 0, wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);

    // Button events travel up from the panel to the dialog, so one handler serves all five; it
    // also sees buttons that are not its own and passes those on.
    Bind(wxEVT_BUTTON, &WBO2CalibrationDialog::OnButton, this);
    m_spin->Bind(wxEVT_SPINCTRL, &WBO2CalibrationDialog::OnSpinCtrl, this);
}

void WBO2CalibrationDialog::sendCommand(const char* text)
{
    // Without a command channel nothing is sent, yet the callers still change their flags, so the
    // dialog's own state works without an ECU link.
    if (m_commands != nullptr)
        m_commands->request(new StringCommand(text, 0, false));
}

// m_automatic is left as it was; OnButton sets it right after the call, according to the button
// pressed.
void WBO2CalibrationDialog::startCalibrationMode()
{
    sendCommand("Manmde02bye");
    m_calibrating = true;
    m_automaticStuck = false;
    // Readings of an earlier run belong to another state of the sensor.
    m_averager.clear();
}

// With both mode flags down, the next refresh shows "Idle" again. The window of readings is left
// alone, as the next start empties it.
void WBO2CalibrationDialog::stopCalibrationMode()
{
    sendCommand("Manmde00bye");
    m_calibrating = false;
    m_automatic = false;
    m_automaticStuck = false;
}

// Values outside the range are pulled to its ends: 300 is stored as 255 and -4 as 0. Without a
// symbol or data manager nothing is stored, but the window is still emptied.
void WBO2CalibrationDialog::setCalibrationValue(int value)
{
    m_averager.clear();
    value = std::max(0, std::min(255, value));
    if (m_calibrationSymbol != nullptr && m_stDataMgr != nullptr)
    {
        m_stDataMgr->setValue(*m_calibrationSymbol, 0, 0, value);
        m_stDataMgr->commitCell(*m_calibrationSymbol, 0, 0);
        m_stDataMgr->refreshViewers();
    }
    // The highlight stood for a calibrated value waiting to be burned; a new value has yet to
    // prove itself. Burn comes through here as well, so pressing it also takes the highlight away.
    m_buttons[BUTTON_BURN]->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void WBO2CalibrationDialog::showCalibrated()
{
    setStatus("Calibrated", kCalibratedColour);
    m_buttons[BUTTON_BURN]->SetBackgroundColour(kBurnWantedColour);
}

// Takes one reading and moves the value by at most one. With the value at 120 and a mean of 21.5,
// which is above 20.9 by more than 0.09, the value becomes 119; the window must then fill again
// and 500 ms must pass before the next step.
void WBO2CalibrationDialog::autoCalibrationStep(double reading)
{
    if (m_automaticStuck)
        return;
    const WBO2CalibrationAverager::Judgement judgement = m_averager.autoCalibrationReading(reading, now());
    if (judgement == WBO2CalibrationAverager::SETTLING || judgement == WBO2CalibrationAverager::NO_AVERAGE)
        return;
    if (judgement == WBO2CalibrationAverager::CALIBRATED)
    {
        showCalibrated();
        return;
    }
    // The starting point is what the spin control shows, so the steps rely on update having copied
    // the last stored value there.
    const int current = m_spin->GetValue();
    // The wanted value is tested before it is handed on, because setCalibrationValue would clamp
    // 256 back to 255 and hide that the step changed nothing.
    const int wanted = judgement == WBO2CalibrationAverager::DECREASE ? current - 1 : current + 1;
    // A step that cannot move the value would repeat for ever.
    if (m_calibrationSymbol == nullptr || wanted < 0 || wanted > 255)
    {
        // The flag holds until calibration mode is started or stopped. Until then m_automatic
        // stays true, and further readings end at the check at the top with the message still
        // showing.
        m_automaticStuck = true;
        setStatus(m_calibrationSymbol == nullptr
                      ? wxString("Automatic calibration stopped: no WBO2 Calibration value to change")
                      : wxString::Format("Automatic calibration stopped at the end of the range (%d)", current),
                  *wxRED);
        return;
    }
    setCalibrationValue(wanted);
    setStatus("Calibration in progress... Please wait", kAdviceColour);
    // Restarted after the write, so the settling time counts from the moment the new value was
    // handed over.
    m_averager.restartSettle(now());
}

// Called for nearly every reading, so an unchanged text returns early and the label is not
// redrawn. Only the text is compared: the same text in another colour would be ignored, which fits
// because each text in this dialog has one colour.
void WBO2CalibrationDialog::setStatus(const wxString& text, const wxColour& colour)
{
    if (text == m_lastStatus)
        return;
    m_status->SetLabel(text);
    m_status->SetForegroundColour(colour);
    m_lastStatus = text;
}

wxString WBO2CalibrationDialog::getStatusText() const
{
    return m_status->GetLabel();
}

wxColour WBO2CalibrationDialog::getStatusColour() const
{
    return m_status->GetForegroundColour();
}

void WBO2CalibrationDialog::enableSendBurn(bool enable)
{
    m_buttons[BUTTON_SEND]->Enable(enable);
    m_buttons[BUTTON_BURN]->Enable(enable);
}

// Uses the speed from the latest refresh, which is 0 until one has arrived. A Yes is kept for the
// life of the dialog; after a No the question comes again at the next action.
bool WBO2CalibrationDialog::engineStoppedOrAccepted()
{
    if (m_rpm <= 0 || m_engineAccepted)
        return true;
    const wxString question = wxString::Format("The engine is running (%.0f rpm).\n"
                                               "Stop the engine before the WBO2 sensor is calibrated.\n\n"
                                               "Go on with the engine running?",
                                               m_rpm);
    m_engineAccepted = wxMessageBox(question, kWbo2Title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
    return m_engineAccepted;
}

void WBO2CalibrationDialog::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    int index = 0;
    // An id that is not found leaves index at BUTTON_COUNT, and the event is then skipped so that
    // the dialog's standard handling can have it.
    while (index < BUTTON_COUNT && kWbo2ButtonIds[index] != id)
        ++index;
    if (index == BUTTON_COUNT)
    {
        event.Skip();
        return;
    }
    // Stopping is always allowed; everything else writes or changes the ECU's mode.
    if (index != BUTTON_STOP && !engineStoppedOrAccepted())
        return;
    switch (index)
    {
    case BUTTON_SEND:
        setCalibrationValue(m_spin->GetValue());
        if (m_stDataMgr != nullptr)
            m_stDataMgr->refreshViewers();
        break;
    case BUTTON_BURN:
    {
        // The shown value is stored first, so that what is burned is what the spin control holds.
        // Offline, the value still goes into the image and only the burn is left out.
        setCalibrationValue(m_spin->GetValue());
        if (m_stDataMgr == nullptr || !m_stDataMgr->isOnline())
        {
            wxMessageBox("The ECU is offline: nothing was burned.", kWbo2Title, wxOK | wxICON_ERROR, this);
            break;
        }
        m_stDataMgr->burn();
        // Heard taken, it needs no word; cut, the main window tells, in this window's words.
        if (CutLinkReport* report = m_stDataMgr->getCutLinkReport())
            report->handOver(report->follow(kWbo2Title, describeCalibration, nullptr));
        m_stDataMgr->refreshViewers();
        break;
    }
    case BUTTON_START:
    case BUTTON_AUTO:
        startCalibrationMode();
        m_automatic = index == BUTTON_AUTO;
        // Both start buttons stay disabled until Stop is pressed, so one run cannot be started on
        // top of another.
        m_buttons[BUTTON_START]->Disable();
        m_buttons[BUTTON_AUTO]->Disable();
        // The settle clock starts at the press, so the first automatic step comes no sooner than
        // 500 ms after it.
        if (m_automatic)
            m_averager.restartSettle(now());
        break;
    case BUTTON_STOP:
        stopCalibrationMode();
        m_buttons[BUTTON_START]->Enable();
        m_buttons[BUTTON_AUTO]->Enable();
        break;
    default:
        break;
    }
}

void WBO2CalibrationDialog::OnSpinCtrl(wxSpinEvent& event)
{
    if (!engineStoppedOrAccepted())
    {
        // The spin control goes back to the value the image holds.
        update();
        return;
    }
    // Each change of the control is stored at once, without waiting for Send.
    setCalibrationValue(event.GetPosition());
}

void WBO2CalibrationDialog::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    // Only once asked for are the names in the values.
    if (m_symbolsRequested)
        tellMissing(CalibrationDialogParts::takeAbsent(m_manager, m_watched, *values));
    // Read before the idle check, so the engine question knows the present speed even while no
    // calibration runs.
    LiveReading::read(values, "rpm", m_rpm);
    if (!m_calibrating && !m_automatic)
    {
        setStatus("Idle", *wxBLACK);
        return;
    }
    double reading = LiveValue::kNone;
    if (!LiveReading::read(values, "stallO2", reading))
        return;
    // At the default threshold of 8.0 a reading of 7.9 counts as heating and 8.0 does not. Heating
    // readings never reach the averager, so they cannot pull the mean down.
    if (m_heatingThreshold > reading)
    {
        setStatus(m_automatic ? wxString(kHeatingText) + "[Autocalibration]" : wxString(kHeatingText), *wxRED);
        return;
    }
    if (m_automatic)
    {
        autoCalibrationStep(reading);
        return;
    }
    // By hand there is no settling time; the window emptied by each value change is the only wait
    // before new advice.
    const double average = m_averager.addSampleAndAverage(reading);
    // The averager answers -1 while it has too few readings; the earlier status then stays in
    // place.
    if (average < 0)
        return;
    // For example, 20.95 is calibrated, 21.2 asks for a decrease and 20.5 for an increase.
    const WBO2CalibrationAverager::Judgement judgement = WBO2CalibrationAverager::judge(average);
    if (judgement == WBO2CalibrationAverager::CALIBRATED)
        showCalibrated();
    else
        setStatus((judgement == WBO2CalibrationAverager::DECREASE ? "Decrease" : "Increase") + wxString(kValueHint),
                  kAdviceColour);
}

void WBO2CalibrationDialog::registerSymbols()
{
    if (m_manager == nullptr || m_symbolsRequested)
        return;
    // Makes a repeated call do nothing until unregisterSymbols has released the names, and lets
    // refresh begin looking for absent ones.
    m_symbolsRequested = true;
    tellMissing(CalibrationDialogParts::requestKnown(m_manager, m_watched));
}

void WBO2CalibrationDialog::tellMissing(const wxString& missing)
{
    if (missing.empty())
        return;
    // The list grows at once, for instance from "rpm" to "rpm, stallO2", while the window is
    // changed later and is given only the new names.
    m_missing = m_missing.empty() ? missing : m_missing + ", " + missing;
    // Found during the manager's walk, perhaps on its thread: the window changes after it.
    CallAfter([this, missing] { showMissing(missing); });
}

void WBO2CalibrationDialog::showMissing(const wxString& names)
{
    wxWindow* panel = m_missingText->GetParent();
    // The line is as wide as the panel less 6 pixels but at least 200: a panel of 400 gives 394,
    // one of 150 gives 200.
    CalibrationDialogParts::showMissingLine(m_missingText, names, std::max(200, panel->GetClientSize().x - 6));
    // The dialog fitted itself without the line.
    panel->GetSizer()->SetSizeHints(panel);
    // The dialog's sizer measures the panel, so the panel's own minimum has to be renewed before
    // this.
    GetSizer()->SetSizeHints(this);
    Layout();
}

void WBO2CalibrationDialog::unregisterSymbols()
{
    if (m_manager == nullptr || !m_symbolsRequested)
        return;
    for (const wxString& name : m_watched)
        m_manager->releaseSymbol(name);
    m_symbolsRequested = false;
}

void WBO2CalibrationDialog::update()
{
    // Done before the early returns, so the buttons follow the connection even when there is no
    // value to show.
    enableSendBurn(m_stDataMgr != nullptr && m_stDataMgr->isOnline());
    if (m_calibrationSymbol == nullptr || m_stDataMgr == nullptr)
        return;
    const long double value = m_stDataMgr->getValue(*m_calibrationSymbol, 0, 0);
    // Converting a NaN, an infinity or a number too large for long long is undefined, so such a
    // value leaves the control unchanged.
    if (!std::isfinite(static_cast<double>(value)) || std::fabs(static_cast<double>(value)) > 1e15)
        return;
    const long long whole = static_cast<long long>(value);
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
    // 255, and 300 becomes 44. SetValue raises no spin event, so showing the value does not store
    // it again.
    m_spin->SetValue(static_cast<int>(((whole % 256) + 256) % 256));
}
