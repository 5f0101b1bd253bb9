#include "tools/filebrowser/GPSTrackExport.h"

#include "foundation/common/QuorContext.h"
#include "ecudata/realtime/LogHistoryMgr.h"

#include "ecudata/realtime/LogHistoryTestSupport.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
// Degrees as the GPS reader packs them: whole degrees and minutes x 10000.
int32_t packedDegrees(double degrees)
{
    const double whole = std::floor(degrees);
    return static_cast<int32_t>(std::lround(whole * 1000000.0 + (degrees - whole) * 60.0 * 10000.0));
}

VORUPacket fix(double latitude, double longitude, double altitude)
{
    return gpsFix(packedDegrees(latitude), packedDegrees(longitude),
                  static_cast<uint32_t>(std::lround(altitude * 10.0 + 10000.0)));
}

std::string readBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    wxString text;
    std::vector<char> buffer(static_cast<size_t>(file.Length()));
    if (!buffer.empty())
        file.Read(buffer.data(), buffer.size());
    return std::string(buffer.begin(), buffer.end());
}

std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Standard output of a command line; the exit status into `status`.
std::string run(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return out;
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
        out += chunk.data();
    const int code = pclose(pipe);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    if (status != nullptr)
        *status = code;
    return out;
}

std::string quoted(const wxString& path)
{
    return "'" + std::string(path.utf8_str()) + "'";
}

QuorContext* context()
{
    QuorContext* instance = QuorContext::getInstance();
    return instance != nullptr ? instance : QuorContext::createInstance();
}

class GPSTrackExportTest : public ::testing::Test
{
protected:
    GPSTrackExportTest()
    {
        context()->setObject("LogHistoryBase", nullptr);
        main.reset(LogHistoryMgr::createInstance(nullptr, nullptr, nullptr));
        // The main history holds a log of its own that no export may touch.
        const wxString own = files.file("main.quorlog");
        writeLog(own, {record(1000), record(1100), fix(1.0, 2.0, 3.0), record(1200)});
        main->loadFromFile(own);
    }
    ~GPSTrackExportTest() override
    {
        main.reset();
        context()->setObject("LogHistoryBase", nullptr);
    }
    wxString log(const wxString& name, const std::vector<VORUPacket>& packets)
    {
        const wxString path = files.file(name);
        writeLog(path, packets);
        return path;
    }
    void expectMainHistoryUntouched()
    {
        EXPECT_EQ(main->getRecordCount(LogHistoryBase::LHK_REALTIME), 3);
        EXPECT_EQ(main->getRecordCount(LogHistoryBase::LHK_GPS), 1);
        EXPECT_EQ(main->getFileName(), files.file("main.quorlog"));
    }

    TempDir files;
    std::unique_ptr<LogHistoryMgr> main;
};

const std::vector<VORUPacket> kOnePoint = {record(1000), fix(10.5, 20.25, 120.3), record(1100)};
// A square of 0.005 degrees a side (the reader drops steps above a kilometre); both spans
// come from the same numbers, so the picture's sides are exactly equal.
const std::vector<VORUPacket> kSquare = {fix(10.0, 10.0, 1.0), record(1000), fix(10.0, 10.005, 2.0), record(1000),
                                         fix(10.005, 10.005, 3.0), record(1000), fix(10.005, 10.0, 4.0), record(1000),
                                         fix(10.0, 10.0, 5.0), record(1000)};
}

