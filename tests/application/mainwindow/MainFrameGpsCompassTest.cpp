// The GPS compass as a user adds it to the start-up group of the running main window (edit
// mode, then the page's menu "Add new gauge" > "GPS Compass", through the X server), with the
// simulated K5 online and a GPS receiver on a second pty driving on known courses: the arrow,
// read off the screen's pixels, points where the receiver goes.
#include "application/app/QuorTuneController.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "viewers/gpsgauges/GPSCompassGauge.h"
#include "shell/gui/DisplayHelper.h"
#include "application/mainwindow/MainFrame.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/EventPump.h"
#include "support/GaugeAddedByTheMenu.h"
#include "support/GroupPage.h"
#include "support/LiveSymbolReadings.h"
#include "support/PixelColour.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
const double kPi = 3.141592653589793;
const wxColour kArrowGreen(88, 160, 32);

// The compass bearing (0 up, 90 right) of a screen step.
double bearingOf(double dx, double dy)
{
    double degrees = std::atan2(dx, -dy) * 180.0 / kPi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double bearingDifference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// "ddmm.mmmm" / "dddmm.mmmm" of a positive angle.
std::string nmea(double degrees, int digits)
{
    return GpsReceiverPersona::nmeaAngle(degrees, digits);
}

class MainFrameGpsCompassTest : public SampleK5Window
{
protected:
    // The program learns the screen's size at its start; the gauges file is chosen by it.
    MainFrameGpsCompassTest() { DisplayHelper::installDisplaySize(); }
    ~MainFrameGpsCompassTest() override
    {
        readings.detach();
        closeWindows();
        receiver.reset();
        DisplaySizeProvider::set(DisplaySizeProvider::Lookup());
    }

    GaugeCarrierAuiMDIChildFrame* page(const wxString& title) const
    {
        return groupPage(frame, title);
    }
    GPSCompassGauge* compass() const
    {
        GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
        return carrier ? WindowLookup::childOf<GPSCompassGauge>(carrier) : nullptr;
    }
    // One receiver cycle at the position, moving on the course: GGA, then RMC with the speed
    // and the course over ground.
    static std::string cycleAt(double latitude, double longitude, double course)
    {
        const std::string position = nmea(latitude, 2) + ",N," + nmea(longitude, 3) + ",E";
        char courseText[16];
        std::snprintf(courseText, sizeof courseText, "%.1f", course);
        return GpsReceiverPersona::sentence("GPGGA,160339.000," + position + ",1,08,1.1,164.1,M,41.0,M,,0000") +
               GpsReceiverPersona::sentence("GPRMC,160339.000,A," + position + ",20.0," + courseText + ",090715,,");
    }

    // The receiver drives from 47.498 N 19.041 E on the course, a position every 300 ms, for
    // about four seconds.
    void drive(double course)
    {
        const double toRadians = kPi / 180.0;
        const double latitude = 47.498, longitude = 19.041;
        for (int step = 1; step <= 14; ++step)
        {
            const double lat = latitude + step * 0.0005 * std::cos(course * toRadians);
            const double lon = longitude + step * 0.0005 * std::sin(course * toRadians) / std::cos(latitude * toRadians);
            receiver->setCycle(cycleAt(lat, lon, course));
            EventPump::forMs(300);
        }
    }

    // The arrow's bearing off the compass's pixels on the screen: the green pixel farthest from
    // the card's centre inside the white disc is the arrow's tip. -1 without a green pixel.
    double arrowBearing(GPSCompassGauge* gauge) const
    {
        const wxImage image = CanvasProbes::screenImage(gauge);
        const double cx = image.GetWidth() / 2.0;
        const double cy = image.GetHeight() * 0.83 / 2.0;
        // The scale marks start at 0.725 of the half width; the tip reaches 0.65 of it.
        const double inside = 0.69 * image.GetWidth() / 2.0;
        double best = -1.0, bearing = -1.0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const double r = std::hypot(dx, dy);
                if (r > inside || r <= best || !pixelNear(image, x, y, kArrowGreen, 40))
                    continue;
                best = r;
                bearing = bearingOf(dx, dy);
            }
        return bearing;
    }

    CanvasProbes::PointerLock pointer;
    NameTheEcuHook hook;
    PtyPair gpsLine;
    std::unique_ptr<GpsReceiverPersona> receiver;
    LiveSymbolReadings readings{{"course", "latitudeDec", "longitudeDec"}};
};
} // namespace

// The compass kept the course of an earlier step while the receiver drove due east (or due
// north, south or west) and reported that course.
TEST_F(MainFrameGpsCompassTest, TheAddedCompassPointsAtTheCourseTheReceiverReports)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_TRUE(gpsLine.ok());
    receiver = std::make_unique<GpsReceiverPersona>(
        [this](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
        [this] { return gpsLine.lineBaudRate(); }, 4800);
    receiver->setCycle(cycleAt(47.498, 19.041, 0.0));
    startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\nport=" + gpsLine.path() +
                      "\nbaudrate=4800\nenabled=1\n");
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isGPSRunning(); }, 10000));
    ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    readings.attach(frame->getController()->getRTDataMgrFacade());

    // Wide enough for a compass beside the group's gauges, and for the page fitted to its
    // height to show it whole on the screen.
    frame->SetSize(wxRect(0, 0, 1270, 700));
    EventPump::forMs(500);
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    GaugeAddedByTheMenu::toggleEditMode(frame.get());
    EventPump::forMs(300);
    GaugeAddedByTheMenu::add(carrier, "GPS Compass", [&] { return compass() != nullptr; });
    GaugeAddedByTheMenu::toggleEditMode(frame.get());
    ASSERT_TRUE(EventPump::until([&] { return compass() != nullptr; }, 5000)) << "no compass added";
    EventPump::forMs(500);
    GPSCompassGauge* gauge = compass();
    const wxRect onScreen(gauge->ClientToScreen(wxPoint(0, 0)), gauge->GetClientSize());
    ASSERT_TRUE(frame->GetScreenRect().Contains(onScreen)) << onScreen.x << "," << onScreen.y << " " << onScreen.width
                                                           << "x" << onScreen.height;

    const double courses[] = {90.0, 0.0, 180.0, 270.0, 33.5};
    for (const double course : courses)
    {
        SCOPED_TRACE(course);
        drive(course);
        const double shown = arrowBearing(gauge);
        // The arrow turns by whole degrees.
        EXPECT_LE(bearingDifference(shown, std::floor(course)), 3.0)
            << "arrow " << shown << ", heading " << gauge->getHeading() << ", live course "
            << readings.value("course") << " at " << readings.value("latitudeDec") << " "
            << readings.value("longitudeDec") << ", gauge " << gauge->GetSize().x << "x" << gauge->GetSize().y;
    }
    EXPECT_TRUE(hook.unexpected.empty());
}
