// The GPS texts that come from outside: the first byte chooses a directions reply read as KML
// (GPSMapPlanner::readKml) or as route XML (readRouteXml), whose text then goes through the
// coordinates reader, a coordinates text itself (parseCoordinates), or a receiver sample
// (GPSDetectProcess::getPositionText). Every point is finite, no more points come than the
// text has pieces, and a position text is one of its two forms.
#include "ecu/gps/GPSDetectProcess.h"
#include "ecu/gps/GPSMapPlanner.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
void checkCoordinates(const wxString& text)
{
    GPSMapPlanner planner;
    planner.parseCoordinates(text);
    const size_t pieces = wxStringTokenize(text, " \t\r\n", wxTOKEN_STRTOK).size();
    const GPSPoints points = planner.getPoints();
    if (points.size() > pieces)
        __builtin_trap();
    for (const GPSPoint& p : points)
        if (!std::isfinite(p.latitude) || !std::isfinite(p.longitude) || p.altitude != 0 || p.speed != 0)
            __builtin_trap();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer init;
    static wxLogNull quiet;
    if (size == 0)
        return 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    switch (data[0] % 4)
    {
    case 0:
    {
        wxMemoryInputStream stream(rest, length);
        checkCoordinates(GPSMapPlanner::readKml(stream));
        break;
    }
    case 1:
    {
        wxMemoryInputStream stream(rest, length);
        checkCoordinates(GPSMapPlanner::readRouteXml(stream));
        break;
    }
    case 2: checkCoordinates(wxString::FromUTF8(rest, length)); break;
    default:
    {
        const wxString text = GPSDetectProcess::getPositionText(wxString(rest, wxConvISO8859_1, length));
        if (text != "No satellite in use" && !text.StartsWith("Current position:\n"))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
