// GPSRouteGauge, split by concern: the drawing: frame overlay, pointer, track tiles, map layers and the paint.
#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcSlider.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/maps/MapTileManager.h"
#include "foundation/maps/TileDesc.h"
#include "foundation/maps/TileMath.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The words in lines no wider than the width, broken at spaces; a word wider than a line alone
// is broken where it must.
wxString wrapToWidth(wxDC& dc, const wxString& text, int width)
{
    // A line is collected in line and a word in word; both lambdas change them by reference. The
    // width must not be negative: breaking a long word ends only when the empty rest fits. Both
    // callers keep to this, render by passing at least 1.
    wxString out;
    wxString line;
    auto fits = [&](const wxString& candidate) { return dc.GetTextExtent(candidate).x <= width; };
    auto endLine = [&] {
        if (!out.empty())
            out += '\n';
        out += line;
        line.clear();
    };
    wxString word;
    auto addWord = [&] {
        if (word.empty())
            return;
        const wxString joined = line.empty() ? word : line + ' ' + word;
        if (fits(joined))
        {
            line = joined;
            word.clear();
            return;
        }
        if (!line.empty())
            endLine();
        while (!fits(word))
        {
            // At least one character is taken, even one wider than the line, so each round
            // shortens the word. The search stops one character short of the whole word, which is
            // already known not to fit.
            size_t take = 1;
            while (take + 1 < word.length() && fits(word.Left(take + 1)))
                ++take;
            line = word.Left(take);
            endLine();
            word = word.Mid(take);
        }
        line = word;
        word.clear();
    };
    // Only a space ends a word. Runs of spaces collapse into one, as addWord ignores an empty
    // word.
    for (const wxUniChar c : text)
        if (c == ' ')
            addWord();
        else
            word += c;
    // No space follows the last word, so it is still waiting here.
    addWord();
    if (!line.empty())
        endLine();
    return out;
}
}

// Painted once into a transparent bitmap of the window's size, which render then lays over the map
// on every paint. For an empty window or an invalid canvas the previous overlay stays as it is.
void GPSRouteGauge::buildFrameOverlay()
{
    const wxSize size = GetSize();
    const int b = m_border;
    if (size.x <= 0 || size.y <= 0)
        return;
    wxAgg2 canvas(size.x, size.y, wxColour(0, 0, 0, 0));
    if (!canvas.isValid())
        return;
    const int wi = size.x - 2 * b;
    const int hi = size.y - 2 * b;
    canvas.drawInsetShadow(6, 150, wxRect(b + 1, b + 1, wi - 2, hi - 2), *wxBLACK);
    canvas.setPenColour(getColourProperty("bordercolor"));
    canvas.setPenWidth(2.0);
    canvas.drawRoundedRect(b, b, wi, hi, 2.0);
    // The veil over the margin around the map.
    canvas.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    canvas.setBrushColour(wxColour(255, 255, 255, 180));
    canvas.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
    // The four strips meet without overlapping, since a translucent white laid twice would show
    // denser corners. For a 300 x 200 window and a border of 10, d is 9: the top and bottom strips
    // are 300 x 9, the side strips 9 x 182 between them.
    const int d = b - 1;
    canvas.drawRect(0, 0, size.x, d);
    canvas.drawRect(0, size.y - d, size.x, d);
    canvas.drawRect(0, d, d, size.y - 2 * d);
    canvas.drawRect(size.x - d, d, d, size.y - 2 * d);
    std::unique_ptr<wxBitmap> bitmap(canvas.getBitmap(wxDefaultRect));
    m_frameOverlay = std::move(bitmap);
}

// Three discs on one centre, each smaller one painted over the last, give a ring, a band and a
// dot. A size of 15.5 makes a 16 pixel canvas with the centre at 7.75 and radii of 7.75, 5.425 and
// 1.55.
void GPSRouteGauge::buildPointerBitmap()
{
    const double s = getDoubleProperty("pointersize");
    const int c = static_cast<int>(std::ceil(s));
    if (c <= 0)
    {
        // A missing or zero "pointersize" ends here; without a bitmap drawPointer draws nothing.
        m_pointerBitmap.reset();
        return;
    }
    wxAgg canvas(c, c);
    const double centre = s * 0.5;
    canvas.setBrushColour(getColourProperty("pointercolor2"));
    canvas.fillCircle(centre, centre, s * 0.5);
    canvas.setBrushColour(getColourProperty("pointercolor"));
    canvas.fillCircle(centre, centre, 0.7 * s * 0.5);
    canvas.setBrushColour(getColourProperty("pointercolor2"));
    canvas.fillCircle(centre, centre, 0.2 * s * 0.5);
    m_pointerBitmap.reset(canvas.getBitmap());
}

