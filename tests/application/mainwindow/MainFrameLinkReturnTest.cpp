// ECU tools run from the main window against the simulated K5 with its SD card, trigger log
// and calibration modes: each ends, however it ends, with the ECU back in its run-time mode
// and live frames arriving again within 3 s.
#include "toolkit/bitmapcanvas/bcButton.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/device/QuorDeviceController.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "tools/sdcard/SDCardResultDialog.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogManager.h"
#include "viewers/triggerlog/TriggerLogResults.h"
#include "viewers/triggerlog/TriggerLogSelector.h"

#include "ecusim/SampleEcuTools.h"
#include "support/DialogTestSupport.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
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
    // Counts the result dialogs met. A test that reads it sets it back to 0 first, as the count
    // runs on through the test's loop passes.
    int results = 0;
    // Where a file chooser saves; Cancel when empty.
    wxString file;

protected:
    // Tries the dialog kinds in turn and gives the modal result to use. Texts are stored before
    // the answer is given, so boxes keeps the order of asking: the erase test finds its question
    // at 0 and the outcome at 1.
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, file);
        if (dynamic_cast<SDCardResultDialog*>(dialog))
        {
            ++results;
            return 0;
        }
        // A kind not matched above ends as wxID_NONE, which gives no answer from here.
        return dynamic_cast<TriggerLogSelector*>(dialog) ? 1 : wxID_NONE;
    }
    // The card's overview runs as the user sees it; the test drives it.
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE from a modal hook lets wxWidgets show the dialog for real. Any other value
        // would stand as the result of ShowModal without the dialog appearing, and the WhenModal
        // steps below would have no window to work on.
        return dynamic_cast<SDCardDialog*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

