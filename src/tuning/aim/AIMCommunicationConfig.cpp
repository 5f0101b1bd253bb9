/*
 * Lets the user edit the stored serial settings of the AiM link and try them before saving. The
 * constructor loads the settings, builds the controls from them and starts a repeating port scan.
 * A test opens a link on the chosen port and waits for a matching frame, the one-shot timer or a
 * failure to open; whichever comes sets the picture and gives the Test button back. Picking
 * another port or rate, disabling the link and closing all go through stopTest, which ends the
 * link, the timer and the queued events together. The buttons and the close box leave through
 * closeWithNotice, which posts one result to the parent.
 */
#include "tuning/aim/AIMCommunicationConfig.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "tuning/aim/AIMCommunicationThread.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/StoredChoice.h"
#include "shell/toolbars/ProgramIcon.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
// The ids are drawn at program start, so they are not compile-time constants and cannot be case
// labels; the timer handlers compare them with if.
const int ID_AIM_SAVE_CLOSE = wxNewId();
const int ID_AIM_TEST = wxNewId();
const int ID_AIM_CLOSE = wxNewId();
const int ID_AIM_TEST_TIMER = wxNewId();
const int ID_AIM_PORTLIST_TIMER = wxNewId();

const char* const kGroup = "/aimsettings";

// Needs the wxWidgets PNG handler to be registered beforehand. A file that cannot be loaded yields
// an invalid bitmap, not an error.
wxBitmap loadPicture(const wxString& name)
{
    wxBitmap bitmap;
    bitmap.LoadFile(DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + name, wxBITMAP_TYPE_PNG);
    return bitmap;
}

// Text that is not wholly a number counts as 0: "9600" gives 9600, while "9600x" and empty text
// give 0.
long decimal(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}
}

AIMCommunicationConfig::AIMCommunicationConfig(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "AIM Communication settings", wxDefaultPosition, wxSize(450, 220),
              wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP | wxFRAME_FLOAT_ON_PARENT),
      m_parent(parent),
      m_enabledChoice(nullptr),
      m_portChoice(nullptr),
      m_baudChoice(nullptr),
      m_testButton(nullptr),
      m_saveButton(nullptr),
      m_closeButton(nullptr),
      m_statusBitmap(nullptr),
      m_link(nullptr),
      m_dataSeen(false),
      m_frameHandlerConnected(false),
      m_noticeSent(false)
{
    if (m_parent)
        m_parent->Disable();
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ProgramIcon::apply(this);

    // Loading comes first because the baud list, the port box and the enabled state below all
    // start from the stored values.
    SerialConfigMgr manager(getConfigFile(SETTINGS_PROGRAM), kGroup);
    manager.load(&m_serialConfig);

    for (int rate : SerialPorts::getAllBaudRates())
        m_baudRates.Add(wxString::Format("%d", rate));
    // The baud box is read-only and can show only listed texts, so a stored rate goes through the
    // offering before the box is built. A rate of 0 or less is not offered.
    if (m_serialConfig.getBaudRate() > 0)
        m_baudRates = StoredChoice::offering(m_baudRates, m_serialConfig.getBaudRateString());
    refreshPortList();

    buildControls();

    m_testTimer.SetOwner(this, ID_AIM_TEST_TIMER);
    m_portListTimer.SetOwner(this, ID_AIM_PORTLIST_TIMER);
    // Runs for the life of the window, so a port plugged in meanwhile is listed within about ten
    // seconds.
    m_portListTimer.Start(kPortListPeriodMs, wxTIMER_CONTINUOUS);

    Bind(wxEVT_BUTTON, &AIMCommunicationConfig::OnSaveAndClose, this, ID_AIM_SAVE_CLOSE);
    Bind(wxEVT_BUTTON, &AIMCommunicationConfig::OnTest, this, ID_AIM_TEST);
    Bind(wxEVT_BUTTON, &AIMCommunicationConfig::OnCloseWithoutSave, this, ID_AIM_CLOSE);
    Bind(wxEVT_TIMER, &AIMCommunicationConfig::OnTestTimeout, this, ID_AIM_TEST_TIMER);
    Bind(wxEVT_TIMER, &AIMCommunicationConfig::OnPortListTimer, this, ID_AIM_PORTLIST_TIMER);
    // wxEVT_INPUT is left out here on purpose of the test: OnTest binds it and stopTest unbinds
    // it, so frames count only while a test link exists.
    Bind(wxEVT_COMMUNICATION, &AIMCommunicationConfig::OnCommunicationEvent, this);
    Bind(wxEVT_CLOSE_WINDOW, &AIMCommunicationConfig::OnCloseBox, this);
    // These three are bound on the controls themselves, so buildControls must have run by now.
    m_enabledChoice->Bind(wxEVT_COMBOBOX, &AIMCommunicationConfig::OnEnabledChanged, this);
    m_portChoice->Bind(wxEVT_COMBOBOX, &AIMCommunicationConfig::OnLinkSettingChanged, this);
    m_baudChoice->Bind(wxEVT_COMBOBOX, &AIMCommunicationConfig::OnLinkSettingChanged, this);
}

