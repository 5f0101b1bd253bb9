/*
 * Exercises the route gauge as a map: which tiles it requests, how arriving tiles are stored and
 * trimmed, where the live position shows, and what the service selector and the error texts do.
 * Tests that need a gauge build it with make() and mostly call InitGauge() next, which sets the
 * view, the slider and the first tile requests. Tiles are mostly handed in as records through
 * notify(), while the tile manager's pending count shows what was requested. Positions and
 * repaints travel through the event loop, so those checks pump events first. The two cache tests
 * need no gauge and work on a tile map of their own.
 */
#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcRadioButton.h"
#include "toolkit/bitmapcanvas/bcSlider.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/maps/MapTileManager.h"
#include "foundation/maps/MapsConfig.h"
#include "foundation/maps/TileDesc.h"
#include "foundation/maps/TileMath.h"

#include "RouteGaugeFixture.h"
#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "foundation/maps/TileFixtures.h"
#include "support/FreshHotKeyTree.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>

#include <atomic>
#include <thread>

namespace
{
using GPSRouteGaugeMapTest = RouteGaugeFixture;
} // namespace

TEST_F(GPSRouteGaugeMapTest, WithoutATrackTheViewShowsTheConfiguredDefaultAndAsksForEachTileOnce)
{
    ConfigFile* settings = getConfigFile(0);
    ASSERT_NE(settings, nullptr);
    // The level is written before the gauge is made, so that after InitGauge() both zoom() and the
    // slider have to show 7.
    settings->write("/webservice/maps_default_level", wxString("7"));
    GPSRouteGauge* gauge = make();
    ASSERT_EQ(gauge->mapServers().GetCount(), 3u);
    EXPECT_EQ(gauge->selectedServer(), gauge->mapServers()[0].m_id);

    // Capture starts right before InitGauge(), so the counts at the end cover that call and the
    // one explicit updateMapView(). The track is read once, hence one "gpsdata" line, while the
    // view is worked out twice, hence two of each of the others.
    LogCapture log;
    gauge->InitGauge();
    EXPECT_EQ(gauge->zoom(), 7);
    ASSERT_NE(gauge->zoomSlider(), nullptr);
    EXPECT_EQ(gauge->zoomSlider()->GetValue(), 7);
    const wxRealRect tiles = TileMath::degreesToTiles(gauge->viewRect(), 7);
    // The middle of the view is compared in tile units, where 1.0 is one whole tile, so the
    // tolerance of 1e-9 lies far below a pixel.
    EXPECT_NEAR(tiles.x + tiles.width / 2, TileMath::lonToTileX(19.040505, 7), 1e-9);
    EXPECT_NEAR(tiles.y + tiles.height / 2, TileMath::latToTileY(47.498358, 7), 1e-9);
    // Only the shown layer of the selected service, the view plus one column and row.
    const wxRect wanted = TileMath::viewTileRequestRect(gauge->viewRect(), 7);
    // Streets also has a second layer with show="0". Had it been requested too, the count would be
    // twice this product.
    EXPECT_EQ(gauge->tileManager()->pendingCount(), static_cast<size_t>(wanted.width * wanted.height));
    MapLayerDesc* base = &gauge->mapServers()[0].m_layers[0];
    EXPECT_TRUE(gauge->tileManager()->isPending(TileDesc(wanted.x, wanted.y, 7, base)));
    // The opposite corner of the rectangle. The -1 is needed because width and height count tiles:
    // 4 columns starting at 69 end at 72.
    EXPECT_TRUE(gauge->tileManager()->isPending(
        TileDesc(wanted.x + wanted.width - 1, wanted.y + wanted.height - 1, 7, base)));
    // The same view again: tiles that are still pending count as requested, so the total must not
    // grow.
    gauge->updateMapView();
    EXPECT_EQ(gauge->tileManager()->pendingCount(), static_cast<size_t>(wanted.width * wanted.height));
    EXPECT_EQ(log.countContaining("gpsdata c=0"), 1u);
    EXPECT_EQ(log.countContaining("route rect: "), 2u);
    EXPECT_EQ(log.countContaining("map: "), 2u);
}

