// The trigger-log graph window on .triggerlog files: replay and first tick, statistics, the
// firmware check, navigation and selection counts, the PNG and audio exports, the
// communication messages and the title bar buttons.
#include "viewers/triggerlog/TriggerLogGraph.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/DirHelper.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/triggerframes/TriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogGraphStreams.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include "TriggerLogGraphFixture.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace
{
wxString fileSize(const wxString& path)
{
    return wxString::Format("%llu", static_cast<unsigned long long>(wxFileName::GetSize(path).GetValue()));
}
} // namespace

// Events are made by hand and given straight to the graph's handler, so these tests need neither
// keyboard focus nor a pointer, and the handler has finished when a helper returns. What timers,
// painting or the export worker do still needs the event loop to be pumped.
class TriggerLogGraphTest : public TriggerLogGraphFixture
{
protected:
    // With events in the file the first tick stops the refresh timer, so a stopped timer shows
    // that the tick has run. Update then paints at once, after which a chart picture exists.
    void firstTick()
    {
        ASSERT_TRUE(EventPump::until([this] { return !graph->getRefreshTimer().IsRunning(); }, 3000));
        graph->Update();
        EventPump::forMs(30);
    }

    // Sent as wxEVT_CHAR, which moves the view and the cursor. The key-down and key-up events that
    // drive the acceleration are left out, so a step made this way has the plain width.
    void key(int code, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    // Goes by the id and bypasses the button itself, so whether that is enabled plays no part.
    void press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

};

TEST_F(TriggerLogGraphTest, AFileIsReplayedAtOnceAndTheFirstTickShowsItWhole)
{
    open(TriggerLogGraphStreams::mixed());
    ASSERT_TRUE(graph->isFirmwareSupported());
    EXPECT_FALSE(graph->isLive());
    EXPECT_TRUE(graph->getResultButton()->IsEnabled());
    EXPECT_FALSE(graph->getStartButton()->IsEnabled());
    // Every primary and secondary event is in before any tick.
    EXPECT_EQ(graph->getEventTimes().at(1).size(), 40u);
    EXPECT_EQ(graph->getEventTimes().at(2).size(), 10u);
    firstTick();
    // 50 events, each 1000 ticks after the one before, at 0.004 ms a tick: 200 ms.
    EXPECT_DOUBLE_EQ(graph->getTotalTime(), 50 * 1000 * 0.004);
    EXPECT_EQ(graph->getTotalTimeText(), "Total time: 200.00");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 200);
    EXPECT_TRUE(graph->hasChartImage());
}

TEST_F(TriggerLogGraphTest, StatisticsNameWhatTheStreamHeld)
{
    // Type 32 frames count as real-time data; with nothing else in the stream the statistics take
    // a shorter form without trigger percentages.
    std::string realtime;
    for (int i = 0; i < 3; ++i)
        realtime += TriggerLogGraphStreams::frame({i + 1}, 32);
    const std::string mixed = TriggerLogGraphStreams::mixed();
    struct Case
    {
        std::string bytes;
        wxString text;
    } cases[] = {
        {mixed, wxString::Format("Statistics\nTotal number of received bytes: %d\nTotal number of frames: 40\n"
                                 "Primary only frame: 30 (75%%), primary + secondary trigger frame: 10 (25%%)\n"
                                 "Unsupported frames: 0, small sized frames: 0\n"
                                 "Frames with CRC-error:0, RT frames=0, other frames: 0\n",
                                 static_cast<int>(mixed.size()))},
        {realtime, wxString::Format("Statistics\nTotal number of received bytes: %d\nTotal number of frames: 3\n"
                                    "Number of real-time data frames: 3\nSmall-sized frames: 0, other frames: 0\n"
                                    "Frames with CRC-error: 0, unsupported frames: 0",
                                    static_cast<int>(realtime.size()))},
        {"", "Statistics\nTotal number of received bytes: 0\nNo statistics available"},
    };
    for (const Case& c : cases)
    {
        open(c.bytes);
        // The text is not there yet when open returns, so the loop is pumped until it appears.
        ASSERT_TRUE(EventPump::until([this] { return !graph->getStatisticsText().empty(); }, 3000));
        EXPECT_EQ(graph->getStatisticsText(), c.text);
        // Destroy deletes the window later, from the event loop. The pointer is cleared at once so
        // that nothing uses the old graph, and the pump lets it go before the next open.
        graph->Destroy();
        graph = nullptr;
        EventPump::forMs(10);
    }
}

