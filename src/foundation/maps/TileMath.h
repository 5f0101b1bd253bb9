#pragma once

#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class DoubleHash;
class TileDesc;

// Web-Mercator tile arithmetic of the route gauge, free of any window. Degree rectangles keep
// x = west, y = SOUTH edge; tile rectangles keep x, y = north-west corner and grow south, so a
// conversion swaps which edge y names.
namespace TileMath
{
constexpr int TILE_SIZE = 256;
constexpr int MAX_ZOOM = 18;
// A coordinate closer to 0 than this is taken as a receiver without a fix.
constexpr double NO_FIX = 0.001;

double lonToTileX(double lon, int zoom);
int lonToTileIndexX(double lon, int zoom);
double latToTileY(double lat, int zoom);
int latToTileIndexY(double lat, int zoom);
double tileXToLon(double x, int zoom);
double tileYToLat(double y, int zoom);
wxRealPointEx lonLatToTile(const wxRealPointEx& lonLat, int zoom);
wxPoint lonLatToTileIndex(const wxRealPointEx& lonLat, int zoom);
wxRealPointEx tileToLonLat(const wxRealPointEx& tile, int zoom);
wxRealRect degreesToTiles(const wxRealRect& degrees, int zoom);
wxRealRect tilesToDegrees(const wxRealRect& tiles, int zoom);
wxRealRect tileBounds(const TileDesc& tile);
wxRealSize tileExtent(int zoom, int x, int y);
wxRealSize tileRectExtent(int zoom, const wxRect& tiles);
// A client pixel in tile units of the view; the map area starts border pixels in.
wxRealPointEx clientToTile(const wxPoint& pixel, const wxRealRect& view, int zoom, const wxSize& client,
                           int border);

// Bounding rectangle in degrees of the points with a fix; wxZeroRealRect when none has one.
wxRealRect computeRouteBounds(const std::vector<const DoubleHash*>& points);

// The deepest zoom at which the route still fits the view (viewTiles in tiles); the smaller of
// the levels found across and down, 0 included; MAX_ZOOM when it fits even there.
// failed tells whether no level was found. Log lines are appended when log is given.
int chooseZoom(const wxRealRect& route, const wxRealSize& viewTiles, bool& failed, std::vector<wxString>* log);

struct MapView
{
    wxRealRect view;
    int zoom = 0;
    bool hasRoute = false;
};

// The view for the route (or the default centre and zoom without one) in a client of the size.
MapView computeMapView(const wxRealRect& route, const wxSize& client, int border, const wxRealPointEx& defaultCentre,
                       int defaultZoom, std::vector<wxString>* log);

// (longitude, latitude) of every point, a missing map or coordinate counting as 0; taken once
// per track so that a live update does not look up names.
std::vector<wxRealPoint> trackCoordinates(const std::vector<std::unique_ptr<DoubleHash>>& points);
// Index of the point nearest by |dlat| + |dlon|; the earlier of equal ones; -1 with fewer than
// two points.
int nearestPoint(const std::vector<wxRealPoint>& lonLat, double lon, double lat);

// The part of the section from a to b inside the rectangle, in the section's own direction;
// false when nothing of it (or a single point) is inside.
bool clipSection(const wxRealRect& box, wxRealPoint& a, wxRealPoint& b);

// The track's polylines inside the tile (tileX, tileY), in pixels of its overlay, whose tile
// corner lies margin pixels in. The first point with a position is the first anchor; points
// without one are skipped, equal successive points add nothing; a run ends where the track
// leaves the tile and reaches that edge.
std::vector<std::vector<wxRealPoint>> trackRuns(const std::vector<wxRealPoint>& lonLat,
                                                const std::vector<bool>& hasPosition, int tileX, int tileY,
                                                int zoom, int tileSize, int margin);

// Tiles to load for a fresh view: the enclosing rectangle, one column and row beyond the far edges.
wxRect viewTileRequestRect(const wxRealRect& view, int zoom);
// Tiles the view touches: from the tile of the west/north edge to that of the east/south edge.
wxRect visibleTileRect(const wxRealRect& view, int zoom);
} // namespace TileMath
