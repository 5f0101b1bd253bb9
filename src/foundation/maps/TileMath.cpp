/*
 * Converts between degrees and the tile grid of the Mercator web maps, and builds on that the map
 * view, the tiles to fetch and the track lines within a tile. computeMapView takes the route's
 * bounds, lets chooseZoom pick the level and returns a view in degrees, which the functions for
 * pixels and tile rectangles turn into tiles again. Tile y grows southwards while latitude grows
 * northwards, so the rectangle conversions swap top and bottom. No state is kept between calls.
 */
#include "foundation/maps/TileMath.h"

#include "foundation/common/DoubleHash.h"
#include "foundation/maps/TileDesc.h"

#include <algorithm>
#include <cmath>

namespace TileMath
{
namespace
{
constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double RAD_TO_DEG = 57.29577951308232;

double tileCount(int zoom)
{
    // Tiles along one side of the world: 1 at zoom 0, 8 at zoom 3.
    return std::pow(2.0, zoom);
}

bool readFix(const DoubleHash& values, double& lat, double& lon)
{
    const auto latIt = values.find(wxS("latitudeDec"));
    const auto lonIt = values.find(wxS("longitudeDec"));
    if (latIt == values.end() || lonIt == values.end())
        return false;
    // Both values are written before the test against NO_FIX, so lat and lon may be used only when
    // the result is true.
    lat = latIt->second;
    lon = lonIt->second;
    return std::fabs(lat) >= NO_FIX && std::fabs(lon) >= NO_FIX;
}
} // namespace

double lonToTileX(double lon, int zoom)
{
    // At zoom 1, longitude -180 gives 0 and longitude 0 gives 1. Longitude 180 gives 2, one past
    // the last column.
    return tileCount(zoom) * (lon + 180.0) / 360.0;
}

int lonToTileIndexX(double lon, int zoom)
{
    // floor and not a bare cast, which rounds towards zero: -0.3 has to become -1, not column 0.
    return static_cast<int>(std::floor(lonToTileX(lon, zoom)));
}

double latToTileY(double lat, int zoom)
{
    // The logarithm is the Mercator stretch. Latitude 0 gives half the tile count and about 85.05
    // degrees gives 0; nearer to the pole the result turns negative, outside the grid.
    const double phi = lat * PI / 180.0;
    return tileCount(zoom) * (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / PI) * 0.5;
}

int latToTileIndexY(double lat, int zoom)
{
    return static_cast<int>(std::floor(latToTileY(lat, zoom)));
}

double tileXToLon(double x, int zoom)
{
    return x / tileCount(zoom) * 360.0 - 180.0;
}

double tileYToLat(double y, int zoom)
{
    // Undoes latToTileY: m runs from PI at the top edge to -PI at the bottom, and the arc tangent
    // of its hyperbolic sine is the latitude. For y = 0 that is about 85.05 degrees.
    const double m = PI - TWO_PI * y / tileCount(zoom);
    return std::atan((std::exp(m) - std::exp(-m)) * 0.5) * RAD_TO_DEG;
}

wxRealPointEx lonLatToTile(const wxRealPointEx& lonLat, int zoom)
{
    return wxRealPointEx(lonToTileX(lonLat.x, zoom), latToTileY(lonLat.y, zoom));
}

wxPoint lonLatToTileIndex(const wxRealPointEx& lonLat, int zoom)
{
    return wxPoint(lonToTileIndexX(lonLat.x, zoom), latToTileIndexY(lonLat.y, zoom));
}

wxRealPointEx tileToLonLat(const wxRealPointEx& tile, int zoom)
{
    return wxRealPointEx(tileXToLon(tile.x, zoom), tileYToLat(tile.y, zoom));
}

wxRealRect degreesToTiles(const wxRealRect& degrees, int zoom)
{
    const double x = lonToTileX(degrees.x, zoom);
    // In degrees y is the southern edge, in tiles the northern one. The top therefore comes from y
    // + height, and the height stays positive.
    const double y = latToTileY(degrees.y + degrees.height, zoom);
    return wxRealRect(x, y, lonToTileX(degrees.x + degrees.width, zoom) - x, latToTileY(degrees.y, zoom) - y);
}

wxRealRect tilesToDegrees(const wxRealRect& tiles, int zoom)
{
    const double x = tileXToLon(tiles.x, zoom);
    // The bottom edge in tiles is the southern one and becomes y in degrees.
    const double y = tileYToLat(tiles.y + tiles.height, zoom);
    return wxRealRect(x, y, tileXToLon(tiles.x + tiles.width, zoom) - x, tileYToLat(tiles.y, zoom) - y);
}

wxRealRect tileBounds(const TileDesc& tile)
{
    return tilesToDegrees(wxRealRect(tile.m_x, tile.m_y, 1, 1), tile.m_zoom);
}

wxRealSize tileExtent(int zoom, int x, int y)
{
    // fabs is needed for the height, as latitude falls while y grows.
    return wxRealSize(std::fabs(tileXToLon(x, zoom) - tileXToLon(x + 1, zoom)),
                      std::fabs(tileYToLat(y, zoom) - tileYToLat(y + 1, zoom)));
}

wxRealSize tileRectExtent(int zoom, const wxRect& tiles)
{
    wxRealSize sum(0, 0);
    // A tile's width in degrees depends only on the zoom and its height only on its row, so one
    // row and one column are enough for the sums.
    for (int x = tiles.x; x < tiles.x + tiles.width; ++x)
        sum.width += tileExtent(zoom, x, tiles.y).width;
    for (int y = tiles.y; y < tiles.y + tiles.height; ++y)
        sum.height += tileExtent(zoom, tiles.x, y).height;
    return sum;
}

wxRealPointEx clientToTile(const wxPoint& pixel, const wxRealRect& view, int zoom, const wxSize& client, int border)
{
    const wxRealRect tiles = degreesToTiles(view, zoom);
    // The view fills the client area without its border. With a width of 532 and a border of 10, w
    // is 512: pixel 10 lies on the view's left edge, pixel 266 in its middle. The client must be
    // larger than twice the border, since w and h are divisors.
    const double w = client.x - 2.0 * border;
    const double h = client.y - 2.0 * border;
    return wxRealPointEx(tiles.x + (pixel.x - border) / w * tiles.width,
                         tiles.y + (pixel.y - border) / h * tiles.height);
}

wxRealRect computeRouteBounds(const std::vector<const DoubleHash*>& points)
{
    // The start values lie outside the ranges of latitude and longitude, so the first fix replaces
    // all four.
    double maxLat = -100, minLat = 100, minLon = 200, maxLon = -200;
    bool any = false;
    for (const DoubleHash* point : points)
    {
        double lat = 0, lon = 0;
        if (point == nullptr || !readFix(*point, lat, lon))
            continue;
        any = true;
        if (lat > maxLat)
            maxLat = lat;
        if (lat < minLat)
            minLat = lat;
        if (lon < minLon)
            minLon = lon;
        if (lon > maxLon)
            maxLon = lon;
    }
    // computeMapView compares with this rectangle to tell that there is no route.
    if (!any)
        return wxZeroRealRect;
    return wxRealRect(minLon, minLat, maxLon - minLon, maxLat - minLat, wxRealRect::DEFAULT_TOLERANCE);
}

int chooseZoom(const wxRealRect& route, const wxRealSize& viewTiles, bool& failed, std::vector<wxString>* log)
{
    // Per axis, the closest zoom at which the route still fits; -1 while it has not outgrown the
    // view. Each level doubles the size: a route 0.5 tiles wide at zoom 1 is 4 wide at zoom 4, so
    // a view of 3 tiles gives zoomX = 3.
    int zoomX = -1, zoomY = -1;
    for (int i = 1; i <= MAX_ZOOM && (zoomX < 0 || zoomY < 0); ++i)
    {
        const wxRealRect tiles = degreesToTiles(route, i);
        if (log != nullptr)
            log->push_back(wxString::Format("a=%i, w=%f,h=%f", i, tiles.width, tiles.height));
        if (tiles.width > viewTiles.width && zoomX == -1)
            zoomX = i - 1;
        if (tiles.height > viewTiles.height && zoomY == -1)
            zoomY = i - 1;
    }
    if (log != nullptr)
        log->push_back(wxString::Format("zoomX=%i,zoomY=%i", zoomX, zoomY));
    // 0 is a level like any other: a route wider than the view at 1 is shown whole at 0,
    // not at the closest zoom.
    int zoom = -1;
    // Both axes must fit, so the smaller level wins. An axis still at -1 fits at every level tried
    // and sets no limit.
    if (zoomX >= 0 && zoomY >= 0)
        zoom = std::min(zoomX, zoomY);
    else if (zoomX >= 0)
        zoom = zoomX;
    else if (zoomY >= 0)
        zoom = zoomY;
    // Neither axis outgrew the view, as with a route of a single point, so the closest zoom shows
    // all of it.
    failed = zoom < 0;
    if (failed)
    {
        if (log != nullptr)
            log->push_back(wxS("zoom_level fail"));
        zoom = MAX_ZOOM;
    }
    if (log != nullptr)
        log->push_back(wxString::Format("valid zoomlevel: %i", zoom));
    return zoom;
}

MapView computeMapView(const wxRealRect& route, const wxSize& client, int border, const wxRealPointEx& defaultCentre,
                       int defaultZoom, std::vector<wxString>* log)
{
    const int mapW = client.x - 2 * border;
    const int mapH = client.y - 2 * border;
    // The view's size in tiles, with its fraction; whole-number division would cut the view short.
    const wxRealSize size(static_cast<double>(mapW) / TILE_SIZE, static_cast<double>(mapH) / TILE_SIZE);
    if (log != nullptr)
    {
        log->push_back("route rect: " + route.ToString(6));
        log->push_back(wxString::Format("tileXCnt=%i, tileYCnt=%i", mapW / TILE_SIZE + 1, mapH / TILE_SIZE + 1));
        log->push_back(wxString::Format("size_tile w=%f, h=%f", size.width, size.height));
    }
    MapView result;
    wxRealPointEx centre;
    if (route == wxZeroRealRect)
    {
        result.zoom = defaultZoom;
        // The default centre holds the longitude in x and the latitude in y.
        centre = lonLatToTile(defaultCentre, result.zoom);
    }
    else
    {
        result.hasRoute = true;
        bool failed = false;
        result.zoom = chooseZoom(route, size, failed, log);
        const wxRealRect tiles = degreesToTiles(route, result.zoom);
        // The middle is taken in tiles and not in degrees: Mercator stretches latitudes, so the
        // mean latitude would not lie in the middle of the screen.
        centre = wxRealPointEx(tiles.x + tiles.width * 0.5, tiles.y + tiles.height * 0.5);
    }
    result.view = tilesToDegrees(wxRealRect(centre.x - size.width * 0.5, centre.y - size.height * 0.5, size.width, size.height),
                                 result.zoom);
    return result;
}

std::vector<wxRealPoint> trackCoordinates(const std::vector<std::unique_ptr<DoubleHash>>& points)
{
    // One entry for each point, even a null one, so an index from nearestPoint also fits the list
    // of points. A missing value is left at 0.
    std::vector<wxRealPoint> lonLat;
    lonLat.reserve(points.size());
    for (const auto& point : points)
    {
        double lat = 0, lon = 0;
        if (point)
        {
            const auto la = point->find(wxS("latitudeDec"));
            const auto lo = point->find(wxS("longitudeDec"));
            if (la != point->end())
                lat = la->second;
            if (lo != point->end())
                lon = lo->second;
        }
        lonLat.emplace_back(lon, lat);
    }
    return lonLat;
}

int nearestPoint(const std::vector<wxRealPoint>& lonLat, double lon, double lat)
{
    if (lonLat.size() < 2)
        return -1;
    // Latitudes differ by at most 180 and longitudes by at most 360 degrees, 540 together, so any
    // valid position beats the start value.
    double best = 542.0;
    int nearest = -1;
    for (size_t i = 0; i < lonLat.size(); ++i)
    {
        const double distance = std::fabs(lonLat[i].y - lat) + std::fabs(lonLat[i].x - lon);
        // Of equally near points the first one stays.
        if (distance < best)
        {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

wxRect viewTileRequestRect(const wxRealRect& view, int zoom)
{
    return degreesToTiles(view, zoom).GetEnclosingRect();
}

wxRect visibleTileRect(const wxRealRect& view, int zoom)
{
    // Both end columns count, hence the + 1 below: a view from 2.3 to 4.1 covers columns 2, 3 and
    // 4.
    const int x0 = lonToTileIndexX(view.x, zoom);
    const int x1 = lonToTileIndexX(view.x + view.width, zoom);
    // The northern edge has the smaller row number.
    const int y0 = latToTileIndexY(view.y + view.height, zoom);
    const int y1 = latToTileIndexY(view.y, zoom);
    return wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}
// Cuts the section from a to b down to its part inside the box. Both points are changed only when
// the result is true.
bool clipSection(const wxRealRect& box, wxRealPoint& a, wxRealPoint& b)
{
    // Liang-Barsky: the parameter range of a + t (b - a) inside every edge.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    // For each edge, left, right, low y and high y, a point is inside when t * p <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x, box.x + box.width - a.x, a.y - box.y, box.y + box.height - a.y};
    for (int i = 0; i < 4; ++i)
    {
        // The section runs parallel to this edge: a negative q puts all of it outside, otherwise
        // the edge sets no limit.
        if (p[i] == 0.0)
        {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // A negative p means the section enters across this edge and raises t0, a positive one
        // that it leaves and lowers t1. From x = -1 to 1 with the box at 0 to 1, the left edge
        // gives -1 / -2 = 0.5, so the part inside starts at x = 0.
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // A section that only touches the box in one point counts as outside.
    if (t0 >= t1)
        return false;
    // The new start is held back until b is computed, which still needs the old a.
    const wxRealPoint start(a.x + t0 * dx, a.y + t0 * dy);
    b = wxRealPoint(a.x + t1 * dx, a.y + t1 * dy);
    a = start;
    return true;
}

std::vector<std::vector<wxRealPoint>> trackRuns(const std::vector<wxRealPoint>& lonLat,
                                                const std::vector<bool>& hasPosition, int tileX, int tileY,
                                                int zoom, int tileSize, int margin)
{
    std::vector<std::vector<wxRealPoint>> runs;
    // The shorter list sets the limit, so neither is read past its end.
    const size_t count = std::min(lonLat.size(), hasPosition.size());
    size_t anchor = 0;
    while (anchor < count && !hasPosition[anchor])
        ++anchor;
    if (anchor >= count)
        return runs;
    const wxRealRect tile(tileX, tileY, 1, 1);
    const auto toTile = [zoom](const wxRealPoint& p) {
        return wxRealPoint(lonToTileX(p.x, zoom), latToTileY(p.y, zoom));
    };
    const auto inTile = [tileX, tileY](const wxRealPoint& t) {
        // Taken by floor, so a point on the right or lower edge belongs to the next tile, although
        // clipSection counts that edge as inside.
        return static_cast<int>(std::floor(t.x)) == tileX && static_cast<int>(std::floor(t.y)) == tileY;
    };
    const auto toPixel = [&](const wxRealPoint& t) {
        // The tile's corner lands at (margin, margin): with a tileSize of 256 and a margin of 8,
        // the tile's middle is at pixel 136.
        return wxRealPoint(margin + tileSize * (t.x - tileX), margin + tileSize * (t.y - tileY));
    };
    std::vector<wxRealPoint> run;
    bool haveLast = false;
    wxRealPoint lastEnd;
    // Inside the tile a section adds only its start, because the next one begins where it ended.
    // The end of the last section waits in lastEnd and is added here.
    const auto closeRun = [&] {
        if (haveLast)
            run.push_back(lastEnd);
        runs.push_back(std::move(run));
        run.clear();
    };
    wxRealPoint ta = toTile(lonLat[anchor]);
    for (size_t i = anchor + 1; i < count; ++i)
    {
        // A point without a position is left out, and the section goes straight to the next one
        // that has a position.
        if (!hasPosition[i])
            continue;
        const wxRealPoint tb = toTile(lonLat[i]);
        // A section with both ends outside closes the open run. It may still cross a corner of the
        // tile and then starts a new run below.
        if (!inTile(ta) && !inTile(tb) && !run.empty())
            closeRun();
        // A standstill has no length, yet clipSection would accept it inside the tile and the same
        // pixel would be added twice.
        if (ta.x == tb.x && ta.y == tb.y)
            continue;
        wxRealPoint ka = ta, kb = tb;
        if (clipSection(tile, ka, kb))
        {
            run.push_back(toPixel(ka));
            lastEnd = toPixel(kb);
            haveLast = true;
        }
        ta = tb;
    }
    // The points can end while a run is open; it still lacks its last end.
    if (!run.empty())
        closeRun();
    return runs;
}
} // namespace TileMath
