// The trigger-log graph window driven as a user drives it: real key presses and the real
// pointer through xdotool, on a display of its own, and its picture against a reviewed shot.
#include "viewers/triggerlog/TriggerLogGraph.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/DirHelper.h"
#include "viewers/triggerlog/TriggerLogChart.h"
#include "viewers/triggerlog/TriggerLogGraphStreams.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include "TriggerLogGraphFixture.h"
#include "tuning/editors/ScreenShots.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/utils.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

std::string at(const wxPoint& p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The pointer to the screen point; a move to where it already is would wait for nothing.
bool moveTo(const wxPoint& p)
{
    return wxGetMousePosition() == p || xdotool("mousemove --sync " + at(p));
}

} // namespace

class TriggerLogGraphPointerTest : public TriggerLogGraphFixture
{
protected:
    ~TriggerLogGraphPointerTest() override { xdotool("mouseup 1"); }

    // A file graph as the main window opens it, on screen with the keyboard focus, its
    // first tick done.
    void open(const std::string& bytes)
    {
        TriggerLogGraphFixture::open(bytes);
        ASSERT_NO_FATAL_FAILURE(focus());
        ASSERT_TRUE(EventPump::until([this] { return !graph->getRefreshTimer().IsRunning(); }, 3000));
        ASSERT_TRUE(EventPump::until([this] { return graph->hasChartImage(); }, 3000));
    }

    // The window on screen with the keyboard focus, as a click gives it.
    void focus()
    {
        window = XWindows::waitForWindow("Triggers", getpid(), std::chrono::milliseconds(5000));
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(EventPump::until([this] { return graph->IsShownOnScreen(); }, 3000));
        ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(window)));
        EventPump::until([] { return wxWindow::FindFocus() != nullptr; }, 2000);
        EventPump::forMs(100);
    }

    // Keys as xdotool names them, then the window's answer to them.
    void keys(const std::string& names)
    {
        ASSERT_TRUE(xdotool("key --delay 30 " + names));
        EventPump::forMs(150);
    }

    wxPoint screen(int x, int y) const { return graph->ClientToScreen(wxPoint(x, y)); }

    // The window pixel of time t on the chart's axis, halfway down the plot.
    wxPoint chartPoint(double t) const
    {
        const TriggerLogChart* chart = graph->getChart();
        const double x = chart->m_originX + chart->m_plotRect.x +
                         (t - chart->m_xMin) / (chart->m_xMax - chart->m_xMin) * chart->m_plotRect.width;
        const double y = chart->m_originY + chart->m_plotRect.y + chart->m_plotRect.height / 2;
        return wxPoint(static_cast<int>(x + 0.5), static_cast<int>(y));
    }

    // The time the chart gives for that pixel.
    double timeAt(const wxPoint& p) const
    {
        double t = 0, value = 0;
        graph->getChart()->hitTest(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y), &t, &value);
        return t;
    }

    void click(const wxPoint& client, const std::string& button = "click 1")
    {
        ASSERT_TRUE(moveTo(screen(client.x, client.y)));
        EventPump::forMs(50);
        ASSERT_TRUE(xdotool(button));
        EventPump::forMs(200);
    }

    void drag(const wxPoint& from, const wxPoint& to)
    {
        ASSERT_TRUE(moveTo(screen(from.x, from.y)));
        EventPump::forMs(50);
        ASSERT_TRUE(xdotool("mousedown 1"));
        EventPump::forMs(50);
        const wxPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
        ASSERT_TRUE(moveTo(screen(middle.x, middle.y)));
        EventPump::forMs(50);
        ASSERT_TRUE(xdotool("mousemove " + at(screen(to.x, to.y))));
        EventPump::forMs(100);
        ASSERT_TRUE(xdotool("mouseup 1"));
        EventPump::forMs(150);
    }

    unsigned long window = 0;
};

