// The receiver's sentences as the GPS reading client packs them, decoded over the shipped sample
// description as the live pipeline decodes them: the position in decimal degrees and the
// course the compass shows.
#include "foundation/config/SymbolMgr.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/gps/GpsCommClient.h"
#include "ecudata/realtime/RT2ViewerConverter.h"

#include "support/EventPump.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const double kPi = 3.141592653589793;

// "ddmm.mmmm" of a latitude, "dddmm.mmmm" of a longitude, without the sign.
std::string nmeaOf(double degrees, int degreeDigits)
{
    const double magnitude = std::fabs(degrees);
    const int whole = static_cast<int>(magnitude);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, whole, (magnitude - whole) * 60.0);
    return text;
}

// A GGA sentence with its checksum, written here from the NMEA rule (XOR of the characters
// between "$" and "*").
std::string gga(double latitude, double longitude)
{
    const std::string body = "GPGGA,160339.000," + nmeaOf(latitude, 2) + (latitude < 0 ? ",S," : ",N,") +
                             nmeaOf(longitude, 3) + (longitude < 0 ? ",W," : ",E,") + "1,07,1.1,164.1,M,41.0,M,,0000";
    unsigned char sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

struct Decoded
{
    double latitude = 0;
    double longitude = 0;
    double course = 0;
};

// The positions through the reading client and the converter, over the shipped description.
std::vector<Decoded> decode(const std::vector<std::pair<double, double>>& positions)
{
    std::vector<VORUPacket> packets;
    wxEvtHandler listener;
    listener.Bind(wxEVT_INPUT, [&](InputEvent& event) { packets.push_back(event.getPacket()); });
    GpsCommClient client(&listener);
    for (const auto& position : positions)
        for (const char c : gga(position.first, position.second))
        {
            auto byte = static_cast<uint8_t>(c);
            client.read(&byte, 1);
        }
    EventPump::until([&] { return packets.size() >= positions.size(); }, 3000);

    MTConfigData data;
    K5iniParser parser(&data, nullptr);
    const wxString description = wxString(TestPaths::dataDir()) + "/../../resources/tree/config/quorTune-k5-1.4.0.ini";
    EXPECT_EQ(parser.parseFile(description, true), 0);
    SymbolMgr& symbols = data.getSymbolMgr();
    MTConfigHelper::buildDependencies(symbols);
    DoubleHash full;
    RT2ViewerConverter converter(&symbols, &full);
    DoubleHash requested;
    for (const char* name : {"latitudeDec", "longitudeDec", "course"})
        requested[name] = 0.0;
    converter.buildEvaluationOrder(&requested);
    std::vector<Decoded> out;
    for (const VORUPacket& packet : packets)
    {
        EXPECT_TRUE(converter.decodePacket(packet, &requested));
        out.push_back({requested["latitudeDec"], requested["longitudeDec"], requested["course"]});
    }
    return out;
}
} // namespace

// The compass showed heading 0.0 while the receiver drove on course 84.4: the sample described
// no GPS channels, so nothing gave "course" a value.
TEST(GPSCourseFromSampleTest, APositionTrackGivesTheCompassItsCourseAndTheMapItsDegrees)
{
    const struct
    {
        const char* what;
        double latitude;
        double longitude;
        double course;
    } cases[] = {
        {"north-east, course 84.4", 47.476208, 19.233717, 84.4},
        {"south-west, course 200", -33.8688, -70.6693, 200.0},
        // Along a meridian or a parallel one coordinate stands still.
        {"due north", 47.498, 19.041, 0.0},
        {"due east", 47.498, 19.041, 90.0},
        {"due south", 47.498, 19.041, 180.0},
        {"due west", 47.498, 19.041, 270.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Steps of 0.01 degree along the course, on the flat earth the course function uses.
        std::vector<std::pair<double, double>> track;
        for (int i = 0; i < 4; ++i)
            track.push_back({c.latitude + i * 0.01 * std::cos(c.course * kPi / 180.0),
                             c.longitude + i * 0.01 * std::sin(c.course * kPi / 180.0) /
                                               std::cos(c.latitude * kPi / 180.0)});
        const std::vector<Decoded> decoded = decode(track);
        ASSERT_EQ(decoded.size(), track.size());
        for (size_t i = 0; i < track.size(); ++i)
        {
            // Four decimals of a minute: within a millionth of a degree or two.
            EXPECT_NEAR(decoded[i].latitude, track[i].first, 2e-6) << i;
            EXPECT_NEAR(decoded[i].longitude, track[i].second, 2e-6) << i;
        }
        EXPECT_DOUBLE_EQ(decoded[0].course, 0.0) << "no course before the second position";
        for (size_t i = 1; i < decoded.size(); ++i)
            EXPECT_NEAR(std::remainder(decoded[i].course - c.course, 360.0), 0.0, 0.2) << i;
    }
}
