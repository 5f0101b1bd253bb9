#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "toolkit/bitmapcanvas/bcSlider.h"
#include "foundation/maps/MapTileManager.h"
#include "foundation/maps/TileMath.h"

#include "RouteGaugeFixture.h"
#include "tuning/editors/ScreenShots.h"
#include "support/TempDir.h"

#include <wx/dcmemory.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
constexpr int kZoom = 12;

// A map of 2 x 1 tiles at zoom 12 whose west edge lies 0.3 tile into column 100, with tiles of
// one colour each from column 97 to 104 and row 198 to 203, and a track over it.
class GPSRouteGaugeDrawTest : public RouteGaugeFixture
{
protected:
    GPSRouteGauge* shown()
    {
        GPSRouteGauge* gauge = make();
        gauge->InitGauge();
        gauge->setView(TileMath::tilesToDegrees(wxRealRect(100.3, 200.4, 2, 1), kZoom), kZoom);
        layer = &gauge->mapServers()[0].m_layers[0];
        for (int x = 97; x <= 104; ++x)
            for (int y = 198; y <= 203; ++y)
                layer->m_tileBitmaps[kZoom][x][y] = wxBitmap(tileImage(x, y));
        return gauge;
    }
    static wxColour tileColour(int x, int y)
    {
        return wxColour(static_cast<unsigned char>(40 + (x % 8) * 25), static_cast<unsigned char>(60 + (y % 8) * 20),
                        150);
    }
    static wxImage tileImage(int x, int y)
    {
        wxImage image(256, 256);
        const wxColour c = tileColour(x, y);
        image.SetRGB(wxRect(0, 0, 256, 256), c.Red(), c.Green(), c.Blue());
        // A lighter square in the middle shows where each tile sits.
        image.SetRGB(wxRect(96, 96, 64, 64), 230, 230, 230);
        return image;
    }
    // The track in tile units of zoom 12.
    void addTrackPoint(double tx, double ty)
    {
        m_log.add(TileMath::tileYToLat(ty, kZoom), TileMath::tileXToLon(tx, kZoom));
    }
    static wxImage paint(GPSRouteGauge* gauge)
    {
        wxBitmap bitmap(gauge->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            gauge->render(dc);
        }
        return bitmap.ConvertToImage();
    }
    static wxColour at(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // The client pixel of a point in tile units of the view above.
    static wxPoint pixelOf(double tx, double ty)
    {
        return wxPoint(10 + static_cast<int>(std::lround((tx - 100.3) * 256)),
                       10 + static_cast<int>(std::lround((ty - 200.4) * 256)));
    }
    // Anti-aliasing may differ by a little; a misplaced tile or line changes thousands of pixels.
    static void expectPicture(const wxImage& image, const char* name)
    {
        const TempDir dir;
        const wxString actual = dir.path() + "/" + name;
        ASSERT_TRUE(image.SaveFile(actual, wxBITMAP_TYPE_PNG));
        // For reviewing a new picture before it becomes the reference.
        if (getenv("TB_KEEP_PICTURES") != nullptr)
            wxCopyFile(actual, wxString(getenv("TB_KEEP_PICTURES")) + "/" + name);
        const wxString reference = wxString(TestPaths::dataDir()) + "/maps/" + name;
        ASSERT_TRUE(wxFileExists(reference)) << reference;
        const long differing = ScreenShots::differingPixels(actual, std::string(reference.utf8_str()));
        EXPECT_GE(differing, 0) << "compare failed for " << reference;
        EXPECT_LT(differing, 150) << name;
    }
    MapLayerDesc* layer = nullptr;
};
} // namespace

