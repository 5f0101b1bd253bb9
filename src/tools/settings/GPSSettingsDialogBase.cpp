/*
 * Holds what the GPS settings dialogs share: the "/gps" settings, the controls, saving, and the
 * pausing of the ECU and GPS links. A derived dialog builds its window with the add methods and
 * calls finishLayout last, since that uses controls made by the others. It calls freePorts before
 * it opens any port and giveBackLinks from its destructor. m_portsFreed and m_wasConnected carry
 * the state of the links from the one call to the other.
 */
#include "tools/settings/GPSSettingsDialogBase.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "ecu/eculink/SerialPorts.h"
#include "shell/gui/ProgressBar.h"
#include "shell/gui/StoredChoice.h"
#include "shell/gui/WrappedLine.h"
#include "shell/toolbars/ProgramIcon.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace
{
const char* const kBothPaused = "The ECU link and the GPS receiver are paused until this window closes.";
const char* const kGpsPaused = "The GPS receiver is paused until this window closes.";
}

GPSSettingsDialogBase::GPSSettingsDialogBase(wxWindow* parent, QuorTuneControllerIF* controller)
    : wxDialog(parent, wxID_ANY, "GPS Communication settings", wxDefaultPosition, wxSize(450, 220),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP),
      m_controller(controller)
{
    ProgramIcon::apply(this);
    SerialConfigMgr manager(getConfigFile(SETTINGS_PROGRAM), "/gps");
    // The settings are loaded here because the derived constructors, which run afterwards, fill
    // their controls from them.
    manager.load(&m_settings);
    const wxString picture = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "icon_sat.png";
    // Without the picture file the bitmap stays invalid and a find is shown by text alone. The
    // check keeps LoadFile from reporting an error for a missing file.
    if (wxFileExists(picture))
        m_satelliteBitmap.LoadFile(picture, wxBITMAP_TYPE_PNG);
}

// Orders the ports for the combo: COM10, COM3, COM1 becomes COM1, COM3, COM10. The sort is stable,
// so names that compare equal keep the order in which they were listed.
wxArrayString GPSSettingsDialogBase::sortedPorts(const wxArrayString& listed)
{
    std::vector<wxString> names(listed.begin(), listed.end());
    std::stable_sort(names.begin(), names.end(), SerialPorts::shorterNameFirst);
    wxArrayString ports;
    for (const wxString& name : names)
        ports.Add(name);
    return ports;
}

// The whole text has to be a decimal number: "9600" gives 9600, while an empty text or "9600 baud"
// gives 0. The reset in the failure branch makes the result 0 whatever ToLong leaves in the
// variable.
long GPSSettingsDialogBase::rateOf(const wxString& text)
{
    long rate = 0;
    if (!text.ToLong(&rate, 10))
        rate = 0;
    return rate;
}

// Pauses both links once for the life of the dialog. A second pass would find the device already
// paused, record m_wasConnected as false, and giveBackLinks would then not restart the ECU link.
// Without a controller there is nothing to pause.
void GPSSettingsDialogBase::freePorts()
{
    if (m_portsFreed || !m_controller)
        return;
    m_portsFreed = true;
    // A link still looking for its ECU is given back too.
    m_wasConnected = m_controller->isConnected() || m_controller->isDeviceRunning();
    // Test and Detect may open any port, also those of the two links.
    m_controller->pauseDevice(GetTitle());
    m_controller->enableGPS(false);
    // The notice exists only after addPauseNotice, hence the null check. Its words depend on
    // whether the ECU link was up before the pause.
    if (m_pauseNotice && m_pauseNotice->setText(m_wasConnected ? kBothPaused : kGpsPaused))
        growToFit();
}

void GPSSettingsDialogBase::showStatus(const wxString& text)
{
    if (m_statusText->setText(text))
        growToFit();
}

// Makes room for a text that has become longer and never makes the window smaller. At 450 by 220
// with a fitting size of 430 by 250 the result is 450 by 250: each direction is decided on its
// own.
void GPSSettingsDialogBase::growToFit()
{
    Layout();
    const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize now = GetSize();
    SetMinSize(fitting);
    if (fitting.x > now.x || fitting.y > now.y)
        SetSize(wxSize(std::max(now.x, fitting.x), std::max(now.y, fitting.y)));
}

