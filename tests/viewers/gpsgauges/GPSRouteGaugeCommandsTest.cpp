#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcSlider.h"
#include "foundation/common/CommunicationThread.h"
#include "foundation/maps/TileMath.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "RouteGaugeFixture.h"
#include "support/TempDir.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/regex.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// The map gauge in a shown frame with a test profile of plain letter keys; a few tiles of the
// fitted view are cached so that painting leaves a drawn tile rectangle, as on screen.
class GPSRouteGaugeCommandsTest : public RouteGaugeFixture
{
protected:
    void SetUp() override
    {
        RouteGaugeFixture::SetUp();
        const auto k = [](int code) { return wxHotKeyManager::KeyString(code); };
        wxHotKeyManager::setProfile("GPSRouteGauge", {{k('Z'), "ZOOM_PLUS", "Zoom in"},
                                                      {k('X'), "ZOOM_MINUS", "Zoom out"},
                                                      {k('L'), "MOVE_LEFT", "Move left"},
                                                      {k('H'), "HELP", "Help"},
                                                      {k('I'), "INFO", "Cache information"}});
    }
    GPSRouteGauge* ready()
    {
        m_log.add(47.50, 19.00);
        m_log.add(47.52, 19.04);
        GPSRouteGauge* gauge = make();
        gauge->InitGauge();
        cacheVisibleTiles(gauge);
        paint(gauge);
        return gauge;
    }
    static void cacheVisibleTiles(GPSRouteGauge* gauge)
    {
        MapLayerDesc& layer = gauge->mapServers()[0].m_layers[0];
        const wxRect visible = TileMath::visibleTileRect(gauge->viewRect(), gauge->zoom());
        for (int x = visible.x; x < visible.x + visible.width; ++x)
            for (int y = visible.y; y < visible.y + visible.height; ++y)
                layer.m_tileBitmaps[gauge->zoom()][x][y] = wxBitmap(8, 8, 24);
    }
    static void paint(GPSRouteGauge* gauge)
    {
        wxBitmap bitmap(gauge->GetClientSize());
        wxMemoryDC dc(bitmap);
        gauge->render(dc);
    }
    static wxRealRect tiles(GPSRouteGauge* gauge) { return TileMath::degreesToTiles(gauge->viewRect(), gauge->zoom()); }
    static void expectSameRect(const wxRealRect& a, const wxRealRect& b, double tolerance)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.width, b.width, tolerance);
        EXPECT_NEAR(a.height, b.height, tolerance);
    }
    // The geographic point under a client pixel.
    static wxRealPointEx under(GPSRouteGauge* gauge, const wxPoint& pixel)
    {
        const wxRealPointEx t =
            TileMath::clientToTile(pixel, gauge->viewRect(), gauge->zoom(), gauge->GetClientSize(), gauge->border());
        return TileMath::tileToLonLat(t, gauge->zoom());
    }
    bool focus(GPSRouteGauge* gauge)
    {
        if (!CanvasProbes::focusFrame(m_frame))
            return false;
        gauge->SetFocus();
        EventPump::forMs(50);
        return true;
    }
};
} // namespace