TEST_F(GPSRouteGaugeDrawTest, TilesLieAtTheirPixelsAndColumnsBeforeTheViewAreStillDrawn)
{
    GPSRouteGauge* gauge = shown();
    const wxImage image = paint(gauge);
    // Only the cached tiles near the view: from two columns and rows before it to its far edge.
    EXPECT_EQ(gauge->drawnTiles(), wxRect(wxPoint(99, 199), wxPoint(102, 201)));
    const struct
    {
        int x, y;
        double tx, ty;
    } tiles[] = {{100, 200, 100.8, 200.8}, {101, 200, 101.5, 200.8}, {100, 201, 100.8, 201.2}, {101, 201, 101.5, 201.2}};
    for (const auto& t : tiles)
    {
        const wxPoint p = pixelOf(t.tx, t.ty);
        EXPECT_TRUE(near(at(image, p.x, p.y), tileColour(t.x, t.y), 2)) << t.x << "/" << t.y;
    }
    // Each tile's light middle square lies where the tile does.
    for (const wxPoint middle : {pixelOf(100.5, 200.5), pixelOf(101.5, 200.5)})
        EXPECT_TRUE(near(at(image, middle.x, middle.y), wxColour(230, 230, 230), 2)) << middle.x;
    // The frame: a veil over the margin, the dark outline at the map's edge.
    const wxColour veiled = at(image, 3, 100);
    EXPECT_GT(veiled.Red(), tileColour(100, 200).Red());
    EXPECT_LT(at(image, 10, 100).Red(), 40);
    // Nothing is asked for while painting.
    const size_t pending = gauge->tileManager()->pendingCount();
    paint(gauge);
    EXPECT_EQ(gauge->tileManager()->pendingCount(), pending);
}

TEST_F(GPSRouteGaugeDrawTest, TheTrackIsDrawnOnItsHaloOnceForEachTileAndZoom)
{
    addTrackPoint(100.5, 200.5);
    addTrackPoint(101.5, 200.5);
    addTrackPoint(101.5, 200.9);
    GPSRouteGauge* gauge = shown();
    const wxImage image = paint(gauge);
    // Two tiles hold the track; the others are marked empty.
    EXPECT_EQ(gauge->overlayRenders(), 2);
    const wxBitmap& overlay = gauge->trackTiles()[kZoom][100][200];
    ASSERT_TRUE(overlay.IsOk());
    EXPECT_EQ(overlay.GetSize(), wxSize(257, 257)) << "margin 0: a tile and a pixel";
    EXPECT_FALSE(gauge->trackTiles()[kZoom][100][201].IsOk());
    paint(gauge);
    EXPECT_EQ(gauge->overlayRenders(), 2) << "each overlay is rendered once";

    // The blue line on its white halo, unbroken across the edge of the two tiles.
    const wxPoint edge = pixelOf(101.0, 200.5);
    for (int dx : {-20, -1, 0, 1, 20})
    {
        const wxColour line = at(image, edge.x + dx, edge.y);
        EXPECT_GT(line.Blue(), 200) << dx;
        EXPECT_LT(line.Red(), 120) << dx;
    }
    const wxColour halo = at(image, edge.x - 20, edge.y - 2);
    EXPECT_TRUE(near(halo, *wxWHITE, 10)) << halo.GetAsString().ToStdString();
    const wxColour beside = at(image, edge.x - 20, edge.y - 8);
    EXPECT_TRUE(near(beside, tileColour(100, 200), 4));
}

TEST_F(GPSRouteGaugeDrawTest, ThePointerShowsOnlyAtAPositionInsideTheView)
{
    GPSRouteGauge* gauge = shown();
    // 14 pixels across: the outer ring, the middle disc and the centre dot.
    const wxBitmap* pointer = gauge->pointerBitmap();
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->GetSize(), wxSize(14, 14));
    const wxImage picture = pointer->ConvertToImage();
    ASSERT_TRUE(picture.HasAlpha());
    const struct
    {
        int x, y;
        wxColour colour;
    } rings[] = {{7, 7, *wxRED}, {10, 7, wxColour(0, 255, 0)}, {13, 7, *wxRED}, {7, 1, *wxRED}};
    for (const auto& r : rings)
        EXPECT_TRUE(near(at(picture, r.x, r.y), r.colour, 60)) << r.x << "," << r.y;
    EXPECT_EQ(picture.GetAlpha(0, 0), 0);

    const wxPoint place = pixelOf(101.2, 200.9);
    const wxImage without = paint(gauge);
    gauge->setPosition(TileMath::tileToLonLat(wxRealPointEx(101.2, 200.9), kZoom));
    const wxImage with = paint(gauge);
    EXPECT_TRUE(near(at(with, place.x, place.y), *wxRED, 40));
    // The middle disc is a see-through green over the ring.
    const wxColour middle = at(with, place.x + 3, place.y);
    EXPECT_GT(middle.Green(), middle.Red() + 60);
    EXPECT_GT(middle.Green(), middle.Blue() + 60);
    EXPECT_TRUE(near(at(without, place.x, place.y), at(without, place.x + 30, place.y), 2));
    gauge->setPosition(TileMath::tileToLonLat(wxRealPointEx(104.5, 200.9), kZoom));
    const wxImage outside = paint(gauge);
    EXPECT_EQ(0, memcmp(outside.GetData(), without.GetData(), without.GetWidth() * without.GetHeight() * 3));
}