TEST_F(TriggerLogGraphTest, AFileWithoutEventsKeepsTheTimerAndShowsNoTotal)
{
    open("");
    // firstTick cannot be used here: without events the timer keeps running and its wait would
    // fail.
    EventPump::forMs(700);
    EXPECT_TRUE(graph->getRefreshTimer().IsRunning());
    EXPECT_TRUE(graph->getTotalTimeText().empty());
}

TEST_F(TriggerLogGraphTest, FirmwareVersionsCompareByTheirNumbers)
{
    // As text, 1.1.100 would sort before 1.1.78 and 1.1.8 after it; by number the last part runs
    // 8, 78, 100, and of these 8 is too old. The last case has that same old version but no serial
    // number, and is accepted.
    struct Case
    {
        const char* version;
        const char* serial;
        bool drawn;
    } cases[] = {
        {"1.1.8", "v4711", false}, {"1.1.78", "v4711", true}, {"1.1.100", "v4711", true},
        {"1.2.0", "v4711", true},  {"0.9.99", "v4711", false}, {"1.1.8", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriggerLogGraph::isFirmwareSupported(c.version, c.serial), c.drawn) << c.version << " " << c.serial;
}

TEST_F(TriggerLogGraphTest, TooOldFirmwareIsNotReplayedAndItsChartCannotBeSaved)
{
    // The header stands in front of the same events that give 40 and 10 elsewhere, so an empty
    // event map shows that the replay was held back.
    open(TriggerLogGraphStreams::header("1.1.8", "v4711") + TriggerLogGraphStreams::mixed());
    EXPECT_FALSE(graph->isFirmwareSupported());
    EXPECT_TRUE(graph->getEventTimes().empty());
    // Painted before the save, so the refusal does not come merely from a window that has not been
    // drawn yet.
    graph->Update();
    EventPump::forMs(30);
    wxString error;
    const wxString png = dir.file("chart.png");
    EXPECT_FALSE(graph->saveChartPng(png, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(wxFileExists(png));
}

TEST_F(TriggerLogGraphTest, ReturnAndBackspaceWalkTheZoomStack)
{
    open(TriggerLogGraphStreams::mixed());
    firstTick();
    // Without a selection Return shows the whole log and still saves the view.
    graph->setView(40, 80);
    graph->setCursorTime(60);
    key(WXK_RETURN);
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 200);
    EXPECT_EQ(graph->getZoomDepth(), 1u);
    // The cursor (now the middle, 100) lies outside [40, 80]: the start stays, the width comes back.
    key(WXK_BACK);
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    // The saved [40, 80] is 40 wide; laid from the kept start 0 it gives [0, 40].
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 40);
    // Inside the saved range the saved view itself returns.
    graph->setView(40, 80);
    key(WXK_RETURN);
    // Has to come after Return, which moved the cursor to 100. At 50 it lies in the saved [40,
    // 80], so Backspace takes the other branch.
    graph->setCursorTime(50);
    key(WXK_BACK);
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 40);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 80);
    // An empty stack shows the whole log.
    key(WXK_BACK);
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 200);
    EXPECT_EQ(graph->getZoomDepth(), 0u);
}