TEST_F(GPSRouteGaugeMapTest, VisibleTilesAreAskedForOnlyOnceDrawnAndOnlyWhenMissing)
{
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    const size_t first = gauge->tileManager()->pendingCount();
    // The other service: nothing until a tile rectangle has been drawn.
    const int terrain = gauge->mapServers()[1].m_id;
    gauge->selectMapServer(terrain);
    EXPECT_EQ(gauge->tileManager()->pendingCount(), first);

    // Back to the first service, so that the later change to terrain is a real switch. Selecting
    // the service already chosen requests nothing, as the end of this test shows.
    gauge->selectMapServer(gauge->mapServers()[0].m_id);
    const wxRect visible = TileMath::visibleTileRect(gauge->viewRect(), gauge->zoom());
    gauge->setDrawnTiles(visible);
    MapLayerDesc* relief = &gauge->mapServers()[1].m_layers[0];
    wxVariantHash held = tileRecord(relief, visible.x, visible.y, gauge->zoom(), 8);
    // One relief tile is delivered while its service is not selected, and must be kept all the
    // same. The switch then has one tile less to request.
    gauge->notify(held);
    gauge->selectMapServer(terrain);
    EXPECT_EQ(gauge->selectedServer(), terrain);
    EXPECT_TRUE(gauge->redrawRequested());
    // The requests of the first service stay pending and the new ones come on top, less the tile
    // already held. With 4 x 3 visible tiles that makes first + 11.
    EXPECT_EQ(gauge->tileManager()->pendingCount(), first + visible.width * visible.height - 1);
    EXPECT_FALSE(gauge->tileManager()->isPending(TileDesc(visible.x, visible.y, gauge->zoom(), relief)));
    // The same service again asks for nothing.
    const size_t now = gauge->tileManager()->pendingCount();
    gauge->selectMapServer(terrain);
    EXPECT_EQ(gauge->tileManager()->pendingCount(), now);
}

TEST_F(GPSRouteGaugeMapTest, TrackSetsTheViewAndTheNearestPointPlacesThePointer)
{
    // The points must be in the log before the gauge reads it. Longitudes run from 19.00 to 19.08,
    // which gives the route rectangle its width of 0.08, and the view has to contain the middle of
    // the route at 19.04, 47.51.
    m_log.add(47.50, 19.00);
    m_log.add(47.52, 19.04);
    m_log.add(47.50, 19.08);
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    EXPECT_EQ(gauge->trackSize(), 3u);
    EXPECT_NEAR(gauge->routeRect().x, 19.00, 1e-12);
    EXPECT_NEAR(gauge->routeRect().width, 0.08, 1e-12);
    EXPECT_TRUE(gauge->viewRect().Contains(19.04, 47.51));

    // Equally far from the first and the second point: the earlier one.
    const DoubleHash* tie = gauge->findNearestTrackPoint(19.02, 47.51);
    // Both candidates lie 0.02 degrees of longitude and 0.01 of latitude away, so the order in the
    // track decides.
    ASSERT_NE(tie, nullptr);
    EXPECT_DOUBLE_EQ(tie->find("longitudeDec")->second, 19.00);
    // Plain differences in degrees count, without wrapping at the date line: 189.00 to the first
    // point against 189.08 to the last. Measured the short way round the globe, the last point
    // would be the nearer one.
    const DoubleHash* far = gauge->findNearestTrackPoint(-170.0, -80.0);
    ASSERT_NE(far, nullptr);
    EXPECT_DOUBLE_EQ(far->find("longitudeDec")->second, 19.00);

    // A live position goes through the event loop and shows on the track.
    DoubleHash live = position(47.515, 19.05);
    gauge->refresh(&live);
    // No events have run since refresh(), so the position must still be unset.
    EXPECT_EQ(gauge->position(), wxDefaultRealPoint);
    ASSERT_TRUE(EventPump::until([&] { return gauge->position() != wxDefaultRealPoint; }));
    // x holds the longitude and y the latitude. The value is the live 19.05 itself, not the
    // nearest track point at 19.04.
    EXPECT_NEAR(gauge->position().x, 19.05, 1e-12);

    // The receiver lost, either coordinate or both: no pointer, not one at the track point
    // nearest to the missing-value mark; the next live position shows again.
    const struct
    {
        double lat, lon;
    } lost[] = {{LiveValue::kNone, LiveValue::kNone}, {47.515, LiveValue::kNone}, {LiveValue::kNone, 19.05}};
    for (const auto& one : lost)
    {
        SCOPED_TRACE(testing::Message() << one.lat << " " << one.lon);
        DoubleHash gone = position(one.lat, one.lon);
        gauge->refresh(&gone);
        EXPECT_TRUE(EventPump::until([&] { return gauge->position() == wxDefaultRealPoint; }, 1000));
        // Each pass ends with the pointer showing again. The next pass needs that, because its
        // wait for a missing pointer would otherwise succeed at once and prove nothing; that is
        // why the check after this line is an ASSERT.
        gauge->refresh(&live);
        ASSERT_TRUE(EventPump::until([&] { return gauge->position() != wxDefaultRealPoint; }, 1000));
    }

    // With one point left there is no track to place the pointer on.
    std::vector<std::unique_ptr<DoubleHash>> one;
    one.push_back(std::make_unique<DoubleHash>(position(47.5, 19.0)));
    // The gauge takes over the points, so the vector must not be used afterwards.
    gauge->setTrackPoints(std::move(one));
    EXPECT_EQ(gauge->findNearestTrackPoint(19.0, 47.5), nullptr);
    gauge->refresh(&live);
    // A fixed wait, because the check is that nothing appears and there is no condition to wait
    // for. The loop above left the pointer showing, so it must also have been removed by now.
    EventPump::forMs(50);
    EXPECT_EQ(gauge->position(), wxDefaultRealPoint);
    gauge->setTrackPoints({});
    EXPECT_EQ(gauge->trackSize(), 0u);
}

