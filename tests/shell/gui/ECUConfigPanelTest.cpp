/*
 * Runs the ECU communication dialog against a settings file on disk, a made-up device tree and
 * simulated or silent ports. A test writes the settings first and opens the dialog after that,
 * since the fields are filled on opening; then it sends button events and judges the controls, the
 * recorded message boxes, the calls made on the controller and the file. A search reports through
 * SerialPortScannerEvent while events are pumped, so its results are waited for, not read at once.
 * The dialog is held by a weak reference that turns null on deletion, and this is how a test
 * learns that it has closed.
 */
#include "shell/gui/ECUConfigPanel.h"

#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/ecuclients/SerialPortScannerEvent.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/ProgressBar.h"

#include "support/EventPump.h"
#include "support/HelpWindowFinders.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The application controller as the dialog sees it: what it was asked to do, in order.
class RecordingController : public QuorTuneControllerIF
{
public:
    // Both switches write into one list, so a test can check the order between device and GPS
    // calls as well as the calls themselves.
    void startDevice(bool start) override { calls.push_back(start ? "start" : "stop"); }
    void enableGPS(bool enable) override { calls.push_back(enable ? "gps on" : "gps off"); }
    DeviceInfo getConnectionInfo() const override
    {
        DeviceInfo info;
        SerialConfig serial;
        serial.setBaudRate(38400);
        info.setSerialConfig(serial);
        return info;
    }
    // The controller keeps ownership; the pointer is good only as long as this object lives.
    QuorDeviceController* getDevice() const override { return device.get(); }

    std::vector<std::string> calls;
    // A real device object with a default configuration, so that a test can see which settings the
    // dialog handed to it.
    std::unique_ptr<QuorDeviceController> device = std::make_unique<QuorDeviceController>(CommunicationConfig());
};

