// The running window against the simulated K5 over TCP, with the shipped groups Engine, Log
// review and Warm-up open and Engine in front: whatever takes the live data away for a while
// and gives it back (the SD Card window, the link set offline and online, a log opened and the
// ECU chosen again, the ECU killed and started again) leaves the view as the user left it: the
// page in front, its graph following at its zoom, and a route map's zoom.
#include "toolkit/bitmapcanvas/bcSlider.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbSerialMode.h"

#include "ecusim/GpsReceiverPersona.h"
#include "ecusim/SampleEcuTools.h"

#include "support/DialogTestSupport.h"
#include "support/GroupPagesK5Window.h"
#include "support/PtyPair.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/ToolBarClicks.h"

#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/timer.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace
{
// What takes the live data away and gives it back.
enum class Road
{
    kSdCard,
    kSetOnline,
    kLogAndBack,
    kOutage,
};

struct RoadCase
{
    const char* what;
    Road road;
    // The session goes on through it: the graph's zoom is the user's still. A new session after
    // a log starts short, and a view of a whole short session is zoomed to fit it.
    bool sessionGoesOn;
};

const RoadCase kRoads[] = {
    {"SD Card window closed", Road::kSdCard, true},
    {"Set offline and Set online", Road::kSetOnline, true},
    {"a log opened and the ECU chosen again", Road::kLogAndBack, false},
    {"an outage and the ECU's return", Road::kOutage, true},
};

void PrintTo(const RoadCase& road, std::ostream* out)
{
    *out << road.what;
}

// Names the ECU, says Yes to opening a log while online, and lets the SD Card window run.
class RoadAnswers : public OpenLogWhileOnlineHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<SDCardDialog*>(dialog) != nullptr)
            return wxID_NONE;
        return OpenLogWhileOnlineHook::Enter(dialog);
    }
};

class MainFrameViewStaysTest : public GroupPagesK5Window, public ::testing::WithParamInterface<RoadCase>
{
protected:
    MainFrameViewStaysTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr) {}
    ~MainFrameViewStaysTest() override { closeWindows(); }

    std::string frontPage() const
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        const int at = notebook->GetSelection();
        return at == wxNOT_FOUND ? std::string() : notebook->GetPageText(size_t(at)).utf8_string();
    }
    MultiValueGraph* engineGraph() const { return graphOfGroup("Engine"); }

    // Over three seconds the Engine graph's cursor goes on with the newest records, and nothing
    // says it is paused; the graph is looked up each time, as a rebuild makes it anew.
    ::testing::AssertionResult followsTheEcu()
    {
        MultiValueGraph* graph = nullptr;
        if (!EventPump::until([&] { return (graph = engineGraph()) != nullptr && graph->isInitialized(); }, 10000))
            return ::testing::AssertionFailure() << "no Engine graph with records";
        const int before = graph->m_cursorIdx;
        EventPump::forMs(3000);
        if ((graph = engineGraph()) == nullptr)
            return ::testing::AssertionFailure() << "the graph went";
        const int now = graph->m_cursorIdx;
        const int length = historyLength();
        // Some thirty records come in three seconds; the graph takes them in once a second.
        if (now < before + 10 || now + 2 * std::max(graph->m_resolution, 1) + 100 < length)
            return ::testing::AssertionFailure() << "the cursor stood at record " << before << " and then at " << now
                                                 << " of " << length;
        if (!graph->pausedNotice().empty())
            return ::testing::AssertionFailure() << "it says \"" << graph->pausedNotice() << "\"";
        return ::testing::AssertionSuccess();
    }
    static std::pair<int, int> zoomOf(const MultiValueGraph* graph)
    {
        return {graph->m_magnifyRatio, graph->m_resolution};
    }

    // The road taken the user's way; it ends with the ECU online and live frames coming.
    void take(Road road)
    {
        switch (road)
        {
        case Road::kSdCard:
        {
            bool ran = false;
            DialogTestSupport::WhenModal<SDCardDialog> script([&](SDCardDialog* dialog) {
                DialogTestSupport::ModalGuard guard(*dialog, 120000);
                EventPump::until([&] { return dialog->getDownloadPanel()->IsShown(); }, 60000);
                EventPump::forMs(1000);
                WindowLookup::press(dialog->getDownloadPanel()->getClose());
                EventPump::until([&] { return !dialog->IsModal(); }, 5000);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                ran = true;
            });
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "SD Card log", "Search SD files"}), "");
            ASSERT_TRUE(EventPump::until([&] { return ran; }, 120000)) << "no SD Card window";
            break;
        }
        case Road::kSetOnline:
        {
            TbTbSerialMode* button = nullptr;
            for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
                if (auto* serial = dynamic_cast<TbTbSerialMode*>(placed))
                    button = serial;
            ASSERT_NE(button, nullptr) << "the shipped tool bar has the online/offline button";
            ASSERT_TRUE(ToolBarClicks::click(button->getToolBar(), button->getToolId())) << "Set offline";
            ASSERT_TRUE(EventPump::until([&] { return !online(); }, 10000)) << "still online";
            EventPump::forMs(2000);
            ASSERT_TRUE(ToolBarClicks::click(button->getToolBar(), button->getToolId())) << "Set online";
            break;
        }
        case Road::kLogAndBack:
        {
            const wxString log = logs.file("example.quorlog");
            ASSERT_TRUE(wxCopyFile(exampleLog(), log));
            frame->openLog(log);
            ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
            EventPump::forMs(2000);
            command(MF_INPUT_ECU);
            break;
        }
        case Road::kOutage:
        {
            const int port = server.tcpPort();
            server.stop();
            ASSERT_TRUE(EventPump::until([&] { return !online(); }, 10000)) << "the link did not go";
            EventPump::forMs(4000);
            ASSERT_TRUE(server.listenTcp(port)) << server.error();
            break;
        }
        }
        ASSERT_TRUE(liveFramesResume());
    }

    RoadAnswers answers;
    SampleEcuTools tools;
    const TempDir logs;
};
} // namespace

