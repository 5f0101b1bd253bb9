/*
 * Sets up what a route gauge needs in a test: a log with chosen track points, a maps file with
 * three services, the canvas theme and the fonts. SetUp() prepares the files, the test fills
 * m_log, and make() then builds the gauge from both. The static helpers build the records that
 * tests pass to notify() and refresh().
 */
#pragma once

#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/wxVariantHash.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/maps/TileDesc.h"

#include "viewers/widgets/GaugeWidgetFixture.h"
#include "viewers/loggraph/MultiValueGraphFixture.h"
#include "support/TestPaths.h"

#include <wx/filefn.h>

// A log whose GPS points the test sets.
class RouteTrackLog : public FixtureLog
{
public:
    void getGPSPoints(LogRecordMaps& out) override
    {
        // Hands out copies, so the log keeps its points and can be read again. Their order here is
        // the order of the track.
        for (const DoubleHash& point : points)
            out.push_back(std::make_unique<DoubleHash>(point));
    }
    void add(double lat, double lon)
    {
        DoubleHash point;
        point["latitudeDec"] = lat;
        point["longitudeDec"] = lon;
        points.push_back(point);
    }
    std::vector<DoubleHash> points;
};

// Three services on a port nobody listens at, so no tile ever comes from the network.
inline const char* const kRouteMapsFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<MapsConfig>
  <MapServer title="Streets">
    <Layer title="base" server="http://127.0.0.1:9/s/%zoom/%x/%y.png" cachedir="%quordocuments%/s" imagetype="wxBITMAP_TYPE_PNG"/>
    <Layer title="hidden" server="http://127.0.0.1:9/h/%zoom/%x/%y.png" cachedir="%quordocuments%/h" imagetype="wxBITMAP_TYPE_PNG" show="0"/>
  </MapServer>
  <MapServer title="Terrain">
    <Layer title="relief" server="http://127.0.0.1:9/t/%zoom/%x/%y.png" cachedir="%quordocuments%/t" imagetype="wxBITMAP_TYPE_PNG"/>
  </MapServer>
  <MapServer title="Satellite">
    <Layer title="photo" server="http://127.0.0.1:9/p/%zoom/%x/%y.png" cachedir="%quordocuments%/p" imagetype="wxBITMAP_TYPE_PNG"/>
  </MapServer>
</MapsConfig>
)";

class RouteGaugeFixture : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        // The program installs the canvas theme at start; the selector's buttons draw with it.
        BitmapCanvasParentBase::initDefaultTheme();
        // Written for every test before a gauge exists. A test that needs other services
        // overwrites the file before it calls make().
        TempDir::writeText(SettingsDir::configDir() + "maps.xml", kRouteMapsFile);
        // The faces the program tree ships.
        const wxString fonts = DirHelper::getDir(DirHelper::DIR_FONTS, false);
        if (!wxDirExists(fonts))
            wxMkdir(fonts);
        for (const char* face : {"HFutura2.ttf", "arial.ttf"})
            wxCopyFile(wxString(TestPaths::programDir()) + "/fonts/" + face, fonts + "/" + face);
    }
    void TearDown() override
    {
        wxHotKeyManager::clearProfiles();
        GaugeWidgetFixture::TearDown();
    }
    GPSRouteGauge* make()
    {
        GaugeProperties properties = record(532, 276, 12);
        auto* gauge = new GPSRouteGauge(m_frame, wxID_ANY, &m_groups, m_descriptors, properties, &m_log);
        // Tests rely on this size, for instance for the help panel at 276 + 20. The gauge is a
        // child of m_frame, which destroys it, so tests do not delete it.
        gauge->SetSize(532, 276);
        return bind(gauge, "rpm");
    }
    static wxVariantHash tileRecord(MapLayerDesc* layer, int x, int y, int zoom, int edge)
    {
        // The two entries that notify() expects: the tile's address under "tile" and a square
        // image under "image". The edge length lets a test tell one image from another at the same
        // address.
        wxVariantHash record;
        wxVariant tile;
        tile << TileDesc(x, y, zoom, layer);
        record["tile"] = tile;
        wxVariant image;
        image << wxImage(edge, edge);
        record["image"] = image;
        return record;
    }
    static DoubleHash position(double lat, double lon)
    {
        DoubleHash values;
        values["latitudeDec"] = lat;
        values["longitudeDec"] = lon;
        return values;
    }
    RouteTrackLog m_log;
};