// A device tree of the tests' own under /dev (the port layer opens only paths there): each
// entry a tty with a device link, its node a link to a pty or a plain file that no port opens.
class FakeDeviceTree
{
public:
    FakeDeviceTree()
    {
        // mkdtemp() writes the chosen name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/dev/shm/tb-ecu-ports-XXXXXX";
        if (::mkdtemp(pattern))
            m_root = pattern;
        wxFileName::Mkdir(m_root + "/dev", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_root + "/sys", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ECUConfigPanel::setDeviceTree(m_root + "/dev", m_root + "/sys");
    }
    ~FakeDeviceTree()
    {
        // The tree paths are static in the panel and would outlive this object, so they are
        // replaced before the directory is removed.
        ECUConfigPanel::setDeviceTree(wxString(), wxString());
        if (!m_root.empty())
            wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }
    // The port name the list shows for it.
    wxString addPty(const std::string& target) { return add(target, true); }
    wxString addUnopenable() { return add(std::string(), false); }

private:
    // Makes the two halves of one entry: a directory "device" under sys and a node of the same
    // name under dev. Names count up in call order, so the first call gives ttyUSB0 and the third
    // ttyUSB2, and tests rely on this for the search order.
    wxString add(const std::string& target, bool link)
    {
        const wxString name = wxString::Format("ttyUSB%d", m_count++);
        wxFileName::Mkdir(m_root + "/sys/" + name + "/device", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString node = m_root + "/dev/" + name;
        if (link)
            EXPECT_EQ(::symlink(target.c_str(), node.fn_str()), 0);
        else
            TempDir::writeText(node, "");
        return node;
    }

    wxString m_root;
    int m_count = 0;
};

// Owns the surroundings of one dialog. The dialog gets a pointer to the controller member, so it
// has to be gone before the members are destroyed; the destructor waits for that.
class ECUConfigPanelTest : public ::testing::Test
{
protected:
    ECUConfigPanelTest() : frame(new wxFrame(nullptr, wxID_ANY, "main")) { frame->Show(); }
    ~ECUConfigPanelTest() override
    {
        // A test that fails halfway leaves its dialog open. Closing only queues the deletion, and
        // events must be pumped until the weak reference is null before the parent frame goes.
        if (dialog)
            dialog->Close(true);
        EventPump::until([this] { return !dialog; }, 2000);
        frame->Destroy();
        // Lets the queued deletion of the frame happen now and not in the middle of the next test.
        EventPump::forMs(10);
    }

    // Replaces the whole text of settings file 0. A dialog that is already open does not show the
    // change, so call this before open().
    void settings(const std::string& text) { SettingsDir::writeFile(0, text); }

    ECUConfigPanel* open()
    {
        // The result goes through the weak reference, so a dialog deleted later is seen as null
        // and not as a dangling pointer.
        dialog = ECUConfigPanel::showDialog(frame, &controller);
        return dialog.get();
    }
    template <class T>
    T* control(int id)
    {
        // Gives null when no window has the id or when it is of another class than asked for.
        return wxDynamicCast(dialog->FindWindow(id), T);
    }
    // Hands the click directly to the control's handler, from where it travels up to the dialog.
    // It is dealt with before this returns, so a box raised by a refused input can be checked on
    // the next line.
    void press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    // Setting the text does not start anything; the Enter event is what makes the dialog test this
    // one port.
    void choosePort(const wxString& port)
    {
        wxComboBox* combo = dialog->getPortCombo();
        combo->SetValue(port);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ECUConfigPanel::ID_PORT);
        enter.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(enter);
    }
    // Waits until the dialog has gone (a found device or a save closes it).
    bool closed(int ms = 30000)
    {
        return EventPump::until([this] { return !dialog; }, ms);
    }
    // Searches all boxes recorded so far for an exact text, so a box shown before the call counts
    // as well. Clear the record first where the same message could come twice.
    bool boxShown(const wxString& text, int ms = 30000)
    {
        return EventPump::until(
            [&] {
                for (const auto& box : modals.shown)
                    if (box.message == text)
                        return true;
                return false;
            },
            ms);
    }

    SettingsDir dir;
    ModalRecorder modals;
    RecordingController controller;
    wxFrame* frame;
    wxWeakRef<ECUConfigPanel> dialog;
};

wxArrayString portList(ECUConfigPanel* dialog)
{
    return dialog->getPortCombo()->GetStrings();
}

TEST_F(ECUConfigPanelTest, PortListIsTheFoundPortsPlusTheStoredOneSortedAsText)
{
    FakeDeviceTree tree;
    // The tree links to these ptys by path, so they have to stay open while a dialog lists the
    // ports.
    PtyPair a, b, c;
    const wxString usb0 = tree.addPty(a.path());
    const wxString usb1 = tree.addPty(b.path());
    const wxString usb2 = tree.addPty(c.path());
    // Ten ports, so that ttyUSB10 sorts between ttyUSB1 and ttyUSB2 as text.
    std::vector<std::unique_ptr<PtyPair>> more;
    wxString usb10;
    // Eight more after the first three give ttyUSB0 to ttyUSB10, eleven found ports in all; the
    // last pass leaves the name ending in 10 in usb10.
    for (int i = 3; i <= 10; ++i)
    {
        more.push_back(std::make_unique<PtyPair>());
        usb10 = tree.addPty(more.back()->path());
    }
    // A stored port is compared with the found ones without regard to case: the upper-case ttyUSB1
    // adds nothing and the list stays at 11. COM7 is not among them and makes 12, and an empty
    // stored port makes 12 as well.
    const struct
    {
        wxString stored;
        size_t count;
        bool added;
    } rows[] = {
        {usb1.Upper(), 11, false},
        {"COM7", 12, true},
        {"", 12, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        settings(("port=" + row.stored + "\n").ToStdString());
        // The file was rewritten behind the registered config objects, so they are dropped and
        // registered again to load the new text.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        ECUConfigPanel* panel = open();
        const wxArrayString ports = portList(panel);
        EXPECT_EQ(ports.size(), row.count);
        // This lookup respects case, so for the first row it must fail: the list keeps the
        // spelling of the found port, while the edit field shows the stored spelling.
        EXPECT_EQ(ports.Index(row.stored, true) != wxNOT_FOUND, row.added);
        EXPECT_EQ(panel->getPortCombo()->GetValue(), row.stored);
        wxArrayString sorted = ports;
        sorted.Sort();
        EXPECT_EQ(ports, sorted);
        // Compared as text, '1' sorts before '2', so ttyUSB10 precedes ttyUSB2; a numeric sort
        // would put it last.
        EXPECT_LT(ports.Index(usb10), ports.Index(usb2));
        EXPECT_LT(ports.Index(usb0), ports.Index(usb10));
        panel->Close(true);
        // The old dialog must be gone before the next row, because showDialog() would hand back
        // one that is still open.
        ASSERT_TRUE(closed(2000));
    }
}

TEST_F(ECUConfigPanelTest, FieldsShowTheStoredSettingsAndTheSwitchGuardsTheGroup)
{
    // The serial timeout of 250 and the TCP timeout of 40 come from keys of the same name in
    // different groups; different values reveal a field filled from the wrong group.
    settings("port=COM4\ntimeout=250\nrterrorcount=7\ninterWriteDelay=3\npreferredBaudrate=57600\n"
             "firmwareUploadBaudrate=9600\ncomm_enabled=0\n[sdcard]\nbaudrate=57600\n[communication]\nmode=TCP\n"
             "[communication/tcp]\nip=10.0.0.5:4001\ntimeout=40\n");
    ECUConfigPanel* panel = open();
    EXPECT_EQ(panel->GetTitle(), "ECU Communication");
    EXPECT_EQ(control<wxTextCtrl>(ECUConfigPanel::ID_TIMEOUT)->GetValue(), "250");
    EXPECT_EQ(control<wxTextCtrl>(ECUConfigPanel::ID_RT_ERROR_COUNT)->GetValue(), "7");
    EXPECT_EQ(control<wxComboBox>(ECUConfigPanel::ID_PREFERRED_BAUD)->GetValue(), "57600");
    EXPECT_EQ(control<wxComboBox>(ECUConfigPanel::ID_FIRMWARE_UPLOAD_BAUD)->GetValue(), "9600");
    EXPECT_EQ(control<wxComboBox>(ECUConfigPanel::ID_SDCARD_BAUD)->GetValue(), "57600");
    EXPECT_EQ(control<wxTextCtrl>(ECUConfigPanel::ID_TCP_ADDRESS)->GetValue(), "10.0.0.5:4001");
    EXPECT_EQ(control<wxTextCtrl>(ECUConfigPanel::ID_TCP_TIMEOUT)->GetValue(), "40");
    EXPECT_TRUE(control<wxRadioButton>(ECUConfigPanel::ID_TCP)->GetValue());
    EXPECT_FALSE(control<wxRadioButton>(ECUConfigPanel::ID_SERIAL)->GetValue());
    EXPECT_EQ(panel->getProgressBar()->getText(), "0.0");
    EXPECT_EQ(panel->getStatusText()->GetLabel(), "Click on Detect to detect ECU automatically");

    // Switch "no": the whole group is off, Detect and the device list with it.
    wxChoice* sw = control<wxChoice>(ECUConfigPanel::ID_COMM_ENABLED);
    EXPECT_EQ(sw->GetStringSelection(), "no");
    EXPECT_FALSE(control<wxWindow>(ECUConfigPanel::ID_DETECT)->IsEnabled());
    EXPECT_FALSE(control<wxWindow>(ECUConfigPanel::ID_DEVICE_LIST)->IsEnabled());
    // SetSelection() changes the choice without sending an event, so the event is sent by hand;
    // index 1 switches the group on.
    sw->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, ECUConfigPanel::ID_COMM_ENABLED);
    chosen.SetInt(1);
    sw->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_TRUE(control<wxWindow>(ECUConfigPanel::ID_DETECT)->IsEnabled());
    // TCP mode leaves the serial panel, and the device list on it, off.
    EXPECT_FALSE(control<wxWindow>(ECUConfigPanel::ID_DEVICE_LIST)->IsEnabled());
    EXPECT_TRUE(control<wxWindow>(ECUConfigPanel::ID_TCP_ADDRESS)->IsEnabled());
}

TEST_F(ECUConfigPanelTest, DetectFindsTheSimulatedK5AndStoresItsPortInKeyOrder)
{
    // The global configuration data is created before the simulator and the dialog and destroyed
    // after the inner block has ended both.
    MTConfigData::createGlobal();
    {
        SimulatedK5 k5;
        ASSERT_TRUE(k5.server.openPty());
        FakeDeviceTree tree;
        PtyPair silent;
        // The silent port is added first and becomes ttyUSB0, the simulator ttyUSB1, so the search
        // has to give up on one port and move on before it finds the device.
        tree.addPty(silent.path());
        const wxString port = tree.addPty(k5.server.ptyPath());
        settings("port=COM9\ntimeout=100\n[communication/serial]\nbaudrate=57600\n");
        open();
        press(ECUConfigPanel::ID_DETECT);
        EXPECT_TRUE(dialog->isSearching());
        EXPECT_FALSE(control<wxWindow>(ECUConfigPanel::ID_SAVE)->IsEnabled());
        // The running device and the GPS are stopped as soon as the search begins, before any
        // result is in.
        EXPECT_EQ(controller.calls, (std::vector<std::string>{"stop", "gps off"}));
        // The long limit leaves room for the silent port, which costs a timeout for each attempt
        // on it.
        ASSERT_TRUE(closed(60000));
        k5.server.stop();
        ASSERT_FALSE(modals.shown.empty());
        EXPECT_EQ(modals.shown.back().message, "ECU (k5) connected on " + port);
        EXPECT_EQ(modals.shown.back().caption, "ECU found");
        EXPECT_TRUE(modals.shown.back().style & wxICON_INFORMATION);

        const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(0);
        // The settings text held only port and timeout in the root group. Saving writes all seven
        // keys, and in this order, so the missing ones are added in their proper places.
        EXPECT_EQ(keys.at("/"), (std::vector<std::string>{"port", "timeout", "rterrorcount", "interWriteDelay",
                                                          "preferredBaudrate", "firmwareUploadBaudrate",
                                                          "comm_enabled"}));
        EXPECT_EQ(keys.at("sdcard"), std::vector<std::string>{"baudrate"});
        EXPECT_EQ(keys.at("communication"), std::vector<std::string>{"mode"});
        EXPECT_EQ(keys.at("communication/tcp"), (std::vector<std::string>{"ip", "timeout"}));
        EXPECT_EQ(keys.at("communication/serial"), std::vector<std::string>{"baudrate"});
        CommunicationConfig stored;
        ConfigMgrCommunication(getConfigFile(0)).load(&stored);
        // The found port has replaced the stored COM9.
        EXPECT_EQ(stored.port, port);
        // What the dialog does not show stays as stored.
        EXPECT_EQ(stored.serialBaudrate, 57600);
        EXPECT_EQ(stored.mode, "SERIAL");
        // After the success the device and the GPS are started again, following the two stops from
        // the beginning of the search.
        EXPECT_EQ(controller.calls, (std::vector<std::string>{"stop", "gps off", "start", "gps on"}));
    }
    MTConfigData::destroyGlobal();
}

TEST_F(ECUConfigPanelTest, DetectOverSilentPortsEndsWithCouldNotFindEcu)
{
    FakeDeviceTree tree;
    PtyPair first, second;
    const wxString firstPort = tree.addPty(first.path());
    tree.addPty(second.path());
    settings("port=" + firstPort.ToStdString() + "\ntimeout=20\n");
    open();
    std::vector<double> seen;
    std::vector<wxString> status;
    // A handler bound later is called first, so this one sees the dialog as the previous event
    // left it. Skip() passes the event on; without it the dialog would never learn of the step and
    // the search would not show its end.
    dialog->Bind(wxEVT_SERIAL_PORT_SCANNER, [&](SerialPortScannerEvent& event) {
        // Runs before the dialog's own handler: what the previous step left.
        seen.push_back(dialog->getProgressBar()->getValue());
        status.push_back(dialog->getStatusText()->GetLabel());
        event.Skip();
    });
    press(ECUConfigPanel::ID_DETECT);
    ASSERT_TRUE(boxShown("Could not find ECU", 60000));
    ASSERT_GE(seen.size(), 3u);
    // Two ports at six rates make 12 steps of 100 / 12 = 8.33 each. seen[0] is the bar before the
    // first step was handled, so seen[1] holds the value after one step, shown as 8.3.
    EXPECT_EQ(wxString::Format("%.1f", seen[1]), "8.3");
    EXPECT_EQ(status[1], "Trying to connect on " + firstPort);
    EXPECT_EQ(dialog->getProgressBar()->getText(), "100.0");
    EXPECT_EQ(dialog->getStatusText()->GetLabel(), "ECU not found");
    EXPECT_EQ(modals.shown.back().caption, "Information");
    EXPECT_TRUE(modals.shown.back().style & wxICON_ERROR);
    EXPECT_FALSE(dialog->isSearching());
    EXPECT_TRUE(control<wxWindow>(ECUConfigPanel::ID_SAVE)->IsEnabled());
    // Closing after a search starts the device again from the unchanged settings.
    const std::string before = SettingsDir::fileText(0);
    // The search had stopped the device, so closing has to start it again even though nothing was
    // found or saved.
    dialog->Close();
    ASSERT_TRUE(closed(2000));
    EXPECT_EQ(SettingsDir::fileText(0), before);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"stop", "gps off", "start", "gps on"}));
}