// Works from the cheapest test to the dearest: enough points, the tile against the track's extent,
// then the runs within the tile, and only then a canvas. Each false leaves the cache untouched;
// drawLayer then stores the empty mark.
bool GPSRouteGauge::renderTrackTile(const TileDesc& tile)
{
    if (m_track.size() < 2 || m_trackExtent == wxDefaultRealRect)
        return false;
    // Against every point the lines join, not only the fixes the view was fitted to.
    wxRealRect extent = m_trackExtent;
    extent.tolerance = 0.0;
    const wxRealRect bounds = TileMath::tileBounds(tile);
    // The comparisons are strict, so a tile that merely touches the extent goes on to the exact
    // test.
    if (bounds.x > extent.x + extent.width || bounds.x + bounds.width < extent.x ||
        bounds.y > extent.y + extent.height || bounds.y + bounds.height < extent.y)
        return false;
    const int t = TileMath::TILE_SIZE;
    const int m = m_trackTileMargin;
    const std::vector<std::vector<wxRealPoint>> runs =
        TileMath::trackRuns(m_trackLonLat, m_trackHasPosition, tile.m_x, tile.m_y, tile.m_zoom, t, m);
    if (runs.empty())
        return false;
    // The margin lies on all four sides, so the bitmap belongs at the tile's corner minus m, where
    // drawLayer puts it. With a margin of 4 the canvas is TILE_SIZE + 9 pixels each way.
    wxAgg2 canvas(t + 2 * m + 1, t + 2 * m + 1, wxColour(0, 0, 0, 0));
    if (!canvas.isValid())
        return false;
    // One path for each run: no stroke joins the end of one run to the start of the next.
    std::vector<RealPointArray> paths(runs.size());
    for (size_t r = 0; r < runs.size(); ++r)
        for (const wxRealPoint& p : runs[r])
            paths[r].Add(p);
    canvas.setPenWidth(getDoubleProperty("pathlinehlwidth"));
    canvas.getPen()->setLineCap(1);
    canvas.setPenColour(wxColour(255, 255, 255, 255));
    // The white underlay of all runs comes before the first coloured line. Run by run, the
    // underlay of a later run would cut through the colour of an earlier one where they cross.
    for (const RealPointArray& path : paths)
        canvas.strokePath(path, false);
    canvas.setPenColour(getColourProperty("pathlinecolor"));
    canvas.setPenWidth(getDoubleProperty("pathlinewidth"));
    for (const RealPointArray& path : paths)
        canvas.strokePath(path, false);
    std::unique_ptr<wxImage> image(canvas.getImage(true));
    if (!image)
        return false;
    m_trackTiles[tile.m_zoom][tile.m_x][tile.m_y] = wxBitmap(*image);
    ++m_overlayRenders;
    return true;
}

