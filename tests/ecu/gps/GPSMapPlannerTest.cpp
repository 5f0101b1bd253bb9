#include "ecu/gps/GPSMapPlanner.h"

#include "foundation/events/GeneralEvent.h"

#include "support/ChildProcess.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "support/TlsTestFront.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/sstream.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
wxString plannerFixture(const char* name)
{
    return wxString(TestPaths::dataDir()) + "/gps/" + name;
}

// The state words that reach the sink, with their sender.
struct PlannerSink
{
    PlannerSink()
    {
        handler.Bind(wxEVT_GENERAL, [this](GeneralEvent& event) {
            states.push_back(event.getText());
            senders.push_back(event.getSender());
        });
    }
    wxEvtHandler handler;
    std::vector<wxString> states;
    std::vector<void*> senders;
};

std::vector<std::pair<double, double>> latLon(const GPSPoints& points)
{
    std::vector<std::pair<double, double>> out;
    for (const GPSPoint& p : points)
        out.emplace_back(p.latitude, p.longitude);
    return out;
}

// A test certificate authority, a server certificate for 127.0.0.1 signed by it, and the
// reply server over them; the planner is pointed at it through the settings.
class PlannerHttpsServer
{
public:
    explicit PlannerHttpsServer(const std::vector<std::string>& replies)
    {
        const TestCertificates certificates(dir.path());
        ready = certificates.ok;
        if (!ready)
            return;
        const std::string cert = certificates.certFile;
        const std::string key = certificates.keyFile;
        caFile = certificates.caFile;
        requestLog = file("requests.log");
        const std::string portFile = file("port");
        ChildProcess::Options serve;
        serve.args = {plannerFixture("route_reply_server.py").utf8_string(), cert, key, portFile, requestLog};
        // A name of a fixture file, or a path of the test's own.
        for (const std::string& reply : replies)
            serve.args.push_back(reply[0] == '/' ? reply : plannerFixture(reply.c_str()).utf8_string());
        server = std::make_unique<ChildProcess>("/usr/bin/python3", serve);
        ready = EventPump::until([&] { return wxFileName::FileExists(portFile); }, 20000);
        if (ready)
            port = TempDir::readText(portFile);
    }
    ~PlannerHttpsServer()
    {
        if (server)
            server->kill();
    }
    std::string file(const char* name) const { return dir.file(name).utf8_string(); }
    std::vector<std::string> requests() const
    {
        std::vector<std::string> lines;
        if (!wxFileName::FileExists(requestLog))
            return lines;
        const std::string text = TempDir::readText(requestLog);
        size_t begin = 0;
        for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
            lines.push_back(text.substr(begin, end - begin));
        return lines;
    }

    TempDir dir;
    bool ready = false;
    std::string caFile;
    std::string requestLog;
    std::string port;
    std::unique_ptr<ChildProcess> server;
};
}

TEST(GPSMapPlannerTest, SavedRepliesBecomePointsInDocumentOrder)
{
    struct Case
    {
        const char* file;
        int mode;
        std::vector<std::pair<double, double>> points;
    };
    const Case cases[] = {
        // The first Placemark holds a Point only: the second one's line is the route.
        {"route_second_placemark.kml", 0, {{48.1, 11.5}, {48.15, 11.55}, {48.2, 11.6}}},
        // Something before the coordinates: the line is not read.
        {"route_tessellate_first.kml", 0, {}},
        // Two legs of three maneuvers, one without a start point.
        {"route_two_legs.xml", GPSMapPlanner::MODE_ROUTE_XML,
         {{49.87, 8.65}, {49.88, 8.66}, {49.90, 8.70}, {49.91, 8.71}, {49.92, 8.72}}},
        // A KML file read as route XML is no route.
        {"route_second_placemark.kml", GPSMapPlanner::MODE_ROUTE_XML, {}},
    };
    for (const Case& c : cases)
    {
        PlannerSink sink;
        GPSMapPlanner planner(plannerFixture(c.file), c.mode, &sink.handler);
        EventPump::until([&] { return !sink.states.empty(); }, 2000);
        ASSERT_EQ(sink.states.size(), 1u) << c.file;
        EXPECT_EQ(sink.states[0], "XML_PARSED") << c.file;
        EXPECT_EQ(sink.senders[0], &planner) << c.file;
        const auto got = latLon(planner.getPoints());
        ASSERT_EQ(got.size(), c.points.size()) << c.file;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(got[i].first, c.points[i].first) << c.file << " " << i;
            EXPECT_DOUBLE_EQ(got[i].second, c.points[i].second) << c.file << " " << i;
        }
        for (const GPSPoint& p : planner.getPoints())
            EXPECT_TRUE(p.altitude == 0 && p.speed == 0 && p.distance == 0 && p.year == 0 && p.hour == 0);
    }
}

