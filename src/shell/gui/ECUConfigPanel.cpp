/*
 * Edits the stored communication settings and searches for an ECU over the serial ports or at a
 * TCP address. Construction loads one CommunicationConfig, builds the controls from it and binds
 * the handlers. A search disables the settings, stops the device and makes a scanner that reports
 * back through events; a hit is announced and saved, a miss gives the controls back. Saving starts
 * from the stored record, lays the fields over it and closes the dialog. OnClose is the common
 * end: it drops the scanners and restarts a device stopped here if communication is enabled.
 */
#include "shell/gui/ECUConfigPanel.h"

#include "foundation/common/Logger.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/SerialPortScanner.h"
#include "ecu/ecuclients/SerialPortScannerEvent.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/ecuclients/TcpPortScanner.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/ProgressBar.h"
#include "shell/gui/StoredChoice.h"
#include "foundation/platform/SerialPortNames.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>

wxBEGIN_EVENT_TABLE(ECUConfigPanel, wxDialog)
    EVT_CHOICE(ECUConfigPanel::ID_COMM_ENABLED, ECUConfigPanel::OnCommEnabledSelected)
wxEND_EVENT_TABLE()

namespace
{
struct DeviceTree
{
    wxString devDir;
    wxString sysTtyDir;
};

// One instance for the whole process, made at first use, so setDeviceTree can be called before a
// panel exists. It starts with both directories empty, which listSerialPorts takes as "ask the
// system".
DeviceTree& deviceTree()
{
    static DeviceTree tree;
    return tree;
}

wxFont boldFont(wxWindow* window)
{
    wxFont font = window->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// A label and its field on one row, the field taking the remaining width.
void addRow(wxSizer* column, wxWindow* label, wxWindow* field, int indent, bool first = false)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(indent);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(field, 1, wxALIGN_CENTER_VERTICAL);
    // The first row names no side for the border, so the 10 pixels have no effect there; the later
    // rows keep that distance from the row above.
    column->Add(row, 0, wxEXPAND | (first ? 0 : wxTOP), 10);
}

const char* const kZeroTcpTimeout = "TCP Timeout must be more than 0 ms: no ECU answers within 0 ms.";

void errorBox(const wxString& text)
{
    wxMessageBox(text, "Error", wxOK | wxICON_ERROR);
}
}

// kTitle is passed twice, as the title and as the window name. showDialog looks for the name first
// to find a dialog that is already open.
ECUConfigPanel::ECUConfigPanel(wxWindow* parent, QuorTuneControllerIF* controller)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, kTitle),
      m_quorTuneController(controller)
{
    createControls();
}

// A panel can also be destroyed without a close event, for instance along with its parent, and its
// scanners must not outlive the window they report to.
ECUConfigPanel::~ECUConfigPanel()
{
    endSearch();
}

void ECUConfigPanel::setDeviceTree(const wxString& devDir, const wxString& sysTtyDir)
{
    deviceTree() = {devDir, sysTtyDir};
}

wxArrayString ECUConfigPanel::listSerialPorts()
{
    const DeviceTree& tree = deviceTree();
    // Both directories have to be set for the override to count; with one of them empty the
    // system's own list is used.
    if (tree.devDir.empty() || tree.sysTtyDir.empty())
        return SerialPorts::enumerate();
    return SerialPortNames::list(tree.devDir, tree.sysTtyDir);
}