// Each road rebuilt the window's pages: it ran through every group page and stayed on Warm-up,
// the last one opened, and the Engine graph came back at the zoom and the place an earlier
// graph had left, paused there. The page in front stays, and its graph follows the ECU at the
// zoom the user chose.
TEST_P(MainFrameViewStaysTest, ThePageInFrontStaysAndItsGraphFollowsAtItsZoom)
{
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_NO_FATAL_FAILURE(showGroup("Log review"));
    ASSERT_NO_FATAL_FAILURE(showGroup("Warm-up"));
    ASSERT_NO_FATAL_FAILURE(showGroup("Engine"));
    ASSERT_EQ(frontPage(), "Engine");
    // The user zooms the live graph out two steps; it goes on following.
    ASSERT_TRUE(followsTheEcu());
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(engineGraph()->runKeyCommand("MG_MAGNIFY_MINUS", false));
        EventPump::forMs(150);
    }
    ASSERT_TRUE(followsTheEcu()) << "after the zoom";
    const std::pair<int, int> chosen = zoomOf(engineGraph());

    // Twice: the graph built at the first return is the one the second replaces.
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(take(GetParam().road));
        EventPump::forMs(1500);
        EXPECT_EQ(frontPage(), "Engine");
        EXPECT_TRUE(followsTheEcu());
        ASSERT_NE(engineGraph(), nullptr);
        if (GetParam().sessionGoesOn)
        {
            EXPECT_EQ(zoomOf(engineGraph()), chosen) << "magnify and zoom";
        }
        EXPECT_EQ(frontPage(), "Engine") << "a moment later";
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(Roads, MainFrameViewStaysTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                             {
                                 if (!std::isalnum(static_cast<unsigned char>(*c)))
                                 {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                                 upper = false;
                             }
                             return name;
                         });