TEST_F(GPSRouteGaugeMapTest, LivePositionsNeedInitialisationAndBothCoordinatesAndComeOverFromWorkers)
{
    m_log.add(47.50, 19.00);
    m_log.add(47.52, 19.04);
    GPSRouteGauge* gauge = make();
    DoubleHash live = position(47.51, 19.02);
    // Sent before InitGauge(). It must be dropped and not kept for later: the position is still
    // unset after initialisation further down.
    gauge->refresh(&live);
    EventPump::forMs(50);
    EXPECT_EQ(gauge->position(), wxDefaultRealPoint);

    gauge->InitGauge();
    LogCapture log;
    DoubleHash half;
    // Only the latitude is present. A missing key is logged, and the position stays as it was.
    half["latitudeDec"] = 47.5;
    gauge->refresh(&half);
    EventPump::forMs(50);
    EXPECT_EQ(log.countContaining("GPSRouteGauge::refresh"), 1u);
    EXPECT_EQ(gauge->position(), wxDefaultRealPoint);

    // A worker's refresh touches no window: the position changes only once the loop runs.
    std::atomic<int> asserts{0};
    // wxSetAssertHandler takes a plain function, so the lambda cannot capture anything and reaches
    // the counter through this static pointer. It is set in a separate statement because an
    // initialiser of the static would run only once, while the counter is a local of each run.
    static std::atomic<int>* counter = nullptr;
    counter = &asserts;
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++*counter; });
    std::thread worker([&] { gauge->refresh(&live); });
    // Joined before the old handler is put back, so that asserts raised on the worker are counted.
    // The event loop does not run in between, which lets the check below see the position still
    // unset.
    worker.join();
    wxSetAssertHandler(previous);
    EXPECT_EQ(asserts.load(), 0);
    EXPECT_EQ(gauge->position(), wxDefaultRealPoint);
    ASSERT_TRUE(EventPump::until([&] { return gauge->position() != wxDefaultRealPoint; }));
    EXPECT_NEAR(gauge->position().y, 47.51, 1e-12);
}

TEST_F(GPSRouteGaugeMapTest, SymbolsAreRequestedOnceAndNotTheConfiguredOne)
{
    GPSRouteGauge* gauge = make();
    gauge->registerSymbols();
    // The second call must not add another use: each coordinate keeps a count of 1. "rpm" is the
    // name that make() passes to bind(), and the gauge must not request it here.
    gauge->registerSymbols();
    EXPECT_EQ(m_manager.getUseCount("latitudeDec"), 1);
    EXPECT_EQ(m_manager.getUseCount("longitudeDec"), 1);
    EXPECT_EQ(m_manager.getUseCount("rpm"), 0);
}

