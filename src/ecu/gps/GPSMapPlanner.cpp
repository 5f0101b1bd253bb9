/*
 * Fetches a route over HTTPS or reads one from a file, and turns it into a list of points.
 * requestRoute builds the address and starts the worker, process downloads into m_reply, and the
 * end event leads to OnDownloadEnd, which takes the reply and tells the sink. Both formats are
 * first reduced to the same text, blank-separated tuples with the longitude first, so that
 * parseCoordinates alone makes points. m_busy admits one download at a time until its end event,
 * m_replyMutex guards the reply, and m_inPass lets the destructor wait for the worker.
 */
#include "ecu/gps/GPSMapPlanner.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/platform/CurlHttpClient.h"
#include "foundation/platform/CurlTransferEvent.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <cmath>

namespace
{
const char* const kGroup = "/webservice";
const char* const kDefaultKmlHost = "maps.google.com";
const char* const kDefaultXmlHost = "www.mapquestapi.com";
// Long enough for the worker to leave its pass after an abort.
const int kEndWaitMs = 5000;

// Every byte outside the unreserved set as %XX.
wxString percentEncoded(const wxString& text)
{
    static const char* const hex = "0123456789ABCDEF";
    wxString out;
    // Works on the UTF-8 bytes, so a character outside ASCII becomes several escapes. A comma,
    // 0x2C, becomes %2C: the high four bits pick the 2, the low four the C.
    for (const unsigned char c : text.utf8_string())
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

double numberOf(const wxString& text)
{
    // ToCDouble expects a decimal point whatever the locale. Text that is no number, or reads as
    // infinite or not a number, gives 0, so the points hold finite values only.
    double value = 0;
    if (!text.ToCDouble(&value) || !std::isfinite(value))
        return 0;
    return value;
}

bool parseDocument(wxXmlDocument& document, wxInputStream& stream, const wxString& name)
{
    if (!stream.IsOk())
        return false;
    // The parser's own complaints would come up as log boxes.
    wxLogNull quiet;
    // Success includes a root element, which is why the readers use GetRoot without a null check.
    return BoundedXmlReader::loadStream(document, stream, name, GPSMapPlanner::kMaxReplyBytes) &&
           document.GetRoot() != nullptr;
}

// A file no larger than a reply may be, read through the stream reader.
template <typename Reader>
wxString readBoundedFile(const wxString& fileName, Reader reader)
{
    if (!wxFileName::FileExists(fileName))
        return wxString();
    const wxULongLong size = wxFileName::GetSize(fileName);
    // The size is checked before the file is opened. A refused file gives the same empty text as a
    // missing one, and empty text adds no points.
    if (size == wxInvalidSize || size > GPSMapPlanner::kMaxReplyBytes)
    {
        Logger::logMessage(0, "%s in line:%d the file %s is too large or unreadable", __PRETTY_FUNCTION__, __LINE__,
                           fileName);
        return wxString();
    }
    wxFileInputStream stream(fileName);
    return reader(stream);
}
}

GPSMapPlanner::GPSMapPlanner()
{
    // The other constructors delegate to this one first, so the handler is bound before a download
    // can end.
    Bind(wxEVT_CURL_END_PERFORM, &GPSMapPlanner::OnDownloadEnd, this);
}

GPSMapPlanner::GPSMapPlanner(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude,
                             int mode, wxEvtHandler* sink)
    : GPSMapPlanner()
{
    // The mode has to be set before the request, since buildUrl chooses host and query by it.
    m_mode = mode;
    m_sink = sink;
    requestRoute(fromLatitude, fromLongitude, toLatitude, toLongitude);
}

GPSMapPlanner::GPSMapPlanner(const wxString& fileName, int mode, wxEvtHandler* sink) : GPSMapPlanner()
{
    m_mode = mode;
    m_sink = sink;
    // The file is read within the constructor: the points are there when it returns, while the
    // sink hears of them later through its pending events.
    loadFile(fileName);
}

GPSMapPlanner::~GPSMapPlanner()
{
    // The base would abandon a pass after 100 ms, and an abandoned pass still writes the
    // reply: the transfer is aborted and the pass left first.
    m_abort = true;
    for (int waited = 0; m_inPass && waited < kEndWaitMs; ++waited)
        wxMilliSleep(1);
    if (isRunning())
        ProcessBase::stop();
}

wxString GPSMapPlanner::hostOf(int mode) const
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    const bool xml = mode == MODE_ROUTE_XML;
    const wxString fallback = xml ? kDefaultXmlHost : kDefaultKmlHost;
    if (file == nullptr)
        return fallback;
    // Blanks around the setting are stripped because the host pattern in buildUrl would reject
    // them.
    return file->readFromGroup(kGroup, xml ? kXmlHostKey : kKmlHostKey, fallback).Strip(wxString::both);
}