// A port that cannot be opened is reported once and its rates are not tried. Four such ports
// therefore give four events, and the bar moves by 100 / 4 = 25 with each.
TEST_F(ECUConfigPanelTest, PortsThatCannotBeOpenedMoveTheBarByAQuarter)
{
    FakeDeviceTree tree;
    for (int i = 0; i < 4; ++i)
        tree.addUnopenable();
    settings("port=COM1\ntimeout=20\n");
    open();
    std::vector<double> seen;
    dialog->Bind(wxEVT_SERIAL_PORT_SCANNER, [&](SerialPortScannerEvent& event) {
        seen.push_back(dialog->getProgressBar()->getValue());
        event.Skip();
    });
    // The stored COM1 is a fifth entry; it leaves the tree's four for the bar's steps.
    dialog->getPortCombo()->Delete(dialog->getPortCombo()->FindString("COM1"));
    press(ECUConfigPanel::ID_DETECT);
    ASSERT_TRUE(boxShown("Could not find ECU", 30000));
    // An exact count: had the six rates been tried on each port, there would be 24 events.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(wxString::Format("%.1f", seen[1]), "25.0");
    EXPECT_EQ(dialog->getProgressBar()->getText(), "100.0");
}

TEST_F(ECUConfigPanelTest, TwentyPortsMoveTheBarEverySecondStep)
{
    FakeDeviceTree tree;
    PtyPair silent;
    // One silent port with a timeout of 10000 ms keeps the real search waiting, so its own events
    // do not mix with the steps made below.
    tree.addPty(silent.path());
    // The real search stays on its first attempt while the test hands over the steps.
    settings("port=COM1\ntimeout=10000\n");
    open();
    dialog->getPortCombo()->Delete(dialog->getPortCombo()->FindString("COM1"));
    press(ECUConfigPanel::ID_DETECT);
    ASSERT_TRUE(dialog->isSearching());
    // The steps of a search over 20 ports at 6 rates, as the search reports them.
    std::vector<wxString> shownTexts;
    for (int port = 0; port < 20; ++port)
        for (int baud = 0; baud < 6; ++baud)
        {
            // Each event carries the totals and its own position, from which the dialog can work
            // out the progress by itself.
            SerialPortScannerEvent step(SerialPortScannerEvent::DEVICE_NOT_FOUND);
            step.setPortCount(20);
            step.setBaudCount(6);
            step.setPortIndex(port);
            step.setBaudIndex(baud);
            // Marks the last of the 120 steps only; this is the one that ends the search and
            // raises the box.
            step.setFinished(port == 19 && baud == 5);
            step.setPortName(wxString::Format("COM%d", port + 1));
            dialog->ProcessWindowEvent(step);
            shownTexts.push_back(dialog->getProgressBar()->getText());
        }
    EXPECT_EQ(shownTexts[0], "0.0");
    // One step is worth 100 / 120 = 0.83. The first would make 0.8, but the bar still shows 0.0;
    // the second brings 1.67, shown as 1.7. The third leaves it there, and the fourth gives 3.33,
    // shown as 3.3.
    EXPECT_EQ(shownTexts[1], "1.7");
    EXPECT_EQ(shownTexts[2], "1.7");
    EXPECT_EQ(shownTexts[3], "3.3");
    EXPECT_EQ(shownTexts.back(), "100.0");
    // The 119 failed steps before the last must not raise a box of their own.
    EXPECT_EQ(modals.shown.size(), 1u);
}

