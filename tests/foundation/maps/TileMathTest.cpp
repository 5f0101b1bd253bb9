/*
 * Checks the arithmetic between degrees, map tiles and screen pixels, and what is built on it: the
 * bounds of a route, the zoom and view that show it, the tiles a view needs, and the track lines
 * drawn on one tile. The tests share no state, so their order does not matter. Degree points are
 * longitude first and latitude second, while the fix helper takes latitude first. Tile units are
 * fractional, with the whole part naming the tile and y growing southward, so many expectations
 * can be worked out by hand.
 */
#include "foundation/common/DoubleHash.h"
#include "foundation/maps/TileDesc.h"
#include "foundation/maps/TileMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace TileMath;

namespace
{
// Reference figures from python3's math module with the same formulas.
TEST(TileMathTest, ProjectionMatchesReferenceFigures)
{
    // At zoom 10 the world is 1024 tiles wide, so the column is (19.040505 + 180) / 360 * 1024 =
    // 566.16. The tile index below is the whole part of both figures.
    EXPECT_NEAR(lonToTileX(19.040505, 10), 566.1596586666667, 1e-9);
    EXPECT_NEAR(latToTileY(47.498358, 10), 358.07934536451864, 1e-9);
    const wxPoint index = lonLatToTileIndex(wxRealPointEx(19.040505, 47.498358), 10);
    EXPECT_EQ(wxPoint(566, 358), index);
    for (int zoom : {0, 1, 10, 18})
    {
        SCOPED_TRACE(zoom);
        const double n = std::pow(2.0, zoom);
        EXPECT_DOUBLE_EQ(0.0, lonToTileX(-180, zoom));
        // Longitude 180 gives n itself, one past the last column n - 1, so a caller that turns it
        // into a tile index gets a column outside the map.
        EXPECT_DOUBLE_EQ(n, lonToTileX(180, zoom));
        EXPECT_NEAR(n / 2, latToTileY(0, zoom), 1e-9);
        EXPECT_DOUBLE_EQ(-180.0, tileXToLon(0, zoom));
        EXPECT_NEAR(0.0, tileYToLat(n / 2, zoom), 1e-9);
    }
}

TEST(TileMathTest, LatitudeRoundTripsBelow85Degrees)
{
    // The projection's square world ends at about 85.05 degrees, hence the range. Rounding that
    // builds up in lat through the repeated additions does no harm, because the same value is
    // compared after the round trip.
    for (double lat = -84.9; lat < 85; lat += 0.7)
        for (int zoom : {0, 7, 18})
            EXPECT_NEAR(lat, tileYToLat(latToTileY(lat, zoom), zoom), 1e-9) << lat << " at " << zoom;
    const wxRealPointEx back = tileToLonLat(lonLatToTile(wxRealPointEx(-73.98, 40.75), 14), 14);
    EXPECT_NEAR(-73.98, back.x, 1e-9);
    EXPECT_NEAR(40.75, back.y, 1e-9);
}

TEST(TileMathTest, RectanglesSwapTheEdgeThatYNames)
{
    // y of a degree rectangle is its southern edge; of a tile rectangle the northern one.
    const wxRealRect degrees(19.0, 47.4, 0.2, 0.1);
    const wxRealRect tiles = degreesToTiles(degrees, 12);
    EXPECT_DOUBLE_EQ(lonToTileX(19.0, 12), tiles.x);
    EXPECT_DOUBLE_EQ(latToTileY(47.5, 12), tiles.y);
    EXPECT_GT(tiles.height, 0.0);
    EXPECT_NEAR(latToTileY(47.4, 12), tiles.y + tiles.height, 1e-9);
    const wxRealRect back = tilesToDegrees(tiles, 12);
    EXPECT_NEAR(degrees.x, back.x, 1e-9);
    EXPECT_NEAR(degrees.y, back.y, 1e-9);
    EXPECT_NEAR(degrees.width, back.width, 1e-9);
    EXPECT_NEAR(degrees.height, back.height, 1e-9);

    const wxRealRect bounds = tileBounds(TileDesc(566, 358, 10, nullptr));
    EXPECT_TRUE(bounds.Contains(19.040505, 47.498358));
    const wxRealSize one = tileExtent(10, 566, 358);
    EXPECT_NEAR(bounds.width, one.width, 1e-12);
    EXPECT_NEAR(bounds.height, one.height, 1e-12);
    // Columns are equally wide in degrees, so the width is three times one tile. Rows are not
    // equally high in this projection, so the heights of rows 358 and 359 are added instead of
    // doubling one.
    const wxRealSize block = tileRectExtent(10, wxRect(566, 358, 3, 2));
    EXPECT_NEAR(3 * one.width, block.width, 1e-9);
    EXPECT_NEAR(one.height + tileExtent(10, 566, 359).height, block.height, 1e-12);
}

TEST(TileMathTest, ClientPixelsSkipTheBorder)
{
    const wxRealRect view = tilesToDegrees(wxRealRect(100, 200, 2, 1), 9);
    const wxSize client(532, 276); // 512 x 256 map pixels inside a border of 10
    struct Case { wxPoint pixel; double x; double y; };
    // Pixel (266, 138) less the border is (256, 128), that is one tile and half a tile from the
    // corner: (101, 200.5). A pixel in the border is not clamped but gives a position just outside
    // the view.
    for (const Case& c : {Case{{10, 10}, 100, 200}, Case{{266, 138}, 101, 200.5}, Case{{522, 266}, 102, 201},
                          Case{{0, 0}, 100 - 10.0 / 256, 200 - 10.0 / 256}})
    {
        const wxRealPointEx tile = clientToTile(c.pixel, view, 9, client, 10);
        EXPECT_NEAR(c.x, tile.x, 1e-9) << c.pixel.x;
        EXPECT_NEAR(c.y, tile.y, 1e-9) << c.pixel.y;
    }
}

std::unique_ptr<DoubleHash> fix(double lat, double lon)
{
    auto values = std::make_unique<DoubleHash>();
    (*values)[wxS("latitudeDec")] = lat;
    (*values)[wxS("longitudeDec")] = lon;
    return values;
}

// Each skipped point would widen the result if it counted: longitude 19.5 would make the width
// 0.5, and latitude 47.6 the height 0.3. Only the first and last points remain, giving 19.0 to
// 19.2 and 47.3 to 47.5.
TEST(TileMathTest, RouteBoundsSkipPointsWithoutAFix)
{
    std::vector<std::unique_ptr<DoubleHash>> owned;
    owned.push_back(fix(47.5, 19.0));
    owned.push_back(fix(0.0005, 19.5)); // no fix: near the equator
    owned.push_back(fix(47.6, 0.0009)); // no fix: near the prime meridian
    owned.push_back(std::make_unique<DoubleHash>());
    (*owned.back())[wxS("latitudeDec")] = 50; // no longitude
    owned.push_back(fix(47.3, 19.2));
    std::vector<const DoubleHash*> points;
    // The raw pointers borrow from owned, which must live as long as points is used.
    for (const auto& p : owned)
        points.push_back(p.get());
    const wxRealRect bounds = computeRouteBounds(points);
    EXPECT_NEAR(19.0, bounds.x, 1e-12);
    EXPECT_NEAR(47.3, bounds.y, 1e-12);
    EXPECT_NEAR(0.2, bounds.width, 1e-12);
    EXPECT_NEAR(0.2, bounds.height, 1e-12);

    // With no usable point the result is the zero rectangle, which computeMapView takes to mean
    // that there is no route.
    EXPECT_EQ(wxZeroRealRect, computeRouteBounds({}));
    EXPECT_EQ(wxZeroRealRect, computeRouteBounds({owned[1].get(), owned[2].get(), owned[3].get()}));
}

struct ZoomCase
{
    // The route is in degrees but the view is in tiles, so the same view covers fewer degrees at
    // each deeper zoom.
    const char* what;
    wxRealRect route;
    wxRealSize view;
    int zoom;
    bool failed;
};

TEST(TileMathTest, ZoomIsTheDeepestLevelAtWhichTheRouteFits)
{
    // One tile at zoom 12 is 360 / 4096 degrees wide, 4096 being 2 to the power 12.
    const double threeTilesAt12 = 3 * 360.0 / 4096;
    // The last two routes exceed their view even at level 0: 340 / 360 is 0.94 tiles against 0.9.
    // Level 0 is still the answer, and it does not count as failed. The single fix has no size and
    // so never outgrows the view; it ends at 18 with failed set.
    const ZoomCase cases[] = {
        // 6 tiles at 13 exceed 4.2, so 12 across; down the route fits up to 14.
        {"three tiles wide at 12", wxRealRect(19.0, 47.46, threeTilesAt12, 0.04), wxRealSize(4.2, 4.2), 12, false},
        {"a single fix", wxRealRect(19.0, 47.5, 0, 0), wxRealSize(4.2, 3.0), 18, true},
        // Wider than the view already at 1: level 0 shows it, not the closest zoom.
        {"wider than the view at 1", wxRealRect(-170, 10, 340, 1), wxRealSize(0.9, 4), 0, false},
        {"taller than the view at 1", wxRealRect(10, -60, 1, 120), wxRealSize(4, 0.4), 0, false},
    };
    for (const ZoomCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check fails unless chooseZoom
        // writes the flag in both outcomes.
        bool failed = !c.failed;
        std::vector<wxString> log;
        EXPECT_EQ(c.zoom, chooseZoom(c.route, c.view, failed, &log));
        EXPECT_EQ(c.failed, failed);
        EXPECT_EQ(c.failed, std::find(log.begin(), log.end(), wxString("zoom_level fail")) != log.end());
        EXPECT_EQ(wxString::Format("valid zoomlevel: %i", c.zoom), log.back());
    }
}

TEST(TileMathTest, ViewWithoutARouteShowsTheDefaultCentre)
{
    std::vector<wxString> log;
    // The first 10 is the border and the second the default zoom. The client less its border is
    // 512 x 256 pixels, or 2 x 1 tiles, so the view starts 1 column and 0.5 rows before the
    // centre.
    const MapView view = computeMapView(wxZeroRealRect, wxSize(532, 276), 10, wxRealPointEx(19.040505, 47.498358), 10, &log);
    EXPECT_FALSE(view.hasRoute);
    EXPECT_EQ(10, view.zoom);
    const wxRealRect tiles = degreesToTiles(view.view, 10);
    EXPECT_NEAR(566.1596586666667 - 1, tiles.x, 1e-9);
    EXPECT_NEAR(358.07934536451864 - 0.5, tiles.y, 1e-9);
    EXPECT_NEAR(2.0, tiles.width, 1e-9);
    EXPECT_NEAR(1.0, tiles.height, 1e-9);
    // Exactly three lines: without a route there is no zoom search to log.
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ("route rect: x=0.000000, y=0.000000, w=0.000000, h=0.000000", log[0]);
    EXPECT_EQ("tileXCnt=3, tileYCnt=2", log[1]);
    EXPECT_EQ("size_tile w=2.000000, h=1.000000", log[2]);
}

TEST(TileMathTest, ViewIsCentredOnTheRoute)
{
    const wxRealRect route(19.0, 47.46, 3 * 360.0 / 4096, 0.04);
    std::vector<wxString> log;
    // 1095 less two borders of 10 is 1075 pixels, about 4.2 tiles, which matches the first zoom
    // case above. The default centre and zoom are far from the right answer, so falling back to
    // them would show.
    const MapView view = computeMapView(route, wxSize(1095, 1095), 10, wxRealPointEx(1, 1), 3, &log);
    EXPECT_TRUE(view.hasRoute);
    EXPECT_EQ(12, view.zoom);
    // Centres are compared in tile units because latitude is not linear in them: the middle in
    // degrees is not quite the middle on screen.
    const wxRealRect r = degreesToTiles(route, 12), v = degreesToTiles(view.view, 12);
    EXPECT_NEAR(r.x + r.width / 2, v.x + v.width / 2, 1e-9);
    EXPECT_NEAR(r.y + r.height / 2, v.y + v.height / 2, 1e-9);
    // The log lines come in a fixed order: sizes, the search, the choice.
    EXPECT_TRUE(log[0].StartsWith("route rect: x=19.000000, y=47.460000"));
    EXPECT_TRUE(log[1].StartsWith("tileXCnt="));
    EXPECT_TRUE(log[2].StartsWith("size_tile w="));
    EXPECT_TRUE(log[3].StartsWith("a=1, w="));
    // Width and height are searched separately and the smaller zoom is taken, since both have to
    // fit.
    EXPECT_EQ("zoomX=12,zoomY=14", log[log.size() - 2]);
    EXPECT_EQ("valid zoomlevel: 12", log.back());
}

TEST(TileMathTest, TileRectanglesOfAView)
{
    // A view from column 10.5 to 12.25 and row 20.25 to 21.5 at zoom 8.
    const wxRealRect view = tilesToDegrees(wxRealRect(10.5, 20.25, 1.75, 1.25), 8);
    // Loading a fresh view takes one column and row more than its far edges reach.
    EXPECT_EQ(wxRect(10, 20, 4, 3), viewTileRequestRect(view, 8));
    // The tiles on screen end at the tile holding the far edge.
    EXPECT_EQ(wxRect(10, 20, 3, 2), visibleTileRect(view, 8));
    // Near the north-west corner of the world the rectangles reach negative tiles.
    const wxRealRect corner = tilesToDegrees(wxRealRect(-0.5, -0.5, 1, 1), 3);
    // The edges must be rounded down, not toward zero: -0.5 belongs to tile -1, and truncating
    // would lose that column and row.
    EXPECT_EQ(wxRect(-1, -1, 2, 2), visibleTileRect(corner, 3));
}
} // namespace

