#include "RPNTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// One compiled text fed with one position after the other, as per log record.
class GpsTrack
{
public:
    explicit GpsTrack(const wxString& text) : m_text(text) { m_parser.setVariableData(&m_source); }

    double at(double latitude, double longitude)
    {
        m_source.setValue("lat", latitude);
        m_source.setValue("lon", longitude);
        double result = -1;
        EXPECT_TRUE(m_parser.calculate(m_text, result));
        return result;
    }

    VariableDataDH m_source;
    RPNParser m_parser;
    wxString m_text;
};

const char* const kCourse = "getGpsCourse(lat, lon)";
const char* const kDistance = "getGpsDistance(lon, lat)";
}

TEST(GpsFunctionsTest, CourseFromTheLastAcceptedPosition)
{
    const struct
    {
        double fromLat, fromLon, toLat, toLon, course;
    } cases[] = {
        {47.0, 19.0, 47.001, 19.001, 34.29},
        {47.001, 19.001, 47.0, 19.0, 214.29},
        {47.0, 19.0, 46.999, 19.001, 145.71},
        {47.0, 19.0, 47.001, 18.999, 325.71},
    };
    for (const auto& c : cases)
    {
        GpsTrack track(kCourse);
        EXPECT_EQ(track.at(c.fromLat, c.fromLon), 0.0) << "the first position gives no course";
        EXPECT_NEAR(track.at(c.toLat, c.toLon), c.course, 0.005);
    }
}

TEST(GpsFunctionsTest, DistanceOfEachStepInMetres)
{
    GpsTrack track(kDistance);
    EXPECT_EQ(track.at(47.0, 19.0), 0.0);
    EXPECT_NEAR(track.at(47.001, 19.001), 134.71, 0.005);
    EXPECT_NEAR(track.at(47.002, 19.002), 134.71, 0.005) << "not accumulated";
}

TEST(GpsFunctionsTest, ARepeatedPositionKeepsTheCourseAndGivesNoDistance)
{
    GpsTrack course(kCourse);
    GpsTrack distance(kDistance);
    course.at(47.0, 19.0);
    distance.at(47.0, 19.0);
    const double first = course.at(47.001, 19.001);
    distance.at(47.001, 19.001);
    EXPECT_EQ(course.at(47.001, 19.001), first);
    EXPECT_EQ(distance.at(47.001, 19.001), 0.0);
    // The state is unchanged: the next step is measured from the same place.
    EXPECT_NEAR(distance.at(47.002, 19.002), 134.71, 0.005);
}

TEST(GpsFunctionsTest, ADistanceStepWithOneCoordinateUnchangedIsNotTaken)
{
    GpsTrack distance(kDistance);
    distance.at(47.0, 19.0);
    EXPECT_EQ(distance.at(47.001, 19.0), 0.0);

    // The next step starts at the last accepted position, (47, 19).
    GpsTrack directDistance(kDistance);
    directDistance.at(47.0, 19.0);
    EXPECT_EQ(distance.at(47.002, 19.001), directDistance.at(47.002, 19.001));
}

// The compass kept the course of an earlier step while the car drove due east: a step along
// a meridian or a parallel was not taken.
TEST(GpsFunctionsTest, ACourseStepDueNorthEastSouthOrWestIsTaken)
{
    const struct
    {
        double toLat, toLon, course;
    } cases[] = {
        {47.001, 19.0, 0.0},
        {47.0, 19.001, 90.0},
        {46.999, 19.0, 180.0},
        {47.0, 18.999, 270.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.course);
        GpsTrack course(kCourse);
        course.at(47.0, 19.0);
        // Away first, so that a course left over from that step would show.
        EXPECT_NEAR(course.at(47.001, 19.001), 34.29, 0.005);
        course.at(47.0, 19.0);
        EXPECT_NEAR(course.at(c.toLat, c.toLon), c.course, 0.005);
        // The next step is measured from there.
        EXPECT_NEAR(course.at(c.toLat + 0.001, c.toLon + 0.001), 34.29, 0.01);
    }
}

TEST(GpsFunctionsTest, ALastPositionOnTheEquatorOrZeroMeridianCountsAsNone)
{
    for (const auto& edge : {std::pair<double, double>{0.0, 20.0}, std::pair<double, double>{46.0, 0.0}})
    {
        GpsTrack course(kCourse);
        GpsTrack distance(kDistance);
        course.at(47.0, 19.0);
        distance.at(47.0, 19.0);
        const double towardEdge = course.at(edge.first, edge.second);
        EXPECT_GT(distance.at(edge.first, edge.second), 0.0);
        EXPECT_EQ(course.at(47.5, 19.5), towardEdge);
        EXPECT_EQ(distance.at(47.5, 19.5), 0.0);
        // That position was taken.
        EXPECT_NEAR(course.at(47.501, 19.501), 34.04, 0.005);
        EXPECT_GT(distance.at(47.501, 19.501), 0.0);
    }
}

TEST(GpsFunctionsTest, StateStartsAgainWhenTheTextIsCompiledAnew)
{
    GpsTrack track(kDistance);
    track.at(47.0, 19.0);
    EXPECT_GT(track.at(47.001, 19.001), 0.0);
    track.m_source.getValues()->erase("lat");
    double result = 0;
    {
        LogCapture quiet;
        EXPECT_FALSE(track.m_parser.calculate(kDistance, result));
    }
    EXPECT_EQ(track.at(47.002, 19.002), 0.0);
    EXPECT_GT(track.at(47.003, 19.003), 0.0);
}