TEST_F(ECUConfigPanelTest, SinglePortTestsReportOnlyTheirEnd)
{
    FakeDeviceTree tree;
    PtyPair silent;
    const wxString quiet = tree.addPty(silent.path());
    const wxString closedPort = tree.addUnopenable();
    settings("port=" + quiet.ToStdString() + "\ntimeout=20\n");
    open();
    choosePort(quiet);
    // A test of one port is told apart from the search over the whole list, which is why the bar
    // and the status text stay untouched here.
    EXPECT_FALSE(dialog->isSearchingAllPorts());
    ASSERT_TRUE(boxShown("ECU not found on " + quiet, 30000));
    EXPECT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown.back().caption, "Error");
    EXPECT_EQ(dialog->getStatusText()->GetLabel(), "Click on Detect to detect ECU automatically");
    // A full search without a result ends at 100.0 with "ECU not found"; the test of a single port
    // keeps the initial texts.
    EXPECT_EQ(dialog->getProgressBar()->getText(), "0.0");

    // The same dialog must be ready for another test after a failed one. The expected message
    // differs from the first, so the box already recorded cannot satisfy the wait.
    choosePort(closedPort);
    ASSERT_TRUE(boxShown("Could not open port: " + closedPort, 30000));
    EXPECT_TRUE(control<wxWindow>(ECUConfigPanel::ID_SAVE)->IsEnabled());
}