// Each test brings the window online, runs one tool through its menu command or button, and then
// asks liveDataBack() whether the link was handed back. What the tool did to the ECU is read from
// the simulator's side, through tools, and what the user was told from dialogs.
class MainFrameLinkReturnTest : public SampleK5Window
{
protected:
    // The base class is built first, so ecu, firmware and persona are there to be passed on. A
    // missing persona is handed over as null instead of being dereferenced.
    MainFrameLinkReturnTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr)
    {
        // The list cache belongs to the class, not to a window, so it outlasts a test. Emptied
        // here and in the destructor, it neither brings in an earlier test's listing nor leaves
        // one behind.
        SDCardFileDownloader::resetListCache();
    }
    ~MainFrameLinkReturnTest() override
    {
        // Members are destroyed after this body, so the windows have to go here, while the dialog
        // hook and the simulated tools they may still use exist.
        closeWindows();
        SDCardFileDownloader::resetListCache();
    }

    // A running packet count of the device. One reading says little; liveDataBack() compares two
    // of them.
    unsigned liveFrames() const
    {
        return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
    }
    // Online again in the run-time mode, with live frames coming within 3 s of it.
    ::testing::AssertionResult liveDataBack()
    {
        if (!EventPump::until([&] { return online(); }, 30000))
            return ::testing::AssertionFailure() << "not online again";
        // Read after the link is online, so that frames counted before then do not pass for new
        // ones. With 100 here, the wait below needs 103, that is three more frames.
        const unsigned before = liveFrames();
        if (!EventPump::until([&] { return liveFrames() > before + 2; }, 3000))
            return ::testing::AssertionFailure() << "no live frames within 3 s";
        // Looked at last, when frames are already flowing: the mode is then the one the link
        // settled in, not one passed through on the way back.
        if (ecu.mode() != EcuSimulator::MODE_MEGATUNE)
            return ::testing::AssertionFailure() << "the ECU is in mode " << ecu.mode();
        return ::testing::AssertionSuccess();
    }
    size_t heard(const std::string& command) const
    {
        // Kept in one local vector, so that begin() and end() belong to the same list even while
        // the simulator goes on hearing commands. Whole commands are compared, not parts of them.
        const std::vector<std::string> all = tools.triggerLog->commands();
        return static_cast<size_t>(std::count(all.begin(), all.end(), command));
    }
    // Gives null if the menu row does not turn up within 10 s or no graph window comes of it, so
    // callers assert on the result before pressing anything.
    TriggerLogGraph* openCapture()
    {
        int item = wxNOT_FOUND;
        // The row's id is assigned inside the condition, so the pass that ends the wait also
        // leaves the id for the command below.
        if (!EventPump::until([&] { return (item = menuItem("Tools", "Analyze/record trigger log")) != wxNOT_FOUND; },
                              10000))
            return nullptr;
        command(item);
        EventPump::forMs(50);
        return frame->getTriggerLogGraph();
    }
    static void press(TriggerLogGraph* graph, int id)
    {
        // ProcessEvent runs the handler before it returns, with no pass of the event loop between.
        // Two presses in a row therefore reach the graph back to back, which the tests that stop
        // at once rely on. The button's own enabled state is not consulted.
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
    ASSERT_TRUE(EventPump::until([&] { return !graph->getEventTimes().empty(); }, 30000)) << "frames arrive";
    // Begun after the frames have arrived, so it holds what stopping and closing log, not what the
    // start did.
    LogCapture log;
    press(graph, TriggerLogGraph::ID_STOP);
    // Asked of the simulated ECU, not of the graph: the window could show a stopped capture while
    // the ECU still logged.
    EXPECT_TRUE(EventPump::until([&] { return !tools.triggerLog->logging(); }, 5000)) << "the logging is off";
    graph->Close();
    EXPECT_TRUE(liveDataBack());
    // Closing stops the capture again after its reader ended: nothing is amiss.
    EXPECT_FALSE(log.contains("Cannot cast client to TriggerLogReader!"));
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, ATriggerCaptureClosedWhileRunningSwitchesTheLoggingOffAndGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    press(graph, TriggerLogGraph::ID_START);
    ASSERT_TRUE(EventPump::until([&] { return !graph->getEventTimes().empty(); }, 30000)) << "frames arrive";
    // No stop is pressed first, so closing the window has to end the capture by itself.
    graph->Close();
    // Waits for the switch-off command itself to be heard. That logging() is false is checked
    // after the link is back, when the command has had time to act.
    EXPECT_TRUE(EventPump::until([&] { return heard("mde00") > 0; }, 5000)) << "the logging is switched off";
    EXPECT_TRUE(liveDataBack());
    EXPECT_FALSE(tools.triggerLog->logging());
    EXPECT_TRUE(restartedProgramSyncs());
}

TEST_F(MainFrameLinkReturnTest, ATriggerCaptureStartedAndStoppedAtOnceGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    // Stopped while the ECU is still on its way into its menu.
    press(graph, TriggerLogGraph::ID_START);
    press(graph, TriggerLogGraph::ID_STOP);
    // Lets the start and the stop, both issued without a pass of the event loop between them, work
    // themselves out before the window is closed.
    EventPump::forMs(500);
    graph->Close();
    EXPECT_TRUE(liveDataBack());
    EXPECT_FALSE(tools.triggerLog->logging());
    EXPECT_TRUE(restartedProgramSyncs());
}