TEST_F(GPSRouteGaugeCommandsTest, ZoomingNeedsAPaintedMapStopsAtTheEndsAndComesBackToTheSameView)
{
    m_log.add(47.50, 19.00);
    m_log.add(47.52, 19.04);
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    const int fitted = gauge->zoom();
    // Before the first paint there is no view to zoom, not even the level changes.
    ASSERT_TRUE(gauge->runCommand("ZOOM_PLUS"));
    EXPECT_EQ(gauge->zoom(), fitted);
    cacheVisibleTiles(gauge);
    paint(gauge);
    ASSERT_NE(gauge->drawnTiles(), wxDefaultRect);

    // In and out around one anchor: the same view again.
    const wxRealRect before = gauge->viewRect();
    const wxPoint anchor(120, 70);
    const wxRealPointEx place = under(gauge, anchor);
    gauge->setZoom(fitted + 1, anchor);
    EXPECT_EQ(gauge->zoom(), fitted + 1);
    EXPECT_EQ(gauge->zoomSlider()->GetValue(), fitted + 1);
    const wxRealPointEx still = under(gauge, anchor);
    EXPECT_NEAR(still.x, place.x, 1e-6);
    EXPECT_NEAR(still.y, place.y, 1e-6);
    gauge->setZoom(fitted, anchor);
    expectSameRect(gauge->viewRect(), before, 1e-9);

    const struct
    {
        int level;
        const char* command;
    } ends[] = {{18, "ZOOM_PLUS"}, {0, "ZOOM_MINUS"}};
    for (const auto& end : ends)
    {
        SCOPED_TRACE(end.command);
        gauge->setZoom(end.level);
        ASSERT_EQ(gauge->zoom(), end.level);
        const wxRealRect view = gauge->viewRect();
        ASSERT_TRUE(gauge->runCommand(end.command));
        EXPECT_EQ(gauge->zoom(), end.level);
        EXPECT_EQ(gauge->viewRect(), view);
    }
    EXPECT_FALSE(gauge->runCommand("NO_SUCH_COMMAND"));
}

TEST_F(GPSRouteGaugeCommandsTest, MovesAreTenthsOfATileAndTheSliderSetsTheZoom)
{
    GPSRouteGauge* gauge = ready();
    const wxRealRect start = tiles(gauge);
    for (int i = 0; i < 4; ++i)
        gauge->runCommand("MOVE_LEFT");
    const wxRealRect moved = tiles(gauge);
    EXPECT_NEAR(moved.x, start.x - 0.4, 1e-9) << "102.4 pixels west";
    EXPECT_NEAR(moved.y, start.y, 1e-9);
    for (const char* command : {"MOVE_RIGHT", "MOVE_UP", "MOVE_DOWN"})
        gauge->runCommand(command);
    EXPECT_NEAR(tiles(gauge).x, start.x - 0.3, 1e-9);
    EXPECT_NEAR(tiles(gauge).y, start.y, 1e-9);

    // The slider reports its new value to the gauge as a click on it does.
    gauge->zoomSlider()->selectValue(5);
    ASSERT_TRUE(EventPump::until([&] { return gauge->zoom() == 5; }, 2000));
    EXPECT_TRUE(gauge->redrawRequested());
}

TEST_F(GPSRouteGaugeCommandsTest, KeysWheelAndDragsWorkTheMapAndInEditModeGoToTheCarrier)
{
    GPSRouteGauge* gauge = ready();
    ASSERT_TRUE(focus(gauge));
    const int fitted = gauge->zoom();
    ASSERT_TRUE(CanvasProbes::key("z"));
    EXPECT_TRUE(EventPump::until([&] { return gauge->zoom() == fitted + 1; }, 2000));
    ASSERT_TRUE(CanvasProbes::key("x"));
    EXPECT_TRUE(EventPump::until([&] { return gauge->zoom() == fitted; }, 2000));

    // The wheel zooms around the mouse: down out, and up at 18 not at all.
    const wxPoint mouse(300, 150);
    ASSERT_TRUE(CanvasProbes::pointTo(gauge, mouse));
    const wxRealPointEx place = under(gauge, mouse);
    ASSERT_TRUE(CanvasProbes::xdotool("click 5"));
    ASSERT_TRUE(EventPump::until([&] { return gauge->zoom() == fitted - 1; }, 2000));
    const wxRealPointEx still = under(gauge, mouse);
    EXPECT_NEAR(still.x, place.x, 1e-6);
    EXPECT_NEAR(still.y, place.y, 1e-6);
    gauge->setZoom(18);
    ASSERT_TRUE(CanvasProbes::xdotool("click 4"));
    EventPump::forMs(150);
    EXPECT_EQ(gauge->zoom(), 18);

    // A drag of 256 pixels moves the map by one tile.
    const wxRealRect before = tiles(gauge);
    const wxPoint from = gauge->ClientToScreen(wxPoint(100, 150));
    const std::string at = std::to_string(from.x) + " " + std::to_string(from.y);
    ASSERT_TRUE(CanvasProbes::xdotool("mousemove --sync " + at + " mousedown 1"));
    EventPump::forMs(80);
    EXPECT_TRUE(gauge->isDraggingMap());
    ASSERT_TRUE(CanvasProbes::xdotool("mousemove --sync " + std::to_string(from.x + 256) + " " +
                                      std::to_string(from.y) + " mouseup 1"));
    EventPump::forMs(150);
    EXPECT_FALSE(gauge->isDraggingMap());
    EXPECT_NEAR(tiles(gauge).x, before.x - 1.0, 1e-6);
    EXPECT_NEAR(tiles(gauge).y, before.y, 1e-6);

    // While the layout is edited the keys and drags are the carrier's.
    m_groups.setEditMode(true);
    const wxRealRect edited = gauge->viewRect();
    ASSERT_TRUE(focus(gauge));
    ASSERT_TRUE(CanvasProbes::key("x"));
    ASSERT_TRUE(CanvasProbes::xdotool("mousemove --sync " + at + " mousedown 1 mousemove --sync " +
                                      std::to_string(from.x + 100) + " " + std::to_string(from.y) + " mouseup 1"));
    EventPump::forMs(150);
    EXPECT_EQ(gauge->zoom(), 18);
    EXPECT_FALSE(gauge->isDraggingMap());
    EXPECT_EQ(gauge->viewRect(), edited);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'X';
    key.SetEventObject(gauge);
    gauge->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(key.GetSkipped()) << "passed on";
    m_groups.setEditMode(false);
}