TEST_F(ECUConfigPanelTest, TcpSearchFindsTheSimulatorOrReportsTheClosedPort)
{
    MTConfigData::createGlobal();
    {
        SimulatedK5 k5;
        ASSERT_TRUE(k5.server.listenTcp());
        // The port number is known only once the server listens, so the address is put together
        // after that.
        const std::string address = "127.0.0.1:" + std::to_string(k5.server.tcpPort());
        settings("port=COM2\ntimeout=100\n[communication]\nmode=TCP\n[communication/tcp]\nip=" + address +
                 "\ntimeout=500\n");
        open();
        press(ECUConfigPanel::ID_DETECT);
        ASSERT_TRUE(closed(30000));
        // Stopped after the dialog has gone, so the simulator answers for as long as the search
        // may ask.
        k5.server.stop();
        EXPECT_EQ(modals.shown.back().message, "ECU (K5) connected on " + address);
        CommunicationConfig stored;
        ConfigMgrCommunication(getConfigFile(0)).load(&stored);
        EXPECT_EQ(stored.mode, "TCP");
        // The address is saved together with the mode, the TCP counterpart of the stored serial
        // port.
        EXPECT_EQ(stored.ip, address);
    }
    MTConfigData::destroyGlobal();

    // A port nobody listens on.
    settings("[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:1\ntimeout=200\n");
    // The first half has already loaded the settings file, so the config objects are made anew to
    // pick up the rewritten text.
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    open();
    press(ECUConfigPanel::ID_DETECT);
    ASSERT_TRUE(boxShown("Could not open port: 127.0.0.1:1", 30000));
    EXPECT_EQ(modals.shown.back().caption, "Error");
    EXPECT_FALSE(dialog->isSearching());
}

