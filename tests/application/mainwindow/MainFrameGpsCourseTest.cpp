// The running main window with the simulated K5 online and a GPS receiver on a second pty that
// drives on course 84.4: the live "course" that the compass gauge shows follows the drive.
#include "application/app/QuorTuneController.h"
#include "application/mainwindow/MainFrame.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "ecusim/GpsReceiverPersona.h"
#include "support/EventPump.h"
#include "support/LiveSymbolReadings.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
const double kPi = 3.141592653589793;

class MainFrameGpsCourseTest : public SampleK5Window
{
protected:
    ~MainFrameGpsCourseTest() override
    {
        readings.detach();
        closeWindows();
        receiver.reset();
    }

    // Names the ECU when the first start asks, and records any other box.
    NameTheEcuHook hook;
    PtyPair gpsLine;
    std::unique_ptr<GpsReceiverPersona> receiver;
    LiveSymbolReadings readings{{"course", "latitudeDec"}};
};
} // namespace

// The compass showed heading 0.0 while the receiver reported course 84.4: nothing in the
// sample gave "course" a value.
TEST_F(MainFrameGpsCourseTest, TheLiveCourseFollowsTheReceiversDrive)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_TRUE(gpsLine.ok());
    receiver = std::make_unique<GpsReceiverPersona>(
        [this](const GpsReceiverPersona::Bytes& b) { return gpsLine.send(b); },
        [this] { return gpsLine.lineBaudRate(); }, 4800);
    startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\nport=" + gpsLine.path() +
                      "\nbaudrate=4800\nenabled=1\n");
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isGPSRunning(); }, 10000));
    readings.attach(frame->getController()->getRTDataMgrFacade());

    // Steps of 0.002 degree on course 84.4, a new position every 300 ms.
    const double latitude = 47.476208, longitude = 19.233717, course = 84.4;
    bool following = false;
    for (int step = 0; step < 40 && !following; ++step)
    {
        const double lat = latitude + step * 0.002 * std::cos(course * kPi / 180.0);
        const double lon = longitude + step * 0.002 * std::sin(course * kPi / 180.0) / std::cos(latitude * kPi / 180.0);
        receiver->setCycle(GpsReceiverPersona::cycleAt(GpsReceiverPersona::nmeaAngle(lat, 2), 'N',
                                                       GpsReceiverPersona::nmeaAngle(lon, 3), 'E', 7));
        EventPump::forMs(300);
        following = step > 2 && std::fabs(readings.value("course") - course) < 1.0;
    }
    EXPECT_TRUE(following) << "course " << readings.value("course") << ", latitude " << readings.value("latitudeDec");
    EXPECT_NEAR(readings.value("latitudeDec"), latitude, 0.1);
    EXPECT_TRUE(hook.unexpected.empty());
}