// Reads the digits at the start and ignores what follows: "500 ms" gives 500, while "", "-5" and "
// 5" fail because no digit comes first. On failure the value is left as it was, so callers must
// look at the result.
bool ECUConfigPanel::readNumber(const wxString& text, int& value)
{
    long long number = 0;
    size_t digits = 0;
    for (const wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        // Tested after each digit, so the number is at most INT_MAX before the next multiplication
        // and cannot overflow a long long. With a 32-bit int, "2147483647" passes and "2147483648"
        // is refused at its last digit.
        if (number > INT_MAX)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ECUConfigPanel::splitTcpAddress(const wxString& address, wxString& host, unsigned short& port)
{
    const int first = address.Find(':');
    // A colon in first place means an empty host, which is refused like a missing colon.
    if (first == wxNOT_FOUND || first == 0)
        return false;
    // The whole text after the last ":" is the port: "10.0.0.5:" or "h:4001x" is no address.
    const wxString portText = address.AfterLast(':');
    // readNumber alone would take "4001x" as 4001, so the text is checked for other characters
    // first. Five digits still allow "65536", which the range test below turns down.
    if (portText.empty() || portText.length() > 5 || portText.find_first_not_of("0123456789") != wxString::npos)
        return false;
    int number = 0;
    if (!readNumber(portText, number) || number < 1 || number > 65535)
        return false;
    host = address.Left(static_cast<size_t>(first));
    port = static_cast<unsigned short>(number);
    return true;
}

// Keeps to one dialog for a parent: an open one is brought to the front, and the controller passed
// in is then not used. A new one is shown without a modal loop and destroys itself in OnClose, so
// the caller must not delete it.
ECUConfigPanel* ECUConfigPanel::showDialog(wxWindow* parent, QuorTuneControllerIF* controller)
{
    wxWindow* open = wxWindow::FindWindowByName(kTitle, parent);
    if (!open)
        open = wxWindow::FindWindowByLabel(kTitle, parent);
    if (auto* dialog = dynamic_cast<ECUConfigPanel*>(open))
    {
        dialog->Raise();
        dialog->SetFocus();
        return dialog;
    }
    auto* dialog = new ECUConfigPanel(parent, controller);
    dialog->Show();
    return dialog;
}

wxSizer* ECUConfigPanel::createEnableBox(const CommunicationConfig& config)
{
    auto* enableBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Enable communication");
    enableBox->GetStaticBox()->SetFont(boldFont(enableBox->GetStaticBox()));
    enableBox->Add(new wxStaticText(enableBox->GetStaticBox(), wxID_ANY, "Communication enabled: "), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const wxString switchChoices[] = {"no", "yes"};
    m_commEnabledChoice = new wxChoice(enableBox->GetStaticBox(), ID_COMM_ENABLED, wxDefaultPosition, wxDefaultSize, 2,
                                       switchChoices);
    m_commEnabledChoice->SetSelection(config.commEnabled != 0 ? 1 : 0);
    enableBox->Add(m_commEnabledChoice, 1, wxALL, 5);
    return enableBox;
}

// The order the children are made in is their tab order.
void ECUConfigPanel::createCommunicationPanel(const CommunicationConfig& config)
{
    m_communicationPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* group = new wxStaticBox(m_communicationPanel, ID_COMMUNICATION_BOX, "Communication");
    group->SetFont(boldFont(group));
    group->SetForegroundColour(*wxBLACK);
    auto* groupSizer = new wxStaticBoxSizer(group, wxVERTICAL);
    m_serialPanel = new wxPanel(m_communicationPanel, wxID_ANY);
    m_tcpPanel = new wxPanel(m_communicationPanel, wxID_ANY);

    // These three calls make the controls that the sizer below places, so they have to run before
    // the first Add. The serial part goes first because its radio button starts the group that the
    // TCP one joins.
    createSerialPart(config);
    createTcpPart(config);
    createDetectionArea();
    // Each radio button comes before the fields it stands above.
    m_serialRadio->MoveBeforeInTabOrder(m_serialPanel);
    m_tcpRadio->MoveBeforeInTabOrder(m_tcpPanel);

    groupSizer->Add(m_serialRadio, 0, wxALL, 5);
    groupSizer->Add(m_serialPanel, 0, wxEXPAND | wxALL, 5);
    groupSizer->Add(m_tcpRadio, 0, wxALL, 5);
    groupSizer->Add(m_tcpPanel, 0, wxEXPAND | wxALL, 5);
    groupSizer->Add(new wxStaticLine(m_communicationPanel, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    groupSizer->Add(m_statusText, 0, wxALL, 5);
    groupSizer->Add(m_progressBar, 0, wxEXPAND | wxALL, 5);
    groupSizer->Add(m_detectButton, 0, wxALIGN_CENTER | wxALL, 5);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(groupSizer, 1, wxEXPAND);
    m_communicationPanel->SetSizer(panelSizer);
}

void ECUConfigPanel::createSerialPart(const CommunicationConfig& config)
{
    m_serialRadio = new wxRadioButton(m_communicationPanel, ID_SERIAL, "Serial:", wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
    wxArrayString ports = listSerialPorts();
    bool listed = false;
    // The stored port is offered even when its device is not plugged in. The comparison ignores
    // case, so a stored "com3" is not added beside a listed "COM3".
    for (const wxString& port : ports)
        listed = listed || port.IsSameAs(config.port, false);
    if (!listed)
        ports.Add(config.port);
    ports.Sort();
    m_portCombo = new wxComboBox(m_serialPanel, ID_PORT, config.port, wxDefaultPosition, wxDefaultSize, ports,
                                 wxTE_PROCESS_ENTER);
    m_portCombo->SetValue(config.port);

    // Without a controller a default DeviceInfo supplies the rate. The field made from it is
    // disabled and only informs: fillFromControls does not read it back.
    const DeviceInfo connection = m_quorTuneController ? m_quorTuneController->getConnectionInfo() : DeviceInfo();
    auto* currentBaud = new wxTextCtrl(m_serialPanel, wxID_ANY, connection.getSerialConfig().getBaudRateString());
    currentBaud->Disable();
    const wxArrayString rates = SerialPorts::getBaudRateStrings();
    const wxString preferredRate = wxString::Format("%d", config.preferredBaudrate);
    const wxString uploadRate = wxString::Format("%d", config.firmwareUploadBaudrate);
    m_preferredBaudCombo = new wxComboBox(m_serialPanel, ID_PREFERRED_BAUD, wxString(), wxDefaultPosition,
                                          wxDefaultSize, StoredChoice::offering(rates, preferredRate),
                                          wxCB_READONLY | wxTE_PROCESS_ENTER);
    m_firmwareUploadBaudCombo = new wxComboBox(m_serialPanel, ID_FIRMWARE_UPLOAD_BAUD, wxString(), wxDefaultPosition,
                                               wxDefaultSize, StoredChoice::offering(rates, uploadRate),
                                               wxCB_READONLY);
    const wxString sdRates[] = {"57600", "115200"};
    // Unlike the two rate boxes above, this one can be typed into, so SetValue below can show a
    // stored rate that is neither of the two offered.
    m_sdCardBaudCombo = new wxComboBox(m_serialPanel, ID_SDCARD_BAUD, wxString(), wxDefaultPosition, wxDefaultSize, 2,
                                       sdRates);
    m_timeoutText = new wxTextCtrl(m_serialPanel, ID_TIMEOUT, wxString::Format("%d", config.timeout));
    m_rtErrorCountText = new wxTextCtrl(m_serialPanel, ID_RT_ERROR_COUNT, wxString::Format("%d", config.rtErrorCount));
    m_interWriteDelayText = new wxTextCtrl(m_serialPanel, wxID_ANY, wxString::Format("%d", config.interWriteDelay));
    // Read-only boxes show only their choices: the stored rates are among them.
    m_preferredBaudCombo->SetStringSelection(preferredRate);
    m_firmwareUploadBaudCombo->SetStringSelection(uploadRate);
    m_sdCardBaudCombo->SetValue(wxString::Format("%d", config.sdCardBaudrate));
    auto* deviceList = new wxButton(m_serialPanel, ID_DEVICE_LIST, "Open Device Manager");

    auto* serialColumn = new wxBoxSizer(wxVERTICAL);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Port:"), m_portCombo, 0, true);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Current Baudrate:"), currentBaud, 60);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Preferred baudrate:"), m_preferredBaudCombo, 60);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Firmware upload baudrate"),
           m_firmwareUploadBaudCombo, 60);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Timeout(ms):"), m_timeoutText, 60);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Ignored realtime error count:"),
           m_rtErrorCountText, 60);
    addRow(serialColumn, new wxStaticText(m_serialPanel, wxID_ANY, "Inter Write Delay(ms):"), m_interWriteDelayText,
           60);
    // Tab goes down the rows as they stand on the screen.
    m_sdCardBaudCombo->MoveAfterInTabOrder(deviceList);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddSpacer(60);
    buttonRow->AddStretchSpacer();
    buttonRow->Add(deviceList, 0);
    serialColumn->Add(buttonRow, 0, wxEXPAND | wxTOP, 10);
    auto* sdLabel = new wxStaticText(m_serialPanel, wxID_ANY, "SD Card baud rate:");
    sdLabel->SetFont(boldFont(sdLabel));
    addRow(serialColumn, sdLabel, m_sdCardBaudCombo, 0);
    m_serialPanel->SetSizer(serialColumn);
}