// Undoes freePorts when the dialog goes. If the ports were freed, the ECU link restarts only if it
// was up before, and GPS is enabled whether or not anything was saved. If they were not freed, a
// save restarts the GPS link alone, and without a save neither link is touched.
void GPSSettingsDialogBase::giveBackLinks(bool saved)
{
    if (!m_controller)
        return;
    if (m_portsFreed)
    {
        if (m_wasConnected)
            m_controller->startDevice(true);
        else
            m_controller->pauseDevice(wxString());
        // Starts only when the stored entry says enabled.
        m_controller->enableGPS(true);
    }
    else if (saved)
    {
        // The GPS link takes the saved settings; the ECU link has nothing new.
        m_controller->enableGPS(false);
        m_controller->enableGPS(true);
    }
}

// Takes the values from the controls into m_settings and writes them to "/gps". On failure it
// reports the error and returns false, and the callers then leave the dialog open. m_settings
// holds the new values in both cases.
bool GPSSettingsDialogBase::saveSettings()
{
    m_settings.m_enabled = m_enabledCombo->GetValue() == "yes";
    // A typed name is kept as typed; whatever opens it maps it through the port-name rule.
    m_settings.setPortName(m_portCombo->GetValue());
    m_settings.setBaudRate(static_cast<int>(rateOf(m_rateCombo->GetValue())));
    SerialConfigMgr manager(getConfigFile(SETTINGS_PROGRAM), "/gps");
    if (manager.save(&m_settings))
        return true;
    // The dialog stays, so what the user chose is not lost.
    wxMessageBox("The settings could not be saved.", "Error", wxOK | wxICON_ERROR, this);
    return false;
}

// Puts a find into the controls, so that Save stores it without further input.
void GPSSettingsDialogBase::showFoundOn(const wxString& port, const wxString& rateText)
{
    showStatus("GPS found on " + port + ", baudrate = " + rateText);
    m_portCombo->SetValue(port);
    // The rate combo is read-only and can take only a rate from its list, so for any other rate
    // the selection stays as it was. The port combo is editable and takes any name.
    if (m_rateTexts.Index(rateText) != wxNOT_FOUND)
        m_rateCombo->SetValue(rateText);
}

void GPSSettingsDialogBase::OnClose(wxCommandEvent&)
{
    EndModal(0);
}

wxString GPSSettingsDialogBase::getStatusText() const
{
    return m_statusText->getText();
}

wxString GPSSettingsDialogBase::getPauseNotice() const
{
    return m_pauseNotice ? m_pauseNotice->getText() : wxString();
}

void GPSSettingsDialogBase::addPauseNotice(wxWindow* parent, wxSizer* sizer)
{
    // As wide as the longer of its words: shown on a Test, it widened the window under the
    // user's pointer.
    m_pauseNotice = new WrappedLine(parent, 1, kBothPaused);
    sizer->Add(m_pauseNotice, 0, wxALL | wxEXPAND, 5);
}

