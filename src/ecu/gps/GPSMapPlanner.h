#pragma once

#include "foundation/common/ProcessBase.h"
#include "ecu/device/VORU2GPSConverter.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <mutex>
#include <string>

class CurlTransferEvent;
class wxInputStream;
class wxXmlNode;

// A route between two positions from a directions web service, or from a saved reply, as GPS
// points (latitude and longitude set, every other field 0). Mode 1 asks for the route XML
// form, any other mode for KML. The download runs on the planner's worker over HTTPS with
// certificate checks; its end comes back as a posted event, and the reply is read on the GUI
// thread. The sink then gets a GeneralEvent (id 0, the planner as sender) whose text is
// "XML_PARSED" (the points are what the reply or file held, maybe none) or "FILE_NOT_EXIST".
//
// The hosts are settings of k5gui.cfg, group "/webservice": "directions_kml_host" and
// "directions_xml_host", a host name with an optional ":port".
// GUI thread, apart from the worker's download.
class GPSMapPlanner : public wxEvtHandler, public ProcessBase
{
public:
    static constexpr int MODE_ROUTE_XML = 1;
    // Larger replies are dropped: no route of a directions service comes near this.
    static constexpr size_t kMaxReplyBytes = 4 * 1024 * 1024;
    static constexpr const char* kKmlHostKey = "directions_kml_host";
    static constexpr const char* kXmlHostKey = "directions_xml_host";

    GPSMapPlanner();
    GPSMapPlanner(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude, int mode,
                  wxEvtHandler* sink);
    GPSMapPlanner(const wxString& fileName, int mode, wxEvtHandler* sink);
    // A download under way is aborted and its worker ended before the planner goes.
    ~GPSMapPlanner() override;

    // Starts a download from an empty reply and no points; false (and logged) while one runs
    // or when the host setting is no host name.
    bool requestRoute(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude);
    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }
    GPSPoints getPoints() const { return m_points; }
    bool isBusy() const { return m_busy; }
    void loadFile(const wxString& fileName);
    // The address the next request of these positions goes to, query percent-encoded.
    wxString buildUrl(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude) const;
    // The certificate authorities the server's certificate is checked against (PEM file);
    // empty: the system's.
    void setCaFile(const wxString& path) { m_caFile = path; }

    // "lng,lat,alt lng,lat,alt ..." appended to the points; a piece without a second number
    // gets latitude 0.
    void parseCoordinates(const wxString& text);
    // The coordinates text of the first Placemark whose GeometryCollection holds a
    // LineString whose first child is coordinates; empty otherwise.
    // The name is what a refusal of the document calls it in the log.
    static wxString readKml(wxInputStream& stream, const wxString& name = "the route file");
    static wxString readKml(const wxString& fileName);
    // Every maneuver's start point of every leg, as a coordinates text; empty when the root
    // is not "response".
    static wxString readRouteXml(wxInputStream& stream, const wxString& name = "the route planner's reply");
    static wxString readRouteXml(const wxString& fileName);
    static wxString parseLeg(const wxXmlNode* leg);

    bool process() override;
    void reset() override {}
    void finished() override {}

private:
    void OnDownloadEnd(CurlTransferEvent& event);
    void notifyState(const wxString& state);
    void readText(const wxString& text);
    wxString hostOf(int mode) const;

    // The bytes of the current download; the worker appends, the GUI thread reads at the end.
    std::string m_reply;
    mutable std::mutex m_replyMutex;
    GPSPoints m_points;
    wxEvtHandler* m_sink = nullptr;
    int m_mode = 0;
    bool m_busy = false;
    double m_fromLatitude = 0;
    double m_fromLongitude = 0;
    double m_toLatitude = 0;
    double m_toLongitude = 0;
    // Built on the GUI thread before the worker starts, read by it.
    wxString m_url;
    wxString m_caFile;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_inPass{false};
    std::atomic<bool> m_passStarted{false};
};