TEST_F(GPSTrackExportTest, KmlHoldsItsLinesByteForByteAndConfirms)
{
    const wxString path = log("run1.quorlog", kOnePoint);
    ModalRecorder boxes;
    EXPECT_TRUE(exportGPSTrack(path, 0));
    const std::string name(path.utf8_str());
    const std::string kml = readBytes(files.file("run1.kml"));
    EXPECT_EQ(kml, crlf({
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                       "<kml xmlns=\"http://www.opengis.net/kml/2.2\">",
                       "  <Document>",
                       "    <name>" + name + "</name>",
                       "    <description>" + name + "</description>",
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
                       "      <name>" + name + "</name>",
                       "      <description>" + name + "</description>",
                       "      <styleUrl>#e_linestyle</styleUrl>",
                       "      <LineString>",
                       "        <extrude>1</extrude>",
                       "        <tessellate>1</tessellate>",
                       "        <altitudeMode>absolute</altitudeMode>",
                       "        <coordinates>",
                       "          20.250000,10.500000,120.3",
                       "        </coordinates>",
                       "      </LineString>",
                       "    </Placemark>",
                       "  </Document>",
                       "</kml>",
                   }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Conversion done");
    EXPECT_EQ(boxes.shown[0].caption, "Information");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
    // One point has no extent: a track, no picture.
    EXPECT_FALSE(wxFileName::FileExists(files.file("run1.png")));
    expectMainHistoryUntouched();
}

TEST_F(GPSTrackExportTest, GpxHoldsItsLinesByteForByteAndReplacesAnOldFile)
{
    const wxString path = log("run1.quorlog", kOnePoint);
    wxFFile old(files.file("run1.gpx"), "wb");
    old.Write(std::string(5000, 'x').c_str(), 5000);
    old.Close();
    ModalRecorder boxes;
    EXPECT_TRUE(exportGPSTrack(path, 1));
    const std::string name(path.utf8_str());
    EXPECT_EQ(readBytes(files.file("run1.gpx")),
              crlf({
                  "<?xml version=\"1.0\"?>",
                  "<gpx creator=\"QuorTune\" version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd\">",
                  "<trk>",
                  "  <name>" + name + "</name>",
                  "  <trkseg>",
                  "    <trkpt lat =\"10.500000\" lon=\"20.250000\">",
                  "      <ele>120.3</ele>",
                  "    </trkpt>",
                  "  </trkseg>",
                  "</trk>",
                  "</gpx>",
              }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Conversion done");
    expectMainHistoryUntouched();
}

TEST_F(GPSTrackExportTest, AnAmpersandInThePathIsEscapedAndXmllintReadsThePointsBack)
{
    const wxString path = log("a&b.quorlog", kSquare);
    ModalRecorder boxes;
    ASSERT_TRUE(exportGPSTrack(path, 0));
    ASSERT_TRUE(exportGPSTrack(path, 1));
    const wxString kml = files.file("a&b.kml");
    const wxString gpx = files.file("a&b.gpx");
    const std::string escaped = std::string(files.file("a&amp;b.quorlog").utf8_str());
    EXPECT_NE(readBytes(kml).find("    <name>" + escaped + "</name>"), std::string::npos);
    EXPECT_NE(readBytes(gpx).find("  <name>" + escaped + "</name>"), std::string::npos);

    for (const wxString& file : {kml, gpx})
    {
        int status = -1;
        const std::string out = run("xmllint --noout " + quoted(file), &status);
        EXPECT_EQ(status, 0) << out;
    }
    // Well-formed and namespaced: the names and points as a reader sees them.
    EXPECT_EQ(run("xmllint --xpath \"string(//*[local-name()='Document']/*[local-name()='name'])\" " + quoted(kml)),
              std::string(path.utf8_str()));
    EXPECT_EQ(run("xmllint --xpath \"normalize-space(//*[local-name()='coordinates'])\" " + quoted(kml)),
              "10.000000,10.000000,1.0 10.005000,10.000000,2.0 10.005000,10.005000,3.0 10.000000,10.005000,4.0 "
              "10.000000,10.000000,5.0");
    EXPECT_EQ(run("xmllint --xpath \"namespace-uri(/*)\" " + quoted(gpx)), "http://www.topografix.com/GPX/1/0");
    EXPECT_EQ(run("xmllint --xpath \"count(//*[local-name()='trkpt'])\" " + quoted(gpx)), "5");
    std::string points;
    for (int i = 1; i <= 5; ++i)
    {
        const std::string at = "(//*[local-name()='trkpt'])[" + std::to_string(i) + "]";
        points += (i > 1 ? " " : "") + run("xmllint --xpath \"concat(" + at + "/@lat, ',', " + at + "/@lon, ',', " + at +
                      "/*[local-name()='ele'])\" " + quoted(gpx));
    }
    EXPECT_EQ(points, "10.000000,10.000000,1.0 10.000000,10.005000,2.0 10.005000,10.005000,3.0 "
                      "10.005000,10.000000,4.0 10.000000,10.000000,5.0");
}

TEST_F(GPSTrackExportTest, ASquareTrackGivesItsPictureAlone)
{
    const wxString path = log("square.quorlog", kSquare);
    ModalRecorder boxes;
    EXPECT_TRUE(exportGPSTrack(path, -1));
    EXPECT_TRUE(boxes.shown.empty()) << "the picture alone shows no message";
    EXPECT_FALSE(wxFileName::FileExists(files.file("square.kml")));
    EXPECT_FALSE(wxFileName::FileExists(files.file("square.gpx")));
    const wxString png = files.file("square.png");
    EXPECT_EQ(run("identify -format '%w %h %m' " + quoted(png)), "180 180 PNG");

    double minLatitude = 0, maxLatitude = 0, minLongitude = 0, maxLongitude = 0;
    getGPSTrackBounds(minLatitude, maxLatitude, minLongitude, maxLongitude);
    EXPECT_NEAR(minLatitude, 10.0, 1e-9);
    EXPECT_NEAR(maxLatitude, 10.005, 1e-9);
    EXPECT_NEAR(minLongitude, 10.0, 1e-9);
    EXPECT_NEAR(maxLongitude, 10.005, 1e-9);
    EXPECT_EQ(getGPSTrackPoints().size(), 5u);

    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(png, wxBITMAP_TYPE_PNG));
    const auto pixel = [&](int x, int y) {
        return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
    };
    // The ground inside the frame and away from the course.
    EXPECT_EQ(pixel(90, 90), wxColour(141, 197, 108));
    EXPECT_EQ(pixel(5, 90), wxColour(141, 197, 108));
    // The bottom side of the square runs along y = 165 (north is up), the left along x = 15.
    EXPECT_EQ(pixel(90, 164), wxColour(128, 0, 0));
    EXPECT_EQ(pixel(15, 90), wxColour(128, 0, 0));
    // The white underlay shows beside the red course.
    const wxColour edge = pixel(90, 166);
    EXPECT_GT(edge.Red(), 141);
    EXPECT_GT(edge.Blue(), 108);
    EXPECT_GT(edge.Green(), 197);
}

TEST_F(GPSTrackExportTest, WithoutExtentOrGpsThereIsNoPicture)
{
    ModalRecorder boxes;
    // One latitude: the track is written, the picture is not.
    const wxString flat = log("flat.quorlog", {fix(10.0, 20.0, 1.0), record(1000), fix(10.0, 20.005, 1.0), record(1000)});
    EXPECT_TRUE(exportGPSTrack(flat, 1));
    EXPECT_TRUE(wxFileName::FileExists(files.file("flat.gpx")));
    EXPECT_FALSE(wxFileName::FileExists(files.file("flat.png")));
    EXPECT_EQ(boxes.shown.size(), 1u);

    // No GPS: nothing is written. An export the user asked for says why and how a log gets
    // a track; the picture alone, which others ask for, says nothing.
    const wxString plain = log("plain.quorlog", {record(1000), record(1100)});
    for (const int format : {0, 1, -1})
    {
        SCOPED_TRACE(format);
        boxes.shown.clear();
        EXPECT_FALSE(exportGPSTrack(plain, format));
        if (format == -1)
        {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].message.Contains(plain + " holds no GPS positions")) << boxes.shown[0].message;
        EXPECT_TRUE(boxes.shown[0].message.Contains("Preferences > GPS Communication")) << boxes.shown[0].message;
        EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
    }
    for (const char* name : {"plain.kml", "plain.gpx", "plain.png"})
        EXPECT_FALSE(wxFileName::FileExists(files.file(name))) << name;
    // A missing log is named as unreadable.
    boxes.shown.clear();
    EXPECT_FALSE(exportGPSTrack(files.file("missing.quorlog"), 0));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.Contains(files.file("missing.quorlog") + " cannot be read"))
        << boxes.shown[0].message;
    EXPECT_FALSE(wxFileName::FileExists(files.file("missing.kml")));
    expectMainHistoryUntouched();
}

TEST_F(GPSTrackExportTest, ATrackFileThatCannotBeWrittenIsReportedInsteadOfDone)
{
    const wxString path = log("blocked.quorlog", kSquare);
    ASSERT_TRUE(wxFileName::Mkdir(files.file("blocked.kml")));
    ModalRecorder boxes;
    EXPECT_FALSE(exportGPSTrack(path, 0));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].message, "Conversion done");
    EXPECT_TRUE(boxes.shown[0].message.Contains(files.file("blocked.kml")));
    EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    EXPECT_TRUE(wxFileName::DirExists(files.file("blocked.kml")));
    // The picture beside it does not depend on the track file.
    EXPECT_TRUE(wxFileName::FileExists(files.file("blocked.png")));
}

TEST_F(GPSTrackExportTest, TheTrackOfTheMainHistoryLoadsWithoutAFile)
{
    loadGPSTrack();
    const std::vector<GPSPoint> points = getGPSTrackPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].latitude, 1.0, 1e-9);
    EXPECT_NEAR(points[0].longitude, 2.0, 1e-9);
    EXPECT_NEAR(points[0].altitude, 3.0, 1e-9);
    expectMainHistoryUntouched();
}
