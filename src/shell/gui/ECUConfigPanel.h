#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class CommunicationConfig;
class GeneralEvent;
class ProgressBar;
class QuorTuneControllerIF;
class SerialPortScanner;
class SerialPortScannerEvent;
class TcpPortScanner;
class wxButton;
class wxChoice;
class wxCloseEvent;
class wxComboBox;
class wxCommandEvent;
class wxKeyEvent;
class wxPanel;
class wxRadioButton;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

// The "ECU Communication" dialog: serial or TCP link, its timing and baud rates, the
// communication switch, and the device search over every listed port or one TCP address.
// A found device stores its port and hands over to the device controller. The device and
// the GPS link are stopped before a search or a save and started again when it closes.
class ECUConfigPanel : public wxDialog
{
public:
    enum
    {
        ID_SERIAL = 3000,
        ID_TCP = 3001,
        ID_PORT = 3002,
        ID_PREFERRED_BAUD = 3003,
        ID_TIMEOUT = 3004,
        ID_RT_ERROR_COUNT = 3005,
        ID_SDCARD_BAUD = 3006,
        ID_TCP_ADDRESS = 3007,
        ID_TCP_TIMEOUT = 3008,
        ID_DETECT = 3011,
        ID_SAVE = 3012,
        ID_CLOSE = 3013,
        ID_FIRMWARE_UPLOAD_BAUD = 3014,
        ID_DEVICE_LIST = 3015,
        ID_COMM_ENABLED = 3016,
        // The line that tells a stored TCP time-out is replaced.
        ID_TCP_TIMEOUT_NOTE = 3017,
        ID_COMMUNICATION_BOX = 5105
    };
    static constexpr const char* kTitle = "ECU Communication";
    static constexpr const char* kHelpTopic = "ECU Communication Dialog";

    ECUConfigPanel(wxWindow* parent, QuorTuneControllerIF* controller);
    ~ECUConfigPanel() override;

    // Focuses the open "ECU Communication" dialog among the parent's windows, or opens a new
    // one without a modal run.
    static ECUConfigPanel* showDialog(wxWindow* parent, QuorTuneControllerIF* controller);

    // The number at the start of a field's text; false when the text does not begin with a
    // digit (a sign is not taken) or the number does not fit an int.
    static bool readNumber(const wxString& text, int& value);
    // "host:port": the host before the first ":", the port the number after the last one.
    // False when a part is missing or the port is not 1 to 65535.
    static bool splitTcpAddress(const wxString& address, wxString& host, unsigned short& port);

    // Where the port list comes from: the machine's device tree, or the given roots (devDir
    // for /dev, sysTtyDir for /sys/class/tty); empty roots go back to the machine's.
    static void setDeviceTree(const wxString& devDir, const wxString& sysTtyDir);
    static wxArrayString listSerialPorts();

    QuorTuneControllerIF* getController() const { return m_quorTuneController; }
    bool isSearching() const { return m_serialScanner != nullptr || m_tcpScanner != nullptr; }
    bool isDeviceStopped() const { return m_deviceStopped; }
    bool isSearchingAllPorts() const { return m_searchAllPorts; }
    ProgressBar* getProgressBar() const { return m_progressBar; }
    wxStaticText* getStatusText() const { return m_statusText; }
    wxComboBox* getPortCombo() const { return m_portCombo; }

private:
    void createControls();
    // The parts of the dialog, made in this order.
    wxSizer* createEnableBox(const CommunicationConfig& config);
    void createCommunicationPanel(const CommunicationConfig& config);
    void createSerialPart(const CommunicationConfig& config);
    void createTcpPart(const CommunicationConfig& config);
    void createDetectionArea();
    void bindControls();
    void enableSettings(bool enable);
    // A search over every port goes on to the next, or ends without an ECU once all were tried.
    void followSearch(const SerialPortScannerEvent& event);
    void connectKeyDown(wxWindow* window);
    void startSearch();
    void startSerialSearch();
    void startTcpSearch();
    // Stops the device and the GPS link, once for the dialog's lifetime of searches.
    void stopDevice();
    // false when a field was refused; nothing is written then.
    bool saveSettings(bool fromButton);
    bool fillFromControls(CommunicationConfig& config);
    void endSearch();

    void OnModeSelected(wxCommandEvent& event);
    void OnPortSelected(wxCommandEvent& event);
    void OnPreferredBaudSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnDeviceFound(SerialPortScannerEvent& event);
    void OnDeviceNotFound(SerialPortScannerEvent& event);
    void OnCannotOpenPort(SerialPortScannerEvent& event);
    void OnCommEnabledSelected(wxCommandEvent& event);
    void OnTcpSearchEvent(GeneralEvent& event);
    void listSerialDevices();

    QuorTuneControllerIF* m_quorTuneController;
    wxRadioButton* m_serialRadio = nullptr;
    wxRadioButton* m_tcpRadio = nullptr;
    wxComboBox* m_portCombo = nullptr;
    wxComboBox* m_preferredBaudCombo = nullptr;
    wxComboBox* m_firmwareUploadBaudCombo = nullptr;
    wxComboBox* m_sdCardBaudCombo = nullptr;
    wxTextCtrl* m_timeoutText = nullptr;
    wxTextCtrl* m_rtErrorCountText = nullptr;
    wxTextCtrl* m_interWriteDelayText = nullptr;
    wxChoice* m_commEnabledChoice = nullptr;
    wxTextCtrl* m_tcpAddressText = nullptr;
    wxTextCtrl* m_tcpTimeoutText = nullptr;
    wxPanel* m_communicationPanel = nullptr;
    wxPanel* m_serialPanel = nullptr;
    wxPanel* m_tcpPanel = nullptr;
    wxButton* m_detectButton = nullptr;
    wxButton* m_saveButton = nullptr;
    ProgressBar* m_progressBar = nullptr;
    wxStaticText* m_statusText = nullptr;
    bool m_searchAllPorts = false;
    bool m_deviceStopped = false;
    // Set once closing has begun: late search events find nothing to do.
    bool m_closed = false;
    SerialPortScanner* m_serialScanner = nullptr;
    TcpPortScanner* m_tcpScanner = nullptr;

    wxDECLARE_EVENT_TABLE();
};
