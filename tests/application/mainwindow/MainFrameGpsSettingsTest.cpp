#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tools/settings/GPSConfigDialog.h"
#include "tools/settings/GPSConfigDialog2.h"

#include "ecu/eculink/SerialPorts.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/DialogTestSupport.h"
#include "support/GpsReceiverOnPty.h"
#include "support/LiveSymbolReadings.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"

#include <wx/combobox.h>
#include <wx/stattext.h>

#include <cmath>
#include <memory>

namespace
{
// Names the ECU and lets the GPS settings dialog run; any other dialog is unexpected.
class GpsDialogRunsHook : public NameTheEcuHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<GPSSettingsDialogBase*>(dialog))
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
};

// The GPS settings dialog from the running main window, with the real application controller,
// the simulated K5 online and a GPS receiver on a second pty.
class MainFrameGpsSettingsTest : public SampleK5Window
{
protected:
    ~MainFrameGpsSettingsTest() override
    {
        readings.detach();
        closeWindows();
    }
    QuorTuneController* controller() const { return frame->getController(); }
    bool linksDown() const { return !controller()->isDeviceRunning() && !controller()->isGPSRunning(); }

    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }
    // The receiver parked at 47.498 N 19.041 E.
    void park() { receiver->setCycle(GpsReceiverPersona::cycleAt("4729.8800", 'N', "01902.4600", 'E', 8)); }
    // The receiver drives from there on a course, a new position every 300 ms, until the live
    // course that the compass gauge shows follows it.
    bool compassFollows(double course)
    {
        const double kToRadians = 3.141592653589793 / 180.0;
        const double latitude = 47.498;
        const double longitude = 19.041;
        for (int step = 1; step < 40; ++step)
        {
            const double lat = latitude + step * 0.002 * std::cos(course * kToRadians);
            const double lon =
                longitude + step * 0.002 * std::sin(course * kToRadians) / std::cos(latitude * kToRadians);
            receiver->setCycle(GpsReceiverPersona::cycleAt(GpsReceiverPersona::nmeaAngle(lat, 2), 'N',
                                                           GpsReceiverPersona::nmeaAngle(lon, 3), 'E', 8));
            EventPump::forMs(300);
            if (step > 2 && std::fabs(readings.value("course") - course) < 1.0)
                return std::fabs(readings.value("latitudeDec") - latitude) < 0.1;
        }
        return false;
    }

    GpsDialogRunsHook hook;
    GpsReceiverOnPty gps;
    PtyPair& gpsLine = gps.line;
    std::unique_ptr<GpsReceiverPersona>& receiver = gps.receiver;
    LiveSymbolReadings readings{{"course", "latitudeDec"}};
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
            wxCommandEvent chosen(wxEVT_COMBOBOX, boxes[0]->GetId());
            chosen.SetEventObject(boxes[0]);
            boxes[0]->GetEventHandler()->ProcessEvent(chosen);
            WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Detect"));
            EventPump::until([&] { return dialog->getSearch() == nullptr; }, 60000);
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
    EventPump::forMs(1000);
    EXPECT_FALSE(controller()->isDeviceRunning());
    EXPECT_TRUE(hook.unexpected.empty());
}