TEST_F(GPSRouteGaugeDrawTest, DebugBitsDrawTheTileGridAndTheMouseCross)
{
    GPSRouteGauge* gauge = shown();
    const wxImage plain = paint(gauge);
    ASSERT_TRUE(gauge->runCommand("DRAW_ALL_DEBUG_INFO"));
    EXPECT_EQ(gauge->debugFlags(), 255);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.m_x = 300;
    motion.m_y = 120;
    gauge->GetEventHandler()->ProcessEvent(motion);
    const wxImage debug = paint(gauge);
    // The grid line along the top of row 201 and the red cross through the mouse.
    const wxPoint corner = pixelOf(101.0, 201.0);
    EXPECT_TRUE(near(at(debug, corner.x + 40, corner.y), *wxBLACK, 30));
    EXPECT_FALSE(near(at(plain, corner.x + 40, corner.y), *wxBLACK, 30));
    EXPECT_TRUE(near(at(debug, 300 + 10, 120 + 10), *wxRED, 60));
    EXPECT_TRUE(near(at(debug, 300 - 10, 120 + 10), *wxRED, 60));
    ASSERT_TRUE(gauge->runCommand("DRAW_ALL_DEBUG_INFO"));
    EXPECT_EQ(gauge->debugFlags(), 0);
    const wxImage again = paint(gauge);
    EXPECT_EQ(0, memcmp(again.GetData(), plain.GetData(), plain.GetWidth() * plain.GetHeight() * 3));
}

// Without tiles the map was a white area with no word; now it says why, until tiles come.
TEST_F(GPSRouteGaugeDrawTest, WithoutTilesTheMapSaysWhyInWordsAndTheWordsGoWithTheFirstTile)
{
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    gauge->setView(TileMath::tilesToDegrees(wxRealRect(100.3, 200.4, 2, 1), kZoom), kZoom);
    const wxImage empty = paint(gauge);
    EXPECT_TRUE(gauge->noMapReason().StartsWith("No map")) << gauge->noMapReason();
    // The words stand in the middle of the map area, in black on the white.
    const wxSize size = gauge->GetClientSize();
    long dark = 0;
    for (int y = size.y / 2 - 10; y < size.y / 2 + 10; ++y)
        for (int x = 0; x < size.x; ++x)
            dark += at(empty, x, y).Red() < 100 ? 1 : 0;
    EXPECT_GT(dark, 50);

    gauge->mapServers()[0].m_layers[0].m_tileBitmaps[kZoom][101][200] = wxBitmap(tileImage(101, 200));
    paint(gauge);
    EXPECT_EQ(gauge->noMapReason(), "");

    gauge->mapServers()[0].m_layers[0].m_show = false;
    paint(gauge);
    EXPECT_EQ(gauge->noMapReason(), "No map: no map layer is chosen");
}

