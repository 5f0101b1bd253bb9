// ECU tools run from the main window against the simulated K5 with its SD card, trigger log
// and calibration modes: each ends, however it ends, with the ECU back in its run-time mode
// and live frames arriving again within 3 s.
#include "comm/SDCardFileDownloader.h"
#include "device/QuorDeviceController.h"
#include "sdcard/SDCardDialog.h"
#include "sdcard/SDCardDownloadPanel.h"
#include "sdcard/SDCardResultDialog.h"
#include "mainwindow/MainFrameCommands.h"
#include "triggerlog/TriggerLogGraph.h"
#include "triggerlog/TriggerLogManager.h"
#include "triggerlog/TriggerLogSelector.h"

#include "ecusim/SampleEcuTools.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Takes the ECU as the trigger log's source; names the ECU as a user does.
class ToolDialogs : public NameTheEcuHook
{
public:
    // The message boxes' texts, each answered with OK (Yes where it asks).
    std::vector<wxString> boxes;
    // Number of SD card result dialogs answered so far; the saving test sets it back to 0 for each
    // round.
    int results = 0;

protected:
    // Gives each known kind of dialog its own result: 0 for the card's result dialog, 1 for the
    // trigger log selector. wxID_NONE marks a dialog that has no answer here.
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (dynamic_cast<SDCardResultDialog*>(dialog))
        {
            ++results;
            return 0;
        }
        return dynamic_cast<TriggerLogSelector*>(dialog) ? 1 : wxID_NONE;
    }
    // The card's overview runs as the user sees it; the test drives it.
    int Enter(wxDialog* dialog) override
    {
        // With wxID_NONE wxWidgets runs the dialog for real, so a WhenModal script can wait for
        // its stages and click in it.
        return dynamic_cast<SDCardDialog*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

// Each test starts online, runs a tool to its end and then asks liveDataBack() whether the link
// has recovered. The simulated tools are attached to the ECU of the base fixture, and the dialogs
// hook answers the boxes that would otherwise block the run.
class MainFrameLinkReturnTest : public SampleK5Window
{
protected:
    MainFrameLinkReturnTest() : tools(ecu, SampleFirmwareEcu::kVersionNumber)
    {
        // The list cache is static and outlives a fixture, so a list left by an earlier test could
        // stand in for reading this card.
        SDCardFileDownloader::resetListCache();
    }
    ~MainFrameLinkReturnTest() override
    {
        // Members are destroyed after this body, so the windows close while the simulated tools
        // and the dialog hook still exist.
        closeWindows();
        SDCardFileDownloader::resetListCache();
    }

    unsigned liveFrames() const
    {
        return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
    }
    // Online again in the run-time mode, with live frames coming within 3 s of it.
    ::testing::AssertionResult liveDataBack()
    {
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "not online again";
        // The baseline is taken once the ECU is online, so earlier packets do not help: from 100
        // the count has to reach 103.
        const unsigned before = liveFrames();
        if (!EventPump::until([&] { return liveFrames() > before + 2; }, 3000))
            return ::testing::AssertionFailure() << "no live frames within 3 s";
        if (ecu.mode() != EcuSimulator::MODE_MEGATUNE)
            return ::testing::AssertionFailure() << "the ECU is in mode " << ecu.mode();
        return ::testing::AssertionSuccess();
    }
    // Counts only the commands that match in full among those the simulated trigger log has
    // recorded.
    size_t heard(const std::string& command) const
    {
        const std::vector<std::string> all = tools.triggerLog->commands();
        return static_cast<size_t>(std::count(all.begin(), all.end(), command));
    }
    TriggerLogGraph* openCapture()
    {
        // The menu row may not be there at once, so it is polled for up to 10 s, and the
        // assignment inside the condition keeps the id that was found. On a timeout the caller
        // gets a null pointer and has to check for it.
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem("Tools", "Analyze/record trigger log")) != wxNOT_FOUND; },
                              10000))
            return nullptr;
        command(item);
        EventPump::forMs(50);
        return frame->getTriggerLogGraph();
    }
    static void press(TriggerLogGraph* graph, int id)
    {
        // ProcessEvent runs the handler before it returns. Two presses in a row therefore follow
        // each other with no turn of the test's event pump between them, which the test that stops
        // at once relies on.
        wxCommandEvent click(wxEVT_BUTTON, id);
        graph->GetEventHandler()->ProcessEvent(click);
    }

    ToolDialogs dialogs;
    SampleEcuTools tools;
};
} // namespace

TEST_F(MainFrameLinkReturnTest, ATriggerCaptureStoppedThenClosedGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    press(graph, TriggerLogGraph::ID_START);
    // The first event time shows that the capture has got as far as real data, so the Stop below
    // meets a running reader.
    ASSERT_TRUE(EventPump::until([&] { return !graph->getEventTimes().empty(); }, 30000)) << "frames arrive";
    // Started here so that it covers both the Stop and the closing that follows.
    LogCapture log;
    press(graph, TriggerLogGraph::ID_STOP);
    EXPECT_TRUE(EventPump::until([&] { return !tools.triggerLog->logging(); }, 5000)) << "the logging is off";
    graph->Close();
    EXPECT_TRUE(liveDataBack());
    // Closing stops the capture again after its reader ended: nothing is amiss.
    EXPECT_FALSE(log.contains("Cannot cast client to TriggerLogReader!"));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, ATriggerCaptureClosedWhileRunningSwitchesTheLoggingOffAndGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    press(graph, TriggerLogGraph::ID_START);
    ASSERT_TRUE(EventPump::until([&] { return !graph->getEventTimes().empty(); }, 30000)) << "frames arrive";
    graph->Close();
    // Stop is not pressed in this test, so closing the graph has to see to this command.
    EXPECT_TRUE(EventPump::until([&] { return heard("mde00") > 0; }, 5000)) << "the logging is switched off";
    EXPECT_TRUE(liveDataBack());
    EXPECT_FALSE(tools.triggerLog->logging());
}