TEST_F(GPSRouteGaugeMapTest, ArrivingTilesAreStoredReplacedAndRepaintedOncePerTick)
{
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    MapLayerDesc* base = &gauge->mapServers()[0].m_layers[0];
    // Lets the repaints caused by InitGauge() happen first, so that the count taken next is
    // settled.
    EventPump::forMs(60);
    const int before = gauge->repaintCount();
    // Fifty tiles, columns 100 to 149, arrive without the event loop running in between, so they
    // must be merged into one repaint.
    for (int i = 0; i < 50; ++i)
    {
        wxVariantHash record = tileRecord(base, 100 + i, 200, 9, 8);
        gauge->notify(record);
    }
    EventPump::forMs(100);
    EXPECT_EQ(gauge->repaintCount(), before + 1);

    // The same zoom, column and row as the first tile above, but 16 pixels wide instead of 8. The
    // width read back shows that the new image replaced the old one.
    wxVariantHash again = tileRecord(base, 100, 200, 9, 16);
    gauge->notify(again);
    EXPECT_EQ(base->m_tileBitmaps[9][100][200].GetWidth(), 16);

    // Broken records and tiles of no layer of ours change nothing.
    LogCapture log;
    // Each broken record loses one of its two entries, which is why both log lines report a size
    // of 1.
    wxVariantHash noTile = again;
    noTile.erase("tile");
    gauge->notify(noTile);
    wxVariantHash noImage = again;
    noImage.erase("image");
    gauge->notify(noImage);
    EXPECT_EQ(log.countContaining("no tile, hash size=1"), 1u);
    EXPECT_EQ(log.countContaining("no image, hash size=1"), 1u);
    // A well-formed record for a layer that belongs to none of the gauge's services. Its own tile
    // map has to stay empty, and a record with a null layer must be ignored rather than followed.
    MapLayerDesc stranger("x", "http://127.0.0.1:9/%zoom/%x/%y.png", "/tmp/x", wxBITMAP_TYPE_PNG);
    wxVariantHash foreign = tileRecord(&stranger, 1, 1, 9, 8);
    gauge->notify(foreign);
    EXPECT_TRUE(stranger.m_tileBitmaps.empty());
    wxVariantHash layerless = tileRecord(nullptr, 1, 1, 9, 8);
    gauge->notify(layerless);
    // Something else than an image under "image" is dropped, not cast.
    wxVariantHash wrongKind = tileRecord(base, 3, 3, 9, 8);
    wrongKind["image"] = wxString("not a picture");
    gauge->notify(wrongKind);
    EXPECT_FALSE(GPSRouteGauge::hasTile(TileDesc(3, 3, 9, base), base->m_tileBitmaps));
}

TEST_F(GPSRouteGaugeMapTest, SelectorHasAButtonPerServiceOverABackdropAndSwitchesOnce)
{
    GPSRouteGauge* gauge = make();
    const std::vector<bcRadioButton*>& buttons = gauge->serverButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(gauge->selectedServer(), gauge->mapServers()[0].m_id);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    // The union of all buttons is the area the backdrop must surround by 2 pixels on each side: 55
    // - 2 = 53, 20 - 2 = 18, and 4 more in width and height. A height above two buttons shows that
    // the three are stacked.
    wxRect block = buttons[0]->getRect();
    for (bcRadioButton* button : buttons)
        block.Union(button->getRect());
    EXPECT_EQ(block.GetPosition(), wxPoint(55, 20));
    EXPECT_GT(block.height, buttons[0]->getRect().height * 2);
    ASSERT_NE(gauge->selectorBackdrop(), nullptr);
    EXPECT_EQ(gauge->selectorBackdrop()->getRect(), wxRect(53, 18, block.width + 4, block.height + 4));

    gauge->InitGauge();
    // Set by hand, because a switch requests tiles only for a rectangle that has been drawn. The
    // pause after it lets the redraw of InitGauge() pass, so that the flag checked below is down
    // before the first event.
    gauge->setDrawnTiles(TileMath::visibleTileRect(gauge->viewRect(), gauge->zoom()));
    EventPump::forMs(60);
    const size_t before = gauge->tileManager()->pendingCount();
    const int photo = gauge->mapServers()[2].m_id;
    // The event's id is the id of the service. ProcessEvent handles it before returning, so the
    // checks need no event loop.
    wxCommandEvent same(wxEVT_COMMAND_RADIOBUTTON_SELECTED, gauge->mapServers()[0].m_id);
    gauge->GetEventHandler()->ProcessEvent(same);
    EXPECT_EQ(gauge->tileManager()->pendingCount(), before);
    EXPECT_FALSE(gauge->redrawRequested());
    wxCommandEvent other(wxEVT_COMMAND_RADIOBUTTON_SELECTED, photo);
    gauge->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(gauge->selectedServer(), photo);
    EXPECT_GT(gauge->tileManager()->pendingCount(), before);
    EXPECT_TRUE(gauge->redrawRequested());
}