// The words stood on one line centred on the map, cut off on both sides of a narrow gauge.
TEST_F(GPSRouteGaugeDrawTest, WithoutAMapServiceTheNoticeIsDrawnWholeInsideTheGaugeAtAnyWidth)
{
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    gauge->setView(TileMath::tilesToDegrees(wxRealRect(100.3, 200.4, 2, 1), kZoom), kZoom);
    gauge->mapServers().Clear();
    const std::vector<wxString> words = {"No", "map:", "no", "map", "service", "is", "set", "up",
                                         "(config/maps.xml)"};
    // Sizes, and whether the words need more than one line there.
    const std::vector<std::pair<wxSize, bool>> cases = {
        {wxSize(170, 220), true}, {wxSize(260, 160), true}, {wxSize(532, 276), false}, {wxSize(1000, 300), false}};
    for (const auto& [size, wraps] : cases)
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        gauge->SetSize(size);
        const wxImage image = paint(gauge);
        ASSERT_EQ(gauge->noMapReason(), "No map: no map service is set up (config/maps.xml)");
        const wxRect client(wxPoint(0, 0), gauge->GetClientSize());
        const wxRect box = gauge->noMapBox();
        EXPECT_FALSE(box.IsEmpty());
        EXPECT_TRUE(client.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
        // Every word whole and in order, only the breaks between them differ.
        const wxArrayString drawn = wxSplit(gauge->noMapText(), '\n');
        std::vector<wxString> drawnWords;
        for (const wxString& line : drawn)
            for (const wxString& word : wxSplit(line, ' '))
                if (!word.empty())
                    drawnWords.push_back(word);
        EXPECT_EQ(drawnWords, words) << gauge->noMapText();
        // The box holds ink: the words were drawn in it.
        long dark = 0;
        for (int y = box.y; y < box.GetBottom(); ++y)
            for (int x = box.x; x < box.GetRight(); ++x)
                dark += client.Contains(x, y) && at(image, x, y).Red() < 100 ? 1 : 0;
        EXPECT_GT(dark, 50);
        EXPECT_EQ(drawn.size() > 1, wraps) << gauge->noMapText();
    }
}

// The zoom ladder and the map selector, painted after the words, stood over the first of them.
TEST_F(GPSRouteGaugeDrawTest, TheNoticeWithoutAMapServiceReadsWholeClearOfTheZoomLadderAndTheMapSelector)
{
    GPSRouteGauge* gauge = make();
    gauge->InitGauge();
    gauge->setView(TileMath::tilesToDegrees(wxRealRect(100.3, 200.4, 2, 1), kZoom), kZoom);
    gauge->mapServers().Clear();
    const wxRect ladder = gauge->zoomSlider()->getRect();
    ASSERT_FALSE(ladder.IsEmpty());
    const std::vector<wxSize> sizes = {wxSize(170, 220), wxSize(260, 160), wxSize(300, 180), wxSize(420, 250),
                                       wxSize(532, 276)};
    for (const wxSize& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        gauge->SetSize(size);
        // As a paint of the whole gauge shows it: the ladder and the other canvas widgets
        // painted over the map and its words.
        wxBitmap bitmap(gauge->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            gauge->render(dc);
            gauge->BitmapCanvasParentBase::paint(dc, wxRect(wxPoint(0, 0), gauge->GetClientSize()));
        }
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_EQ(gauge->noMapReason(), "No map: no map service is set up (config/maps.xml)");
        const wxRect box = gauge->noMapBox();
        const wxRect client(wxPoint(0, 0), gauge->GetClientSize());
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_TRUE(client.Contains(box));
        EXPECT_FALSE(box.Intersects(ladder)) << "words at " << box.x << "," << box.y << " " << box.width << "x"
                                             << box.height << ", ladder at " << ladder.x << "," << ladder.y << " "
                                             << ladder.width << "x" << ladder.height;
        // The words alone on white, where the gauge put them: the gauge's pixels there are those.
        wxBitmap alone(gauge->GetClientSize());
        {
            wxMemoryDC dc(alone);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetTextForeground(*wxBLACK);
            dc.DrawLabel(gauge->noMapText(), box, wxALIGN_CENTRE);
        }
        const wxImage words = alone.ConvertToImage();
        long inked = 0;
        long covered = 0;
        for (int y = box.y; y < box.GetBottom(); ++y)
            for (int x = box.x; x < box.GetRight(); ++x)
            {
                const bool ink = at(words, x, y).Red() < 128;
                inked += ink ? 1 : 0;
                covered += at(image, x, y) != at(words, x, y) ? 1 : 0;
            }
        EXPECT_GT(inked, 100);
        EXPECT_EQ(covered, 0) << "pixels of the words drawn over";
        // Every word whole, in order.
        wxString joined = gauge->noMapText();
        joined.Replace("\n", " ");
        EXPECT_EQ(joined, gauge->noMapReason());
    }
}