// Builds the rows for the enabled choice, the port and the rate, with the Test button below.
// m_rateTexts has to be filled before the call; the shown rate is added to it if needed, and
// showFoundOn later checks found rates against the same list.
wxFlexGridSizer* GPSSettingsDialogBase::addLinkRows(wxWindow* parent, const wxArrayString& ports,
                                                    const wxString& shownPort, const wxString& shownRate)
{
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1, 1);
    // What the settings hold is shown and offered, also a port no lister finds right now.
    const wxArrayString offeredPorts = StoredChoice::offering(ports, shownPort);
    m_rateTexts = StoredChoice::offering(m_rateTexts, shownRate);

    const wxString enabledChoices[] = {"no", "yes"};
    grid->Add(new wxStaticText(parent, wxID_ANY, "GPS enabled:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_enabledCombo = new wxComboBox(parent, wxID_ANY, m_settings.m_enabled ? "yes" : "no", wxDefaultPosition,
                                    wxDefaultSize, 2, enabledChoices, wxCB_READONLY | wxCB_DROPDOWN);
    grid->Add(m_enabledCombo, 1, wxEXPAND | wxALL, 3);

    grid->Add(new wxStaticText(parent, wxID_ANY, "COM port:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_portCombo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, offeredPorts,
                                 wxCB_DROPDOWN);
    m_portCombo->SetValue(shownPort);
    grid->Add(m_portCombo, 1, wxEXPAND | wxALL, 3);

    grid->Add(new wxStaticText(parent, wxID_ANY, "Baud rate:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_rateCombo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, m_rateTexts,
                                 wxCB_READONLY | wxCB_DROPDOWN);
    // With no rate to show, the read-only combo is left without a selection.
    if (!shownRate.empty())
        m_rateCombo->SetValue(shownRate);
    grid->Add(m_rateCombo, 1, wxEXPAND | wxALL, 3);

    // The spacer fills the first of the two columns, so that Test stands below the combos.
    grid->Add(10, 10);
    m_testButton = new wxButton(parent, wxID_ANY, "Test");
    grid->Add(m_testButton, 0, wxALL, 3);
    return grid;
}

void GPSSettingsDialogBase::addSearchRows(wxWindow* parent, wxSizer* sizer)
{
    m_statusText = new WrappedLine(parent, 2);
    m_statusText->setText("Click on Detect to search for GPS");
    sizer->Add(m_statusText, 0, wxALL | wxEXPAND, 5);
    sizer->Add(new wxStaticLine(parent, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    m_progress = new ProgressBar(parent, wxID_ANY, wxDefaultPosition, wxSize(220, 20), wxBORDER_SUNKEN);
    m_progress->setFlags(ProgressBar::FLAG_CENTRE_TEXT);
    m_progress->setTitle("%.1f %%");
    m_progress->setRange(0, 100, 1);
    m_progress->SetValue(0, true);
    sizer->Add(m_progress, 0, wxEXPAND | wxALL, 5);
    m_detectButton = new wxButton(parent, wxID_ANY, "Detect");
    sizer->Add(m_detectButton, 0, wxALIGN_CENTER | wxALL, 3);
}

// The result control is made by the derived dialog, which may choose its kind, and has to be a
// child of the same parent. The picture starts empty at 32 by 32, so its place is there before a
// find.
wxSizer* GPSSettingsDialogBase::addResultRow(wxWindow* parent, wxWindow* resultText)
{
    auto* result = new wxBoxSizer(wxHORIZONTAL);
    m_resultBitmap = new wxStaticBitmap(parent, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(32, 32));
    result->Add(m_resultBitmap, 0, wxALL, 5);
    result->Add(resultText, 1, wxEXPAND | wxALL, 5);
    return result;
}

wxSizer* GPSSettingsDialogBase::addButtons(wxWindow* parent)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_saveButton = new wxButton(parent, wxID_ANY, "Save");
    m_closeButton = new wxButton(parent, wxID_ANY, "Close");
    m_cancelButton = new wxButton(parent, wxID_ANY, "Cancel");
    for (wxButton* button : {m_saveButton, m_closeButton, m_cancelButton})
        buttons->Add(button, 0, wxALIGN_CENTER | wxALL, 3);
    // Cancel starts disabled and is enabled by lock(true) alone, that is, while there is something
    // to cancel.
    m_cancelButton->Disable();
    return buttons;
}

// Fits the window and sets its smallest size. It has to follow the add methods, because it uses
// the enabled combo, the Close button and the four link controls.
void GPSSettingsDialogBase::finishLayout(wxSizer* top)
{
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    // The selection event comes only when the user changes the choice, so the stored "no" has to
    // be applied here.
    if (!m_settings.m_enabled)
        enableLinkControls(false);
    m_enabledCombo->Bind(wxEVT_COMBOBOX, &GPSSettingsDialogBase::OnGPSEnabledSelected, this);
    // Escape and the close box act as Close while it can be pressed.
    SetEscapeId(m_closeButton->GetId());
}

// Save, Close and the enabled choice are left out on purpose of the rule: with GPS set to "no" the
// user must still be able to save that or go back to "yes". The casts give the list a single
// element type.
void GPSSettingsDialogBase::enableLinkControls(bool enable)
{
    for (wxWindow* window : {static_cast<wxWindow*>(m_testButton), static_cast<wxWindow*>(m_rateCombo),
                             static_cast<wxWindow*>(m_portCombo), static_cast<wxWindow*>(m_detectButton)})
        window->Enable(enable);
}

// Switches between running and idle; Cancel is the opposite of the rest. Test and Detect may be
// enabled again without asking the yes/no choice, because they start only with "yes" and the
// choice is locked meanwhile. The port and rate combos are not changed here.
void GPSSettingsDialogBase::lock(bool locked)
{
    for (wxWindow* window : {static_cast<wxWindow*>(m_testButton), static_cast<wxWindow*>(m_detectButton),
                             static_cast<wxWindow*>(m_saveButton), static_cast<wxWindow*>(m_closeButton),
                             static_cast<wxWindow*>(m_enabledCombo)})
        window->Enable(!locked);
    m_cancelButton->Enable(locked);
}

void GPSSettingsDialogBase::OnGPSEnabledSelected(wxCommandEvent&)
{
    enableLinkControls(m_enabledCombo->GetValue() == "yes");
}