TEST_F(ECUConfigPanelTest, BadAddressesAndNumbersAreRefusedNamingTheField)
{
    // The host is the text before the first colon and the port the text after the last, so "a:b:7"
    // gives host a and port 7. Neither may be empty, the port must be digits throughout, and it
    // must lie between 1 and 65535: 65535 passes, 0 and 65536 do not.
    const struct
    {
        const char* address;
        bool valid;
        const char* host;
        int port;
    } addresses[] = {
        {"10.0.0.5:4001", true, "10.0.0.5", 4001}, {"a:b:7", true, "a", 7},     {"10.0.0.5", false, "", 0},
        {"10.0.0.5:", false, "", 0},               {"host", false, "", 0},       {":4001", false, "", 0},
        {"h:4001x", false, "", 0},                 {"h:0", false, "", 0},        {"h:65536", false, "", 0},
        {"h:65535", true, "h", 65535},
    };
    for (const auto& row : addresses)
    {
        wxString host;
        unsigned short port = 0;
        EXPECT_EQ(ECUConfigPanel::splitTcpAddress(row.address, host, port), row.valid) << row.address;
        if (row.valid)
        {
            EXPECT_EQ(host, row.host) << row.address;
            EXPECT_EQ(port, row.port) << row.address;
        }
    }
    // Numbers are read more leniently than ports: leading digits count and the rest is ignored, so
    // "12ab" gives 12. No digits at all, a negative value or one too large for an int is refused.
    const struct
    {
        const char* text;
        bool valid;
        int value;
    } numbers[] = {{"12ab", true, 12}, {"250", true, 250}, {"abc", false, 0},
                   {"", false, 0},     {"-5", false, 0},   {"99999999999", false, 0}};
    for (const auto& row : numbers)
    {
        // Starts at a value that no valid row expects, so a call that reports success without
        // writing a result is noticed.
        int value = -1;
        EXPECT_EQ(ECUConfigPanel::readNumber(row.text, value), row.valid) << row.text;
        if (row.valid)
        {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }

    settings("port=COM4\ntimeout=250\n");
    open();
    const std::string before = SettingsDir::fileText(0);
    // One unreadable number stops the whole save: the box names the field, the dialog stays open
    // and the file keeps its text.
    control<wxTextCtrl>(ECUConfigPanel::ID_TIMEOUT)->SetValue("abc");
    press(ECUConfigPanel::ID_SAVE);
    ASSERT_FALSE(modals.shown.empty());
    EXPECT_TRUE(modals.shown.back().message.StartsWith("Timeout(ms):")) << modals.shown.back().message;
    EXPECT_TRUE(dialog);
    EXPECT_EQ(SettingsDir::fileText(0), before);

    // The timeout is now readable as 12, which leaves the address without a port as the one thing
    // Detect can object to.
    control<wxTextCtrl>(ECUConfigPanel::ID_TIMEOUT)->SetValue("12ab");
    control<wxRadioButton>(ECUConfigPanel::ID_TCP)->SetValue(true);
    control<wxTextCtrl>(ECUConfigPanel::ID_TCP_ADDRESS)->SetValue("10.0.0.5");
    modals.shown.clear();
    press(ECUConfigPanel::ID_DETECT);
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_TRUE(modals.shown[0].message.StartsWith("Invalid address: \"10.0.0.5\"")) << modals.shown[0].message;
    EXPECT_FALSE(dialog->isSearching());
    EXPECT_TRUE(control<wxWindow>(ECUConfigPanel::ID_SAVE)->IsEnabled());

    // Save accepts the address that Detect has just refused. The dialog closes, and the timeout is
    // stored as the number read, 12, not as the typed "12ab".
    press(ECUConfigPanel::ID_SAVE);
    ASSERT_TRUE(closed(2000));
    CommunicationConfig stored;
    ConfigMgrCommunication(getConfigFile(0)).load(&stored);
    EXPECT_EQ(stored.timeout, 12);
    EXPECT_EQ(stored.mode, "TCP");
}

TEST_F(ECUConfigPanelTest, ATcpTimeoutOfZeroIsNeverStoredAndTheFieldShowsTheWorkingDefault)
{
    // As earlier versions stored it: the field shows the default instead.
    settings("port=COM4\ntimeout=250\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:1\ntimeout=0\n");
    open();
    // The stored 0 is not shown; the field starts with 200, so a save without any edit would
    // already store a working value.
    EXPECT_EQ(control<wxTextCtrl>(ECUConfigPanel::ID_TCP_TIMEOUT)->GetValue(), "200");

    const std::string before = SettingsDir::fileText(0);
    control<wxTextCtrl>(ECUConfigPanel::ID_TCP_TIMEOUT)->SetValue("0");
    // Both ways of using the value must refuse it, and neither may close the dialog, start a
    // search or touch the file.
    for (const int button : {int(ECUConfigPanel::ID_SAVE), int(ECUConfigPanel::ID_DETECT)})
    {
        SCOPED_TRACE(button == ECUConfigPanel::ID_SAVE ? "Save" : "Detect");
        // Emptied for each button, so the box at index 0 belongs to this press.
        modals.shown.clear();
        press(button);
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_TRUE(modals.shown[0].message.StartsWith("TCP Timeout must be more than 0 ms"))
            << modals.shown[0].message;
        EXPECT_EQ(modals.shown[0].caption, "Error");
        EXPECT_TRUE(dialog);
        EXPECT_FALSE(dialog->isSearching());
        EXPECT_TRUE(control<wxWindow>(ECUConfigPanel::ID_SAVE)->IsEnabled());
        EXPECT_EQ(SettingsDir::fileText(0), before);
    }

    control<wxTextCtrl>(ECUConfigPanel::ID_TCP_TIMEOUT)->SetValue("200");
    press(ECUConfigPanel::ID_SAVE);
    ASSERT_TRUE(closed(2000));
    // Compares a piece of the file itself, which fixes the order of the two keys and shows that ip
    // came through unchanged.
    EXPECT_NE(SettingsDir::fileText(0).find("[communication/tcp]\nip=127.0.0.1:1\ntimeout=200\n"), std::string::npos)
        << SettingsDir::fileText(0);
}

TEST_F(ECUConfigPanelTest, AStoredTcpTimeoutThatCannotWorkIsSaidToBeReplacedBeforeASaveStoresTheShownOne)
{
    // A note appears only when a stored value had to be replaced. Zero, a negative number and a
    // word all lead to 200 with a note quoting the stored text; 1234 is kept as it is. With no
    // timeout line there is nothing to replace, so 200 appears without a note.
    const struct
    {
        const char* timeoutLine;
        const char* shown;
        // The note, empty when the stored time-out is kept.
        const char* note;
    } cases[] = {
        {"timeout=0\n", "200", "The stored timeout \"0\" cannot work: 200 ms is shown, and Save stores it."},
        {"timeout=-5\n", "200", "The stored timeout \"-5\" cannot work: 200 ms is shown, and Save stores it."},
        {"timeout=soon\n", "200", "The stored timeout \"soon\" cannot work: 200 ms is shown, and Save stores it."},
        {"timeout=1234\n", "1234", ""},
        {"", "200", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.timeoutLine);
        settings(std::string("port=COM4\n[communication]\nmode=TCP\n[communication/tcp]\nip=k5-bench.local:4001\n") +
                 c.timeoutLine);
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        open();
        EXPECT_EQ(control<wxTextCtrl>(ECUConfigPanel::ID_TCP_TIMEOUT)->GetValue(), c.shown);
        auto* note = control<wxStaticText>(ECUConfigPanel::ID_TCP_TIMEOUT_NOTE);
        // The note control may be missing altogether; that counts the same as an empty label.
        EXPECT_EQ(note ? note->GetLabel() : wxString(), c.note);
        dialog->Close(true);
        ASSERT_TRUE(closed(2000));
    }
}

TEST_F(ECUConfigPanelTest, SaveWithTheSwitchOffHandsTheSettingsToTheDeviceOnly)
{
    settings("port=COM4\ncomm_enabled=1\n");
    open();
    wxChoice* sw = control<wxChoice>(ECUConfigPanel::ID_COMM_ENABLED);
    // No choice event is sent here, so the dialog has to read the switch itself when saving.
    sw->SetSelection(0);
    control<wxComboBox>(ECUConfigPanel::ID_PORT)->SetValue("COM5");
    press(ECUConfigPanel::ID_SAVE);
    ASSERT_TRUE(closed(2000));
    // With the switch off, the save ends without "start" and "gps on", unlike a save after a
    // successful search.
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"stop", "gps off"}));
    // The new settings must still reach the device object, or it would go on with its old port and
    // switch.
    EXPECT_EQ(controller.device->getConfig().commEnabled, 0);
    EXPECT_EQ(controller.device->getConfig().port, "COM5");
    EXPECT_FALSE(controller.device->isWorking());
}