TEST_F(GPSRouteGaugeDrawTest, TheWholeMapMatchesItsReviewedPicture)
{
    addTrackPoint(100.45, 200.55);
    addTrackPoint(101.2, 200.75);
    addTrackPoint(101.6, 201.05);
    addTrackPoint(102.2, 201.2);
    GPSRouteGauge* gauge = shown();
    gauge->setPosition(TileMath::tileToLonLat(wxRealPointEx(101.2, 200.75), kZoom));
    expectPicture(paint(gauge), "route_gauge.png");
}

TEST_F(GPSRouteGaugeDrawTest, TheDebugLayersMatchTheirReviewedPicture)
{
    addTrackPoint(99.9, 200.9);
    addTrackPoint(102.4, 200.95);
    GPSRouteGauge* gauge = shown();
    gauge->runCommand("DRAW_ALL_DEBUG_INFO");
    wxMouseEvent motion(wxEVT_MOTION);
    motion.m_x = 300;
    motion.m_y = 120;
    gauge->GetEventHandler()->ProcessEvent(motion);
    const wxImage image = paint(gauge);
    auto dark = [&image](int x, int y) {
        const wxColour c = at(image, x, y);
        return c.Red() < 60 && c.Green() < 60 && c.Blue() < 60;
    };
    auto reddish = [&image](int x, int y) {
        const wxColour c = at(image, x, y);
        return c.Red() > 150 && c.Red() - std::max(c.Green(), c.Blue()) > 80;
    };
    auto white = [&image](int x, int y) {
        const wxColour c = at(image, x, y);
        return c.Red() > 240 && c.Green() > 240 && c.Blue() > 240;
    };
    // The tile grid: a black line down the west edge of column 101 and along the top of row 201.
    const wxPoint corner = pixelOf(101, 201);
    int gridDown = 0;
    for (int y = 95; y < 130; ++y)
        gridDown += dark(corner.x, y) || dark(corner.x - 1, y) ? 1 : 0;
    EXPECT_EQ(gridDown, 35) << "tile grid, column edge at x " << corner.x;
    int gridAcross = 0;
    for (int x = 20; x < 90; ++x)
        gridAcross += dark(x, corner.y) || dark(x, corner.y - 1) ? 1 : 0;
    EXPECT_EQ(gridAcross, 70) << "tile grid, row edge at y " << corner.y;
    // Each tile's text stands on a white veil of alpha 180 over the tile's colour.
    const wxColour tile = tileColour(101, 200);
    const wxColour veiled = at(image, pixelOf(101, 200).x + 66, 84);
    EXPECT_NEAR(veiled.Red(), 0.7 * 255 + 0.3 * tile.Red(), 12) << "tile text veil";
    EXPECT_NEAR(veiled.Green(), 0.7 * 255 + 0.3 * tile.Green(), 12) << "tile text veil";
    // The mouse overlay: a red cross over the pointer and the coordinate box below right of it.
    int cross = 0;
    for (int d = -18; d <= 12; d += 6)
        cross += reddish(300 + d, 120 + d) || reddish(300 + d + 1, 120 + d) ? 1 : 0;
    EXPECT_EQ(cross, 6) << "mouse cross";
    EXPECT_TRUE(white(318, 139)) << "coordinate box";
    EXPECT_TRUE(reddish(315, 140) || reddish(316, 140)) << "coordinate box outline";
    // The view rectangle's box at the bottom of the map area.
    // The view rectangle's box sits on the map area's bottom edge, 10 px above the client's.
    EXPECT_TRUE(white(image.GetWidth() / 2, image.GetHeight() - 2 * 10 - 6)) << "view rectangle box";
    EXPECT_FALSE(white(image.GetWidth() / 2, image.GetHeight() - 2 * 10 + 6)) << "view rectangle box";
    expectPicture(image, "route_gauge_debug.png");
}