TEST_F(MainFrameLinkReturnTest, ATriggerCaptureStartedAndStoppedAtOnceGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    // Stopped while the ECU is still on its way into its menu.
    press(graph, TriggerLogGraph::ID_START);
    press(graph, TriggerLogGraph::ID_STOP);
    // Half a second lets the start and the stop that overtook it play out before the window goes.
    EventPump::forMs(500);
    graph->Close();
    EXPECT_TRUE(liveDataBack());
    EXPECT_FALSE(tools.triggerLog->logging());
}

TEST_F(MainFrameLinkReturnTest, AnSdCardSearchClosedEitherWayGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    for (const bool byCloseBox : {false, true})
    {
        SCOPED_TRACE(byCloseBox ? "close box" : "Close button");
        // Cleared in each round; otherwise the second could be served the list of the first
        // without reading the card again.
        SDCardFileDownloader::resetListCache();
        // Stays 0 if the script never runs, which the comparison with the sample logs then shows.
        unsigned listed = 0;
        // command() below opens the dialog modally, so the script that will close it must be
        // waiting beforehand.
        DialogTestSupport::WhenModal<SDCardDialog> look([&](SDCardDialog* dialog) {
            EventPump::until([&] { return dialog->getDownloadPanel()->IsShown(); }, 60000);
            listed = dialog->getDownloadPanel()->getFileList()->GetCount();
            if (byCloseBox)
                dialog->Close();
            else
                DialogTestSupport::click(dialog->getDownloadPanel()->getClose());
        });
        command(MF_SD_SEARCH);
        EXPECT_EQ(listed, SdCardPersona::sampleLogs().size()) << "the card was read through the ECU";
        EXPECT_TRUE(liveDataBack());
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, TheCardsLoggingStartedAndStoppedGivesTheLinkBackEachTime)
{
    ASSERT_TRUE(startedOnline());
    // The order matters: the second row stops the logging that the first one started.
    const struct
    {
        int command;
        const char* outcome;
        bool logging;
    } steps[] = {
        {MF_SD_LOG_START, "SDCard - Logging started", true},
        {MF_SD_LOG_STOP, "SDCard - Logging stopped", false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.outcome);
        // Emptied for each step, because the whole list is compared below: a box left from the
        // step before, or a second one in this step, would fail the check.
        dialogs.boxes.clear();
        command(step.command);
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000));
        EXPECT_EQ(dialogs.boxes, std::vector<wxString>{step.outcome});
        EXPECT_EQ(tools.card->logging, step.logging);
        // Checked inside the loop, so the link has to return while the card is still logging as
        // well as after the stop.
        EXPECT_TRUE(liveDataBack());
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, LogsSavedFromTheCardOrTheirSavingCancelledGiveTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    for (const bool cancel : {false, true})
    {
        SCOPED_TRACE(cancel ? "cancelled" : "saved");
        SDCardFileDownloader::resetListCache();
        dialogs.results = 0;
        dialogs.boxes.clear();
        // Set only when the script gets as far as its last wait, so a panel that never appears
        // also fails the check.
        bool idleAgain = false;
        DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
            SDCardDownloadPanel* panel = dialog->getDownloadPanel();
            if (!EventPump::until([&] { return panel->IsShown(); }, 60000))
                return;
            for (unsigned row = 0; row < panel->getFileList()->GetCount(); ++row)
                panel->getFileList()->Check(row, true);
            DialogTestSupport::click(panel->getSaveChecked());
            if (cancel)
            {
                // Waits for the download stage so that the cancel is aimed at a transfer already
                // under way and not at one about to begin.
                EventPump::until([&] { return dialog->getStage() == SDCardDialog::STAGE_DOWNLOADING; }, 5000);
                DialogTestSupport::click(panel->getCancel());
            }
            // Both conditions are needed: the stage says that the work has ended, the enabled
            // button that the panel can be used again. Only then is the dialog closed.
            idleAgain = EventPump::until(
                [&] { return dialog->getStage() == SDCardDialog::STAGE_IDLE && panel->getSaveChecked()->IsEnabled(); },
                60000);
            DialogTestSupport::click(panel->getClose());
        });
        command(MF_SD_SEARCH);
        EXPECT_TRUE(idleAgain);
        // The two endings report differently: a cancelled run gives a single message box, a
        // completed one a single result dialog, which the hook counts separately.
        if (cancel)
            EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"Process aborted"});
        else
            EXPECT_EQ(dialogs.results, 1) << "the saved logs are told";
        EXPECT_TRUE(liveDataBack());
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}