// A click on the service already chosen: no tile asked for, none dropped, no overlay
// dropped, the selector as it was, and nothing written to the settings.
TEST_F(GPSRouteGaugeMapTest, ClickingTheChosenServiceAgainReloadsClearsAndWritesNothing)
{
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    ASSERT_TRUE(EventPump::until([&] { return gauge->IsShownOnScreen(); }, 5000));
    const wxRect visible = TileMath::visibleTileRect(gauge->viewRect(), gauge->zoom());
    gauge->setDrawnTiles(visible);
    MapLayerDesc* base = &gauge->mapServers()[0].m_layers[0];
    wxVariantHash arrived = tileRecord(base, visible.x, visible.y, gauge->zoom(), 8);
    gauge->notify(arrived);
    gauge->trackTiles()[gauge->zoom()][visible.x][visible.y] = wxBitmap(8, 8);
    // A null bitmap as an overlay entry: it must survive the click just like the real one, so the
    // size check below expects two columns, x and x + 1.
    gauge->trackTiles()[gauge->zoom()][visible.x + 1][visible.y] = wxNullBitmap;
    // The first view's loads all end (the service refuses them) before the click.
    ASSERT_TRUE(EventPump::until([&] { return gauge->tileManager()->pendingCount() == 0; }, 10000));
    // A further pause and a second check make sure that the zero lasts, and that no failed tile is
    // requested again before the click.
    EventPump::forMs(300);
    ASSERT_EQ(gauge->tileManager()->pendingCount(), 0u);
    ConfigFile* settings = getConfigFile(0);
    ASSERT_NE(settings, nullptr);
    const wxString settingsPath = settings->getFilePath();
    // The file need not exist yet. A missing file reads as empty text both here and after the
    // click, so a file that appears with content counts as a write too.
    const std::string settingsBefore = wxFileExists(settingsPath) ? TempDir::readText(settingsPath) : std::string();
    const std::vector<bcRadioButton*>& buttons = gauge->serverButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const int chosen = gauge->selectedServer();
    const wxRect backdrop = gauge->selectorBackdrop()->getRect();
    // Equal bytes before and after the click mean that the layer's cache neither lost nor gained
    // tiles. The ASSERT keeps the comparison from passing on an empty cache.
    const size_t cached = GPSRouteGauge::tileCacheBytes(base->m_tileBitmaps);
    ASSERT_GT(cached, 0u);

    const wxRect first = buttons[0]->getRect();
    ASSERT_TRUE(CanvasProbes::clickAt(gauge, wxPoint(first.x + first.width / 2, first.y + first.height / 2)));
    EventPump::forMs(200);
    EXPECT_EQ(gauge->selectedServer(), chosen);
    EXPECT_EQ(gauge->tileManager()->pendingCount(), 0u) << "nothing asked for again";
    EXPECT_EQ(GPSRouteGauge::tileCacheBytes(base->m_tileBitmaps), cached);
    EXPECT_TRUE(GPSRouteGauge::hasTile(TileDesc(visible.x, visible.y, gauge->zoom(), base), base->m_tileBitmaps));
    ASSERT_EQ(gauge->trackTiles()[gauge->zoom()].size(), 2u) << "the overlays stay";
    EXPECT_TRUE(gauge->trackTiles()[gauge->zoom()][visible.x][visible.y].IsOk());
    EXPECT_EQ(gauge->selectorBackdrop()->getRect(), backdrop);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[2]->isChecked());
    EXPECT_EQ(wxFileExists(settingsPath) ? TempDir::readText(settingsPath) : std::string(), settingsBefore);

    // The same click on another service does switch: the click above did arrive.
    const wxRect third = buttons[2]->getRect();
    ASSERT_TRUE(CanvasProbes::clickAt(gauge, wxPoint(third.x + third.width / 2, third.y + third.height / 2)));
    EXPECT_TRUE(EventPump::until([&] { return gauge->selectedServer() == gauge->mapServers()[2].m_id; }, 2000));
}