// The stopTest call matters when the window is destroyed without closeWithNotice, for example
// together with its parent. After a normal close it finds m_link null and has nothing left to end.
AIMCommunicationConfig::~AIMCommunicationConfig()
{
    m_testTimer.Stop();
    m_portListTimer.Stop();
    stopTest();
}

bool AIMCommunicationConfig::comparePortNames(const wxString& first, const wxString& second)
{
    return SerialPorts::shorterNameFirst(first, second);
}

// Touches only m_portNames, not the port box, so the constructor can call it before the controls
// exist. The stable sort keeps the enumeration order of names that compare equal.
void AIMCommunicationConfig::refreshPortList()
{
    const wxArrayString ports = SerialPorts::enumerate();
    std::vector<wxString> names(ports.begin(), ports.end());
    std::stable_sort(names.begin(), names.end(), comparePortNames);
    m_portNames.Clear();
    for (const wxString& name : names)
        m_portNames.Add(name);
}

void AIMCommunicationConfig::buildControls()
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "AIM Communication Settings");
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);

    const wxString yesNo[] = {"no", "yes"};
    grid->Add(new wxStaticText(this, wxID_ANY, "AIM communication enabled:"), 0, wxALL, 3);
    m_enabledChoice = new wxComboBox(this, wxID_ANY, m_serialConfig.m_enabled ? "yes" : "no", wxDefaultPosition,
                                     wxDefaultSize, 2, yesNo, wxCB_DROPDOWN | wxCB_READONLY);
    grid->Add(m_enabledChoice, 1, wxEXPAND | wxALL, 3);

    // The stored name is shown as stored, listed or not, so a save keeps it; Test still takes
    // only a listed name.
    const wxString stored = m_serialConfig.getPortName();
    grid->Add(new wxStaticText(this, wxID_ANY, "COM port:"), 0, wxALL, 3);
    // Unlike the other two boxes this one accepts typing, which is why OnTest checks the name
    // before it uses it.
    m_portChoice = new wxComboBox(this, wxID_ANY, stored, wxDefaultPosition, wxDefaultSize,
                                  StoredChoice::offering(m_portNames, stored), wxCB_DROPDOWN);
    grid->Add(m_portChoice, 1, wxEXPAND | wxALL, 3);

    grid->Add(new wxStaticText(this, wxID_ANY, "Baud rate:"), 0, wxALL, 3);
    m_baudChoice = new wxComboBox(this, wxID_ANY, m_serialConfig.getBaudRateString(), wxDefaultPosition,
                                  wxDefaultSize, m_baudRates, wxCB_DROPDOWN | wxCB_READONLY);
    grid->Add(m_baudChoice, 1, wxEXPAND | wxALL, 3);
    grid->Add(10, 10);
    box->Add(grid, 0, wxEXPAND | wxALL, 5);

    m_testButton = new wxButton(this, ID_AIM_TEST, "Test");
    box->Add(m_testButton, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 3);

    m_noDataBitmap = loadPicture("noaim.png");
    m_dataBitmap = loadPicture("aimdata.png");
    m_noTestBitmap = loadPicture("aimunknown.png");
    m_testingBitmap = loadPicture("aimtesting.png");
    // showPicture needs m_statusBitmap to exist, so the first picture and its name are set by hand
    // here and must agree.
    m_statusBitmap = new wxStaticBitmap(this, wxID_ANY, m_noTestBitmap);
    m_statusPicture = "aimunknown.png";
    box->Add(m_statusBitmap, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    box->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 3);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_saveButton = new wxButton(this, ID_AIM_SAVE_CLOSE, "Save && Close");
    m_closeButton = new wxButton(this, ID_AIM_CLOSE, "Close w/o save");
    buttons->Add(m_saveButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    box->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    SetSizer(box);
    // Fits the frame to its content and makes that the minimum size, so the 450 by 220 given to
    // the constructor does not last.
    box->SetSizeHints(this);

    // Setting a combo box's text at creation sends no event, so OnEnabledChanged does not run and
    // the disabled state has to be applied here.
    if (!m_serialConfig.m_enabled)
    {
        m_testButton->Disable();
        m_baudChoice->Disable();
        m_portChoice->Disable();
    }
}

