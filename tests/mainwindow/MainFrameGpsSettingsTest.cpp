/*
 * Drives the GPS settings dialog from a running main window while a simulated receiver sends on a
 * second pty. The first pass opens it from the menu, searches for the receiver, saves, and expects
 * both links to come back. The second opens it with GUI command 6 while the ECU is down and only
 * closes it. Each pass sets up its script before the command that opens the modal dialog, and the
 * script copies what it sees into locals that are checked once the dialog is gone.
 */
#include "common/QuorGUICommandEvent.h"
#include "settings/GPSConfigDialog2.h"
#include "mainwindow/MainFrameCommands.h"

#include "comm/SerialPorts.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/DialogTestSupport.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"

#include <wx/combobox.h>

#include <memory>

namespace
{
// Names the ECU and lets the GPS settings dialog run; any other dialog is unexpected.
class GpsDialogRunsHook : public NameTheEcuHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE from a modal hook lets wxWidgets show the dialog as usual, which the scripts
        // need in order to press its buttons.
        if (dynamic_cast<GPSConfigDialog2*>(dialog))
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
};

// The GPS settings dialog from the running main window, with the real application controller,
// the simulated K5 online and a GPS receiver on a second pty.
class MainFrameGpsSettingsTest : public SampleK5Window
{
protected:
    MainFrameGpsSettingsTest()
    {
        receiver = std::make_unique<GpsReceiverPersona>(
            [this](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
            [this] { return gpsLine.lineBaudRate(); }, 4800);
        // The pty is the one port listed, so the search is offered the simulated receiver's line
        // and not the machine's own ports.
        SerialPorts::setLister([this] {
            wxArrayString ports;
            ports.Add(gpsLine.path());
            return ports;
        });
    }
    ~MainFrameGpsSettingsTest() override
    {
        // The receiver's callbacks use gpsLine, so it is ended here while that pty still exists.
        closeWindows();
        receiver.reset();
        // The lister captures this fixture and must not stay installed after it is gone.
        SerialPorts::setLister({});
    }
    QuorTuneController* controller() const { return frame->getController(); }
    bool linksDown() const { return !controller()->isDeviceRunning() && !controller()->isGPSRunning(); }

    GpsDialogRunsHook hook;
    PtyPair gpsLine;
    std::unique_ptr<GpsReceiverPersona> receiver;
};
}

TEST_F(MainFrameGpsSettingsTest, MenuRowAndGuiCommandSixStopTheLinksOnlyForASearchAndClosingStartsThemAgain)
{
    ASSERT_TRUE(gpsLine.ok());
    ASSERT_TRUE(startedOnline(60000));
    EXPECT_FALSE(controller()->isGPSRunning()) << "stored off";

    // From the menu bar: the receiver is found and saved with GPS on.
    bool stopped = false;
    bool found = false;
    {
        DialogTestSupport::WhenModal<GPSConfigDialog2> script([&](GPSConfigDialog2* dialog) {
            // Merely open, the dialog leaves the ECU online.
            EXPECT_TRUE(online());
            EXPECT_TRUE(dialog->getController() == controller() && dialog->GetParent() == frame.get());
            std::vector<wxComboBox*> boxes;
            WindowLookup::collect(dialog, boxes);
            boxes[0]->SetSelection(1);
            // SetSelection sends no event of its own, so the choice is announced to the dialog by
            // hand.
            wxCommandEvent chosen(wxEVT_COMBOBOX, boxes[0]->GetId());
            chosen.SetEventObject(boxes[0]);
            boxes[0]->GetEventHandler()->ProcessEvent(chosen);
            WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Detect"));
            EventPump::until([&] { return dialog->getSearch() == nullptr; }, 60000);
            // Read after the search has ended but before Save, while both links should still be
            // down.
            stopped = linksDown();
            found = dialog->getStatusText() == "GPS found on " + gpsLine.path() + ", baudrate = 4800";
            WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Save"));
        });
        const int row = menuItem("Preferences", "GPS Communication");
        ASSERT_NE(row, wxNOT_FOUND);
        EXPECT_EQ(row, MF_GPS_COMMUNICATION);
        command(row);
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(found);
    // The three lines must stand together in this order, so an enabled=1 in some other section
    // does not satisfy the check.
    EXPECT_NE(TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg")
                  .find("enabled=1\nport=" + gpsLine.path() + "\nbaudrate=4800\n"),
              std::string::npos);
    EXPECT_TRUE(EventPump::until([&] { return controller()->isGPSRunning(); }, 10000));
    EXPECT_TRUE(EventPump::until([&] { return online(); }, 60000)) << "the ECU was up: it comes back";

    // GUI command 6 with the ECU down, only looked at: GPS runs on throughout, the ECU stays
    // down.
    controller()->startDevice(false);
    ASSERT_TRUE(EventPump::until([&] { return !controller()->isDeviceRunning(); }, 10000));
    bool gpsWhileOpen = false;
    {
        DialogTestSupport::WhenModal<GPSConfigDialog2> script([&](GPSConfigDialog2* dialog) {
            gpsWhileOpen = controller()->isGPSRunning();
            WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Close"));
        });
        QuorGUICommandEvent event(6);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_TRUE(gpsWhileOpen);
    EXPECT_TRUE(EventPump::until([&] { return controller()->isGPSRunning(); }, 10000));
    // Nothing signals that a start did not happen, so one second is allowed for an unwanted one to
    // show.
    EventPump::forMs(1000);
    EXPECT_FALSE(controller()->isDeviceRunning());
    EXPECT_TRUE(hook.unexpected.empty());
}