TEST_F(TriggerLogGraphTest, ZoomPagingAndSpaceStayInsideTheLog)
{
    open(TriggerLogGraphStreams::mixed());
    firstTick();
    // Zooming out cuts off what passes an end: [10, 50] doubles about 30 to [-10, 70] and becomes
    // [0, 70]. Paging shifts and keeps the width: [20, 60] less 40 is [-20, 20], shown as [0, 40].
    // Space without room to centre leaves the view alone: a cursor at 5 would need [-15, 25].
    struct Case
    {
        double start, end, cursor;
        int key;
        double wantStart, wantEnd;
    } cases[] = {
        {10, 50, 30, WXK_DOWN, 0, 70},       // zoom out cut at 0
        {160, 190, 175, WXK_DOWN, 145, 200}, // and at the total
        {40, 80, 60, WXK_UP, 50, 70},
        {20, 60, 40, WXK_PAGEUP, 0, 40},
        {150, 190, 170, WXK_PAGEDOWN, 160, 200},
        {10, 50, 5, WXK_SPACE, 10, 50},       // would start below 0
        {150, 190, 190, WXK_SPACE, 150, 190}, // would pass the total
        {40, 80, 70, WXK_SPACE, 50, 90},
        {10, 50, 30, WXK_LEFT | 0x10000, 0, 40}, // Ctrl + Left cut at 0
    };
    for (const Case& c : cases)
    {
        // View and cursor are both set anew, so no case depends on what the one before it left.
        graph->setView(c.start, c.end);
        graph->setCursorTime(c.cursor);
        // Bit 0x10000 is this table's own mark for Ctrl. It lies above the key codes used here, so
        // the mask gives the plain code back.
        if (c.key & 0x10000)
            key(c.key & 0xFFFF, wxMOD_CONTROL);
        else
            key(c.key);
        EXPECT_DOUBLE_EQ(graph->getViewStart(), c.wantStart) << c.key << " from " << c.start;
        EXPECT_DOUBLE_EQ(graph->getViewEnd(), c.wantEnd) << c.key << " from " << c.start;
    }
}

TEST_F(TriggerLogGraphTest, SelectionsCountFromTheirStartUpToTheirEnd)
{
    open(TriggerLogGraphStreams::mixed());
    firstTick();
    // Primary events every 4 ms from 4 to 120, then every 8 ms from 124 to 196, each followed by a
    // secondary one 4 ms later.
    const std::pair<int, int> left = graph->countTriggers(8, 20);
    // The same range given backwards, as a drag to the left gives it.
    const std::pair<int, int> right = graph->countTriggers(20, 8);
    EXPECT_EQ(left, right);
    EXPECT_EQ(left.first, 3); // 8, 12, 16; 20 is the end
    EXPECT_EQ(left.second, 0);
    // From 124 on the kinds alternate: 124 primary, 128 secondary, 132 primary and so on to 200.
    // The lower bound counts and the upper does not, whichever is given first, so each kind comes
    // to nine.
    const std::pair<int, int> tail = graph->countTriggers(200, 128);
    EXPECT_EQ(tail.first, 9);  // 132 ... 196
    EXPECT_EQ(tail.second, 9); // 128 ... 192, not 200
}

TEST_F(TriggerLogGraphTest, ArrowStepsFollowTheChartWidthAndShiftSelects)
{
    open(TriggerLogGraphStreams::mixed());
    // Before the first draw there is no chart picture: the client width stands in for it.
    EXPECT_FALSE(graph->hasChartImage());
    EXPECT_EQ(graph->stepWidthPixels(), graph->GetClientSize().GetWidth());
    firstTick();
    // The chart picture is 40 pixels narrower than the client area, and once it is drawn an arrow
    // step is one pixel of it.
    const int pixels = graph->GetClientSize().GetWidth() - 40;
    EXPECT_EQ(graph->stepWidthPixels(), pixels);
    graph->setView(0, 100);
    graph->setCursorTime(10);
    key(WXK_RIGHT);
    // With a picture 800 pixels wide, one step in this 100 ms view would be 0.125 ms.
    EXPECT_NEAR(graph->getCursor(), 10 + 100.0 / pixels, 1e-9);
    // Shift + arrows select from where the cursor was.
    key(WXK_RIGHT, wxMOD_SHIFT);
    key(WXK_RIGHT, wxMOD_SHIFT);
    key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_LT(graph->getSelectionStart(), graph->getSelectionEnd());
    // A step without Shift drops the selection; -1 at both ends stands for none.
    key(WXK_RIGHT);
    EXPECT_EQ(graph->getSelectionStart(), -1);
    EXPECT_EQ(graph->getSelectionEnd(), -1);
}