TEST_F(GPSRouteGaugeCommandsTest, TheContextMenuCopiesLongitudeThenLatitude)
{
    GPSRouteGauge* gauge = ready();
    const wxPoint point(200, 100);
    const wxRealPointEx place = under(gauge, point);
    EXPECT_EQ(gauge->positionText(point), wxString::Format("%f,%f", place.x, place.y));
    EXPECT_TRUE(wxRegEx("^-?[0-9]+\\.[0-9]{6},-?[0-9]+\\.[0-9]{6}$").Matches(gauge->positionText(point)));

    // The menu is shown also in edit mode; its entry is chosen by the keyboard.
    m_groups.setEditMode(true);
    ASSERT_TRUE(focus(gauge));
    ASSERT_TRUE(CanvasProbes::pointTo(gauge, point));
    ASSERT_EQ(std::system("(sleep 0.7; xdotool key Down Return) >/dev/null 2>&1 &"), 0);
    ASSERT_TRUE(CanvasProbes::xdotool("click 3"));
    EventPump::forMs(1200);
    m_groups.setEditMode(false);

    // Read as another program reads it, while this one serves it.
    const TempDir dir;
    const std::string out = std::string(dir.path().utf8_str()) + "/clip.txt";
    ASSERT_EQ(std::system(("(timeout 5 xclip -o -selection clipboard > '" + out + "') >/dev/null 2>&1 &").c_str()), 0);
    std::string text;
    EventPump::until(
        [&] {
            std::ifstream file(out);
            std::stringstream all;
            all << file.rdbuf();
            text = all.str();
            return !text.empty();
        },
        4000);
    EXPECT_EQ(text, std::string(gauge->positionText(point).utf8_str()));
    EventPump::forMs(200);
}