TEST_F(ECUConfigPanelTest, CloseStopsARunningSearch)
{
    FakeDeviceTree tree;
    PtyPair silent;
    const wxString quiet = tree.addPty(silent.path());
    settings("port=" + quiet.ToStdString() + "\ntimeout=50\n");
    open();
    press(ECUConfigPanel::ID_DETECT);
    // Lets the search get under way first, so that Close interrupts a running attempt and not one
    // that has yet to begin.
    EventPump::forMs(100);
    ASSERT_TRUE(dialog->isSearching());
    press(ECUConfigPanel::ID_CLOSE);
    ASSERT_TRUE(closed(2000));
    // Nothing of the search reaches anybody later.
    EventPump::forMs(300);
    EXPECT_TRUE(modals.shown.empty());
    // Closing in the middle of a search also starts the device and the GPS again, once each.
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"stop", "gps off", "start", "gps on"}));
}

TEST_F(ECUConfigPanelTest, F1InAnyControlOpensTheHelpAtItsTopic)
{
    // The shipped main help, as the program adds it at start; once a process, as its
    // controller outlives the tests.
    static const bool added = HelpHelper::addBook(wxString(TestPaths::programDir()) + "/help2/quortune.hhp");
    ASSERT_TRUE(added);
    open();
    ASSERT_TRUE(EventPump::until([this] { return dialog->IsShownOnScreen(); }, 5000));
    LogCapture log;
    // A plain text field, a combo box and a button, so the key is tried in controls that treat
    // keyboard input differently.
    for (int id : {ECUConfigPanel::ID_TIMEOUT, ECUConfigPanel::ID_PORT, ECUConfigPanel::ID_SAVE})
    {
        SCOPED_TRACE(id);
        if (wxHtmlHelpFrame* help = mainHelpFrame())
            help->Close(true);
        // Gone for good, not only on its way out, before another window takes the keyboard.
        ASSERT_TRUE(EventPump::until(
            [] {
                // A closed window stays in this list until it is really deleted, so the list is
                // searched for help frames instead of trusting Close().
                return std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                    [](wxWindow* w) { return wxDynamicCast(w, wxHtmlHelpFrame) != nullptr; });
            },
            5000));
        // The dialog's window takes the keyboard, as a click on it would give it, and the
        // control inside it the focus.
        const unsigned long window =
            XWindows::waitForWindow(ECUConfigPanel::kTitle, getpid(), std::chrono::milliseconds(3000));
        ASSERT_NE(window, 0u);
        // Needs the xdotool program; a result other than 0 means the window did not get the
        // keyboard, and the simulated key would then go elsewhere.
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(window) + " >/dev/null 2>&1").c_str()),
                  0);
        wxWindow* target = dialog->FindWindow(id);
        target->SetFocus();
        ASSERT_TRUE(EventPump::until(
            [&] {
                wxWindow* focus = wxWindow::FindFocus();
                // A combo box can keep the focus in a window inside it, so a descendant of the
                // target is accepted too.
                return dialog->IsActive() && focus != nullptr && (focus == target || target->IsDescendant(focus));
            },
            3000));
        // The captured log grows over the three rounds, so the count before the key is what tells
        // a new request from an older one.
        const size_t asked = log.countContaining("help topic: ECU Communication Dialog");
        // Goes through the window system like a real key press and lands wherever the focus is,
        // which is why the focus was waited for.
        wxUIActionSimulator().Char(WXK_F1);
        ASSERT_TRUE(EventPump::until(
            [&] { return log.countContaining("help topic: ECU Communication Dialog") > asked; }, 5000))
            << "F1 did not reach the dialog";
        // Building the help window reads and lays out its books: slow on a loaded machine.
        ASSERT_TRUE(EventPump::until([] { return mainHelpFrame() != nullptr && mainHelpFrame()->IsShown(); }, 20000))
            << "no help after F1";
        wxHtmlWindow* page = mainHelpFrame()->GetHelpWindow()->GetHtmlWindow();
        // The frame can be visible before its page has loaded, so the title is waited for
        // separately.
        EXPECT_TRUE(EventPump::until([page] { return page->GetOpenedPageTitle() == "Connecting to the ECU"; }, 5000))
            << page->GetOpenedPageTitle();
    }
    // One request for each of the three keys: a key handled by both the control and the dialog
    // would be counted twice.
    EXPECT_EQ(log.countContaining("help topic: ECU Communication Dialog"), 3u);
    // The key only asks for help: the dialog stays open.
    EXPECT_TRUE(dialog);
    if (wxHtmlHelpFrame* help = mainHelpFrame())
        help->Close(true);
}