TEST(GPSRouteGaugeCacheTest, HasTileNeedsZoomColumnAndRow)
{
    TileBitmapsByZoom cache;
    // An empty bitmap is stored on purpose: hasTile() asks whether the entry exists, not whether
    // its image can be drawn. The other cases change one coordinate each and must miss.
    cache[5][10][20] = wxBitmap();
    const struct
    {
        int zoom, x, y;
        bool has;
    } cases[] = {{5, 10, 20, true}, {4, 10, 20, false}, {5, 11, 20, false}, {5, 10, 21, false}};
    for (const auto& c : cases)
        EXPECT_EQ(GPSRouteGauge::hasTile(TileDesc(c.x, c.y, c.zoom, nullptr), cache), c.has)
            << c.zoom << "/" << c.x << "/" << c.y;
}

TEST(GPSRouteGaugeCacheTest, BudgetDropsOtherZoomsFirstThenFarTilesButNeverDrawnOnes)
{
    TileBitmapsByZoom cache;
    const wxBitmap tile(16, 16, 24);
    // The size of one tile is measured with the function under test, so the budgets below are
    // whole tiles whatever a bitmap counts for.
    const size_t one = GPSRouteGauge::tileCacheBytes({{0, {{0, {{0, tile}}}}}});
    // Eight entries in all: columns 0 to 5 at zoom 9, plus one each at zooms 12 and 10. wxBitmap
    // shares its pixels between copies, yet the budget counts every entry in full.
    for (int x = 0; x < 6; ++x)
        cache[9][x][0] = tile;
    cache[12][0][0] = tile;
    cache[10][0][0] = tile;
    // Columns 0 to 2 of row 0 at zoom 9 are the drawn tiles, which no budget may remove.
    const wxRect drawn(0, 0, 3, 1);
    // Room for seven: the farthest zoom goes.
    EXPECT_EQ(GPSRouteGauge::trimTileCache(cache, 7 * one, 9, drawn), 7 * one);
    // Eight tiles against a budget of seven: one has to go. Zoom 12 is three levels from the
    // current 9 and zoom 10 only one, so 12 goes, and its key goes with it.
    EXPECT_EQ(cache.count(12), 0u);
    EXPECT_EQ(cache.count(10), 1u);
    // Room for four: zoom 10 and the two tiles farthest from the drawn ones.
    EXPECT_EQ(GPSRouteGauge::trimTileCache(cache, 4 * one, 9, drawn), 4 * one);
    EXPECT_EQ(cache.count(10), 0u);
    // Dropping zoom 10 leaves six tiles, two too many. Columns 5 and 4 go, being three and two
    // columns from the drawn edge at 2, while column 3 right beside it stays.
    EXPECT_EQ(cache[9].size(), 4u);
    EXPECT_EQ(cache[9].count(3), 1u);
    // No room at all: the drawn tiles stay.
    EXPECT_EQ(GPSRouteGauge::trimTileCache(cache, 0, 9, drawn), 3 * one);
    // The returned size is what is left and can exceed the budget: 0 was allowed and three tiles
    // remain.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(cache[9].count(x), 1u) << x;
}