TEST_F(GPSRouteGaugeCommandsTest, TheHelpPanelListsTheKeysByTitleAndSlidesWhileFading)
{
    GPSRouteGauge* gauge = ready();
    bcLabel* panel = gauge->helpPanel();
    EXPECT_EQ(panel->getText(0), "Cache information\nHelp\nMove left\nZoom in\nZoom out");
    EXPECT_EQ(panel->getText(1), wxHotKeyManager::KeyString('I') + "\n" + wxHotKeyManager::KeyString('H') + "\n" +
                                     wxHotKeyManager::KeyString('L') + "\n" + wxHotKeyManager::KeyString('Z') + "\n" +
                                     wxHotKeyManager::KeyString('X'));
    const wxSize client = gauge->GetClientSize();
    const wxRect rect = panel->getRect();
    const wxPoint centred((client.x - rect.width) / 2, (client.y - rect.height) / 2);
    // The label fits itself to its text when drawn, a pixel or two off the size it was placed by.
    EXPECT_NEAR(rect.x, centred.x, 2);
    EXPECT_NEAR(rect.y, centred.y + 150, 2);
    EXPECT_EQ(panel->getFadeLevel(), 0);

    gauge->runCommand("HELP");
    EXPECT_TRUE(EventPump::until(
        [&] { return panel->getFadeLevel() == 100 && panel->getRect().GetPosition() == centred; }, 3000));
    gauge->runCommand("HELP");
    bool fadingWhileMoving = false;
    EXPECT_TRUE(EventPump::until(
        [&] {
            const int level = panel->getFadeLevel();
            const int y = panel->getRect().y;
            fadingWhileMoving |= level > 0 && level < 100 && y > centred.y && y < centred.y + 150;
            return level == 0 && panel->getRect().GetPosition() == centred + wxPoint(0, 150);
        },
        3000));
    EXPECT_TRUE(fadingWhileMoving);
}