void ECUConfigPanel::createTcpPart(const CommunicationConfig& config)
{
    // Made without wxRB_GROUP under the same parent, this button joins the group that
    // m_serialRadio began, so choosing one clears the other.
    m_tcpRadio = new wxRadioButton(m_communicationPanel, ID_TCP, "TCP:");
    m_tcpAddressText = new wxTextCtrl(m_tcpPanel, ID_TCP_ADDRESS, config.ip);
    m_tcpTimeoutText = new wxTextCtrl(m_tcpPanel, ID_TCP_TIMEOUT, wxString::Format("%d", config.tcpTimeout));
    auto* tcpColumn = new wxBoxSizer(wxVERTICAL);
    addRow(tcpColumn, new wxStaticText(m_tcpPanel, wxID_ANY, "IP:port"), m_tcpAddressText, 0, true);
    addRow(tcpColumn, new wxStaticText(m_tcpPanel, wxID_ANY, "Timeout"), m_tcpTimeoutText, 52);
    // A stored time-out that cannot work (0, negative, no number) is shown as the one that
    // does, and a Save stores that: said here, before it happens.
    wxString stored;
    int storedTimeout = 0;
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    // The raw text is read again so that the note can quote it. "0" parses and is caught by the
    // comparison, "-5" fails at its sign; a missing entry gives no note.
    if (file && file->read("/communication/tcp/timeout", stored) &&
        (!readNumber(stored, storedTimeout) || storedTimeout <= 0))
    {
        auto* note = new wxStaticText(m_tcpPanel, ID_TCP_TIMEOUT_NOTE,
                                      wxString::Format("The stored timeout \"%s\" cannot work: %d ms is shown, and "
                                                       "Save stores it.",
                                                       stored, config.tcpTimeout));
        note->SetForegroundColour(*wxRED);
        tcpColumn->Add(note, 0, wxALL, 3);
    }
    m_tcpPanel->SetSizer(tcpColumn);
}