wxString GPSMapPlanner::buildUrl(double fromLatitude, double fromLongitude, double toLatitude,
                                 double toLongitude) const
{
    const wxString host = hostOf(m_mode);
    // A host name and a port, nothing that could turn the address into another one.
    static const wxRegEx hostPattern("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$", wxRE_EXTENDED);
    // A name such as a.b:8080 passes; an empty one, or one with a slash, a blank or an @, does
    // not. The empty result tells requestRoute to fetch nothing.
    if (!hostPattern.Matches(host))
        return wxString();
    // Writes a decimal point in any locale; a decimal comma would be taken for the separator of
    // the pair.
    const auto number = [](double value, int decimals) { return wxString::FromCDouble(value, decimals); };
    wxString query;
    if (m_mode == MODE_ROUTE_XML)
    {
        const wxString from = "{latLng:{lat:" + number(fromLatitude, 6) + ",lng:" + number(fromLongitude, 6) + "}}";
        const wxString to = "{latLng:{lat:" + number(toLatitude, 6) + ",lng:" + number(toLongitude, 6) + "}}";
        query = "/directions/v0/route?from=" + percentEncoded(from) + "&to=" + percentEncoded(to) + "&outFormat=xml";
    }
    else
    {
        // Latitude first here, unlike the tuples of the replies. 47.476208 and 19.233717 become
        // 47.4762,19.2337, and the comma is then escaped as %2C.
        const wxString from = number(fromLatitude, 4) + "," + number(fromLongitude, 4);
        const wxString to = number(toLatitude, 4) + "," + number(toLongitude, 4);
        query = "/maps?f=d&source=s_d&saddr=" + percentEncoded(from) + "&daddr=" + percentEncoded(to) + "&output=kml";
    }
    return "https://" + host + query;
}

bool GPSMapPlanner::requestRoute(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude)
{
    if (m_busy)
    {
        Logger::logMessage(0, "%s in line:%d a route is still being fetched: the request is refused",
                           __PRETTY_FUNCTION__, __LINE__);
        return false;
    }
    const wxString url = buildUrl(fromLatitude, fromLongitude, toLatitude, toLongitude);
    if (url.empty())
    {
        Logger::logMessage(0, "%s in line:%d the directions host \"%s\" is no host name: nothing is fetched",
                           __PRETTY_FUNCTION__, __LINE__, hostOf(m_mode));
        return false;
    }
    // The worker of the last download has left its pass; its thread may take a moment more.
    for (int waited = 0; isRunning() && waited < kEndWaitMs; ++waited)
        wxMilliSleep(1);
    {
        std::lock_guard<std::mutex> lock(m_replyMutex);
        m_reply.clear();
    }
    // Cleared only after the checks above, so a refused request leaves the earlier route in place.
    m_points.clear();
    m_fromLatitude = fromLatitude;
    m_fromLongitude = fromLongitude;
    m_toLatitude = toLatitude;
    m_toLongitude = toLongitude;
    m_url = url;
    m_abort = false;
    m_busy = true;
    // Reset before the start, because a quick worker sets it at once and a later reset would wipe
    // that out.
    m_passStarted = false;
    start(50);
    // A created thread stays registered until its pass has run.
    if (!isRunning() && !m_passStarted)
    {
        // No worker came: nothing will end this download.
        m_busy = false;
        return false;
    }
    // True means only that the download is under way; the points are ready when XML_PARSED is
    // sent.
    return true;
}

