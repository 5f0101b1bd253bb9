// The running main window with the simulated K5 online and a GPS receiver on a second pty that
// drives on course 84.4: the live "course" that the compass gauge shows follows the drive.
#include "app/QuorTuneController.h"
#include "mainwindow/MainFrame.h"
#include "realtime/RTDataMgrFacade.h"
#include "realtime/RTDataViewerBase.h"

#include "ecusim/GpsReceiverPersona.h"
#include "support/EventPump.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
const double kPi = 3.141592653589793;

// The live values of some names, as a gauge takes them.
class Readings : public RTDataViewerBase
{
public:
    ~Readings() override { detach(); }
    void attach(RTDataMgrBase* manager)
    {
        m_manager = manager;
        manager->registerViewer(this);
        registerSymbols();
    }
    void detach()
    {
        if (m_manager == nullptr)
            return;
        unregisterSymbols();
        m_manager->unregisterViewer(this);
        m_manager = nullptr;
    }
    double value(const wxString& name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_values.find(name);
        return found == m_values.end() ? -1.0 : found->second;
    }
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const char* name : {"course", "latitudeDec"})
        {
            const auto found = values->find(name);
            if (found != values->end())
                m_values[name] = found->second;
        }
    }
    void registerSymbols() override
    {
        if (m_manager == nullptr)
            return;
        m_manager->requestSymbol("course");
        m_manager->requestSymbol("latitudeDec");
    }
    void unregisterSymbols() override
    {
        if (m_manager == nullptr)
            return;
        m_manager->releaseSymbol("course");
        m_manager->releaseSymbol("latitudeDec");
    }
    void SetValueIdx(int) override {}

private:
    mutable std::mutex m_mutex;
    std::map<wxString, double> m_values;
};

// "ddmm.mmmm" or "dddmm.mmmm" of a positive angle.
std::string nmeaOf(double degrees, int digits)
{
    const int whole = static_cast<int>(degrees);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", digits, whole, (degrees - whole) * 60.0);
    return text;
}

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
    Readings readings;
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
        receiver->setCycle(GpsReceiverPersona::cycleAt(nmeaOf(lat, 2), 'N', nmeaOf(lon, 3), 'E', 7));
        EventPump::forMs(300);
        following = step > 2 && std::fabs(readings.value("course") - course) < 1.0;
    }
    EXPECT_TRUE(following) << "course " << readings.value("course") << ", latitude " << readings.value("latitudeDec");
    EXPECT_NEAR(readings.value("latitudeDec"), latitude, 0.1);
    EXPECT_TRUE(hook.unexpected.empty());
}