// A name that matches none of the three cases shows the aimunknown.png bitmap, yet m_statusPicture
// still records the name as given. Layout() places the picture anew in case the bitmaps differ in
// size.
void AIMCommunicationConfig::showPicture(const wxString& name)
{
    m_statusPicture = name;
    const wxBitmap* bitmap = &m_noTestBitmap;
    if (name == "noaim.png")
        bitmap = &m_noDataBitmap;
    else if (name == "aimdata.png")
        bitmap = &m_dataBitmap;
    else if (name == "aimtesting.png")
        bitmap = &m_testingBitmap;
    m_statusBitmap->SetBitmap(*bitmap);
    Layout();
}

// Undoes what OnTest did to the button; the picture and the timer are left to the caller.
void AIMCommunicationConfig::endWaiting()
{
    m_testButton->Enable();
    m_testButton->SetLabel("Test");
}

// May be called with no test running; the flag and the null check then skip the work. It leaves
// the picture and the button alone, so callers that keep the window open set those themselves.
void AIMCommunicationConfig::stopTest()
{
    // The flag keeps a single binding however many tests are run, so that one Unbind removes it.
    if (m_frameHandlerConnected)
        Unbind(wxEVT_INPUT, &AIMCommunicationConfig::OnFrameReceived, this);
    m_frameHandlerConnected = false;
    // A test that ended must not give its verdict later.
    m_testTimer.Stop();
    if (m_link)
    {
        // The link must stop before the queue is emptied. The other way round, a frame posted in
        // between would survive and could pass the next test. The deletion covers every event
        // pending for this window, not just frames.
        m_link->stop();
        delete m_link;
        m_link = nullptr;
        // What the old link posted before it stopped belongs to no test any more.
        DeletePendingEvents();
    }
}