bool GPSMapPlanner::process()
{
    m_inPass = true;
    m_passStarted = true;
    CurlHttpClient client;
    // The end event comes to this object. Without it m_busy would stay set and later requests
    // would be refused.
    client.setEvtHandler(this, wxID_ANY, CurlHttpClient::FLAG_BEGIN_END);
    client.setAbortFlag(&m_abort);
    client.setCaFile(m_caFile);
    client.setTimeouts(20, 20, 120);
    client.setMaxBodyBytes(static_cast<long long>(kMaxReplyBytes));
    client.get(m_url, [this](const char* data, size_t size) {
        // The reply comes in pieces on the worker thread, so each append takes the lock that
        // OnDownloadEnd uses.
        std::lock_guard<std::mutex> lock(m_replyMutex);
        m_reply.append(data, size);
        return true;
    });
    m_inPass = false;
    return false;
}

void GPSMapPlanner::OnDownloadEnd(CurlTransferEvent& event)
{
    m_busy = false;
    std::string reply;
    const bool tooLarge = event.getFailure() == CurlHttpClient::FAILURE_TOO_LARGE;
    {
        std::lock_guard<std::mutex> lock(m_replyMutex);
        // Takes the text without copying it and leaves m_reply empty; the lock is not held while
        // the reply is parsed.
        reply.swap(m_reply);
    }
    if (tooLarge || !event.isSuccessful() || event.getResponseCode() != 200)
    {
        // An error page is no route.
        Logger::logMessage(0, "%s in line:%d no route came: status %ld%s", __PRETTY_FUNCTION__, __LINE__,
                           event.getResponseCode(), tooLarge ? ", reply too large" : "");
        // The empty reply still runs through the reader below, so a failed download ends as
        // XML_PARSED without points.
        reply.clear();
    }
    // The stream reads the memory of reply without copying it, so reply must stay unchanged until
    // the reader is done.
    wxMemoryInputStream stream(reply.data(), reply.size());
    const wxString name = "the route planner's reply";
    readText(m_mode == MODE_ROUTE_XML ? readRouteXml(stream, name) : readKml(stream, name));
    notifyState("XML_PARSED");
}

void GPSMapPlanner::readText(const wxString& text)
{
    if (!text.empty())
        parseCoordinates(text);
}

void GPSMapPlanner::loadFile(const wxString& fileName)
{
    m_points.clear();
    if (!wxFileName::FileExists(fileName))
    {
        notifyState("FILE_NOT_EXIST");
        return;
    }
    // A file that exists but is too large or of another structure also ends as XML_PARSED, with an
    // empty list; FILE_NOT_EXIST is for a missing one alone.
    readText(m_mode == MODE_ROUTE_XML ? readRouteXml(fileName) : readKml(fileName));
    notifyState("XML_PARSED");
}

void GPSMapPlanner::notifyState(const wxString& state)
{
    if (m_sink == nullptr)
        return;
    GeneralEvent event(0);
    event.setText(state);
    event.setSender(this);
    // The sink gets a copy of the event in its queue, so the local one may go out of scope.
    m_sink->AddPendingEvent(event);
}

void GPSMapPlanner::parseCoordinates(const wxString& text)
{
    // In this mode runs of blanks and line ends count as one separator and give no empty pieces.
    wxStringTokenizer pieces(text, " \t\r\n", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens())
    {
        // "19.2,47.5,0.000000" gives longitude 19.2 and latitude 47.5; the third part is not used.
        // The null character switches off the backslash escaping of wxSplit.
        const wxArrayString parts = wxSplit(pieces.GetNextToken(), ',', '\0');
        if (parts.empty())
            continue;
        GPSPoint point;
        point.longitude = numberOf(parts[0]);
        // A piece without a comma sets the longitude only.
        if (parts.size() > 1)
            point.latitude = numberOf(parts[1]);
        m_points.push_back(point);
    }
}