TEST_F(TriggerLogGraphPointerTest, KeysWalkTheViewAndTheZoomStack)
{
    ASSERT_NO_FATAL_FAILURE(open(TriggerLogGraphStreams::mixed()));
    ASSERT_DOUBLE_EQ(graph->getViewEnd(), 200);

    // Up zooms in about the middle, once per press.
    keys("Up");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 50);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 150);
    keys("Up");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 75);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 125);
    // Page Down moves a whole width, cut at the total; Page Up back, cut at 0.
    keys("Next Next");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 150);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 200);
    keys("Prior Prior Prior Prior");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 50);
    // Down zooms out, cut at 0.
    keys("Down");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 75);
    EXPECT_DOUBLE_EQ(graph->getCursor(), 37.5);

    // Space with the cursor already in the middle does nothing; after a step right it
    // centres the cursor.
    keys("space");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    const double step = 75.0 / graph->stepWidthPixels();
    keys("Right");
    EXPECT_NEAR(graph->getCursor(), 37.5 + step, 1e-9);
    keys("space");
    EXPECT_NEAR(graph->getViewStart(), step, 1e-9);
    // Ctrl + Left goes half a width back and stops at 0.
    keys("ctrl+Left");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 75);

    // Shift + Right selects from where the first step put the cursor; Return shows the
    // selection and saves the view.
    graph->setCursorTime(20);
    keys("shift+Right shift+Right shift+Right");
    EXPECT_NEAR(graph->getSelectionStart(), 20 + step, 1e-9);
    EXPECT_NEAR(graph->getSelectionEnd(), 20 + 3 * step, 1e-9);
    keys("Return");
    EXPECT_NEAR(graph->getViewStart(), 20 + step, 1e-9);
    EXPECT_NEAR(graph->getViewEnd(), 20 + 3 * step, 1e-9);
    EXPECT_EQ(graph->getZoomDepth(), 1u);
    // The cursor lies in the saved [0, 75]: Backspace brings that view back.
    keys("BackSpace");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 75);
    EXPECT_EQ(graph->getZoomDepth(), 0u);

    // To [125, 200]; a plain arrow ends the selection; Return without one shows the whole
    // log and still saves the view.
    keys("Next Next Left");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 125);
    EXPECT_EQ(graph->getSelectionStart(), -1);
    keys("Return");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 200);
    EXPECT_EQ(graph->getZoomDepth(), 1u);
    // The cursor (100) lies outside [125, 200]: the start stays and the saved width comes back.
    keys("BackSpace");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 75);
    // An empty stack shows the whole log.
    keys("BackSpace");
    EXPECT_DOUBLE_EQ(graph->getViewStart(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), 200);

    // F1 shows the help, F1 again hides it; F2 asks for the help topic.
    keys("F1");
    EXPECT_TRUE(EventPump::until([this] { return graph->getHelpLabel()->getFadeLevel() == 100; }, 5000));
    keys("F1");
    EXPECT_TRUE(EventPump::until([this] { return graph->getHelpLabel()->getFadeLevel() == 0; }, 5000));
    wxString topic;
    int asked = 0;
    TriggerLogGraph::setHelpHandler([&](const wxString& t) {
        topic = t;
        ++asked;
    });
    keys("F2");
    TriggerLogGraph::setHelpHandler(nullptr);
    EXPECT_EQ(topic, "Analyze/record trigger log");
    EXPECT_EQ(asked, 1);
}

TEST_F(TriggerLogGraphPointerTest, ADragSelectsAndCountsTheSameInBothDirections)
{
    ASSERT_NO_FATAL_FAILURE(open(TriggerLogGraphStreams::mixed()));
    const wxPoint left = chartPoint(50), right = chartPoint(150);
    ASSERT_GT(right.x, left.x + 50);
    const double from = timeAt(left), to = timeAt(right);
    const std::pair<int, int> counts = graph->countTriggers(from, to);
    const wxString info = wxString::Format("Selected: %d primary, %d secondary", counts.first, counts.second);
    ASSERT_GT(counts.second, 0);

    struct Case
    {
        const char* what;
        wxPoint start, end;
    } cases[] = {{"right to left", right, left}, {"left to right", left, right}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        drag(c.start, c.end);
        EXPECT_DOUBLE_EQ(graph->getSelectionStart(), timeAt(c.start));
        EXPECT_DOUBLE_EQ(graph->getSelectionEnd(), timeAt(c.end));
        EXPECT_DOUBLE_EQ(graph->getCursor(), timeAt(c.start));
        EXPECT_EQ(graph->getChart()->m_infoText, info);
        EXPECT_DOUBLE_EQ(graph->getChart()->m_selectionFrom, from);
        EXPECT_DOUBLE_EQ(graph->getChart()->m_selectionTo, to);
    }

    // Return zooms to it whichever way it was made.
    ASSERT_NO_FATAL_FAILURE(keys("Return"));
    EXPECT_DOUBLE_EQ(graph->getViewStart(), from);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), to);

    // A click without a drag puts the cursor there and leaves an empty selection.
    const wxPoint spot = chartPoint((from + to) / 2);
    click(spot);
    EXPECT_DOUBLE_EQ(graph->getCursor(), timeAt(spot));
    EXPECT_DOUBLE_EQ(graph->getSelectionStart(), graph->getSelectionEnd());

    // Hovering over the plot shows the box; the wheel zooms about the middle.
    EXPECT_EQ(graph->getChart()->m_cursorX, spot.x);
    const double width = graph->getViewEnd() - graph->getViewStart();
    click(spot, "click 4");
    EXPECT_NEAR(graph->getViewEnd() - graph->getViewStart(), width / 2, 1e-9);
    click(spot, "click 5");
    EXPECT_NEAR(graph->getViewEnd() - graph->getViewStart(), width, 1e-9);
}