void AIMCommunicationConfig::OnTest(wxCommandEvent&)
{
    const wxString port = m_portChoice->GetValue();
    // The name is looked up among the ports found, not in the box's entries, which may also hold a
    // stored port that is absent. Case matters: with COM3 listed, com3 is refused.
    if (port.empty() || m_portNames.Index(port, true) == wxNOT_FOUND)
    {
        wxMessageBox("Empty or non-existing port name", "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // An earlier link can still be open after its verdict, so it is ended here. A refused name
    // returns above and leaves that link as it was.
    stopTest();

    showPicture("aimtesting.png");
    // Started before the link, so the 5000 ms also cover the opening of the port.
    m_testTimer.StartOnce(kTestTimeoutMs);
    m_dataSeen = false;
    m_testButton->Disable();
    m_testButton->SetLabel("Please wait");

    // A separate object taken from the boxes: testing leaves m_serialConfig unchanged until a
    // save. The link copies the port and rate in its constructor, so this local need not outlive
    // the call.
    SerialConfig settings;
    settings.setPortName(port);
    settings.setBaudRate(static_cast<int>(decimal(m_baudChoice->GetValue())));
    if (!m_frameHandlerConnected)
        Bind(wxEVT_INPUT, &AIMCommunicationConfig::OnFrameReceived, this);
    m_frameHandlerConnected = true;
    // A dash that falls silent ends the link (its "timeout" notice needs no answer here): the
    // wait then runs out and says no data.
    m_link = new AIMCommunicationThread(settings, this);
    m_link->start();
}

void AIMCommunicationConfig::OnFrameReceived(InputEvent& event)
{
    // The first AIM_CHANNEL frame decides the test. Packets of another type leave the timer
    // running, and later frames are ignored so that the picture is not set again for each one.
    if (event.getPacket().getType() != Voru::AIM_CHANNEL || m_dataSeen)
        return;
    showPicture("aimdata.png");
    m_dataSeen = true;
    // Without this the pending timeout would replace the verdict with noaim.png.
    m_testTimer.Stop();
    endWaiting();
}

// The link is not stopped here and m_dataSeen stays false, so a frame that arrives late still
// changes the picture to aimdata.png.
void AIMCommunicationConfig::OnTestTimeout(wxTimerEvent& event)
{
    if (event.GetId() != ID_AIM_TEST_TIMER)
        return;
    endWaiting();
    showPicture("noaim.png");
}

void AIMCommunicationConfig::OnCommunicationEvent(CommunicationEvent& event)
{
    if (event.GetId() != CommunicationEvent::CANNOT_OPEN_PORT)
        return;
    // The timer, picture and button are settled before the message box, because the box runs its
    // own event loop: a live timer would fire beneath it and show noaim.png.
    m_testTimer.Stop();
    showPicture("aimunknown.png");
    endWaiting();
    wxMessageBox("Cannot open port", "Error", wxOK | wxICON_ERROR, this);
}

void AIMCommunicationConfig::OnEnabledChanged(wxCommandEvent&)
{
    const bool enabled = m_enabledChoice->GetValue() == "yes";
    if (!enabled)
        stopTest();
    m_testButton->Enable(enabled);
    m_baudChoice->Enable(enabled);
    m_portChoice->Enable(enabled);
    // Choosing "no" during a test leaves "Please wait" on the button; the label is put right when
    // "yes" is chosen again.
    if (enabled)
        m_testButton->SetLabel("Test");
    showPicture("aimunknown.png");
}

// A verdict holds only for the port and rate it was reached with, so picking another returns the
// picture to unknown. Typing in the port box sends a text event instead and does not come here.
void AIMCommunicationConfig::OnLinkSettingChanged(wxCommandEvent&)
{
    stopTest();
    showPicture("aimunknown.png");
    endWaiting();
}

void AIMCommunicationConfig::OnPortListTimer(wxTimerEvent& event)
{
    if (event.GetId() == ID_AIM_PORTLIST_TIMER)
        updatePortChoice();
}

void AIMCommunicationConfig::updatePortChoice()
{
    refreshPortList();
    // Clear() empties the text field too, so the text is kept aside and put back. If COM7 is shown
    // and then unplugged, the box goes on showing COM7 while the list lacks it, and OnTest refuses
    // it.
    const wxString typed = m_portChoice->GetValue();
    Freeze();
    m_portChoice->Clear();
    m_portChoice->Append(m_portNames);
    m_portChoice->ChangeValue(typed);
    Thaw();
}

void AIMCommunicationConfig::OnSaveAndClose(wxCommandEvent&)
{
    const bool enabled = m_enabledChoice->GetValue() == "yes";
    m_serialConfig.m_enabled = enabled;
    m_serialConfig.setBaudRate(static_cast<int>(decimal(m_baudChoice->GetValue())));
    // Stored without the check OnTest makes, so a port that is not plugged in at the moment can be
    // saved.
    m_serialConfig.setPortName(m_portChoice->GetValue());
    SerialConfigMgr manager(getConfigFile(SETTINGS_PROGRAM), kGroup);
    if (!manager.save(&m_serialConfig))
    {
        // The window stays, so what the user chose is not lost.
        wxMessageBox("The settings could not be saved.", "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    closeWithNotice(enabled ? 1 : 2);
}

void AIMCommunicationConfig::OnCloseWithoutSave(wxCommandEvent&)
{
    closeWithNotice(0);
}

void AIMCommunicationConfig::OnCloseBox(wxCloseEvent&)
{
    // Like "Close w/o save": the parent waits for the notice to enable itself again.
    closeWithNotice(0);
}

void AIMCommunicationConfig::closeWithNotice(int value)
{
    // Destroy() deletes a frame only later, from idle time, so another close event can still
    // arrive; the flag keeps it from posting a second notice.
    if (m_noticeSent)
        return;
    m_noticeSent = true;
    // Ends the link now instead of at the delayed destruction, so it is gone before the parent
    // handles the notice.
    stopTest();
    if (m_parent)
    {
        GeneralEvent notice(kClosedNoticeId);
        notice.setIntValue(value);
        // The event is copied into the parent's queue, so the local may go, and the parent handles
        // it only after this method has returned.
        m_parent->GetEventHandler()->AddPendingEvent(notice);
    }
    // OnCloseBox replaces the default close handling, so without this call the window would stay
    // open.
    Destroy();
}