wxString GPSMapPlanner::readKml(wxInputStream& stream, const wxString& name)
{
    wxXmlDocument document;
    if (!parseDocument(document, stream, name))
        return wxString();
    const wxXmlNode* root = document.GetRoot();
    if (root->GetName() != "kml")
        return wxString();
    // Document has to be the first child of the root; later siblings are not searched.
    const wxXmlNode* folder = root->GetChildren();
    if (folder == nullptr || folder->GetName() != "Document")
        return wxString();
    for (const wxXmlNode* mark = folder->GetChildren(); mark; mark = mark->GetNext())
    {
        if (mark->GetName() != "Placemark")
            continue;
        for (const wxXmlNode* geometry = mark->GetChildren(); geometry; geometry = geometry->GetNext())
        {
            if (geometry->GetName() != "GeometryCollection")
                continue;
            // Placemark and GeometryCollection are searched among their siblings, but LineString
            // and coordinates must each be the first child.
            const wxXmlNode* line = geometry->GetChildren();
            if (line == nullptr || line->GetName() != "LineString")
                continue;
            const wxXmlNode* coordinates = line->GetChildren();
            if (coordinates == nullptr || coordinates->GetName() != "coordinates")
                continue;
            // The first line found is the route; later placemarks are not read.
            return coordinates->GetNodeContent();
        }
    }
    return wxString();
}

wxString GPSMapPlanner::readKml(const wxString& fileName)
{
    return readBoundedFile(fileName, [&](wxInputStream& stream) { return readKml(stream, fileName); });
}

wxString GPSMapPlanner::readRouteXml(wxInputStream& stream, const wxString& name)
{
    wxXmlDocument document;
    if (!parseDocument(document, stream, name))
        return wxString();
    const wxXmlNode* root = document.GetRoot();
    if (root->GetName() != "response")
        return wxString();
    wxString text;
    // The legs of each route are joined in document order into one text, and so into one list of
    // points.
    for (const wxXmlNode* route = root->GetChildren(); route; route = route->GetNext())
    {
        if (route->GetName() != "route")
            continue;
        for (const wxXmlNode* legs = route->GetChildren(); legs; legs = legs->GetNext())
        {
            if (legs->GetName() != "legs")
                continue;
            for (const wxXmlNode* leg = legs->GetChildren(); leg; leg = leg->GetNext())
                if (leg->GetName() == "leg")
                    text += parseLeg(leg);
        }
    }
    return text;
}

wxString GPSMapPlanner::readRouteXml(const wxString& fileName)
{
    return readBoundedFile(fileName, [&](wxInputStream& stream) { return readRouteXml(stream, fileName); });
}

wxString GPSMapPlanner::parseLeg(const wxXmlNode* leg)
{
    wxString text;
    for (const wxXmlNode* maneuvers = leg->GetChildren(); maneuvers; maneuvers = maneuvers->GetNext())
    {
        if (maneuvers->GetName() != "maneuvers")
            continue;
        for (const wxXmlNode* maneuver = maneuvers->GetChildren(); maneuver; maneuver = maneuver->GetNext())
        {
            if (maneuver->GetName() != "maneuver")
                continue;
            const wxXmlNode* start = maneuver->GetChildren();
            // Goes to the first startPoint, wherever it stands in the maneuver; a maneuver without
            // one adds nothing.
            while (start && start->GetName() != "startPoint")
                start = start->GetNext();
            if (start == nullptr)
                continue;
            wxString latitude;
            wxString longitude;
            // The two values may come in either order; of a repeated one the last counts.
            for (const wxXmlNode* value = start->GetChildren(); value; value = value->GetNext())
            {
                if (value->GetName() == "lat")
                    latitude = value->GetNodeContent().Strip(wxString::both);
                else if (value->GetName() == "lng")
                    longitude = value->GetNodeContent().Strip(wxString::both);
            }
            // Both are needed: an empty value would read as 0 later and put a false point into the
            // route.
            if (latitude.empty() || longitude.empty())
                continue;
            // Latitude 47.5 and longitude 19.2 give "19.2,47.5,0.000000 ", the order
            // parseCoordinates expects. The blank at the end keeps this tuple apart from the next
            // one, also across legs.
            const wxString tuple = longitude + "," + latitude + ",0.000000 ";
            text += tuple;
            // Only what was added: the whole text at every maneuver would log a long route
            // over and over.
            Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, tuple);
        }
    }
    return text;
}
