/*
 * Turns the GPS records of a log into a KML or GPX file and a small PNG drawing of the course.
 * takeTrackOf replays a log history through a converter and fills one static track; the writers
 * and getters work from that track and load nothing themselves. loadGPSTrack or exportGPSTrack
 * therefore has to run before them, and a later load replaces what they see.
 */
#include "tools/filebrowser/GPSTrackExport.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/wxAgg.h"
#include "ecudata/realtime/LogHistoryMgr.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>

#include <cmath>
#include <memory>

namespace
{
// Points and bounds come from the same converter pass and must be replaced together, since
// writeTrackImage scales the points by the bounds.
struct GPSTrack
{
    std::vector<GPSPoint> points;
    double minLatitude = 0.0;
    double maxLatitude = 0.0;
    double minLongitude = 0.0;
    double maxLongitude = 0.0;
};

GPSTrack& gpsTrack()
{
    static GPSTrack track;
    return track;
}

// Feeds the GPS records in index order to one converter, then takes its points and bounds out.
// After that the track no longer depends on the history, which the callers release before or
// without using the track.
void takeTrackOf(LogHistoryMgr& history)
{
    VORU2GPSConverter converter;
    const int count = history.getRecordCount(LogHistoryBase::LHK_GPS);
    for (int i = 0; i < count; ++i)
        history.processRecord(i, &converter, LogHistoryBase::LHK_GPS);
    GPSTrack& track = gpsTrack();
    converter.getBounds(track.minLatitude, track.maxLatitude, track.minLongitude, track.maxLongitude);
    track.points = converter.getPoints();
}

// Character data: only these three are not taken as they stand.
wxString escapeGPSText(const wxString& text)
{
    // A single pass over the source, so the ampersand of an inserted entity is not escaped again.
    // Quotes pass unchanged: the result suits element text, not an attribute value.
    wxString escaped;
    for (const wxUniChar c : text)
    {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

bool writeGPSLines(const wxString& path, const std::vector<wxString>& lines)
{
    // The last line gets its CR LF too. UTF-8 matches the KML declaration and is what XML assumes
    // for the GPX one, which names no encoding.
    wxString text;
    for (const wxString& line : lines)
        text += line + "\r\n";
    wxString reason;
    if (FileHelper::writeFile(path, text, wxConvUTF8, &reason))
        return true;
    Logger::logMessage(0, "%s in line:%d cannot write %s: %s", __PRETTY_FUNCTION__, __LINE__, path, reason);
    return false;
}

wxString gpsTrackPath(const wxString& path, const wxString& extension)
{
    // Only the last extension is exchanged: drive.log gives drive.kml in the same directory, and
    // drive.bin would share that target.
    wxFileName name(path);
    name.SetExt(extension);
    return name.GetFullPath();
}
}

std::vector<GPSPoint> getGPSTrackPoints()
{
    return gpsTrack().points;
}

void getGPSTrackBounds(double& minLatitude, double& maxLatitude, double& minLongitude, double& maxLongitude)
{
    const GPSTrack& track = gpsTrack();
    minLatitude = track.minLatitude;
    maxLatitude = track.maxLatitude;
    minLongitude = track.minLongitude;
    maxLongitude = track.maxLongitude;
}

void loadGPSTrack()
{
    // Emptied first, so a history without GPS leaves no points and zero bounds instead of the
    // previous track.
    gpsTrack() = GPSTrack();
    LogHistoryMgr copy(LogHistoryMgr::getInstance());
    if (copy.hasGPS())
        takeTrackOf(copy);
    copy.releaseDataManagers();
}

bool writeKML(const wxString& path, const wxString& name, const wxString& description)
{
    const wxString title = escapeGPSText(name.empty() ? wxString("path") : name);
    const wxString about = escapeGPSText(description);
    std::vector<wxString> lines = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">",
        "  <Document>",
        "    <name>" + title + "</name>",
        "    <description>" + about + "</description>",
        "    <Style id=\"e_linestyle\">",
        "      <LineStyle>",
        "        <color>7f00ffff</color>",
        "        <width>4</width>",
        "      </LineStyle>",
        "      <PolyStyle>",
        "        <color>7f00ff00</color>",
        "      </PolyStyle>",
        "    </Style>",
        "    <Placemark>",
        "      <name>" + title + "</name>",
        "      <description>" + about + "</description>",
        "      <styleUrl>#e_linestyle</styleUrl>",
        "      <LineString>",
        "        <extrude>1</extrude>",
        "        <tessellate>1</tessellate>",
        "        <altitudeMode>absolute</altitudeMode>",
        "        <coordinates>",
    };
    // KML takes longitude before latitude, as in 11.576124,48.137154,519.0. FromCDouble writes a
    // decimal point in every locale; a decimal comma would read as a separator.
    for (const GPSPoint& point : gpsTrack().points)
        lines.push_back("          " + wxString::FromCDouble(point.longitude, 6) + "," +
                        wxString::FromCDouble(point.latitude, 6) + "," + wxString::FromCDouble(point.altitude, 1));
    for (const char* line : {"        </coordinates>", "      </LineString>", "    </Placemark>", "  </Document>",
                             "</kml>"})
        lines.emplace_back(line);
    return writeGPSLines(path, lines);
}

// The third parameter is accepted but not written; an empty name becomes "path", as in writeKML.
bool writeGPX(const wxString& path, const wxString& name, const wxString&)
{
    const wxString title = escapeGPSText(name.empty() ? wxString("path") : name);
    std::vector<wxString> lines = {
        "<?xml version=\"1.0\"?>",
        "<gpx creator=\"QuorTune\" version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd\">",
        "<trk>",
        "  <name>" + title + "</name>",
        "  <trkseg>",
    };
    for (const GPSPoint& point : gpsTrack().points)
    {
        lines.push_back("    <trkpt lat =\"" + wxString::FromCDouble(point.latitude, 6) + "\" lon=\"" +
                        wxString::FromCDouble(point.longitude, 6) + "\">");
        lines.push_back("      <ele>" + wxString::FromCDouble(point.altitude, 1) + "</ele>");
        lines.emplace_back("    </trkpt>");
    }
    for (const char* line : {"  </trkseg>", "</trk>", "</gpx>"})
        lines.emplace_back(line);
    return writeGPSLines(path, lines);
}

bool writeTrackImage(const wxString& path)
{
    const GPSTrack& track = gpsTrack();
    const double latitudeSpan = std::fabs(track.maxLatitude - track.minLatitude);
    const double longitudeSpan = std::fabs(track.maxLongitude - track.minLongitude);
    // Both spans are divisors below, so a single point or a course exactly along one axis gives no
    // picture.
    if (track.points.empty() || latitudeSpan == 0.0 || longitudeSpan == 0.0)
        return false;
    const double ratio = longitudeSpan / latitudeSpan;
    // Fits the course into 200 by 150 with its proportions kept. Spans of 0.02 longitude and 0.01
    // latitude give ratio 2 and 200 by 100; equal spans would need a height of 200, so height and
    // width both become 150.
    double width = 200.0;
    double height = 200.0 / ratio;
    if (200.0 / ratio > 150.0)
    {
        height = 150.0;
        width = 150.0 * ratio;
    }
    // A tenth of the width is added on all four sides, so 200 by 100 becomes a picture of 240 by
    // 140.
    const double margin = width / 10.0;
    const int pictureWidth = static_cast<int>(width + 2 * margin);
    const int pictureHeight = static_cast<int>(height + 2 * margin);
    // A very narrow course can shrink to nothing: ratio 0.005 gives a width of 0.75, or 0.9 with
    // margins, which is cut to 0.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return false;

    wxAgg canvas(pictureWidth, pictureHeight);
    canvas.clear(*wxWHITE);
    canvas.setBrushColour(wxColour(141, 197, 108));
    canvas.setPenColour(wxColour(101, 157, 88));
    canvas.drawRect(0, 0, pictureWidth, pictureHeight, 1.5);
    RealPointArray course;
    // Latitude is flipped because picture rows count downwards: with height 100 and margin 20, the
    // northernmost point lies at 20 and the southernmost at 120.
    for (const GPSPoint& point : track.points)
        course.Add(wxRealPoint(margin + (point.longitude - track.minLongitude) / longitudeSpan * width,
                               margin + height * (1.0 - (point.latitude - track.minLatitude) / latitudeSpan)));
    canvas.setPenColour(*wxWHITE);
    // The wide white line has to come first; the thinner dark red one drawn over it leaves a white
    // edge of 0.6 on either side.
    canvas.drawLines(course, 3.2, 0);
    canvas.setPenColour(wxColour(128, 0, 0));
    canvas.drawLines(course, 2.0, 0);

    std::unique_ptr<wxImage> image(canvas.getImage(wxDefaultRect));
    if (!image || !image->IsOk())
        return false;
    image->ClearAlpha();
    // SaveFile fails without a registered PNG handler; wxImage takes ownership of the one added
    // here.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // Encoded in memory first, so a failed encoding leaves an existing file at the path untouched.
    wxMemoryOutputStream png;
    if (!image->SaveFile(png, wxBITMAP_TYPE_PNG))
        return false;
    const size_t size = png.GetLength();
    std::vector<char> bytes(size);
    png.CopyTo(bytes.data(), size);
    wxString reason;
    if (FileHelper::writeAtomically(path, bytes.data(), size, &reason))
        return true;
    Logger::logMessage(0, "%s in line:%d cannot write %s: %s", __PRETTY_FUNCTION__, __LINE__, path, reason);
    return false;
}

bool exportGPSTrack(const wxString& logPath, int format)
{
    // A copy that loads a file takes a buffer of its own: the history's records stay.
    auto copy = std::make_unique<LogHistoryMgr>(LogHistoryMgr::getInstance());
    copy->clear();
    const bool read = copy->loadFromFile(logPath);
    // Both refusals return before takeTrackOf, so the track of an earlier export or load stays in
    // place.
    if (!read || !copy->hasGPS())
    {
        copy->releaseDataManagers();
        // The picture alone is asked for by others, who say nothing of a log without a track;
        // an export the user asked for says why nothing was written.
        if (format != -1)
            wxMessageBox(read ? "The log " + logPath +
                                    " holds no GPS positions, so there is no track to export.\n\nA log records the "
                                    "positions of a GPS receiver that streams while the log is recorded: enable the "
                                    "receiver under Preferences > GPS Communication before recording."
                              : "The log " + logPath + " cannot be read, so there is no track to export.",
                         "GPS export", wxOK | wxICON_WARNING, nullptr);
        return false;
    }
    takeTrackOf(*copy);

    bool trackWritten = true;
    wxString trackPath;
    if (format == 1)
    {
        trackPath = gpsTrackPath(logPath, "gpx");
        trackWritten = writeGPX(trackPath, logPath, logPath);
    }
    else if (format != -1)
    {
        trackPath = gpsTrackPath(logPath, "kml");
        trackWritten = writeKML(trackPath, logPath, logPath);
    }
    copy->releaseDataManagers();
    copy.reset();
    const bool pictured = writeTrackImage(gpsTrackPath(logPath, "png"));
    // The picture decides the result only when it alone was asked for. Otherwise the track file
    // does: a course exactly along a meridian gets its KML and the confirmation, but no picture.
    if (format == -1)
        return pictured;
    if (trackWritten)
        wxMessageBox("Conversion done", "Information", wxOK | wxICON_INFORMATION, nullptr);
    else
        wxMessageBox("The track file " + trackPath + " cannot be written.", "Error", wxOK | wxICON_ERROR, nullptr);
    return trackWritten;
}
