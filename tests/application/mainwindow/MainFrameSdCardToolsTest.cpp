/*
 * Sends the SD card and revival commands to a live main frame and judges them by the boxes shown,
 * the state of a simulated card and the counts of controller events. Tests that need an ECU call
 * connectK5() first, which starts the simulator, hooks the card into its byte stream and waits for
 * the first connection; the others build the frame with communication disabled. Box answerers and
 * modal handlers are set up before the command, since a modal dialog holds the command until it is
 * answered.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/SerialHelper.h"
#include "tools/firmware/SFloodDialog.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/SFloodProcess.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardSaveDialog.h"

#include "ecusim/SdCardPersona.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/WatchedMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

using DialogTestSupport::BoxAnswerer;

class MainFrameSdCardToolsTest : public WatchedMainFrameTest
{
protected:
    MainFrameSdCardToolsTest() { SDCardFileDownloader::resetListCache(); }

    // GPS off: no receiver may be looked for.
    void build(const std::string& settings) { show(settings + "\n[gps]\nenabled=0\n"); }
    // The simulated K5 with its SD card, connected.
    void connectK5()
    {
        SimulatedK5::installFirmwareHeader();
        // The card hears its commands first; the run-time protocol gets the other bytes.
        k5 = std::make_unique<SimulatedK5>([this](EcuSimulator& ecu) {
            // Installing the card puts its own byte filter in place of the one already there, so
            // the earlier filter is read first and the two are joined below. A byte the card takes
            // stops at the ||, and the earlier filter, which may be empty, is not called.
            const EcuSimulator::ByteFilter pages = ecu.byteFilter();
            card = SdCardPersona::install(ecu);
            const EcuSimulator::ByteFilter sd = ecu.byteFilter();
            ecu.setByteFilter([pages, sd](EcuSimulator& device, uint8_t byte) {
                return sd(device, byte) || (pages && pages(device, byte));
            });
        });
        ASSERT_TRUE(k5->server.openPty()) << k5->server.error();
        build(k5->portLines() + SimulatedK5::serialSection());
        ASSERT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) == 1; }, 60000));
    }
    void TearDown() override
    {
        // The frame goes first, while the simulator still runs; k5 is null in tests that only
        // called build().
        WatchedMainFrameTest::TearDown();
        if (k5)
            k5->server.stop();
        SDCardFileDownloader::resetListCache();
    }
    // The program always runs in an event loop; without one, the card's progress window makes
    // a loop of its own and deletes it under the pump's yield that destroys the window.
    wxGUIEventLoop loop;
    // Declared after loop, so it is destroyed before the loop it points to.
    wxEventLoopActivator activeLoop{&loop};
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    std::unique_ptr<SimulatedK5> k5;
    std::shared_ptr<SdCardPersona::Card> card;
};
}

TEST_F(MainFrameSdCardToolsTest, StopOfTheCardsLoggingTakesTheLinkQuietlyAndGivesItBack)
{
    connectK5();
    card->logging = true;
    BoxAnswerer boxes;
    command(MF_SD_LOG_STOP);
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 60000));
    EXPECT_EQ(boxes.shown, std::vector<wxString>{"SDCard - Logging stopped"});
    EXPECT_FALSE(card->logging);
    // With one DEVICE_CONNECTED from connectK5(), the sum of 2 awaited next is met by one resume
    // (1 + 1) or by a second connection (0 + 2).
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), 0) << "the link is taken quietly";
    // Detection runs again and finds the same ECU.
    EXPECT_TRUE(EventPump::until(
        [&] { return count(Code::QDC_EVENT_RESUMED) + count(Code::QDC_EVENT_DEVICE_CONNECTED) >= 2; }, 60000));
}

TEST_F(MainFrameSdCardToolsTest, CardLogCommandsWithoutAConnectedEcuSaySo)
{
    build("comm_enabled=0");
    for (int id : {MF_SD_LOG_START, MF_SD_LOG_STOP, MF_SD_LOG_ERASE})
    {
        // A fresh answerer for each command keeps the list to that command's box, which must be
        // there as soon as command() returns, as no events are pumped in between here.
        BoxAnswerer boxes;
        command(id);
        EXPECT_EQ(boxes.shown, std::vector<wxString>{"ECU is not detected!"}) << id;
    }
}

TEST_F(MainFrameSdCardToolsTest, CardReaderOpensTheImageSavingAndCloseOpensNothingMore)
{
    build("comm_enabled=0");
    int saving = 0;
    // The handler presses Close while the dialog is modal, and command() returns after that, so
    // saving can be checked without a wait.
    DialogTestSupport::WhenModal<SDCardSaveDialog> close([&](SDCardSaveDialog* dialog) {
        ++saving;
        EXPECT_EQ(dialog->GetTitle(), "SD Card - Save image");
        DialogTestSupport::press(*dialog, SDCardSaveDialog::ID_CLOSE_DIALOG);
    });
    command(MF_SD_CARD_READER);
    EXPECT_EQ(saving, 1);
    // Gives a dialog queued by the closing time to appear before the top-level windows are
    // searched.
    EventPump::forMs(50);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<SDCardDialog*>(window), nullptr);
}

TEST_F(MainFrameSdCardToolsTest, RevivalStopsTheDeviceFloodsAt19200AndStartsItAgain)
{
    connectK5();
    int shown = 0;
    // Both values are read while the dialog is open, because the device starts again after it
    // closes and the rate may then differ.
    int stoppedWhileShown = 0;
    int rateWhileShown = 0;
    DialogTestSupport::WhenModal<SFloodDialog> close([&](SFloodDialog* dialog) {
        ++shown;
        EventPump::forMs(50);
        stoppedWhileShown = count(Code::QDC_EVENT_STOPPED);
        rateWhileShown = SerialHelper::getECUComm()->getBaudRate();
        EXPECT_EQ(dialog->getStatus(), "Status: Stopped");
        DialogTestSupport::press(*dialog, SFloodDialog::ID_CLOSE);
    });
    // Connecting may already have started the device, so only a count above this one proves the
    // restart.
    const int startedBefore = count(Code::QDC_EVENT_STARTED);
    command(MF_ORBEL_EMERGENCY_REVIVAL);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(stoppedWhileShown, 1) << "the device is stopped with its notice";
    EXPECT_EQ(rateWhileShown, SFloodProcess::kBaudRate);
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_STARTED) > startedBefore; }, 10000));
}

namespace
{
// Live frames from the ECU, as the run-time client counts them.
unsigned liveFrames(MainFrame* frame)
{
    return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
}
}

TEST_F(MainFrameSdCardToolsTest, EraseAsksFirstAndNoLeavesTheCardAndTheLinkAlone)
{
    connectK5();
    card->image.assign(4 * 512, 0x5A);
    // Frames must already flow, or the growth checked later would not show that the link was left
    // running.
    ASSERT_TRUE(EventPump::until([&] { return liveFrames(frame) > 0; }, 10000));
    const int stopsBefore = count(Code::QDC_EVENT_STOPPED);
    BoxAnswerer boxes(wxID_NO);
    command(MF_SD_LOG_ERASE);
    EXPECT_EQ(boxes.shown, std::vector<wxString>{"Erase the SD card?"});
    const unsigned before = liveFrames(frame);
    // Three more frames are needed, for example 13 after a reading of 10, so one frame already
    // under way is not enough.
    EXPECT_TRUE(EventPump::until([&] { return liveFrames(frame) > before + 2; }, 3000)) << "the link runs on";
    EXPECT_EQ(card->erases, 0);
    EXPECT_EQ(card->image, EcuSimulator::Bytes(4 * 512, 0x5A));
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), stopsBefore);
}

TEST_F(MainFrameSdCardToolsTest, AnErasedCardIsReportedAndLiveDataComesBack)
{
    connectK5();
    card->image.assign(4 * 512, 0x5A);
    BoxAnswerer boxes(wxID_YES);
    // Taken before the command, because events may come while it runs. One more of either kind is
    // enough: a base of 1 is passed at 2.
    const int backBefore = count(Code::QDC_EVENT_RESUMED) + count(Code::QDC_EVENT_DEVICE_CONNECTED);
    command(MF_SD_LOG_ERASE);
    // The card is given ten seconds to finish its erase before it is asked.
    ASSERT_TRUE(EventPump::until([&] { return boxes.shown.size() >= 2; }, 60000));
    EXPECT_EQ(boxes.shown, (std::vector<wxString>{"Erase the SD card?", "SDCard - SDCard empty"}));
    EXPECT_GE(card->erases, 1);
    ASSERT_TRUE(EventPump::until(
        [&] { return count(Code::QDC_EVENT_RESUMED) + count(Code::QDC_EVENT_DEVICE_CONNECTED) > backBefore; }, 30000));
    // Read only after the link is back, so the frames counted next are not those from before the
    // erase.
    const unsigned before = liveFrames(frame);
    EXPECT_TRUE(EventPump::until([&] { return liveFrames(frame) > before + 2; }, 3000));
    EXPECT_EQ(k5->ecu.mode(), EcuSimulator::MODE_MEGATUNE);
}