TEST_F(GPSRouteGaugeMapTest, ConstructionFillsTheDrawingTableAndRegistersBothErrorTiles)
{
    GPSRouteGauge* gauge = make();
    const struct
    {
        const char* name;
        wxColour colour;
    } colours[] = {
        {"pathlinecolor", wxColour(0, 0, 255, 200)}, {"pathlinehlcolor", wxColour(0, 255, 0, 200)},
        {"pointercolor", wxColour(0, 255, 0, 200)},  {"pointercolor2", wxColour(255, 0, 0, 255)},
        {"bordercolor", wxColour(0, 0, 0, 255)},     {"nosuchcolour", wxNullColour},
    };
    // An unknown name gives the null colour rather than an error. The numeric getters below give 0
    // in the same way.
    for (const auto& c : colours)
        EXPECT_EQ(gauge->getColourProperty(c.name), c.colour) << c.name;
    EXPECT_DOUBLE_EQ(gauge->getDoubleProperty("pathlinewidth"), 2.0);
    EXPECT_DOUBLE_EQ(gauge->getDoubleProperty("pathlinehlwidth"), 6.0);
    EXPECT_EQ(gauge->getLongProperty("pointersize"), 14);
    EXPECT_DOUBLE_EQ(gauge->getDoubleProperty("missing"), 0.0);
    EXPECT_EQ(gauge->getLongProperty("missing"), 0);
    // A colour name holding something else reads as no colour.
    gauge->drawProperties()["bordercolor"] = 3.0;
    EXPECT_EQ(gauge->getColourProperty("bordercolor"), wxNullColour);

    // Each refused tile is a white square with its dark red text in the middle.
    for (const int code : {404, 403})
    {
        SCOPED_TRACE(code);
        const wxImage* tile = gauge->tileManager()->errorImage(code);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(tile->GetSize(), wxSize(256, 256));
        // A point near the corner lies outside the text and shows the background alone: white with
        // an alpha of 200.
        EXPECT_EQ(tile->GetAlpha(2, 2), 200);
        EXPECT_EQ(wxColour(tile->GetRed(2, 2), tile->GetGreen(2, 2), tile->GetBlue(2, 2)), *wxWHITE);
        // Starting values beyond both ends, so that the first matching pixel sets top as well as
        // bottom.
        int red = 0, top = 256, bottom = -1;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (tile->GetRed(x, y) > 120 && tile->GetGreen(x, y) < 90 && tile->GetBlue(x, y) < 90)
                {
                    ++red;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // This check has to go with the next one: without a single red pixel, top and bottom would
        // keep 256 and -1, whose middle of 127.5 would pass as centred.
        EXPECT_GT(red, 100);
        EXPECT_NEAR((top + bottom) / 2.0, 128.0, 12.0);
    }
    EXPECT_EQ(gauge->tileManager()->errorImage(500), nullptr);
    // The two texts differ, so the two pictures do.
    const wxImage* a = gauge->tileManager()->errorImage(404);
    const wxImage* b = gauge->tileManager()->errorImage(403);
    // Three bytes per pixel, as wxImage keeps its alpha values in a separate array.
    EXPECT_NE(0, memcmp(a->GetData(), b->GetData(), 256 * 256 * 3));

    // The panels wait unseen, the help panel below the widget; the worker is idle.
    ASSERT_NE(gauge->helpPanel(), nullptr);
    ASSERT_NE(gauge->infoLabel(), nullptr);
    EXPECT_EQ(gauge->helpPanel()->getFadeLevel(), 0);
    EXPECT_EQ(gauge->infoLabel()->getFadeLevel(), 0);
    // The gauge is 276 pixels high, and the panel starts 20 below its lower edge.
    EXPECT_EQ(gauge->helpPanel()->getRect().GetPosition(), wxPoint(20, 276 + 20));
    EXPECT_FALSE(gauge->isCacheWorkerRunning());
}

TEST_F(GPSRouteGaugeMapTest, TheClassIsMadeByNameAndInitialisationIsTimedAndShowsTheHelpKey)
{
    FreshHotKeyTree hotKeyTree;
    wxClassInfo* info = wxClassInfo::FindClass("GPSRouteGauge");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(QuorWidgetBase)));
    // Created through the wx class information, with no window behind it. Such an object must
    // exist without children, slider or tile manager, and made deletes it at the end.
    std::unique_ptr<wxObject> made(info->CreateObject());
    auto* bare = dynamic_cast<GPSRouteGauge*>(made.get());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->tileManager(), nullptr);
    EXPECT_EQ(bare->zoomSlider(), nullptr);
    EXPECT_TRUE(bare->getChildren().empty());

    GPSRouteGauge* gauge = make();
    EXPECT_EQ(wxString(gauge->GetClassInfo()->GetClassName()), "GPSRouteGauge");
    // InitGauge() must add exactly one child, and as the last one: the key hint, whose top lies 35
    // pixels above the lower edge of the client area.
    const size_t before = gauge->getChildren().size();
    LogCapture log;
    gauge->InitGauge();
    EXPECT_EQ(log.countContaining("Execute time: "), 1u);
    EXPECT_EQ(log.countContaining("GPSRouteGauge::InitGauge"), 1u);
    ASSERT_EQ(gauge->getChildren().size(), before + 1);
    auto* hint = dynamic_cast<bcLabel*>(gauge->getChildren().back());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getText(), "Help: press F1");
    EXPECT_EQ(hint->getRect().GetPosition(), wxPoint(15, gauge->GetClientSize().y - 35));
    ASSERT_NE(gauge->frameOverlay(), nullptr);
    EXPECT_EQ(gauge->frameOverlay()->GetSize(), gauge->GetSize());
}