// Paints the cached tiles of the current zoom and the track over each, making missing track
// overlays on the way. It leaves the range of tiles walked in m_drawnTiles, and adds to
// m_paintedTiles, which render resets before the first layer.
void GPSRouteGauge::drawLayer(wxDC& dc, MapLayerDesc& layer)
{
    // find rather than [], which would add an empty zoom level to the cache. A layer without this
    // level leaves m_drawnTiles as it was.
    const auto level = layer.m_tileBitmaps.find(m_zoom);
    if (level == layer.m_tileBitmaps.end())
        return;
    m_drawnTiles = wxDefaultRect;
    // The view in tile units: v.x = 10.3 means that the map's left edge lies 0.3 of a tile into
    // column 10.
    const wxRealRect v = TileMath::degreesToTiles(m_view, m_zoom);
    const int t = TileMath::TILE_SIZE;
    const int m = m_trackTileMargin;
    int minX = 10000000, minY = 10000000, maxX = -1, maxY = -1;
    bool rendered = false;
    for (auto& column : level->second)
    {
        const int x = column.first;
        // Lets through a little more than the view on the left. With v.x = 10.3 and a width of 3,
        // columns 9 to 13 pass, although 9 ends before the edge. Such columns count towards
        // m_drawnTiles too, so trimming keeps their overlays.
        if (!(v.x - 1 <= x + 1 && x <= v.x + v.width))
            continue;
        const int px = static_cast<int>(std::lround((x - v.x) * t)) + m_border;
        for (auto& row : column.second)
        {
            const int y = row.first;
            if (!(v.y - 1 <= y + 1 && y <= v.y + v.height))
                continue;
            const int py = static_cast<int>(std::lround((y - v.y) * t)) + m_border;
            // An entry without a usable bitmap is not counted as painted, but still gets its track
            // overlay and its place in the range.
            if (row.second.IsOk())
            {
                dc.DrawBitmap(row.second, px, py, true);
                ++m_paintedTiles;
            }
            const TileDesc tile(x, y, m_zoom, &layer);
            if (!hasTile(tile, m_trackTiles))
            {
                // The null bitmap marks a tile the track does not cross, so that the track is not
                // searched for it again on the next paint. Overlays are keyed by zoom, x and y
                // alone, hence shared by all layers.
                if (!renderTrackTile(tile))
                    m_trackTiles[m_zoom][x][y] = wxNullBitmap;
                rendered = true;
            }
            const wxBitmap& overlay = m_trackTiles[m_zoom][x][y];
            if (overlay.IsOk())
                dc.DrawBitmap(overlay, px - m, py - m, false);
            if ((m_debugFlags & 1) != 0)
                drawTileDebug(dc, px, py, x, y);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    // The start values survive when no tile passed both tests, and the range then stays the
    // default. The rectangle includes both corners: columns 9 to 13 give a width of 5.
    if (maxX != -1 && maxY != -1 && minX != 10000000 && minY != 10000000)
        m_drawnTiles = wxRect(wxPoint(minX, minY), wxPoint(maxX, maxY));
    // Trimming waits for the end of the loop because only then is the rectangle to keep known. It
    // is needed only when entries were added.
    if (rendered && m_drawnTiles != wxDefaultRect)
        trimTileCache(m_trackTiles, TILE_CACHE_BUDGET, m_zoom, m_drawnTiles);
}

void GPSRouteGauge::drawTileDebug(wxDC& dc, int px, int py, int x, int y)
{
    const int t = TileMath::TILE_SIZE;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // The left and top edges suffice for a grid, as the neighbours draw the other two.
    dc.DrawLine(px, py, px + t, py);
    dc.DrawLine(px, py, px, py + t);
    const wxString text =
        wxString::Format("left = %.5f\nright = %.5f\ntop = %.5f\nbottom = %.5f", TileMath::tileXToLon(x, m_zoom),
                         TileMath::tileXToLon(x + 1, m_zoom), TileMath::tileYToLat(y, m_zoom),
                         TileMath::tileYToLat(y + 1, m_zoom)) +
        wxString::Format("\ntileX = %i\ntileY = %i", x, y);
    wxCoord tw = 0, th = 0;
    dc.GetMultiLineTextExtent(text, &tw, &th);
    const int cx = px + (t - tw) / 2;
    const int cy = py + (t - th) / 2;
    // Four pixels larger than the text and drawn two up and left of it, for an even margin of two.
    wxAgg2 box(tw + 4, th + 4, wxColour(255, 255, 255, 180));
    std::unique_ptr<wxBitmap> backdrop(box.getBitmap(wxDefaultRect));
    if (backdrop)
        dc.DrawBitmap(*backdrop, cx - 2, cy - 2, true);
    dc.DrawLabel(text, wxRect(cx, cy, tw, th), wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}

// The position and the view are both converted to tile units at the current zoom, and a position
// outside the view draws nothing.
void GPSRouteGauge::drawPointer(wxDC& dc)
{
    if (!m_pointerBitmap || !m_pointerBitmap->IsOk())
        return;
    const wxRealPointEx t = TileMath::lonLatToTile(m_position, m_zoom);
    const wxRealRect v = TileMath::degreesToTiles(m_view, m_zoom);
    if (!v.Contains(t.x, t.y))
        return;
    const int r = static_cast<int>(std::ceil(getDoubleProperty("pointersize") * 0.5));
    const wxSize client = GetClientSize();
    // The share of the view left of the position, scaled to the map's width inside the border.
    // Position 11.8 in a view from 10.3 of width 3 is 0.5; a 620 pixel client with a border of 10
    // gives 300, then 310 with the border added back. drawLayer scales by TILE_SIZE instead, so
    // pointer and tiles agree only while the view spans as many tiles as fit the map area.
    const int px = static_cast<int>((t.x - v.x) / v.width * (client.x - 2 * m_border));
    const int py = static_cast<int>((client.y - 2 * m_border) * ((t.y - v.y) / v.height));
    dc.DrawBitmap(*m_pointerBitmap, px + m_border - r, py + m_border - r, false);
}

void GPSRouteGauge::drawMouseOverlay(wxDC& dc)
{
    const int mx = m_mouseX;
    const int my = m_mouseY;
    const wxRealPointEx m =
        TileMath::clientToTile(wxPoint(mx, my), m_view, m_zoom, GetClientSize(), m_border);
    // The two merc values are the fractional tile coordinates at the current zoom, from which the
    // degrees above them are computed.
    const wxString text = wxString::Format("deg.x=%.5f\ndeg.y=%.5f\nmerc.x=%.2f\nmerc.y=%.2f",
                                           TileMath::tileXToLon(m.x, m_zoom), TileMath::tileYToLat(m.y, m_zoom),
                                           m.x, m.y);
    dc.SetPen(*wxRED_PEN);
    dc.DrawLine(mx - 20, my - 20, mx + 20, my + 20);
    dc.DrawLine(mx + 20, my - 20, mx - 20, my + 20);
    dc.DrawEllipse(mx - 16, my - 16, 32, 32);
    dc.SetBrush(*wxWHITE_BRUSH);
    const wxSize client = GetClientSize();
    const wxString view = m_view.ToString(5);
    wxCoord w2 = 0, h2 = 0;
    dc.GetTextExtent(view, &w2, &h2);
    const int hm = client.y - 2 * m_border;
    dc.DrawRectangle(wxRect((client.x - w2) / 2, hm - h2, w2, h2).Inflate(2));
    dc.DrawText(view, (client.x - w2) / 2, hm - h2 + 1);
    wxCoord tw = 0, th = 0;
    dc.GetMultiLineTextExtent(text, &tw, &th);
    dc.DrawRectangle(mx + 15, my + 15, tw + 4, th + 4);
    dc.DrawLabel(text, wxRect(mx + 17, my + 17, tw, th), wxALIGN_LEFT | wxALIGN_TOP);
}

void GPSRouteGauge::OnPaint(wxPaintEvent& /*event*/)
{
    // Draws into a buffer that reaches the window when dc is destroyed, so the clearing in render
    // does not flicker.
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    render(dc);
}

// The order is the stacking: map and track, the no-map words, the pointer, the debug overlay, the
// canvas widgets, then the frame.
void GPSRouteGauge::render(wxDC& dc)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    MapServerDesc* server = findMapServer();
    m_paintedTiles = 0;
    bool shownLayer = false;
    if (server != nullptr && m_view != wxDefaultRealRect)
        for (size_t l = 0; l < server->m_layers.GetCount(); ++l)
            if (server->m_layers[l].m_show)
            {
                // Set even when the layer has no tile to paint, so that the reason below can tell
                // an unchosen layer from missing tiles.
                shownLayer = true;
                drawLayer(dc, server->m_layers[l]);
            }
    // A white area alone does not tell a missing map service from tiles still to come.
    if (m_paintedTiles > 0)
        m_noMapReason.clear();
    else if (m_mapServers.empty())
        m_noMapReason = _("No map: no map service is set up (config/maps.xml)");
    else if (server == nullptr || !shownLayer)
        m_noMapReason = _("No map: no map layer is chosen");
    else if (m_tileManager && m_tileManager->pendingCount() > 0)
        m_noMapReason = _("No map yet: the map tiles of this area are being fetched");
    else if (m_tileManager && m_tileManager->refusedCount() > 0)
        // Refused tiles are not asked for again: waiting would be for ever.
        m_noMapReason =
            _("No map: the map service sent tiles that cannot be used.") + " " + m_tileManager->lastRefusal();
    else
        m_noMapReason = _("No map: no map tiles of this area and zoom are stored, and none could be fetched");
    // Emptied on each paint, so a paint that shows tiles leaves no text or box from an earlier
    // one.
    m_noMapText.clear();
    m_noMapBox = wxRect();
    if (!m_noMapReason.empty())
    {
        const wxSize client = GetClientSize();
        dc.SetTextForeground(*wxBLACK);
        // Inside the frame and its veil, so that a narrow gauge shows every word.
        const int inset = m_border + 4;
        m_noMapText = wrapToWidth(dc, m_noMapReason, std::max(1, client.x - 2 * inset));
        wxCoord tw = 0, th = 0;
        dc.GetMultiLineTextExtent(m_noMapText, &tw, &th);
        m_noMapBox = wxRect(std::max(0, (client.x - tw) / 2), std::max(0, (client.y - th) / 2), tw, th);
        // The zoom ladder and the map selector are painted after the words: the words go where
        // neither covers them.
        const wxRect ladder = m_zoomSlider != nullptr && m_zoomSlider->IsShown() ? m_zoomSlider->getRect() : wxRect();
        const wxRect selector =
            m_selectorBackdrop != nullptr && m_selectorBackdrop->IsShown() ? m_selectorBackdrop->getRect() : wxRect();
        // Empty rectangles are left out first: inflated by 2, one at the origin would become a 4 x
        // 4 obstacle in the corner.
        const auto covered = [&](const wxRect& box) {
            return (!ladder.IsEmpty() && box.Intersects(wxRect(ladder).Inflate(2))) ||
                   (!selector.IsEmpty() && box.Intersects(wxRect(selector).Inflate(2)));
        };
        if (covered(m_noMapBox))
            placeNoMapClearOf(dc, ladder, selector, inset);
        dc.DrawLabel(m_noMapText, m_noMapBox, wxALIGN_CENTRE);
    }
    if (m_position != wxDefaultRealPoint && m_view != wxDefaultRealRect)
        drawPointer(dc);
    if ((m_debugFlags & 2) != 0 && m_view != wxDefaultRealRect)
        drawMouseOverlay(dc);
    paint(dc);
    // Tiles are drawn unclipped and reach into the margin; the veil covers those parts only
    // because it comes after them.
    if (m_frameOverlay && m_frameOverlay->IsOk())
        dc.DrawBitmap(*m_frameOverlay, 0, 0, false);
    drawBackground(dc);
}

// Tries a few areas in order and takes the first where the words fit unbroken. Text and box change
// only on success, otherwise the layout made by render stands. At least one of the two rectangles
// must be non-empty, as the corner is built from them.
void GPSRouteGauge::placeNoMapClearOf(wxDC& dc, const wxRect& ladder, const wxRect& selector, int inset)
{
    const wxSize client = GetClientSize();
    const int gap = 6;
    const wxRect corner = ladder.IsEmpty() ? selector : selector.IsEmpty() ? ladder : wxRect(ladder).Union(selector);
    const int right = client.x - inset;
    const int bottom = client.y - inset;
    // Beside the corner's widgets, under them, or beside the ladder under the selector.
    std::vector<wxRect> areas = {wxRect(wxPoint(corner.GetRight() + 1 + gap, inset), wxPoint(right, bottom)),
                                 wxRect(wxPoint(inset, corner.GetBottom() + 1 + gap), wxPoint(right, bottom))};
    // With a ladder of 30 x 150 at (14, 14) and a selector of 100 x 60 at (54, 14), this area
    // starts at (50, 80), using the room under the selector that the other two areas leave out.
    if (!ladder.IsEmpty() && !selector.IsEmpty())
        areas.emplace_back(wxPoint(ladder.GetRight() + 1 + gap, selector.GetBottom() + 1 + gap), wxPoint(right, bottom));
    // wrapToWidth would break a word wider than the area, so such an area is passed over.
    const auto wholeWords = [&](int width) {
        for (const wxString& word : wxSplit(m_noMapReason, ' '))
            if (dc.GetTextExtent(word).x > width)
                return false;
        return true;
    };
    for (const wxRect& area : areas)
    {
        if (area.width <= 0 || area.height <= 0 || !wholeWords(area.width))
            continue;
        const wxString text = wrapToWidth(dc, m_noMapReason, area.width);
        wxCoord tw = 0, th = 0;
        dc.GetMultiLineTextExtent(text, &tw, &th);
        if (th > area.height)
            continue;
        m_noMapText = text;
        // As near the middle of the map as the area lets it.
        const int y = std::max(area.y, std::min((client.y - th) / 2, area.GetBottom() + 1 - th));
        m_noMapBox = wxRect(area.x + (area.width - tw) / 2, y, tw, th);
        return;
    }
    // No room clear of them: the words stay in the middle, as much of them as shows.
}

void GPSRouteGauge::OnSize(wxSizeEvent& event)
{
    updateWidget();
    // Skipping passes the event on to the other size handlers.
    event.Skip();
}
