// The trigger-log command of the Tools menu on the running window with the simulated K5: the
// source is asked for, and the answer opens a graph on the ECU or on a chosen file. A capture's
// graph and its results window close by their own buttons and by their close boxes, and the
// graph's WAV button writes the file chosen for it.
#include "toolkit/bitmapcanvas/bcButton.h"
#include "ecu/device/QuorDeviceController.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogK5.h"
#include "viewers/triggerlog/TriggerLogManager.h"
#include "viewers/triggerlog/TriggerLogResults.h"
#include "viewers/triggerlog/TriggerLogSelector.h"

#include "foundation/common/DirHelper.h"

#include "ecusim/SampleEcuTools.h"
#include "support/FileChooserAnswer.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Answers the source selector with the test's choice and the file dialog with its file.
class TriggerLogDialogs : public NameTheEcuHook
{
public:
    int source = wxID_CANCEL;
    wxString file;
    std::vector<wxString> titles;
    wxString wildcard;

protected:
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<TriggerLogSelector*>(dialog))
        {
            titles.push_back(dialog->GetTitle());
            return source;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            // A file dialog's caption is its message.
            titles.push_back(files->GetMessage());
            wildcard = files->GetWildcard();
            return answerFileChooser(files, file);
        }
        return wxID_NONE;
    }
};

using MainFrameTriggerLogTest = SampleK5Window;

// The simulated K5 with its tools, so that a capture streams.
class MainFrameTriggerLogWindowsTest : public SampleK5Window
{
protected:
    MainFrameTriggerLogWindowsTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr) {}
    ~MainFrameTriggerLogWindowsTest() override { closeWindows(); }

    // A click of the left button through the X server, as a user's.
    static void clickAt(const wxPoint& point)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(point);
        EventPump::forMs(100);
        mouse.MouseClick();
        EventPump::forMs(200);
    }
    // The middle of one of the graph's drawn buttons on the screen.
    static void click(TriggerLogGraph* graph, bcButton* button)
    {
        const wxRect rect = button->getRect();
        clickAt(graph->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    }
    static void click(wxWindow* control)
    {
        const wxRect rect = control->GetScreenRect();
        clickAt(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }
    static TriggerLogResults* results()
    {
        wxWindow* found = wxWindow::FindWindowByName(TriggerLogResults::kTitle);
        return found && !found->IsBeingDeleted() ? dynamic_cast<TriggerLogResults*>(found) : nullptr;
    }
    TriggerLogGraph* openFromTheMenu()
    {
        if (!MenuClicks::choose(frame.get(), {"Tools", "Analyze/record trigger log"}).empty())
            return nullptr;
        TriggerLogGraph* graph = nullptr;
        EventPump::until([&] { return (graph = frame->getTriggerLogGraph()) != nullptr; }, 10000);
        if (graph)
            EventPump::until([&] { return graph->IsShownOnScreen(); }, 5000);
        // The window manager's placing settles before the first click.
        EventPump::forMs(500);
        return graph;
    }

    SampleEcuTools tools;
};

// 16-bit and 32-bit little-endian fields of a file's bytes.
uint32_t le(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}
} // namespace

TEST_F(MainFrameTriggerLogTest, TheToolsCommandAsksTheSourceAndOpensItsGraphWhoseFilesGoOutsideTheProgramTree)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // Two frames of words 256 and 1000, their CRC made with python3's crcmod.
    const wxString log = writable.file("teeth.triggerlog");
    {
        const std::string bytes = {0x01, 0x00, 0x01, char(0xE1), char(0xC0), 0x7E,
                                   0x03, char(0xE8), 0x01, 0x0E, 0x00, 0x7E};
        TempDir::writeText(log, bytes);
    }
    TriggerLogDialogs dialogs;
    start();
    int item = wxNOT_FOUND;
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnTriggerLog"));
    ASSERT_TRUE(EventPump::until([&] { return (item = menuItem("Tools", "Analyze/record trigger log")) != wxNOT_FOUND; },
                                 10000));

    struct Case
    {
        const char* what;
        int source;
        wxString file;
        std::vector<wxString> asked;
        int mode; // of the new graph's manager, 0 for no graph
    } cases[] = {
        {"cancelled", wxID_CANCEL, log, {"Trigger log source"}, 0},
        {"no source chosen", 0, log, {"Trigger log source"}, 0},
        {"file dialog cancelled", 2, wxString(), {"Trigger log source", "Open triggerlog"}, 0},
        {"a file", 2, log, {"Trigger log source", "Open triggerlog"}, 2},
        {"the ECU", 1, wxString(), {"Trigger log source"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dialogs.source = c.source;
        dialogs.file = c.file;
        dialogs.titles.clear();
        TriggerLogGraph* before = frame->getTriggerLogGraph();
        command(item);
        EventPump::forMs(50);
        EXPECT_EQ(dialogs.titles, c.asked);
        EXPECT_TRUE(dialogs.unexpected.empty());
        TriggerLogGraph* graph = frame->getTriggerLogGraph();
        if (c.mode == 0)
        {
            EXPECT_EQ(graph, before);
            continue;
        }
        ASSERT_NE(graph, before);
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(graph->IsShown());
        // The export buttons show the pictures the program ships.
        EXPECT_TRUE(graph->getSavePngButton()->hasImage());
        EXPECT_TRUE(graph->getSaveWavButton()->hasImage());
        // "Save WAV file" and "Save screenshot" start beside the opened log, or in the writable
        // tree for a capture: an empty folder meant the working directory, the program's own.
        EXPECT_EQ(graph->getFileDirectory(),
                  c.mode == 2 ? wxFileName(log).GetPath() : DirHelper::getDir(DirHelper::DIR_ECU));
        EXPECT_FALSE(DirHelper::isInProgramTree(graph->getFileDirectory())) << graph->getFileDirectory();
        TriggerLogManager* manager = frame->getTriggerLogManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getGraph(), graph);
        EXPECT_EQ(manager->getMode(), c.mode);
        ASSERT_NE(manager->getLog(), nullptr);
        if (c.mode == 2)
        {
            EXPECT_EQ(dialogs.wildcard, "Log files (*.triggerlog)|*.triggerlog;|Any files (*.*)|*.*");
            EXPECT_EQ(manager->getPath(), log);
            EXPECT_EQ(manager->getDevice(), nullptr);
            EXPECT_EQ(manager->getLog()->m_frames.size(), 2u);
        }
        else
        {
            EXPECT_EQ(manager->getDevice(), frame->getController()->getDevice());
            auto* ecuLog = dynamic_cast<TriggerLogK5*>(manager->getLog());
            ASSERT_NE(ecuLog, nullptr);
            EXPECT_EQ(ecuLog->getEventTarget(), graph);
            // The graph has the link to itself: the device controller's own exchange stops, quietly.
            EXPECT_TRUE(manager->isSourceEcu());
            EXPECT_TRUE(EventPump::until([this] { return !frame->getController()->getDevice()->isWorking(); }, 5000));
        }
    }
}