TEST(GPSMapPlannerTest, CoordinatesTextsGiveLongitudeThenLatitude)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<double, double>> points;
    };
    const Case cases[] = {
        {"11.5,48.1,0 11.6,48.2,0", {{48.1, 11.5}, {48.2, 11.6}}},
        {"11.5", {{0, 11.5}}},
        {"  11.5,48.1  \n\t11.6,48.2,0,9 ", {{48.1, 11.5}, {48.2, 11.6}}},
        {"abc,48.1 11.6,xyz nan,inf", {{48.1, 0}, {0, 11.6}, {0, 0}}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        GPSMapPlanner planner;
        planner.parseCoordinates(c.text);
        EXPECT_EQ(latLon(planner.getPoints()), c.points) << c.text;
    }
    // Pieces are added to what is there.
    GPSMapPlanner planner;
    planner.parseCoordinates("1,2");
    planner.parseCoordinates("3,4");
    EXPECT_EQ(latLon(planner.getPoints()), (std::vector<std::pair<double, double>>{{2, 1}, {4, 3}}));
}

TEST(GPSMapPlannerTest, AMissingFileIsToldOnlyToASink)
{
    TempDir dir;
    const wxString missing = dir.file("none.kml");
    PlannerSink sink;
    GPSMapPlanner planner;
    planner.parseCoordinates("1,2");
    GPSMapPlanner told(missing, 0, &sink.handler);
    EventPump::forMs(50);
    EXPECT_EQ(sink.states, std::vector<wxString>{"FILE_NOT_EXIST"});
    EXPECT_TRUE(told.getPoints().empty());

    // Without a sink nothing is posted anywhere, and the earlier points are gone.
    planner.loadFile(missing);
    EXPECT_TRUE(planner.getPoints().empty());
    EventPump::forMs(50);
    EXPECT_EQ(sink.states.size(), 1u);
}

TEST(GPSMapPlannerTest, ReadersRefuseDocumentsOfAnotherShape)
{
    const char* const texts[] = {
        "", "not xml", "<kml/>", "<kml><Folder/></kml>", "<response/>", "<other><route/></other>",
        ("<kml><Document><Placemark><GeometryCollection><Point/><LineString><coordinates>1,2"
         "</coordinates></LineString></GeometryCollection></Placemark></Document></kml>"),
    };
    for (const char* text : texts)
    {
        wxStringInputStream kml(text);
        EXPECT_TRUE(GPSMapPlanner::readKml(kml).empty()) << text;
        wxStringInputStream route(text);
        EXPECT_TRUE(GPSMapPlanner::readRouteXml(route).empty()) << text;
    }
}

TEST(GPSMapPlannerTest, TheRequestAddressUsesTheSettingsHostAndEncodesTheQuery)
{
    SettingsDir settings;
    GPSMapPlanner planner;
    EXPECT_EQ(planner.buildUrl(48.1, 11.5, 48.2, 11.6),
              "https://maps.google.com/maps?f=d&source=s_d&saddr=48.1000%2C11.5000&daddr=48.2000%2C11.6000"
              "&output=kml");
    planner.setMode(GPSMapPlanner::MODE_ROUTE_XML);
    EXPECT_EQ(planner.buildUrl(48.1, -11.5, -48.2, 11.6),
              "https://www.mapquestapi.com/directions/v0/route?from=%7BlatLng%3A%7Blat%3A48.100000%2Clng%3A-11.500000"
              "%7D%7D&to=%7BlatLng%3A%7Blat%3A-48.200000%2Clng%3A11.600000%7D%7D&outFormat=xml");

    // A host setting that is no host name fetches nothing.
    for (const char* host : {"evil.example/path?", "user@host", "host name", "-host", ""})
    {
        SettingsDir::settings()->writeToGroup("/webservice", GPSMapPlanner::kXmlHostKey, host);
        LogCapture log;
        EXPECT_TRUE(planner.buildUrl(1, 2, 3, 4).empty()) << host;
        EXPECT_FALSE(planner.requestRoute(1, 2, 3, 4)) << host;
        EXPECT_FALSE(planner.isBusy()) << host;
    }
    SettingsDir::settings()->writeToGroup("/webservice", GPSMapPlanner::kXmlHostKey, "127.0.0.1:8443");
    EXPECT_TRUE(planner.buildUrl(1, 2, 3, 4).StartsWith("https://127.0.0.1:8443/directions/v0/route?"));
}