void ECUConfigPanel::createDetectionArea()
{
    m_statusText = new wxStaticText(m_communicationPanel, wxID_ANY, "Click on Detect to detect ECU automatically");
    m_progressBar = new ProgressBar(m_communicationPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, 20), wxBORDER_SUNKEN);
    m_progressBar->setFlags(ProgressBar::FLAG_CENTRE_TEXT);
    m_progressBar->setTitle("%.1f");
    // The bar counts in percent: the search handlers turn port and baud indexes into a value up to
    // 100, and the title shows it with one decimal.
    m_progressBar->setRange(0, 100, 1);
    m_progressBar->SetValue(0, false);
    m_detectButton = new wxButton(m_communicationPanel, ID_DETECT, "Detect");
}

// Runs after all controls are made: it uses their pointers, and connectKeyDown reaches only the
// children that exist by then. A control added later would have to be connected on its own.
void ECUConfigPanel::bindControls()
{
    // The two ids are the ends of a range, so this one call serves both radio buttons. It depends
    // on ID_SERIAL not being greater than ID_TCP.
    m_communicationPanel->Bind(wxEVT_RADIOBUTTON, &ECUConfigPanel::OnModeSelected, this, ID_SERIAL, ID_TCP);
    m_communicationPanel->Bind(wxEVT_COMBOBOX, &ECUConfigPanel::OnPortSelected, this, ID_PORT);
    m_communicationPanel->Bind(wxEVT_TEXT_ENTER, &ECUConfigPanel::OnPortSelected, this, ID_PORT);
    m_communicationPanel->Bind(wxEVT_COMBOBOX, &ECUConfigPanel::OnPreferredBaudSelected, this, ID_PREFERRED_BAUD);
    m_communicationPanel->Bind(wxEVT_TEXT_ENTER, &ECUConfigPanel::OnPreferredBaudSelected, this, ID_PREFERRED_BAUD);
    // Detect and the device list sit on inner panels; button events are command events and travel
    // up to the dialog, so one binding place is enough.
    for (int id : {ID_DETECT, ID_SAVE, ID_CLOSE, ID_DEVICE_LIST})
        Bind(wxEVT_BUTTON, &ECUConfigPanel::OnButton, this, id);
    Bind(wxEVT_CLOSE_WINDOW, &ECUConfigPanel::OnClose, this);
    Bind(wxEVT_SERIAL_PORT_SCANNER, &ECUConfigPanel::OnDeviceFound, this, SerialPortScannerEvent::DEVICE_FOUND);
    Bind(wxEVT_SERIAL_PORT_SCANNER, &ECUConfigPanel::OnDeviceNotFound, this, SerialPortScannerEvent::DEVICE_NOT_FOUND);
    Bind(wxEVT_SERIAL_PORT_SCANNER, &ECUConfigPanel::OnCannotOpenPort, this, SerialPortScannerEvent::CANNOT_OPEN_PORT);
    Bind(wxEVT_GENERAL, &ECUConfigPanel::OnTcpSearchEvent, this);
    // Escape is the Close button, Return the Save button.
    SetEscapeId(ID_CLOSE);
    SetAffirmativeId(ID_SAVE);
    m_saveButton->SetDefault();
    Bind(wxEVT_CHAR_HOOK, &ECUConfigPanel::OnCharHook, this);
    connectKeyDown(this);
}