TEST_F(ECUConfigPanelTest, ASecondShowDialogOnlyFocusesTheOpenOne)
{
    ECUConfigPanel* first = open();
    EXPECT_EQ(ECUConfigPanel::showDialog(frame, &controller), first);
    size_t count = 0;
    // A window that is closed but not yet deleted still stands in the list, so those waiting for
    // deletion are left out of the count.
    for (wxWindow* window : wxTopLevelWindows)
        count += dynamic_cast<ECUConfigPanel*>(window) && !wxPendingDelete.Member(window) ? 1 : 0;
    EXPECT_EQ(count, 1u);
    first->Close();
    ASSERT_TRUE(closed(2000));
    // Once the first dialog has gone, showDialog() must make a new one and not hold on to the old.
    EXPECT_NE(open(), nullptr);
}

TEST_F(ECUConfigPanelTest, DeviceListShowsTheFoundPortsWithoutAShell)
{
    FakeDeviceTree tree;
    PtyPair pty;
    const wxString port = tree.addPty(pty.path());
    open();
    press(ECUConfigPanel::ID_DEVICE_LIST);
    ASSERT_EQ(modals.shown.size(), 1u);
    // The box is already recorded when press() returns, so no waiting is needed; it names the one
    // port of the tree by its full path.
    EXPECT_EQ(modals.shown[0].message, "Serial devices found:\n" + port);
    EXPECT_TRUE(dialog);
}
}

namespace
{
TEST_F(ECUConfigPanelTest, FoundDeviceIsNamedByItsKindAndItsPortStored)
{
    // The number reported by the search picks the name in the message. For the unknown -1 the name
    // stays empty between the brackets, and the port is stored all the same.
    const struct
    {
        int type;
        const char* message;
    } rows[] = {
        {1, "ECU (k5) connected on COM6"},
        {2, "ECU (orbel) connected on COM6"},
        {3, "ECU (brane) connected on COM6"},
        {-1, "ECU () connected on COM6"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        settings("port=COM4\npreferredBaudrate=57600\n");
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        modals.shown.clear();
        open();
        // No search is started here: the event is made by hand and must be enough for the dialog
        // to store the port, raise the box and close.
        SerialPortScannerEvent found(SerialPortScannerEvent::DEVICE_FOUND);
        found.setDeviceType(row.type);
        found.setFinished(true);
        SerialConfig serial;
        serial.setPortName("COM6");
        serial.setBaudRate(9600);
        found.setSerialConfig(serial);
        dialog->ProcessWindowEvent(found);
        ASSERT_TRUE(closed(2000));
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].message, row.message);
        CommunicationConfig stored;
        ConfigMgrCommunication(getConfigFile(0)).load(&stored);
        EXPECT_EQ(stored.port, "COM6");
        // The rate the device answered at is not stored.
        EXPECT_EQ(stored.preferredBaudrate, 57600);
    }
}
}