namespace
{
TEST(TileMathTest, NearestPointByL1DistanceTakesTheEarlierOfEqualOnes)
{
    std::vector<std::unique_ptr<DoubleHash>> track;
    track.push_back(fix(47.50, 19.00));
    track.push_back(fix(47.52, 19.04));
    track.push_back(std::make_unique<DoubleHash>()); // no position: counts as (0, 0)
    track.push_back(nullptr);
    // Entries without a position, even null ones, keep their place as (0, 0), so an index into
    // lonLat is also an index into track.
    const std::vector<wxRealPoint> lonLat = trackCoordinates(track);
    ASSERT_EQ(4u, lonLat.size());
    EXPECT_EQ(wxRealPoint(19.04, 47.52), lonLat[1]);
    EXPECT_EQ(wxRealPoint(0, 0), lonLat[3]);
    struct Case { double lon; double lat; int index; };
    // The first case is a tie, 0.02 + 0.01 from both of the first two points, and goes to index 0.
    // The last two are nearest to (0, 0), which entries 2 and 3 share, so 2 wins.
    for (const Case& c : {Case{19.02, 47.51, 0}, Case{19.03, 47.515, 1}, Case{0.1, 0.1, 2}, Case{-179, -85, 2}})
        EXPECT_EQ(c.index, nearestPoint(lonLat, c.lon, c.lat)) << c.lon << "," << c.lat;
    // A single point gives -1 just like an empty track, even when the position asked for is
    // exactly that point.
    EXPECT_EQ(-1, nearestPoint({wxRealPoint(19, 47)}, 19, 47));
    EXPECT_EQ(-1, nearestPoint({}, 19, 47));
}
} // namespace