TEST_F(TriggerLogGraphTest, ThePngHoldsTheChartAreaOnly)
{
    open(TriggerLogGraphStreams::mixed());
    wxString error;
    EXPECT_FALSE(graph->saveChartPng(dir.file("early.png"), error)) << "before the first draw";
    firstTick();
    const wxString png = dir.file("chart.png");
    ASSERT_TRUE(graph->saveChartPng(png, error)) << error;
    wxArrayString output;
    // An outside tool reads the size back from the file. The command is joined together and not
    // passed through wxString::Format, so its percent signs reach the tool unchanged.
    ASSERT_EQ(wxExecute("identify -format %wx%h " + png, output, wxEXEC_SYNC), 0);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], wxString::Format("%dx%d", graph->GetClientSize().GetWidth() - 40,
                                          graph->GetClientSize().GetHeight() - 130));
    // The save does not create missing folders; it returns false.
    EXPECT_FALSE(graph->saveChartPng(dir.file("missing/dir/chart.png"), error));
}

TEST_F(TriggerLogGraphTest, AudioExportsRunOnAWorkerAndTakeTheirFormatFromTheName)
{
    open(TriggerLogGraphStreams::mixed());
    firstTick();
    // Last event at 200 ms: 8820 sample frames.
    const int frames = static_cast<int>(200.0 / (1000.0 / 44100)) + 1;
    // A name without an extension gets ".WAV" added; a given extension keeps its spelling, and
    // "Wav" is still taken as WAV. header is the number of bytes before the samples, none for RAW.
    struct Case
    {
        const char* chosen;
        const char* written;
        int header;
    } cases[] = {
        {"plain", "plain.WAV", 44}, {"teeth.Wav", "teeth.Wav", 44}, {"teeth.RAW", "teeth.RAW", 0}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(graph->startAudioExport(dir.file(c.chosen)));
        // The call returns with the writing still under way: it ends only once the GUI thread
        // takes the worker's report.
        EXPECT_TRUE(graph->isExporting()) << c.chosen;
        // The end is taken in on the GUI thread, so the loop has to be pumped; a plain sleep would
        // leave isExporting true.
        ASSERT_TRUE(EventPump::until([this] { return !graph->isExporting(); }, 10000));
        EventPump::forMs(30);
        const wxString written = dir.file(c.written);
        ASSERT_TRUE(wxFileExists(written)) << c.written;
        // A sample frame is 4 bytes, two channels of 16 bits each.
        EXPECT_EQ(fileSize(written), wxString::Format("%d", c.header + 4 * frames)) << c.written;
    }
    EXPECT_TRUE(wxTopLevelWindows.size() >= 1);
}

TEST_F(TriggerLogGraphTest, AFailedAudioExportIsReported)
{
    open(TriggerLogGraphStreams::mixed());
    firstTick();
    // Made before the export starts, so that the error box is recorded whenever it comes.
    ModalRecorder boxes;
    // Starting succeeds although the folder is missing; the failure arrives later as a message
    // box, not as this return value.
    ASSERT_TRUE(graph->startAudioExport(dir.file("missing/dir/teeth.wav")));
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 10000));
    EXPECT_EQ(boxes.shown[0].caption, "Error");
}

TEST_F(TriggerLogGraphTest, CommunicationErrorsBlinkUntilAFrameOrTheNoInputCode)
{
    open(TriggerLogGraphStreams::mixed());
    ModalRecorder boxes;
    // ProcessEvent handles the event within the call, so the flag and the timer can be checked
    // right after it.
    auto post = [this](int code) {
        CommunicationEvent event(code);
        graph->GetEventHandler()->ProcessEvent(event);
    };
    post(CommunicationEvent::COMMUNICATION_ERROR);
    EXPECT_TRUE(graph->isCommError());
    EXPECT_TRUE(graph->getBlinkTimer().IsRunning());
    EXPECT_EQ(graph->getBlinkTimer().GetInterval(), 1000);
    // The flag and the timer are set at once, but the text is waited for, up to three blink
    // intervals.
    ASSERT_TRUE(EventPump::until([this] { return !graph->getCommText().empty(); }, 3000));
    EXPECT_EQ(graph->getCommText(), "Communication error. Check cables\nand the AC/DC adapter");
    // A frame ends it.
    TriggerLogEvent frame;
    graph->GetEventHandler()->ProcessEvent(frame);
    EXPECT_FALSE(graph->isCommError());
    EXPECT_FALSE(graph->getBlinkTimer().IsRunning());
    EXPECT_TRUE(graph->getCommText().empty());
    // So does code 5.
    post(CommunicationEvent::COMMUNICATION_ERROR);
    // The error was raised again just before, because the frame had already cleared it and this
    // check would prove nothing.
    post(CommunicationEvent::INVALID);
    EXPECT_FALSE(graph->isCommError());
    EXPECT_FALSE(graph->getBlinkTimer().IsRunning());
    // A closed port tells the user each time.
    post(CommunicationEvent::PORT_CLOSED);
    post(CommunicationEvent::PORT_CLOSED);
    // The communication errors and their clearing opened no box, so both entries come from the
    // closed port.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Information");
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("The communication port has been closed"));
}