void ECUConfigPanel::OnCharHook(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const wxWindow* focus = wxWindow::FindFocus();
    // The port field tests the port on Return, and a button presses itself.
    const bool ownReturn = focus == m_portCombo || focus == m_preferredBaudCombo || wxDynamicCast(focus, wxButton);
    if ((code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE && !ownReturn)
    {
        // The click is sent through the button's own handler and so takes the same way to OnButton
        // as a mouse click. While a search has Save disabled, Return is swallowed: the event is
        // not skipped, and nothing is saved.
        if (m_saveButton->IsEnabled())
        {
            wxCommandEvent click(wxEVT_BUTTON, ID_SAVE);
            click.SetEventObject(m_saveButton);
            m_saveButton->GetEventHandler()->ProcessEvent(click);
        }
        return;
    }
    event.Skip();
}

void ECUConfigPanel::createControls()
{
    CommunicationConfig config;
    ConfigMgrCommunication(getConfigFile(SETTINGS_PROGRAM)).load(&config);

    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    wxSizer* enableBox = createEnableBox(config);
    createCommunicationPanel(config);

    m_saveButton = new wxButton(this, ID_SAVE, "Save");
    auto* closeButton = new wxButton(this, ID_CLOSE, "Close");

    // A stored mode other than "SERIAL" selects TCP. The panel of the mode not chosen is disabled
    // on its own, apart from the switch for the whole communication panel.
    const bool serial = config.mode == "SERIAL";
    m_serialRadio->SetValue(serial);
    m_tcpRadio->SetValue(!serial);
    m_serialPanel->Enable(serial);
    m_tcpPanel->Enable(!serial);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(enableBox, 1, wxEXPAND | wxALL, 5);
    sizer->Add(m_communicationPanel, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_saveButton, 0, wxALL, 5);
    buttons->Add(closeButton, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    // The fitted size becomes the minimum, so it has to be taken after Fit.
    SetMinSize(GetSize());
    Centre(wxBOTH);

    bindControls();

    // Only the communication panel is turned off. Save and the yes/no choice stand outside it and
    // stay usable, so communication can be switched on again here.
    if (config.commEnabled == 0)
        m_communicationPanel->Disable();
}

// Key events do not travel up to the parent as command events do. The handler is therefore bound
// to the window and all its descendants, and F1 works whichever control has the focus.
void ECUConfigPanel::connectKeyDown(wxWindow* window)
{
    window->Bind(wxEVT_KEY_DOWN, &ECUConfigPanel::OnKeyDown, this);
    for (wxWindow* child : window->GetChildren())
        connectKeyDown(child);
}

// Called with false when a search begins and with true on the paths that end it with the dialog
// still open; a path that left this out would leave the controls dead. Close is not among them, so
// a running search can be abandoned.
void ECUConfigPanel::enableSettings(bool enable)
{
    m_communicationPanel->Enable(enable);
    m_saveButton->Enable(enable);
    m_commEnabledChoice->Enable(enable);
}

void ECUConfigPanel::stopDevice()
{
    // Noted even without a controller. OnClose reads the flag to decide whether there is a device
    // to start again.
    m_deviceStopped = true;
    if (!m_quorTuneController)
        return;
    m_quorTuneController->startDevice(false);
    m_quorTuneController->enableGPS(false);
}

// The pointers are cleared after the delete because this runs twice in a normal life, from OnClose
// and again from the destructor, where deleting null does nothing.
void ECUConfigPanel::endSearch()
{
    delete m_serialScanner;
    m_serialScanner = nullptr;
    delete m_tcpScanner;
    m_tcpScanner = nullptr;
}

void ECUConfigPanel::startSearch()
{
    enableSettings(false);
    m_progressBar->SetValue(0, false);
    // Tells the serial handlers that this is a scan over the whole list, to be followed on the
    // progress bar. OnPortSelected clears it for the test of a single port.
    m_searchAllPorts = true;
    if (m_serialRadio->GetValue())
        startSerialSearch();
    else
        startTcpSearch();
}

void ECUConfigPanel::startSerialSearch()
{
    // The scan covers the entries of the list, not the text in the field. An empty list ends it
    // here, before the device is stopped.
    const wxArrayString ports = m_portCombo->GetStrings();
    if (ports.empty())
    {
        enableSettings(true);
        return;
    }
    stopDevice();
    // The time-out and write delay come from the stored settings, so edits not saved yet do not
    // affect a serial search. The TCP search uses what stands in its fields.
    CommunicationConfig stored;
    ConfigMgrCommunication(getConfigFile(SETTINGS_PROGRAM)).load(&stored);
    delete m_serialScanner;
    m_serialScanner = new SerialPortScanner(this, ports, SerialPorts::getBaudRates(), stored.timeout,
                                            stored.interWriteDelay, wxString(), 0);
}

void ECUConfigPanel::startTcpSearch()
{
    const wxString address = m_tcpAddressText->GetValue();
    wxString host;
    unsigned short port = 0;
    int timeout = 0;
    // All input is tested before stopDevice, so a mistyped address or time-out leaves a running
    // device alone. Each refusal has to enable the settings again, because startSearch disabled
    // them.
    if (!splitTcpAddress(address, host, port))
    {
        errorBox("Invalid address: \"" + address + "\"\nEnter it as IP:port, for example 192.168.0.10:4001");
        enableSettings(true);
        return;
    }
    if (!readNumber(m_tcpTimeoutText->GetValue(), timeout))
    {
        errorBox("Timeout must begin with a number, not \"" + m_tcpTimeoutText->GetValue() + "\"");
        enableSettings(true);
        return;
    }
    if (timeout <= 0)
    {
        errorBox(kZeroTcpTimeout);
        enableSettings(true);
        return;
    }
    stopDevice();
    delete m_tcpScanner;
    m_tcpScanner = new TcpPortScanner(this, host, port, timeout);
}

// Stops at the first field that is refused, with the fields before it already written to the
// record. After false the caller must therefore drop the record, as saveSettings does by returning
// before it saves.
bool ECUConfigPanel::fillFromControls(CommunicationConfig& config)
{
    // Ties each label to its text and to the member it fills, so one loop can check them all and
    // name the faulty one. A new number field needs just one more row here.
    const struct
    {
        const char* label;
        wxString text;
        int* field;
    } numbers[] = {
        {"Preferred baudrate:", m_preferredBaudCombo->GetValue(), &config.preferredBaudrate},
        {"Firmware upload baudrate", m_firmwareUploadBaudCombo->GetValue(), &config.firmwareUploadBaudrate},
        {"Timeout(ms):", m_timeoutText->GetValue(), &config.timeout},
        {"Ignored realtime error count:", m_rtErrorCountText->GetValue(), &config.rtErrorCount},
        {"Inter Write Delay(ms):", m_interWriteDelayText->GetValue(), &config.interWriteDelay},
        {"SD Card baud rate:", m_sdCardBaudCombo->GetValue(), &config.sdCardBaudrate},
        {"TCP Timeout", m_tcpTimeoutText->GetValue(), &config.tcpTimeout},
    };
    for (const auto& number : numbers)
    {
        int value = 0;
        if (!readNumber(number.text, value))
        {
            errorBox(wxString(number.label) + " must begin with a number, not \"" + number.text + "\"");
            return false;
        }
        *number.field = value;
    }
    // No answer comes within 0 ms: the link would find the ECU and give up on it.
    if (config.tcpTimeout <= 0)
    {
        errorBox(kZeroTcpTimeout);
        return false;
    }
    config.mode = m_serialRadio->GetValue() ? "SERIAL" : "TCP";
    config.port = m_portCombo->GetValue();
    config.ip = m_tcpAddressText->GetValue();
    config.commEnabled = m_commEnabledChoice->GetSelection() == 1 ? 1 : 0;
    return true;
}

// The search handlers pass false because starting a search has already stopped the device. A
// refused field or a failed save leaves the dialog open with its controls enabled.
bool ECUConfigPanel::saveSettings(bool fromButton)
{
    if (fromButton)
        stopDevice();
    // Starts from the stored record, so what the dialog does not show (the serial baud rate)
    // is kept as it was.
    CommunicationConfig config;
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    ConfigMgrCommunication manager(file);
    manager.load(&config);
    if (!fillFromControls(config))
    {
        enableSettings(true);
        return false;
    }
    if (!manager.save(&config))
    {
        enableSettings(true);
        return false;
    }
    // With "no" chosen OnClose does not restart the device, so the saved record is handed to it
    // here.
    if (config.commEnabled == 0 && m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->start(config, QuorDeviceController::FLAG_NONE);
    // Runs OnClose before it returns, and that may restart the device, so the settings have to be
    // saved by now.
    Close(false);
    return true;
}

void ECUConfigPanel::OnModeSelected(wxCommandEvent& event)
{
    const bool serial = event.GetId() == ID_SERIAL;
    m_serialPanel->Enable(serial);
    m_tcpPanel->Enable(!serial);
}

// Choosing a port or pressing Return in the field tests that one port at all baud rates. The text
// of the field is used, so a port that is not in the list can be typed.
void ECUConfigPanel::OnPortSelected(wxCommandEvent&)
{
    enableSettings(false);
    stopDevice();
    wxArrayString ports;
    ports.Add(m_portCombo->GetValue());
    m_searchAllPorts = false;
    CommunicationConfig stored;
    ConfigMgrCommunication(getConfigFile(SETTINGS_PROGRAM)).load(&stored);
    delete m_serialScanner;
    m_serialScanner = new SerialPortScanner(this, ports, SerialPorts::getBaudRates(), stored.timeout,
                                            stored.interWriteDelay, wxString(), 0);
}

void ECUConfigPanel::OnPreferredBaudSelected(wxCommandEvent&) {}

void ECUConfigPanel::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_DETECT: startSearch(); break;
    case ID_SAVE: saveSettings(true); break;
    case ID_CLOSE: Close(false); break;
    case ID_DEVICE_LIST: listSerialDevices(); break;
    default: break;
    }
}

void ECUConfigPanel::listSerialDevices()
{
    // There is no device manager to start here, and no shell is run: the ports found are shown.
    const wxArrayString ports = listSerialPorts();
    wxString text = ports.empty() ? wxString("No serial devices found.") : wxString("Serial devices found:");
    for (const wxString& port : ports)
        text += "\n" + port;
    wxMessageBox(text, "Serial devices", wxOK | wxICON_INFORMATION);
}

void ECUConfigPanel::OnClose(wxCloseEvent&)
{
    // Set before anything else: a scanner event still waiting in the queue then finds the flag and
    // returns without touching the controls.
    m_closed = true;
    endSearch();
    // Unbound so that a further close request while the dialog is ending does not come here and
    // start the device a second time.
    Unbind(wxEVT_CLOSE_WINDOW, &ECUConfigPanel::OnClose, this);
    // Two conditions protect the device: it is restarted only if this dialog stopped it, and only
    // if the choice on the screen says "yes", saved or not.
    if (m_deviceStopped && m_commEnabledChoice->GetSelection() == 1 && m_quorTuneController)
    {
        m_quorTuneController->startDevice(true);
        m_quorTuneController->enableGPS(true);
    }
    // A modal dialog belongs to its caller, which destroys it after the run.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}

void ECUConfigPanel::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_F1)
    {
        // Keys other than F1 must go on, or typing in the fields would stop working, as the
        // handler is bound to them all.
        event.Skip();
        return;
    }
    Logger::logMessage(0, "%s", wxString("void ECUConfigPanel::OnKeyDown() help topic: ") + kHelpTopic);
    HelpHelper::displayHelp(kHelpTopic);
}