TEST_F(MainFrameTriggerLogWindowsTest, ACapturesGraphAndResultsCloseByTheirButtonsAndCloseBoxesAndWavWritesItsFile)
{
    ASSERT_TRUE(startedOnline());
    TriggerLogDialogs dialogs;
    dialogs.source = 1;
    TriggerLogGraph* graph = openFromTheMenu();
    ASSERT_NE(graph, nullptr) << WindowLookup::windowTitles();

    click(graph, graph->getStartButton());
    const auto primaries = [&] {
        return graph->getEventTimes().count(1) ? graph->getEventTimes().at(1).size() : size_t(0);
    };
    ASSERT_TRUE(EventPump::until([&] { return primaries() > 30; }, 30000)) << "the capture streams";
    click(graph, graph->getStopButton());
    ASSERT_TRUE(EventPump::until([&] { return !tools.triggerLog->logging(); }, 5000)) << "Stop K5 stops it";

    // WAV: the name chosen in the dialog is the file written, 44100 stereo 16-bit frames up to
    // the capture's last event.
    dialogs.file = writable.file("capture.wav");
    dialogs.titles.clear();
    click(graph, graph->getSaveWavButton());
    EXPECT_EQ(dialogs.titles, std::vector<wxString>{"Save WAV file"});
    ASSERT_TRUE(EventPump::until([&] { return wxFileExists(dialogs.file) && graph->getSaveWavButton()->IsEnabled(); },
                                 30000))
        << "no file written";
    double last = 0;
    for (int type : {1, 2})
        if (graph->getEventTimes().count(type) && graph->getEventTimes().at(type).size() > 0)
        {
            const DoubleArray& times = graph->getEventTimes().at(type);
            last = std::max(last, times[times.size() - 1]);
        }
    ASSERT_GT(last, 0.0);
    const uint32_t frames = uint32_t(std::trunc(last * 44100.0 / 1000.0)) + 1;
    const std::string wav = TempDir::readText(dialogs.file);
    ASSERT_EQ(wav.size(), 44u + 4u * frames);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le(wav, 4, 4), 36u + 4u * frames);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(wav, 20, 2), 1u) << "PCM";
    EXPECT_EQ(le(wav, 22, 2), 2u) << "channels";
    EXPECT_EQ(le(wav, 24, 4), 44100u);
    EXPECT_EQ(le(wav, 34, 2), 16u) << "bits";
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le(wav, 40, 4), 4u * frames);
    // The first primary event starts a pulse whose first sample is 3276 on the left.
    EXPECT_NE(wav.find(std::string("\xCC\x0C", 2), 44), std::string::npos) << "no pulse in the samples";

    // The results window: its Close button, then its close box.
    click(graph, graph->getResultButton());
    ASSERT_TRUE(EventPump::until([&] { return results() && results()->IsShownOnScreen(); }, 10000));
    EventPump::forMs(300);
    click(WindowLookup::buttonLabelled(results(), "Close"));
    EXPECT_TRUE(EventPump::until([&] { return results() == nullptr; }, 5000)) << "Close left it open";
    click(graph, graph->getResultButton());
    ASSERT_TRUE(EventPump::until([&] { return results() && results()->IsShownOnScreen(); }, 10000));
    EventPump::forMs(300);
    ASSERT_TRUE(XWindows::requestClose(xWindowOf(results())));
    EXPECT_TRUE(EventPump::until([&] { return results() == nullptr; }, 5000)) << "the close box left it open";

    // The graph: its drawn X, then, opened again, its close box; each gives the link back.
    click(graph, graph->getCloseButton());
    EXPECT_TRUE(EventPump::until([&] { return frame->getTriggerLogGraph() == nullptr; }, 5000)) << "X left it open";
    EXPECT_TRUE(liveFramesResume());
    graph = openFromTheMenu();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(XWindows::requestClose(xWindowOf(graph)));
    EXPECT_TRUE(EventPump::until([&] { return frame->getTriggerLogGraph() == nullptr; }, 5000))
        << "the close box left it open";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