// A map service on loopback whose every tile declares 60000 x 60000 pixels: no tile is
// decoded, none is asked for twice, and the words over the empty map say why instead of
// "being fetched" for ever.
TEST_F(GPSRouteGaugeMapTest, TilesThatDeclareHugeSidesAreRefusedAndTheMapSaysWhy)
{
    HttpTestServer tiles;
    // The same answer for any path. Decoded at three bytes a pixel, such an image would take 10.8
    // GB, so it has to be refused by its declared sides.
    tiles.setDefault([](const HttpTestServer::Request&) {
        return HttpTestServer::text(200, TileFixtures::pngSides(60000, 60000));
    });
    const std::string base = tiles.baseUrl();
    // Replaces the maps file written by SetUp(). This has to happen before make(), as the gauge
    // has its list of services once it is built.
    TempDir::writeText(SettingsDir::configDir() + "maps.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapsConfig>\n  <MapServer title=\"Streets\">\n"
                       "    <Layer title=\"base\" server=\"" +
                           base +
                           "/s/%zoom/%x/%y.png\" cachedir=\"%quordocuments%/s\" imagetype=\"wxBITMAP_TYPE_PNG\"/>\n"
                           "  </MapServer>\n</MapsConfig>\n");
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    // Taken before the event loop runs, so that it holds the full number of first requests. Later
    // that number must equal both the refusals and the requests the server saw, that is, one
    // request per tile.
    const size_t asked = gauge->tileManager()->pendingCount();
    ASSERT_GT(asked, 0u);
    const wxString refused = "No map: the map service sent tiles that cannot be used. The PNG map tile was not "
                             "used: it declares 60000 x 60000 pixels, more than 2048 x 2048 or none.";
    // Painted by the gauge itself, as each refusal comes.
    EXPECT_TRUE(EventPump::until([&] { return gauge->noMapReason() == refused; }, 15000)) << gauge->noMapReason();
    EXPECT_EQ(gauge->tileManager()->pendingCount(), 0u);
    EXPECT_EQ(gauge->tileManager()->refusedCount(), asked);
    EXPECT_EQ(tiles.requestCount(), asked);
    // The view asks again: nothing goes to the service, the words stay.
    gauge->updateMapView();
    EventPump::forMs(300);
    EXPECT_EQ(tiles.requestCount(), asked);
    EXPECT_EQ(gauge->noMapReason(), refused);
    // Nothing of them is kept in the cache.
    const wxString cache = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + "s";
    wxArrayString cached;
    // The folder may not exist when nothing was stored, and then the list simply stays empty.
    if (wxDirExists(cache))
        wxDir::GetAllFiles(cache, &cached);
    // The message after the check is evaluated only when it fails, so cached[0] is not touched on
    // an empty list.
    EXPECT_TRUE(cached.empty()) << cached[0];
}