TEST_F(GPSRouteGaugeCommandsTest, TheCacheReportCountsTheLayersAndAnEndedPassShowsNothing)
{
    GPSRouteGauge* gauge = ready();
    // The second press comes before the pass is through: the worker ends, nothing follows.
    gauge->runCommand("INFO");
    EXPECT_EQ(gauge->infoText(), "Calculating the size of directories...");
    gauge->runCommand("INFO");
    EXPECT_FALSE(gauge->isCacheWorkerRunning());
    EventPump::forMs(300);
    EXPECT_EQ(gauge->infoText(), "Calculating the size of directories...");
    EXPECT_TRUE(EventPump::until([&] { return gauge->infoLabel()->getFadeLevel() == 0; }, 3000));

    // A whole pass: a cache file of 1000 bytes in the first layer's folder.
    const wxString folder = gauge->mapServers()[0].m_layers[0].m_cacheDir;
    wxFileName::Mkdir(folder + "/1/2", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TempDir::writeText(folder + "/1/2/3.png", std::string(1000, 'x'));
    int memory = GPSRouteGauge::estimateCacheMemory(gauge->trackTiles());
    for (size_t s = 0; s < gauge->mapServers().GetCount(); ++s)
        for (size_t l = 0; l < gauge->mapServers()[s].m_layers.GetCount(); ++l)
            memory += GPSRouteGauge::estimateCacheMemory(gauge->mapServers()[s].m_layers[l].m_tileBitmaps);
    gauge->runCommand("INFO");
    ASSERT_TRUE(EventPump::until([&] { return gauge->infoText().StartsWith("Cache\n"); }, 5000));
    EXPECT_EQ(gauge->infoText(),
              "Cache\n - location: " + gauge->cacheRoot() + "\n - size: " +
                  wxFileName::GetHumanReadableSize(wxULongLong(1000), "Not available", 1) + "\n\nMemory usage: ~" +
                  wxFileName::GetHumanReadableSize(wxULongLong(memory), "Not available", 1));
    EXPECT_TRUE(EventPump::until([&] { return !gauge->isCacheWorkerRunning(); }, 2000));
    // The layers of the maps file cache below the documents folder, each in a folder of its own.
    wxFileName root = wxFileName::DirName(DirHelper::getDir(DirHelper::DIR_ECU_ROOT, false));
    root.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    EXPECT_EQ(gauge->cacheRoot(), root.GetPath());
}

TEST_F(GPSRouteGaugeCommandsTest, AGaugeGoneDuringAPassGetsNoReport)
{
    GPSRouteGauge* gauge = ready();
    gauge->toggleCacheInfo();
    EXPECT_EQ(gauge->infoText(), "Calculating the size of directories...");
    m_widgets.clear();
    gauge->unregisterViewer();
    delete gauge;
    // A report queued for the gauge would reach freed memory here.
    EventPump::forMs(300);
    EXPECT_TRUE(EventPump::until([] { return CommunicationThread::getThreadCount() == 0; }, 3000));
}

TEST_F(GPSRouteGaugeCommandsTest, WithoutServersTheReportComesAtOnceWithNothing)
{
    TempDir::writeText(SettingsDir::configDir() + "maps.xml", "<?xml version=\"1.0\"?>\n<MapsConfig/>\n");
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    ASSERT_EQ(gauge->mapServers().GetCount(), 0u);
    gauge->toggleCacheInfo();
    ASSERT_TRUE(EventPump::until([&] { return gauge->infoText().StartsWith("Cache\n"); }, 3000));
    EXPECT_TRUE(gauge->infoText().Contains(" - size: " +
                                           wxFileName::GetHumanReadableSize(wxULongLong(0), "Not available", 1)));
}

TEST(GPSRouteGaugeMemoryTest, EachBitmapCountsItsPixelsAndEightBytes)
{
    TileBitmapsByZoom cache;
    EXPECT_EQ(GPSRouteGauge::estimateCacheMemory(cache), 0);
    cache[3][1][1] = wxBitmap(16, 16, 24);
    cache[3][1][2] = wxNullBitmap;
    cache[4][0][0] = wxBitmap(10, 3, 32);
    const int pixels = 16 * 16 * cache[3][1][1].GetDepth() / 8 + 10 * 3 * cache[4][0][0].GetDepth() / 8;
    EXPECT_EQ(GPSRouteGauge::estimateCacheMemory(cache), pixels + 3 * 8);
}

// A page built again (the SD Card window closed, the link set online, the ECU back) builds its
// map anew: the new gauge fitted the route, grown since, and each return took the zoom a step
// or more further out. A live map built anew for the same row keeps the zoom its gauge left with,
// also one the user chose, around the route's middle; a log's track is a route of its own.
TEST_F(GPSRouteGaugeCommandsTest, ALiveMapBuiltAnewForItsRowKeepsTheZoomItsGaugeLeftWith)
{
    const auto gaugeOfRow = [&](int row) {
        GaugeProperties properties = record(532, 276, 12);
        properties.id = row;
        auto* gauge = new GPSRouteGauge(m_frame, wxID_ANY, &m_groups, m_descriptors, properties, &m_log);
        gauge->SetSize(532, 276);
        bind(gauge, "rpm");
        gauge->InitGauge();
        return gauge;
    };
    const struct
    {
        const char* what;
        int row;
        const char* leftShowing; // the history's file when the first gauge left
        int rowAgain;
        bool keeps;
    } cases[] = {
        {"the same row, live", 41, "", 41, true},
        {"another row", 42, "", 43, false},
        {"the first showed a log", 44, "lap.quorlog", 44, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_log.points.clear();
        m_log.add(47.50, 19.00);
        m_log.add(47.52, 19.04);
        m_log.fileName = c.leftShowing;
        GPSRouteGauge* first = gaugeOfRow(c.row);
        cacheVisibleTiles(first);
        paint(first);
        const int fitted = first->zoom();
        ASSERT_TRUE(first->runCommand("ZOOM_PLUS"));
        ASSERT_EQ(first->zoom(), fitted + 1) << "the user zoomed in";
        // Hidden with its page: the page goes later, after the new one is built.
        first->unregisterViewer();
        first->Hide();

        // The drive went on to the east: some ten times as wide, the route's fit is three
        // steps further out (2^3 < 10 < 2^4).
        m_log.fileName = "";
        m_log.add(47.52, 19.40);
        GPSRouteGauge* again = gaugeOfRow(c.rowAgain);
        if (c.keeps)
        {
            EXPECT_EQ(again->zoom(), fitted + 1);
            EXPECT_EQ(again->zoomSlider()->GetValue(), fitted + 1);
            // Around the middle of the grown route.
            const wxRealRect view = again->viewRect();
            EXPECT_NEAR(view.x + view.width / 2, 19.20, 1e-6);
        }
        else
        {
            EXPECT_LE(again->zoom(), fitted - 3) << "the grown route's fit";
        }
        again->unregisterViewer();
        again->Hide();
    }
}