TEST_F(TriggerLogGraphTest, PauseOnlyActsWhileLiveAndCloseTakesTheManager)
{
    open(TriggerLogGraphStreams::mixed());
    // The graph shows a file and is not live, so the press changes nothing.
    press(TriggerLogGraph::ID_PAUSE);
    EXPECT_FALSE(graph->isPaused());
    bool destroyed = false;
    // A child window's destroy event travels up to the graph as well, so the object is compared
    // before the flag is set. Skip passes the event on to the other handlers.
    graph->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == graph)
            destroyed = true;
    });
    press(TriggerLogGraph::ID_CLOSE);
    EventPump::forMs(30);
    EXPECT_TRUE(destroyed);
    // The window no longer exists, so the pointer must not be left for whatever runs after the
    // test.
    graph = nullptr;
}

TEST_F(TriggerLogGraphTest, TheMaximiseButtonTwiceRestoresTheSizeAndTitleDoubleClicksToggle)
{
    open(TriggerLogGraphStreams::mixed());
    EventPump::forMs(50);
    const wxSize before = graph->GetSize();
    press(TriggerLogGraph::ID_MAXIMISE);
    EXPECT_TRUE(graph->isMaximisedByButton());
    EventPump::forMs(100);
    press(TriggerLogGraph::ID_MAXIMISE);
    EXPECT_FALSE(graph->isMaximisedByButton());
    // The size comes back some time after the press. The result of the wait is ignored because the
    // check below tells the same and prints both sizes.
    EventPump::until([&] { return graph->GetSize() == before; }, 2000);
    EXPECT_EQ(graph->GetSize(), before);

    // A double click toggles too, but only in the title bar's free part.
    const int width = graph->GetClientSize().GetWidth();
    // The points lie on both sides of the borders: x at width - 71 toggles and at width - 70 does
    // not; y at 19 toggles, at 20 and at 0 it does not.
    struct Click
    {
        int x, y;
        bool toggles;
    } clicks[] = {{10, 10, true}, {width - 71, 19, true}, {width - 70, 10, false}, {10, 0, false}, {10, 20, false}};
    for (const Click& c : clicks)
    {
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.m_x = c.x;
        click.m_y = c.y;
        click.SetEventObject(graph);
        // A click that toggles leaves the state changed for the next one, so each is judged
        // against the state just before it.
        const bool was = graph->isMaximisedByButton();
        graph->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(graph->isMaximisedByButton() != was, c.toggles) << c.x << "," << c.y;
    }
}

TEST_F(TriggerLogGraphTest, F1TogglesTheHelpLabel)
{
    open(TriggerLogGraphStreams::mixed());
    EXPECT_EQ(graph->getHelpLabel()->getFadeLevel(), 0);
    key(WXK_F1);
    // The label fades over time, so the end value is waited for before F1 is pressed again.
    ASSERT_TRUE(EventPump::until([this] { return graph->getHelpLabel()->getFadeLevel() == 100; }, 5000));
    key(WXK_F1);
    EXPECT_TRUE(EventPump::until([this] { return graph->getHelpLabel()->getFadeLevel() == 0; }, 5000));
    wxString topic;
    // The handler is static and holds a reference to the local topic, so it has to be removed
    // before the test returns; a later F2 would otherwise write to a variable that is gone.
    TriggerLogGraph::setHelpHandler([&](const wxString& t) { topic = t; });
    key(WXK_F2);
    EXPECT_EQ(topic, "Analyze/record trigger log");
    TriggerLogGraph::setHelpHandler(nullptr);
}