TEST(GPSMapPlannerTest, DownloadsOverHttpsEachRequestReadingOnlyItsOwnBoundedReply)
{
    // The third reply is a valid route larger than any reply is let be.
    TempDir files;
    std::string huge = "<kml><Document><Placemark><GeometryCollection><LineString><coordinates>";
    while (huge.size() <= GPSMapPlanner::kMaxReplyBytes)
        huge += "11.500000,48.100000,0.000000 ";
    huge += "</coordinates></LineString></GeometryCollection></Placemark></Document></kml>";
    const std::string hugeReply = files.file("huge.kml").utf8_string();
    TempDir::writeText(hugeReply, huge);
    PlannerHttpsServer server({"reply_first.kml", "reply_second.kml", hugeReply});
    ASSERT_TRUE(server.ready);
    SettingsDir settings;
    SettingsDir::settings()->writeToGroup("/webservice", GPSMapPlanner::kKmlHostKey, "127.0.0.1:" + server.port);

    PlannerSink sink;
    // Without the test authority the certificate is refused: no points, still one answer.
    GPSMapPlanner first(48.1, 11.5, 48.2, 11.6, 0, &sink.handler);
    ASSERT_TRUE(EventPump::until([&] { return !sink.states.empty(); }, 30000));
    EXPECT_EQ(sink.states[0], "XML_PARSED");
    EXPECT_TRUE(first.getPoints().empty());
    EXPECT_TRUE(server.requests().empty()) << "no request passes a refused handshake";

    sink.states.clear();
    first.setCaFile(server.caFile);
    ASSERT_TRUE(first.requestRoute(48.1, 11.5, 48.2, 11.6));
    {
        LogCapture log;
        // While the download runs a second request is refused and logged.
        EXPECT_FALSE(first.requestRoute(1, 2, 3, 4));
        EXPECT_EQ(log.countContaining("the request is refused"), 1u);
    }
    ASSERT_TRUE(EventPump::until([&] { return !sink.states.empty(); }, 30000));
    EXPECT_EQ(sink.states, std::vector<wxString>{"XML_PARSED"});
    EXPECT_EQ(latLon(first.getPoints()), (std::vector<std::pair<double, double>>{{2, 1}, {4, 3}}));

    sink.states.clear();
    ASSERT_TRUE(first.requestRoute(47.0, 19.0, 47.5, 19.5));
    ASSERT_TRUE(EventPump::until([&] { return !sink.states.empty(); }, 30000));
    EXPECT_EQ(latLon(first.getPoints()), (std::vector<std::pair<double, double>>{{6, 5}}));

    sink.states.clear();
    {
        LogCapture log;
        ASSERT_TRUE(first.requestRoute(1, 2, 3, 4));
        ASSERT_TRUE(EventPump::until([&] { return !sink.states.empty(); }, 30000));
        EXPECT_EQ(sink.states, std::vector<wxString>{"XML_PARSED"});
        EXPECT_TRUE(first.getPoints().empty());
        EXPECT_EQ(log.countContaining("reply too large"), 1u);
    }

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "/maps?f=d&source=s_d&saddr=48.1000%2C11.5000&daddr=48.2000%2C11.6000&output=kml");
    EXPECT_EQ(requests[1], "/maps?f=d&source=s_d&saddr=47.0000%2C19.0000&daddr=47.5000%2C19.5000&output=kml");
}

TEST(GPSMapPlannerTest, APlannerGoingDuringADownloadEndsItsWorkerFirst)
{
    // A server that takes the connection and never answers: the transfer hangs until the
    // planner aborts it.
    HttpTestServer server;
    server.setDefault([](const HttpTestServer::Request&) {
        HttpTestServer::Response silent;
        silent.delayMs = 20000;
        return silent;
    });
    SettingsDir settings;
    SettingsDir::settings()->writeToGroup("/webservice", GPSMapPlanner::kKmlHostKey,
                                          "127.0.0.1:" + std::to_string(server.port()));
    PlannerSink sink;
    const auto began = std::chrono::steady_clock::now();
    {
        GPSMapPlanner planner(1, 2, 3, 4, 0, &sink.handler);
        EXPECT_TRUE(planner.isBusy());
        EventPump::forMs(100);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
    EventPump::forMs(100);
    EXPECT_TRUE(sink.states.empty());
}

TEST(GPSMapPlannerTest, AReplyWithoutATotalSizeIsStillEndedAtTheLimit)
{
    HttpTestServer backend;
    TlsTestFront front(backend.port());
    ASSERT_TRUE(front.ready());
    // A route whose coordinates go on past the limit, sent in chunks with no size told.
    HttpTestServer::Response endless = HttpTestServer::text(
        200, "<kml><Document><Placemark><GeometryCollection><LineString><coordinates>11.5,48.1,0 ");
    endless.fillerBytes = GPSMapPlanner::kMaxReplyBytes;
    endless.chunked = true;
    backend.setDefault([endless](const HttpTestServer::Request&) { return endless; });
    SettingsDir settings;
    SettingsDir::settings()->writeToGroup("/webservice", GPSMapPlanner::kKmlHostKey,
                                          front.baseUrl().substr(std::string("https://").size()));
    GPSMapPlanner planner;
    planner.setCaFile(front.caFile());
    LogCapture log;
    ASSERT_TRUE(planner.requestRoute(48.1, 11.5, 48.2, 11.6));
    ASSERT_TRUE(EventPump::until([&] { return !planner.isBusy(); }, 30000));
    EXPECT_TRUE(planner.getPoints().empty());
    EXPECT_EQ(log.countContaining("reply too large"), 1u);
    EXPECT_EQ(backend.requestCount(), 1u);
}