TEST_F(TriggerLogGraphPointerTest, TheTitleBarMovesRestoresAndClosesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(TriggerLogGraphStreams::mixed()));
    const int w = graph->GetClientSize().GetWidth();
    const wxSize size = graph->GetSize();

    // "↕" twice and a double click twice come back to the same size.
    const wxRect maximise = wxRect(w - 64, 0, 16, 16);
    click(wxPoint(maximise.x + 8, maximise.y + 8));
    EXPECT_TRUE(graph->isMaximisedByButton());
    // Two presses, not one double click.
    EventPump::forMs(600);
    click(wxPoint(maximise.x + 8, maximise.y + 8));
    EXPECT_FALSE(graph->isMaximisedByButton());
    EXPECT_TRUE(EventPump::until([&] { return graph->GetSize() == size; }, 2000));
    click(wxPoint(100, 10), "click --repeat 2 --delay 60 1");
    EXPECT_TRUE(graph->isMaximisedByButton());
    EventPump::forMs(600);
    click(wxPoint(100, 10), "click --repeat 2 --delay 60 1");
    EXPECT_FALSE(graph->isMaximisedByButton());
    EXPECT_TRUE(EventPump::until([&] { return graph->GetSize() == size; }, 2000));

    // A drag from the free title area moves the window by the pointer's way; one that starts
    // beside the title buttons or on the chart leaves it where it is.
    struct Case
    {
        const char* what;
        wxPoint start;
        bool moves;
    } cases[] = {
        {"free title area", wxPoint(150, 10), true},
        {"beside the title buttons", wxPoint(w - 68, 10), false},
        {"chart", chartPoint(100), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxPoint before = graph->GetScreenPosition();
        const wxPoint from = screen(c.start.x, c.start.y);
        ASSERT_TRUE(moveTo(from));
        EventPump::forMs(50);
        ASSERT_TRUE(xdotool("mousedown 1"));
        EventPump::forMs(50);
        ASSERT_TRUE(moveTo(from + wxPoint(40, 30)));
        EventPump::forMs(300);
        ASSERT_TRUE(xdotool("mouseup 1"));
        if (c.moves)
            EXPECT_TRUE(EventPump::until([&] { return graph->GetScreenPosition() == before + wxPoint(40, 30); }, 3000))
                << graph->GetScreenPosition().x << "," << graph->GetScreenPosition().y;
        else
        {
            EventPump::forMs(300);
            EXPECT_EQ(graph->GetScreenPosition(), before);
        }
    }

    // "X" closes the window.
    bool destroyed = false;
    graph->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == graph)
            destroyed = true;
    });
    click(wxPoint(w - 24 + 8, 8));
    EXPECT_TRUE(EventPump::until([&] { return destroyed; }, 3000));
    graph = nullptr;
}