TEST_F(TriggerLogGraphTest, HoldingAnArrowSpeedsTheCursorUntilItIsReleased)
{
    open(TriggerLogGraphStreams::mixed());
    // A held key repeats as further key-down events with no key-up between them; sending them one
    // by one lets the test set the timing.
    auto send = [this](wxEventType type) {
        wxKeyEvent event(type);
        event.m_keyCode = WXK_RIGHT;
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_KEY_DOWN);
    EXPECT_EQ(graph->getCursorAccel(), 1.0);
    // One hold, its repeats seen past each threshold in turn.
    const wxLongLong pressed = wxGetLocalTimeMillis();
    // The factor rises somewhere between 1000 and 1600 ms, again by 2600 and again by 4100, then
    // stays at 16. The times count from the first press, so they have to grow from step to step.
    struct Step
    {
        int heldMs;
        double accel;
    } steps[] = {{1000, 1.0}, {1600, 8.0}, {2600, 12.0}, {4100, 16.0}, {4600, 16.0}};
    for (const Step& step : steps)
    {
        // Sleeps just for what is left until the step's time, so delays do not add up: after the
        // check at 1000 ms the one at 1600 waits about 600. A step already due skips the sleep.
        const long wait = step.heldMs - (wxGetLocalTimeMillis() - pressed).ToLong();
        if (wait > 0)
            wxMilliSleep(static_cast<unsigned long>(wait));
        send(wxEVT_KEY_DOWN);
        EXPECT_EQ(graph->getCursorAccel(), step.accel) << "held " << step.heldMs << " ms";
    }
    // The step grows with the factor.
    firstTick();
    graph->setView(0, 100);
    graph->setCursorTime(10);
    // No key-up has been sent, so the hold still counts and one step covers 16 pixels: in a 100 ms
    // view 800 pixels wide, 2 ms instead of 0.125.
    wxKeyEvent right(wxEVT_CHAR);
    right.m_keyCode = WXK_RIGHT;
    right.SetEventObject(graph);
    graph->GetEventHandler()->ProcessEvent(right);
    EXPECT_NEAR(graph->getCursor(), 10 + 16 * 100.0 / graph->stepWidthPixels(), 1e-9);
    send(wxEVT_KEY_UP);
    EXPECT_EQ(graph->getCursorAccel(), 1.0);
    // A fresh press starts the hold again.
    send(wxEVT_KEY_DOWN);
    // Sent as a repeat right after the new press. Had the old hold gone on, now past 4600 ms, the
    // factor would be 16.
    send(wxEVT_KEY_DOWN);
    EXPECT_EQ(graph->getCursorAccel(), 1.0);
}

TEST_F(TriggerLogGraphTest, TheExportButtonsShowTheShippedPictures)
{
    open(TriggerLogGraphStreams::mixed());
    struct Case
    {
        bcButton* button;
        const char* picture;
    } cases[] = {{graph->getSavePngButton(), "savetopng.png"}, {graph->getSaveWavButton(), "savetowav.png"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.picture);
        // A picture missing from the icons folder stops the test here, before the buttons are
        // judged.
        const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + c.picture;
        ASSERT_TRUE(wxFileExists(path)) << path;
        wxImage shipped(path, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(shipped.IsOk());
        EXPECT_TRUE(shipped.HasAlpha());
        EXPECT_TRUE(c.button->hasImage());
        EXPECT_FALSE(c.button->showsText());
        // The button fits its picture and stays in its row.
        const wxRect rect = c.button->getRect();
        // At least as wide as the picture, so that it is not cut off, and at most 64 by 30 to stay
        // within the row.
        EXPECT_GE(rect.GetWidth(), shipped.GetWidth());
        EXPECT_LE(rect.GetWidth(), 64);
        EXPECT_LE(rect.GetHeight(), 30);
    }
    // Side by side, not over each other or over the settings button.
    EXPECT_LE(graph->getSavePngButton()->getRect().GetRight(), graph->getSaveWavButton()->getRect().GetLeft());
}