// Test and Detect took the ECU offline without a word, Detect read 47.498 N 19.041 E as
// 47.2988 N 19.0246 E, and after the detection window the GPS port stayed closed and the
// compass froze. Each window from the menu, each way of closing it: while paused it says so,
// and afterwards the ECU is online with live frames and the receiver's course moves again.
TEST_F(MainFrameGpsSettingsTest, TestAndDetectPauseTheLinksOpenlyAndEveryWayOfClosingGivesThemBack)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_TRUE(gpsLine.ok());
    park();
    startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\nport=" + gpsLine.path() +
                      "\nbaudrate=4800\nenabled=1\n");
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 60000));
    ASSERT_TRUE(EventPump::until([&] { return controller()->isGPSRunning(); }, 10000));
    readings.attach(controller()->getRTDataMgrFacade());
    ASSERT_TRUE(compassFollows(98.2)) << readings.value("course");

    enum End
    {
        CLOSE,
        CLOSE_BOX,
        ESCAPE,
        SAVE
    };
    struct Case
    {
        const char* row;
        const char* button;
        End end;
        // The found position as the window shows it.
        const char* position;
    };
    const char* settingsPosition = "GPS found.\nN 47.49800, E 19.04100";
    const char* detectionPosition = "GPS found. Current position:\nN47.498000, E19.041000";
    const Case cases[] = {
        {"GPS Communication", "Test", CLOSE, settingsPosition},
        {"GPS Communication", "Detect", CLOSE_BOX, settingsPosition},
        {"GPS Communication", "Test", ESCAPE, settingsPosition},
        {"GPS Communication", "Detect", SAVE, settingsPosition},
        {"GPS detection", "Detect", CLOSE, detectionPosition},
        {"GPS detection", "Test", CLOSE_BOX, detectionPosition},
        {"GPS detection", "Detect", ESCAPE, detectionPosition},
        {"GPS detection", "Test", SAVE, detectionPosition},
    };
    double course = 98.2;
    for (const Case& c : cases)
    {
        park();
        SCOPED_TRACE(std::string(c.row) + " " + c.button + " end " + std::to_string(c.end));
        bool openAndLive = false;
        bool paused = false;
        wxString notice;
        wxString status;
        wxString position;
        bool endedByItsWay = false;
        bool fits = false;
        {
            DialogTestSupport::WhenModal<GPSSettingsDialogBase> script([&](GPSSettingsDialogBase* dialog) {
                DialogTestSupport::ModalGuard guard(*dialog, 90000);
                openAndLive = online() && controller()->isGPSRunning() && dialog->getPauseNotice().empty();
                auto* detection = dynamic_cast<GPSConfigDialog*>(dialog);
                auto* settings = dynamic_cast<GPSConfigDialog2*>(dialog);
                if (detection)
                    detection->setSampleWait(300);
                WindowLookup::press(WindowLookup::buttonLabelled(dialog, c.button));
                // Done once Detect is free again.
                EventPump::until([&] { return WindowLookup::buttonLabelled(dialog, "Detect")->IsEnabled(); }, 60000);
                position = detection ? detection->getResultText() : settings ? settings->getResultText() : wxString();
                paused = EventPump::until([&] { return statusText().StartsWith(" Paused"); }, 10000) && !online() &&
                         !controller()->isGPSRunning();
                notice = dialog->getPauseNotice();
                // The grown window still fits the screen and shows the line whole.
                wxStaticText* line = nullptr;
                std::vector<wxStaticText*> texts;
                WindowLookup::collect(dialog, texts);
                for (wxStaticText* text : texts)
                    if (text->GetLabel() == notice)
                        line = text;
                fits = line != nullptr && dialog->GetSize().x <= 1280 && dialog->GetSize().y <= 800 &&
                       line->GetSize().x >= line->GetBestSize().x &&
                       line->GetScreenRect().GetRight() <= dialog->GetScreenRect().GetRight();
                status = statusText();
                switch (c.end)
                {
                case CLOSE: WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Close")); break;
                case CLOSE_BOX: dialog->Close(); break;
                case ESCAPE:
                {
                    wxKeyEvent escape(wxEVT_CHAR_HOOK);
                    escape.m_keyCode = WXK_ESCAPE;
                    escape.SetEventObject(dialog);
                    dialog->GetEventHandler()->ProcessEvent(escape);
                    break;
                }
                case SAVE: WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Save")); break;
                }
                endedByItsWay = !dialog->IsModal();
                if (dialog->IsModal())
                    dialog->EndModal(0);
            });
            const int row = menuItem("Preferences", c.row);
            ASSERT_NE(row, wxNOT_FOUND);
            command(row);
        }
        EXPECT_TRUE(openAndLive) << "merely open, the window changes no link";
        EXPECT_EQ(position, c.position);
        EXPECT_TRUE(paused) << status;
        EXPECT_EQ(status, " Paused: GPS Communication settings");
        EXPECT_EQ(notice, "The ECU link and the GPS receiver are paused until this window closes.");
        EXPECT_TRUE(endedByItsWay);
        EXPECT_TRUE(fits);

        // Given back: the ECU online in its normal mode with live frames, the receiver's port
        // open and its course followed.
        EXPECT_TRUE(liveFramesResume());
        EXPECT_TRUE(EventPump::until([&] { return statusText().StartsWith(" Online"); }, 10000)) << statusText();
        EXPECT_TRUE(EventPump::until([&] { return controller()->isGPSRunning(); }, 10000));
        course = std::fmod(course + 37.0, 360.0);
        EXPECT_TRUE(compassFollows(course)) << readings.value("course") << " for " << course;
        if (HasFailure())
            break;
    }
    const std::string stored = TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg");
    // The saves kept the receiver, on.
    EXPECT_NE(stored.find("[gps]\nport=" + gpsLine.path() + "\nbaudrate=4800\nenabled=1\n"), std::string::npos)
        << stored;
    EXPECT_TRUE(hook.unexpected.empty());
}