TEST_F(MainFrameLinkReturnTest, AnSdCardSearchClosedEitherWayGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    for (const bool byCloseBox : {false, true})
    {
        SCOPED_TRACE(byCloseBox ? "close box" : "Close button");
        // Without this the second pass could be served from the listing the first one read, and
        // its count would say nothing about the card.
        SDCardFileDownloader::resetListCache();
        unsigned listed = 0;
        // Set up before the command, because the search opens a modal dialog and the command
        // returns once that has ended. By then the lambda has filled in listed.
        DialogTestSupport::WhenModal<SDCardDialog> look([&](SDCardDialog* dialog) {
            // The outcome is not checked here: if the panel never shows, the dialog is still
            // closed below, and the count compared afterwards tells of the failure.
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
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, TheCardsLoggingStartedAndStoppedGivesTheLinkBackEachTime)
{
    ASSERT_TRUE(startedOnline());
    // The order matters: the stop needs the logging that the start switched on. After the first
    // step the live data must be back while the card is still logging.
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
        // Emptied before each command, so the wait ends on this step's box, and the comparison
        // with a one-element list also catches a second box.
        dialogs.boxes.clear();
        command(step.command);
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000));
        EXPECT_EQ(dialogs.boxes, std::vector<wxString>{step.outcome});
        EXPECT_EQ(tools.card->logging, step.logging);
        EXPECT_TRUE(liveDataBack());
    }
    EXPECT_TRUE(restartedProgramSyncs());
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
        // Stays false if the panel never appears, since the lambda then returns before setting it.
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
                // Cancel is clicked once the download is under way, so that it interrupts a
                // transfer and not a dialog that has yet to begin one.
                EventPump::until([&] { return dialog->getStage() == SDCardDialog::STAGE_DOWNLOADING; }, 5000);
                DialogTestSupport::click(panel->getCancel());
            }
            // Both signs are needed: the stage tells that the work ended, the enabled button that
            // the panel accepts another save. Closing waits for them, so the close is not what
            // ends the download.
            idleAgain = EventPump::until(
                [&] { return dialog->getStage() == SDCardDialog::STAGE_IDLE && panel->getSaveChecked()->IsEnabled(); },
                60000);
            DialogTestSupport::click(panel->getClose());
        });
        command(MF_SD_SEARCH);
        EXPECT_TRUE(idleAgain);
        // The two endings are told differently: a cancelled save by a message box, a finished one
        // by the result dialog, which answer() counts.
        if (cancel)
            EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"Process aborted"});
        else
            EXPECT_EQ(dialogs.results, 1) << "the saved logs are told";
        EXPECT_TRUE(liveDataBack());
    }
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, ACaptureFromTheEcuFillsItsResultsCsvAndWavAndARestartedProgramConnects)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    press(graph, TriggerLogGraph::ID_START);
    // Key 1 holds the primary events. It is missing until the first one arrives, and at() would
    // throw then, so count() is asked first and 0 stands in.
    const auto primaryEvents = [&] {
        return graph->getEventTimes().count(1) ? graph->getEventTimes().at(1).size() : size_t(0);
    };
    ASSERT_TRUE(EventPump::until([&] { return primaryEvents() > 30; }, 30000)) << "frames arrive";
    press(graph, TriggerLogGraph::ID_STOP);
    ASSERT_TRUE(EventPump::until([&] { return !tools.triggerLog->logging(); }, 5000));
    press(graph, TriggerLogGraph::ID_RESULT);
    // Looked up by window name, as the button press hands nothing back. The cast gives null both
    // when no such window exists and when the name belongs to another kind.
    auto* results = dynamic_cast<TriggerLogResults*>(wxWindow::FindWindowByName(TriggerLogResults::kTitle));
    ASSERT_NE(results, nullptr);
    EXPECT_GT(results->getGrid()->GetNumberRows(), 30);
    EXPECT_EQ(results->getEmptyNotice(), nullptr) << "a full table needs no word";

    // The table as the user saves it.
    dialogs.file = writable.file("capture.csv");
    // The path must be set before the event is sent: the file chooser is met and answered while
    // ProcessEvent is still running.
    dialogs.boxes.clear();
    wxCommandEvent saveCsv(wxEVT_BUTTON, TriggerLogResults::ID_SAVE_CSV);
    results->GetEventHandler()->ProcessEvent(saveCsv);
    EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"CSV saved"});
    // wxTOKEN_STRTOK takes a run of delimiters as one, so a line end of two characters leaves no
    // empty entry, and the indexes below count lines with text in them.
    const wxArrayString lines = wxStringTokenize(wxString::FromUTF8(TempDir::readText(dialogs.file)), "\r\n",
                                                 wxTOKEN_STRTOK);
    // Three lines stand before the table, and more than 30 rows were captured: 3 + 31 = 34 is the
    // least expected.
    ASSERT_GT(lines.size(), 33u);
    EXPECT_TRUE(lines[0].StartsWith("; This is a csv"));
    // The simulated wheel: an event every 7919 ticks of 4 us, two primary ones and a
    // secondary one per frame; a primary's gap runs from the event before it of either kind.
    const double spacing = 7919 * 0.004;
    int primaries = 0, secondaries = 0, odd = 0;
    // Past the two comment lines and the header, from the table's third row on: the first
    // gaps start at the capture's start.
    for (size_t i = 3 + 2; i < lines.size(); ++i)
    {
        // id,"time, (n)",diff,... for a primary event; id,,,,"time, (n)",diff,... for a secondary.
        const wxString row = lines[i].AfterFirst(',');
        // With the id and its comma cut off, a secondary row begins with the three commas of its
        // empty primary columns, then the quote of its time.
        if (row.StartsWith(",,,\""))
        {
            ++secondaries;
            continue;
        }
        ++primaries;
        double diff = 0;
        // The time field has a comma inside its quotes, so the row cannot simply be split at
        // commas. Going past both quotes leaves ",diff,...", Mid(1) drops the comma, and the text
        // up to the next one is the number. ToCDouble reads a decimal point whatever the locale. A
        // gap of 31.68 passes, 31.69 counts as odd, and so does a row that does not parse.
        if (!row.StartsWith("\"") || !row.AfterFirst('"').AfterFirst('"').Mid(1).BeforeFirst(',').ToCDouble(&diff) ||
            std::abs(diff - spacing) > 0.01)
            ++odd;
    }
    // These two floors give the check on odd its weight: with no rows read, it would be 0 as well.
    EXPECT_GT(primaries, 20);
    EXPECT_GT(secondaries, 10);
    EXPECT_EQ(odd, 0) << "every gap is one event spacing";

    // The capture as sound, from the graph's own button.
    dialogs.file = writable.file("capture.wav");
    wxCommandEvent saveWav(wxEVT_BUTTON, TriggerLogGraph::ID_WAV);
    graph->GetEventHandler()->ProcessEvent(saveWav);
    // Both are asked for: the button may still be enabled before the export begins, and a file may
    // exist before it is fully written.
    ASSERT_TRUE(EventPump::until([&] { return graph->getSaveWavButton()->IsEnabled() && wxFileExists(dialogs.file); },
                                 60000));
    const std::string wav = TempDir::readText(dialogs.file);
    // The plain WAV header takes 44 bytes; at least 1001 bytes of sound must follow it.
    ASSERT_GT(wav.size(), 44u + 1000u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    // The search starts past the header, whose own bytes are not all zero.
    EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "not silence alone";

    results->Destroy();
    graph->Close();
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, AnErasedCardGivesTheLinkBackAndARestartedProgramConnects)
{
    ASSERT_TRUE(startedOnline());
    dialogs.boxes.clear();
    command(MF_SD_LOG_ERASE);
    // The card is given ten seconds to finish its erase before it is asked.
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.size() >= 2; }, 60000));
    EXPECT_EQ(dialogs.boxes, (std::vector<wxString>{"Erase the SD card?", "SDCard - SDCard empty"}));
    EXPECT_GE(tools.card->erases, 1);
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, AConfigurationDownloadedUploadedAndVerifiedGivesTheLinkBackEachTime)
{
    ASSERT_TRUE(startedOnline());
    // Tools > Firmware > Config Download: the ECU's text through its menu, into the ECU folder.
    dialogs.boxes.clear();
    command(MF_CONFIG_DOWNLOAD);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000));
    ASSERT_TRUE(dialogs.boxes[0].StartsWith("Config download completed successfully!\n")) << dialogs.boxes[0];
    // The box gives the saved file's path on the line after its message, which is how the test
    // learns where to read.
    const wxString saved = dialogs.boxes[0].AfterFirst('\n');
    const std::string text = TempDir::readText(saved);
    EXPECT_NE(text.find("req_fuel=5C"), std::string::npos) << "a setting of the ECU's text";
    EXPECT_NE(text.find("v[0]=22 22 22 22 23"), std::string::npos) << "a row of its tables";
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());

    // The same text with one setting changed, uploaded; then verified against the ECU.
    const Symbol* revLimit = MTConfigData::getGlobal()->getSymbol("revLimit");
    ASSERT_NE(revLimit, nullptr);
    std::string changed = text;
    const size_t at = changed.find("revLimit=82");
    ASSERT_NE(at, std::string::npos);
    // "revLimit=82" is 11 characters long and so is its replacement, so the rest of the text stays
    // as it was.
    changed.replace(at, 11, "revLimit=83");
    dialogs.file = writable.file("changed.quorcfg");
    TempDir::writeText(dialogs.file, changed);
    // The upload reports, writes, burns and reads back: its verdict comes last.
    dialogs.boxes.clear();
    command(MF_CONFIG_UPLOAD);
    // Looks at the last box alone, as others come before it. A verdict that begins the same way
    // but reports a failure also ends the wait, and the exact comparison below then shows its
    // text.
    const auto verdict = [&] { return !dialogs.boxes.empty() && dialogs.boxes.back().StartsWith("Verify config"); };
    ASSERT_TRUE(EventPump::until(verdict, 60000))
        << (dialogs.boxes.empty() ? wxString("no box") : dialogs.boxes.back());
    EXPECT_EQ(dialogs.boxes.back(), "Verify config was successful!");
    // The setting's text is hexadecimal without a prefix: "83" is the byte 0x83, found in the
    // simulated ECU's page at the place the symbol names.
    EXPECT_EQ(persona->megatune().pageImage(revLimit->m_pageNo).at(size_t(revLimit->m_offset)), 0x83);
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());

    // The verify reads the pages and compares: the uploaded file is what the ECU holds now.
    dialogs.boxes.clear();
    command(MF_CONFIG_VERIFY);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000)) << "the verdict";
    // This command's message ends in a line break, while the upload's verdict does not.
    EXPECT_EQ(dialogs.boxes.back(), "Verify config was successful!\n");
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());
    // The streamed part is evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameLinkReturnTest, AConfigurationDownloadTheEcuLeavesUnansweredFailsAndGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    // The ECU's menu hears the request and says nothing.
    ecu.onText("mcd", [](EcuSimulator&) {});
    dialogs.boxes.clear();
    command(MF_CONFIG_DOWNLOAD);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000));
    // The whole list is compared, so the failure must be told once and with no other box.
    EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"Config download failed!"});
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The overview closed itself on the time-out and was destroyed inside its own modal loop, so
// that loop's idle time deleted it while ShowModal still ran on it.
TEST_F(MainFrameLinkReturnTest, AnSdCardSearchTimedOutClosesTheOverviewWithoutDeletingItUnderItsModalLoop)
{
    ASSERT_TRUE(startedOnline());
    {
        // The simulator answers from the same map, so it is changed under the card's lock. The
        // block ends before the search starts, or the simulator would wait on the test.
        std::lock_guard<std::mutex> lock(tools.card->lock);
        // The directory block goes unanswered however often it is asked.
        tools.card->silentBlocks[0] = 1000;
    }
    dialogs.boxes.clear();
    bool closedItself = false;
    bool aliveInItsLoop = false;
    // Turns null by itself when the dialog is destroyed, so it can be asked about a window that
    // may be gone, where a plain pointer could not.
    wxWeakRef<wxDialog> open;
    DialogTestSupport::WhenModal<SDCardDialog> look([&](SDCardDialog* dialog) {
        open = dialog;
        EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000);
        // The overview ends its loop once the time-out is told; this runs inside that loop.
        closedItself = EventPump::until([&] { return !open || !open->IsModal(); }, 5000);
        // Gives pending deletions the idle time in which they would run, so that an early one
        // shows up in the next line.
        EventPump::forMs(200);
        aliveInItsLoop = open != nullptr;
        // A dialog that did not end its own loop is closed here, or the command would not return
        // and the checks after it would not be reached.
        if (open && open->IsModal())
            open->Close();
    });
    command(MF_SD_SEARCH);
    ASSERT_FALSE(dialogs.boxes.empty()) << "the time-out is told";
    EXPECT_TRUE(dialogs.boxes[0].StartsWith("Timeout")) << dialogs.boxes[0];
    EXPECT_TRUE(closedItself);
    EXPECT_TRUE(aliveInItsLoop) << "deleted while its modal loop still ran";
    // Now outside the modal loop, a deletion put off until idle time can take place.
    EventPump::forMs(200);
    EXPECT_FALSE(open) << "gone once its loop returned";
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameLinkReturnTest, ACaptureStoppedBeforeAnyFrameShowsResultsThatSayTheyAreEmpty)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogGraph* graph = openCapture();
    ASSERT_NE(graph, nullptr);
    press(graph, TriggerLogGraph::ID_START);
    press(graph, TriggerLogGraph::ID_STOP);
    EventPump::forMs(500);
    press(graph, TriggerLogGraph::ID_RESULT);
    auto* results = dynamic_cast<TriggerLogResults*>(wxWindow::FindWindowByName(TriggerLogResults::kTitle));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->getGrid()->GetNumberRows(), 0);
    // The notice exists for an empty table and is null for a full one, as the capture with events
    // checks.
    ASSERT_NE(results->getEmptyNotice(), nullptr);
    EXPECT_TRUE(results->getEmptyNotice()->IsShownOnScreen());
    EXPECT_TRUE(results->getEmptyNotice()->GetLabel().StartsWith("The trigger log holds no trigger events."));
    results->Destroy();
    graph->Close();
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLinkReturnTest, ALogDownloadWhoseCardFallsSilentMidwayTimesOutAndGivesTheLinkBack)
{
    ASSERT_TRUE(startedOnline());
    {
        std::lock_guard<std::mutex> lock(tools.card->lock);
        // A block well inside the first log (the search reads none of it) goes unanswered
        // however often it is asked.
        tools.card->silentBlocks[SdCardPersona::sampleLogs().front().firstBlock + 20] = 1000;
    }
    dialogs.boxes.clear();
    bool idleAgain = false;
    DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
        SDCardDownloadPanel* panel = dialog->getDownloadPanel();
        if (!EventPump::until([&] { return panel->IsShown(); }, 60000))
            return;
        // The first log is the one with the silent block, so it alone is checked.
        panel->getFileList()->Check(0, true);
        DialogTestSupport::click(panel->getSaveChecked());
        EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000);
        wxWeakRef<wxDialog> alive(dialog);
        // The panel belongs to the dialog, so alive is tested first and the panel is left
        // untouched once the dialog is gone. The return below keeps the final click from it for
        // the same reason.
        idleAgain = EventPump::until([&] { return alive && panel->getSaveChecked()->IsEnabled(); }, 10000);
        if (!alive)
            return;
        DialogTestSupport::click(panel->getClose());
    });
    command(MF_SD_SEARCH);
    ASSERT_FALSE(dialogs.boxes.empty()) << "the time-out is told";
    EXPECT_TRUE(dialogs.boxes[0].StartsWith("Timeout")) << dialogs.boxes[0];
    EXPECT_TRUE(idleAgain) << "the overview stays, ready for another try";
    EXPECT_TRUE(liveDataBack());
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