TEST_F(TriggerLogGraphPointerTest, TheExportButtonsAskForAFileAndWriteIt)
{
    ASSERT_NO_FATAL_FAILURE(open(TriggerLogGraphStreams::mixed()));
    const int h = graph->GetClientSize().GetHeight();
    const wxPoint pngButton(230 + 20, h - 60 + 8), wavButton(295 + 20, h - 60 + 8);

    {
        FileChooserAnswer answers(dir.file("chart.png"), wxID_OK);
        click(pngButton);
        EXPECT_EQ(answers.title, "Save screenshot");
        EXPECT_EQ(answers.wildcard, "PNG files (*.png)|*.png");
        EXPECT_EQ(answers.others, 0);
    }
    wxArrayString output;
    ASSERT_EQ(wxExecute("identify -format %wx%h " + dir.file("chart.png"), output, wxEXEC_SYNC), 0);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], wxString::Format("%dx%d", graph->GetClientSize().GetWidth() - 40, h - 130));

    {
        FileChooserAnswer answers(dir.file("teeth"), wxID_OK);
        click(wavButton);
        EXPECT_EQ(answers.title, "Save WAV file");
        EXPECT_EQ(answers.wildcard, "WAV files (*.wav)|*.wav|RAW audio (*.raw)|*.raw|All files (*.*)|*.*");
        ASSERT_TRUE(EventPump::until([this] { return !graph->isExporting(); }, 10000));
        EventPump::forMs(50);
        EXPECT_EQ(answers.others, 0);
    }
    // No extension: a WAV under the name with ".WAV" added, as a sound tool reads it.
    const wxString wav = dir.file("teeth.WAV");
    ASSERT_TRUE(wxFileExists(wav));
    output.clear();
    const wxString script = "import wave,sys; w=wave.open(sys.argv[1]); "
                            "print(w.getframerate(), w.getnchannels(), w.getsampwidth() * 8, w.getnframes())";
    ASSERT_EQ(wxExecute(wxString::Format("python3 -c \"%s\" %s", script, wav), output, wxEXEC_SYNC), 0);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], wxString::Format("44100 2 16 %d", static_cast<int>(200.0 / (1000.0 / 44100)) + 1));
    // And as a sound tool reads its header.
    for (const auto& [flag, expected] : {std::pair<const char*, const char*>{"-r", "44100"}, {"-c", "2"}, {"-b", "16"}})
    {
        output.clear();
        ASSERT_EQ(wxExecute(wxString::Format("soxi %s %s", flag, wav), output, wxEXEC_SYNC), 0) << flag;
        ASSERT_EQ(output.size(), 1u) << flag;
        EXPECT_EQ(output[0], expected) << flag;
    }

    // A cancelled chooser writes nothing.
    {
        FileChooserAnswer answers(wxEmptyString, wxID_OK);
        click(pngButton);
        click(wavButton);
        EXPECT_FALSE(graph->isExporting());
    }
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(dir.path(), &files), 3u);
}

TEST_F(TriggerLogGraphPointerTest, TheWindowLooksAsReviewed)
{
    ASSERT_NO_FATAL_FAILURE(open(TriggerLogGraphStreams::mixed()));
    // The pointer away from the window, so no button glows and no hover box shows.
    ASSERT_TRUE(moveTo(wxPoint(1270, 1010)));
    EventPump::forMs(200);
    EXPECT_TRUE(graph->getChart()->m_canvas != nullptr);
    const wxString shot = ScreenShots::shoot(graph, dir.path(), "graph");
    ScreenShots::expectLooksAsReviewed(shot, std::string(TestPaths::dataDir()) + "/triggerlog/graph-window.png", 600);
}

TEST_F(TriggerLogGraphPointerTest, TooOldFirmwareShowsItsMessageAsReviewed)
{
    const wxString path = dir.file("old.triggerlog");
    TempDir::writeText(path, TriggerLogGraphStreams::header("1.1.8", "v4711") + TriggerLogGraphStreams::mixed());
    graph = new TriggerLogGraph(nullptr, nullptr, dir.path());
    graph->setManager(new TriggerLogManager(nullptr, path, graph, TriggerLogManager::kModeFile));
    ASSERT_NO_FATAL_FAILURE(focus());
    ASSERT_TRUE(moveTo(wxPoint(1270, 1010)));
    EventPump::forMs(700);
    EXPECT_FALSE(graph->isFirmwareSupported());
    const wxString shot = ScreenShots::shoot(graph, dir.path(), "old");
    ScreenShots::expectLooksAsReviewed(shot, std::string(TestPaths::dataDir()) + "/triggerlog/graph-old-firmware.png",
                                       600);
}