void ECUConfigPanel::OnDeviceFound(SerialPortScannerEvent& event)
{
    if (m_closed)
        return;
    // The scanner goes before the message box, whose own event loop would otherwise let further
    // scanner events in.
    delete m_serialScanner;
    m_serialScanner = nullptr;
    const wxString port = event.getSerialConfig().getPortName();
    wxString kind;
    switch (event.getDeviceType())
    {
    case ECUInfo::DEVICE_K5: kind = "k5"; break;
    case ECUInfo::DEVICE_ORBEL: kind = "orbel"; break;
    case ECUInfo::DEVICE_BRANE: kind = "brane"; break;
    default: break;
    }
    wxMessageBox("ECU (" + kind + ") connected on " + port, "ECU found", wxOK | wxICON_INFORMATION);
    enableSettings(true);
    // fillFromControls reads the port from this field, so the port found has to be entered before
    // saving.
    m_portCombo->SetValue(port);
    saveSettings(false);
}

void ECUConfigPanel::OnDeviceNotFound(SerialPortScannerEvent& event)
{
    Logger::logMessage(0, "void ECUConfigPanel::OnDeviceNotFound(SerialPortScannerEvent&) in line:%d ", __LINE__);
    if (m_closed)
        return;
    // In a single-port test the misses at the separate baud rates are passed over, and only the
    // last event is reported.
    if (!m_searchAllPorts)
    {
        if (!event.isFinished())
            return;
        delete m_serialScanner;
        m_serialScanner = nullptr;
        errorBox("ECU not found on " + event.getSerialConfig().getPortName());
        enableSettings(true);
        SetFocus();
        return;
    }
    // Counts the pairs of port and baud rate tried so far. With 3 ports and 4 rates, port index 1
    // and baud index 2 make (1 * 4 + 2 + 1) = 7 of 12, shown as 58.3. Without combinations the
    // division is left out.
    const int combinations = event.getPortCount() * event.getBaudCount();
    if (combinations > 0)
        m_progressBar->SetValue(
            (event.getPortIndex() * event.getBaudCount() + event.getBaudIndex() + 1) * 100.0 / combinations, true);
    followSearch(event);
}