namespace
{
// A track point given in tile units of the zoom.
wxRealPoint atTile(double x, double y, int zoom)
{
    return wxRealPoint(tileXToLon(x, zoom), tileYToLat(y, zoom));
}

// Expected pixels are (tile position - tile index) * 256 + margin: 5.25 in tile 5 gives 64, and 67
// with a margin of 3. A run is one unbroken line, and a track that leaves the tile and returns
// starts a new one.
TEST(TileMathTest, TrackRunsOfATileFollowTheTrackInsideItOnly)
{
    const int z = 4;
    const wxRealPoint none(0, 0);
    using Runs = std::vector<std::vector<wxRealPoint>>;
    const struct
    {
        const char* name;
        std::vector<wxRealPoint> points;
        // Runs parallel to points, and it alone decides whether a point is used; the (0, 0) value
        // of a skipped point carries no meaning.
        std::vector<bool> has;
        int tileX, margin;
        Runs runs;
    } cases[] = {
        {"one point draws nothing", {atTile(5.25, 5.25, z)}, {true}, 5, 0, {}},
        {"equal points add nothing", {atTile(5.25, 5.25, z), atTile(5.25, 5.25, z)}, {true, true}, 5, 0, {}},
        {"a segment inside", {atTile(5.25, 5.25, z), atTile(5.75, 5.25, z)}, {true, true}, 5, 0,
         {{{64, 64}, {192, 64}}}},
        {"a point without coordinates is skipped",
         {atTile(5.25, 5.25, z), none, atTile(5.75, 5.25, z)}, {true, false, true}, 5, 0, {{{64, 64}, {192, 64}}}},
        {"a first point without coordinates is no anchor",
         {none, atTile(5.25, 5.25, z), atTile(5.75, 5.25, z)}, {false, true, true}, 5, 0, {{{64, 64}, {192, 64}}}},
        {"a crossing with neither end inside is clipped", {atTile(4.5, 5.5, z), atTile(6.5, 5.5, z)}, {true, true},
         5, 0, {{{0, 128}, {256, 128}}}},
        {"leaving: up to the edge", {atTile(5.5, 5.5, z), atTile(6.5, 5.5, z)}, {true, true}, 5, 0,
         {{{128, 128}, {256, 128}}}},
        {"entering: from the edge", {atTile(5.5, 5.5, z), atTile(6.5, 5.5, z)}, {true, true}, 6, 0,
         {{{0, 128}, {128, 128}}}},
        {"out and back in: two runs",
         {atTile(5.5, 5.5, z), atTile(7.5, 5.5, z), atTile(7.5, 5.7, z), atTile(5.5, 5.7, z)},
         {true, true, true, true}, 5, 0, {{{128, 128}, {256, 128}}, {{256, 179.2}, {128, 179.2}}}},
        {"the margin moves the corner", {atTile(5.25, 5.25, z), atTile(5.75, 5.25, z)}, {true, true}, 5, 3,
         {{{67, 67}, {195, 67}}}},
        {"a track elsewhere", {atTile(9.25, 9.25, z), atTile(9.75, 9.25, z)}, {true, true}, 5, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The row is 5 in all cases; only the column and the margin vary.
        const Runs runs = trackRuns(c.points, c.has, c.tileX, 5, z, 256, c.margin);
        // The sizes are asserted before indexing, as a missing run or point would otherwise be
        // read past the end.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t r = 0; r < runs.size(); ++r)
        {
            ASSERT_EQ(runs[r].size(), c.runs[r].size()) << r;
            for (size_t p = 0; p < runs[r].size(); ++p)
            {
                EXPECT_NEAR(runs[r][p].x, c.runs[r][p].x, 1e-6) << r << "/" << p;
                EXPECT_NEAR(runs[r][p].y, c.runs[r][p].y, 1e-6) << r << "/" << p;
            }
        }
    }
}

TEST(TileMathTest, TrackRunsJoinPointsAtZeroDegrees)
{
    // (0, 0) is a place like any other for the lines: the corner of tile (1, 1) at zoom 1.
    const std::vector<wxRealPoint> points = {atTile(1.5, 1.5, 1), wxRealPoint(0, 0)};
    // The second point is flagged as present, so the line must run from the middle of the tile to
    // its corner at pixel (0, 0) and not be dropped.
    const auto runs = trackRuns(points, {true, true}, 1, 1, 1, 256, 0);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_NEAR(runs[0][1].x, 0.0, 1e-6);
    EXPECT_NEAR(runs[0][1].y, 0.0, 1e-6);
}

TEST(TileMathTest, ClippingKeepsTheSectionsDirection)
{
    const wxRealRect box(0, 0, 1, 1);
    const struct
    {
        // The section goes in as a to b, and ka and kb are the ends expected after clipping. They
        // must come back in the same order, or a track piece would be drawn backwards.
        wxRealPoint a, b;
        bool inside;
        wxRealPoint ka, kb;
    } cases[] = {
        {{0.5, 0.5}, {1.5, 0.5}, true, {0.5, 0.5}, {1.0, 0.5}},
        {{1.5, 0.5}, {0.5, 0.5}, true, {1.0, 0.5}, {0.5, 0.5}},
        {{-1, 0.25}, {2, 0.25}, true, {0, 0.25}, {1, 0.25}},
        {{2, 2}, {3, 3}, false, {}, {}},
        // Through a corner only: a single point is nothing to draw.
        {{-1, 1}, {1, -1}, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        // clipSection changes its arguments in place, so it gets copies and the table stays intact
        // for the failure message.
        wxRealPoint a = c.a, b = c.b;
        ASSERT_EQ(clipSection(box, a, b), c.inside) << c.a.x << "," << c.a.y;
        // When nothing is left to draw, the ends are not checked, so callers should rely on the
        // return value alone.
        if (!c.inside)
            continue;
        EXPECT_NEAR(a.x, c.ka.x, 1e-12);
        EXPECT_NEAR(a.y, c.ka.y, 1e-12);
        EXPECT_NEAR(b.x, c.kb.x, 1e-12);
        EXPECT_NEAR(b.y, c.kb.y, 1e-12);
    }
}
} // namespace