namespace
{
// The same window with a GPS receiver on a pty that drives east, and a route map on the
// Warm-up page.
class MainFrameRouteZoomStaysTest : public MainFrameViewStaysTest
{
protected:
    ~MainFrameRouteZoomStaysTest() override
    {
        drive.Stop();
        closeWindows();
    }
    void startDriving()
    {
        ASSERT_TRUE(gpsLine.ok());
        receiver = std::make_unique<GpsReceiverPersona>(
            [this](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
            [this] { return gpsLine.lineBaudRate(); }, 4800);
        // A new place every 300 ms, 0.0003 degree further east each time.
        drive.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ++steps;
            receiver->setCycle(GpsReceiverPersona::cycleAt(GpsReceiverPersona::nmeaAngle(47.476208, 2), 'N',
                                                           GpsReceiverPersona::nmeaAngle(19.233717 + steps * 0.0003, 3),
                                                           'E', 7));
        });
        drive.Start(300);
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(server.listenTcp()) << server.error();
        startWithSettings("port=COM2\n[gps]\nport=" + gpsLine.path() +
                          "\nbaudrate=4800\nenabled=1\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
                          std::to_string(server.tcpPort()) + "\ntimeout=200\n");
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        ASSERT_TRUE(EventPump::until([&] { return frame->getGaugeGroupManager()->isGroupShown("Engine"); }, 10000));
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isGPSRunning(); }, 10000));
    }
    GPSRouteGauge* routeMap() const
    {
        std::vector<GPSRouteGauge*> found;
        if (GaugeCarrierAuiMDIChildFrame* carrier = page("Warm-up"))
            WindowLookup::collect(carrier, found);
        return found.empty() ? nullptr : found.front();
    }

    PtyPair gpsLine;
    std::unique_ptr<GpsReceiverPersona> receiver;
    wxTimer drive;
    int steps = 0;
};
} // namespace

// Each return built the map anew, fitted to the route as it had grown: the zoom went a step or
// more further out every time. It stays where it was.
TEST_F(MainFrameRouteZoomStaysTest, TheRouteMapKeepsItsZoomThroughSetOfflineAndSetOnline)
{
    ASSERT_NO_FATAL_FAILURE(startDriving());
    // The user has put a map on the Warm-up page, under its gauges.
    SqlScript::run(frame->getGaugeGroupManager()->getDatabaseName(),
                   "INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                   "(90, 'latitudeDec', 'GPS route', 0, 500, 420, 300, 3);");
    EventPump::forMs(3000);
    ASSERT_NO_FATAL_FAILURE(showGroup("Warm-up"));
    ASSERT_TRUE(EventPump::until([&] { return routeMap() != nullptr && routeMap()->isInitialised(); }, 5000));
    ASSERT_GT(routeMap()->trackSize(), 2u) << "the drive so far";
    const int zoom = routeMap()->zoom();
    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(take(Road::kSetOnline));
        EventPump::forMs(1500);
        ASSERT_NE(routeMap(), nullptr);
        EXPECT_EQ(routeMap()->zoom(), zoom);
        EXPECT_EQ(routeMap()->zoomSlider()->GetValue(), zoom);
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

namespace
{
class MainFrameGroupOpenedAgainTest : public MainFrameViewStaysTest
{
protected:
    MultiValueGraph* logReviewGraph() const { return graphOfGroup("Log review"); }
};
} // namespace

// The Log review group closed and opened again a while later, nothing else done: its graph came
// back at the record it had shown when it closed, paused there. It follows the ECU as it did.
TEST_F(MainFrameGroupOpenedAgainTest, ItsGraphFollowsTheEcuAsItDidWhenTheGroupClosed)
{
    ASSERT_NO_FATAL_FAILURE(startOnlineOverTcp());
    ASSERT_TRUE(chooseGroup("Log review"));
    ASSERT_TRUE(EventPump::until([&] { return logReviewGraph() != nullptr && logReviewGraph()->isInitialized(); },
                                 10000));
    EventPump::forMs(3000);
    ASSERT_EQ(logReviewGraph()->pausedNotice().utf8_string(), "");
    ASSERT_TRUE(chooseGroup("Log review")) << "closed";
    ASSERT_TRUE(EventPump::until([&] { return logReviewGraph() == nullptr; }, 5000));
    // Well over a view's width of records comes meanwhile.
    EventPump::forMs(12000);
    ASSERT_TRUE(chooseGroup("Log review")) << "opened again";
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (graph = logReviewGraph()) != nullptr && graph->isInitialized(); },
                                 10000));
    const int opened = graph->m_cursorIdx;
    EventPump::forMs(3000);
    EXPECT_EQ(graph->pausedNotice().utf8_string(), "");
    EXPECT_GT(graph->m_cursorIdx, opened + 10) << "of " << historyLength() << " records";
    EXPECT_GE(graph->m_cursorIdx + 2 * std::max(graph->m_resolution, 1) + 100, historyLength());
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}