// The common end of both failure handlers in a scan over all ports: the last event frees the
// scanner and gives the controls back, an earlier one just names the port being tried.
void ECUConfigPanel::followSearch(const SerialPortScannerEvent& event)
{
    if (event.isFinished())
    {
        delete m_serialScanner;
        m_serialScanner = nullptr;
        m_statusText->SetLabel("ECU not found");
        enableSettings(true);
        wxMessageBox("Could not find ECU", "Information", wxOK | wxICON_ERROR);
        SetFocus();
        return;
    }
    m_statusText->SetLabel("Trying to connect on " + event.getPortName());
}

void ECUConfigPanel::OnCannotOpenPort(SerialPortScannerEvent& event)
{
    Logger::logMessage(0, "void ECUConfigPanel::OnCannotOpenPort(SerialPortScannerEvent&) in line:%d ", __LINE__);
    if (m_closed)
        return;
    if (!m_searchAllPorts)
    {
        if (event.isFinished())
        {
            delete m_serialScanner;
            m_serialScanner = nullptr;
        }
        errorBox("Could not open port: " + event.getSerialConfig().getPortName());
        enableSettings(true);
        SetFocus();
        return;
    }
    // A port that does not open counts as done with all its rates. Port index 1 of 4 gives 50.0,
    // the same value OnDeviceNotFound reaches at the last rate of that port.
    if (event.getPortCount() > 0)
        m_progressBar->SetValue((event.getPortIndex() + 1) * 100.0 / event.getPortCount(), true);
    followSearch(event);
}

void ECUConfigPanel::OnCommEnabledSelected(wxCommandEvent&)
{
    // Save is left alone, so that a "no" can be stored.
    m_communicationPanel->Enable(m_commEnabledChoice->GetSelection() == 1);
}

void ECUConfigPanel::OnTcpSearchEvent(GeneralEvent& event)
{
    if (m_closed)
        return;
    // One event ends the TCP search, whatever its outcome, so the scanner is deleted before the
    // text is looked at.
    delete m_tcpScanner;
    m_tcpScanner = nullptr;
    // The field was disabled during the search, so it still holds the address that was tried.
    const wxString address = m_tcpAddressText->GetValue();
    const wxString& text = event.getText();
    if (text == TcpPortScanner::kFoundText)
    {
        long type = -1;
        const auto found = event.getValues().find("device");
        // Without a "device" value the type stays -1 and is passed on like that for its name.
        if (found != event.getValues().end())
            type = found->second.GetLong();
        wxMessageBox("ECU (" + ECUInfo::deviceTypeToString(static_cast<int>(type)) + ") connected on " + address,
                     "ECU found", wxOK | wxICON_INFORMATION);
        enableSettings(true);
        saveSettings(false);
        return;
    }
    if (text == TcpPortScanner::kNotFoundText)
        errorBox("ECU not found on " + address);
    else if (text == TcpPortScanner::kCannotOpenText)
        errorBox("Could not open port: " + address);
    enableSettings(true);
    SetFocus();
}
