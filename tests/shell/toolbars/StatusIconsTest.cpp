/*
 * Posts link and code events at the status lights and clicks them, then reads back the colour
 * shown, the layer in use or the calls made on a controller. The fixture writes one-coloured
 * pictures, so a colour read from an icon tells which picture it chose. Events are queued on a
 * source and reach the handlers when the test calls ProcessPendingEvents(), so a check before that
 * call would see the old look. An icon has to load its pictures through initBitmap() before its
 * colour is read.
 */
#include "ToolIconTestSupport.h"

#include "foundation/common/ProcessBase.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/ECUEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/ECUCommEvent.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "shell/toolbars/DevicesIcon.h"
#include "shell/toolbars/GPSIcon.h"
#include "shell/toolbars/StateIcon.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ToolIconTest;

namespace
{
const wxColour kRed(200, 0, 0), kGreen(0, 200, 0), kYellow(200, 200, 0), kWhite(250, 250, 250);
const wxColour kRedDown(100, 0, 0), kGreenDown(0, 100, 0), kYellowDown(100, 100, 0), kWhiteDown(120, 120, 120);

// The controller as the lights see it: a source of posted events that switches the links.
class Controller : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    // Records the request and leaves deviceRunning as it is, so a test sets the flag by hand
    // before the click that should see it.
    void startDevice(bool start) override { starts.push_back(start); }
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
    bool isDeviceRunning() const override { return deviceRunning; }
    bool isGPSRunning() const override { return gpsRunning; }
    void enableGPS(bool enable) override { gps.push_back(enable); }

    template <typename Event>
    void post(int state)
    {
        Event event;
        event.setState(state);
        // AddPendingEvent() queues a clone, so the local event may go out of scope before the
        // handlers run.
        AddPendingEvent(event);
    }

    bool deviceRunning = false;
    bool gpsRunning = false;
    std::vector<bool> starts;
    std::vector<bool> gps;
};

class StatusIconsTest : public ::testing::Test
{
protected:
    StatusIconsTest()
    {
        // An entry yields two files, such as state-red.png and state-red-down.png. The 40 by 16
        // size is what the icon's own size is later compared with.
        const struct
        {
            const char* name;
            wxColour normal;
            wxColour down;
        } lights[] = {{"state-red", kRed, kRedDown},
                      {"state-green", kGreen, kGreenDown},
                      {"state-yellow", kYellow, kYellowDown},
                      {"state-white", kWhite, kWhiteDown}};
        for (const auto& light : lights)
        {
            pictures.add(wxString(light.name) + ".png", light.normal, 40, 16);
            pictures.add(wxString(light.name) + "-down.png", light.down, 40, 16);
        }
        pictures.add("tbGPS-warning.png", kYellow);
        pictures.add("tbGPS-true.png", kGreen);
        pictures.add("tbGPS-false.png", kRed);
        pictures.add("tbGPS-offline.png", kWhite);
    }

    PictureDir pictures;
    IconFrame window;
    Controller controller;
};

// One event and the colour expected after it: comm true posts value as a link state, false as a
// code. Steps run in sequence on one icon, so an expectation also depends on the steps before it.
struct EcuStep
{
    bool comm;
    int value;
    wxColour shown;
};
}

TEST_F(StatusIconsTest, LabelIsTheTextAfterTheLastDot)
{
    LogCapture log;
    // A name without a dot is its own label, and one that ends in a dot gives an empty label.
    for (const auto& [name, label] : std::vector<std::pair<wxString, wxString>>{
             {"toolbar.icons.GPS", "GPS"}, {"ECU", "ECU"}, {"a.b.c.LOG", "LOG"}, {"x.", ""}})
    {
        StateIcon icon(window.frame, wxID_ANY, pictures.path(), name, wxPoint(0, 0));
        EXPECT_EQ(icon.getLabel(), label) << name;
        EXPECT_EQ(icon.getStateBitmap(StateIcon::GREEN, true)->m_name, label);
        EXPECT_TRUE(log.contains("StateIcon ctor name = " + label));
    }
}

TEST_F(StatusIconsTest, EcuLightFollowsLinkAndCodeAndAimLikewise)
{
    // Link and code are remembered apart. Link 0 turns the light white, code 1 then arrives while
    // it stays white, and link 1 brings out green without a further code.
    const std::vector<EcuStep> steps = {
        {true, 1, kRed},   // linked, code still 0: red
        {false, 3, kGreen}, {false, 2, kRed}, {true, 0, kWhite}, {false, 1, kWhite}, {true, 1, kGreen},
    };
    for (const wxString label : {"ECU", "AIM"})
    {
        // A new source and icon for each label, so the last ECU state can't colour the AIM run.
        // The source is declared first and so outlives the icon bound to it.
        Controller source;
        StateIcon icon(window.frame, wxID_ANY, pictures.path(), "icons." + label, wxPoint(0, 0));
        icon.Show();
        icon.initBitmap();
        EXPECT_EQ(shownColour(icon), kRed);
        EXPECT_EQ(icon.GetSize(), wxSize(40, 16));
        icon.setEventSource(&source);
        for (const EcuStep& step : steps)
        {
            if (step.comm)
                source.post<ECUCommEvent>(step.value);
            else
                source.post<ECUEvent>(step.value);
            source.ProcessPendingEvents();
            EXPECT_EQ(shownColour(icon), step.shown) << label << " " << step.comm << " " << step.value;
        }
        // GPS events leave an ECU light alone.
        source.post<GPSCommEvent>(0);
        source.ProcessPendingEvents();
        // Green is left from the last step; a link loss taken as the light's own would have turned
        // it white.
        EXPECT_EQ(shownColour(icon), kGreen);
    }
}

TEST_F(StatusIconsTest, GpsLightStartsLinkedAndKeepsItsColourForUnknownCodes)
{
    StateIcon icon(window.frame, wxID_ANY, pictures.path(), "GPS", wxPoint(0, 0));
    icon.Show();
    icon.initBitmap();
    icon.setEventSource(&controller);
    // No link event comes before code 1, yet it shows green, so this light counts as linked from
    // the start. Code 5 keeps the green. Link 0 hides the red of code 0 behind white, and link 1
    // brings that red back.
    const std::vector<EcuStep> steps = {
        {false, 1, kGreen}, {false, 5, kGreen}, {false, 2, kYellow}, {false, 3, kYellow},
        {false, 0, kRed},   {true, 0, kWhite},  {true, 1, kRed},
    };
    for (const EcuStep& step : steps)
    {
        if (step.comm)
            controller.post<GPSCommEvent>(step.value);
        else
            controller.post<GPSEvent>(step.value);
        controller.ProcessPendingEvents();
        EXPECT_EQ(shownColour(icon), step.shown) << step.comm << " " << step.value;
    }
}

TEST_F(StatusIconsTest, LogLightConnectsNothingAndHandlersLetTheEventGoOn)
{
    StateIcon log(window.frame, wxID_ANY, pictures.path(), "LOG", wxPoint(0, 0));
    StateIcon ecu(window.frame, wxID_ANY, pictures.path(), "ECU", wxPoint(0, 0));
    log.initBitmap();
    ecu.initBitmap();
    // Bound first, so it runs after the icons' handlers (the last bound runs first).
    int seenAfter = 0;
    // wx stops looking for handlers once one takes an event without Skip(), so this count moves
    // only if the ECU icon's handler skips. The GPS link event has another type and isn't counted,
    // hence 1 for two posts.
    controller.Bind(wxEVT_ECU_COMM, [&](ECUCommEvent& event) {
        ++seenAfter;
        event.Skip();
    });
    log.setEventSource(&controller);
    ecu.setEventSource(&controller);
    controller.post<ECUCommEvent>(0);
    controller.post<GPSCommEvent>(0);
    controller.ProcessPendingEvents();
    EXPECT_EQ(shownColour(log), kRed);
    EXPECT_EQ(shownColour(ecu), kWhite);
    EXPECT_EQ(seenAfter, 1);
    press(&log);
    release(&log);
    EXPECT_TRUE(controller.starts.empty());
    EXPECT_TRUE(controller.gps.empty());
}

TEST_F(StatusIconsTest, ClicksSwitchTheLinkThroughTheControllerAndShowThePressedLook)
{
    StateIcon ecu(window.frame, wxID_ANY, pictures.path(), "ECU", wxPoint(0, 0));
    StateIcon gps(window.frame, wxID_ANY, pictures.path(), "GPS", wxPoint(0, 0));
    StateIcon aim(window.frame, wxID_ANY, pictures.path(), "AIM", wxPoint(0, 0));
    for (StateIcon* icon : {&ecu, &gps, &aim})
    {
        icon->initBitmap();
        // Without a source a click only changes the look.
        press(icon);
        EXPECT_EQ(shownColour(*icon), kRedDown);
        release(icon);
        EXPECT_EQ(shownColour(*icon), kRed);
        // Set after the first click, so that click had no controller to reach and the lists
        // checked below are still empty.
        icon->setEventSource(&controller);
    }
    EXPECT_TRUE(controller.starts.empty());

    // A click requests the opposite of what the controller reports: running gives
    // startDevice(false), stopped gives startDevice(true).
    controller.deviceRunning = true;
    press(&ecu);
    release(&ecu);
    controller.deviceRunning = false;
    press(&ecu);
    release(&ecu);
    EXPECT_EQ(controller.starts, (std::vector<bool>{false, true}));

    controller.gpsRunning = true;
    press(&gps);
    release(&gps);
    EXPECT_EQ(controller.gps, (std::vector<bool>{false}));

    // The AIM light has the source as well but switches nothing: the two starts and one GPS call
    // are those of the clicks above.
    press(&aim);
    release(&aim);
    EXPECT_EQ(controller.starts.size(), 2u);
    EXPECT_EQ(controller.gps.size(), 1u);
}

TEST_F(StatusIconsTest, SourceGoneWithTheIconLeavesNoHandlerBehind)
{
    {
        // The inner block ends the icon's life while the controller lives on, so the destructor
        // has to undo what setEventSource() bound.
        StateIcon icon(window.frame, wxID_ANY, pictures.path(), "ECU", wxPoint(0, 0));
        icon.setEventSource(&controller);
    }
    // A handler left bound would take the event (and touch the destroyed icon).
    ECUEvent event;
    event.setState(1);
    EXPECT_FALSE(controller.ProcessEvent(event));
}

namespace
{
// Unlike Controller, it updates its running flag itself, so successive clicks see the change.
// Starts and stops share one list to keep their order: a start adds its priority, a stop adds -1.
class Worker : public ProcessBase
{
public:
    void start(int priority) override { calls.push_back(priority); running = true; }
    void stop() override { calls.push_back(-1); running = false; }
    bool isRunning() const override { return running; }
    bool process() override { return false; }
    void reset() override {}
    void finished() override {}

    bool running = false;
    std::vector<int> calls;
};

// Queues the event and delivers it at once, so the caller can check the light right after. The
// kind travels in the firmware info, which has to survive the clone that AddPendingEvent() makes.
void postDevice(wxEvtHandler& source, int code, int kind = 0)
{
    QuorDeviceControllerEvent event(code);
    FirmwareInfo info;
    info.setDevice(kind);
    event.setFirmwareInfo(info);
    source.AddPendingEvent(event);
    source.ProcessPendingEvents();
}
}

TEST_F(StatusIconsTest, DeviceLightNamesTheKindFromPostedEvents)
{
    wxEvtHandler source;
    // Bound first, so it runs after the icon's handlers (the last bound runs first).
    int seenAfter = 0;
    source.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [&](QuorDeviceControllerEvent& event) {
        ++seenAfter;
        event.Skip();
    });
    DevicesIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &source, nullptr);
    icon.Show();
    icon.initBitmap();
    EXPECT_EQ(icon.getState(), DevicesIcon::NA_RED);
    struct Step
    {
        int code;
        int kind;
        int state;
        wxColour shown;
        const char* label;
    };
    // Connected and resumed codes take the kind from the firmware info: 1 is K5, 2 ORB and 3
    // BRANE, shown green, while 7 falls back to NA_RED. The two N/A states share a label, so state
    // and colour must tell them apart. The last step carries kind 1, which would show K5 if
    // STARTED were followed.
    const Step steps[] = {
        {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 2, DevicesIcon::ORB, kGreen, "ORB"},
        {QuorDeviceControllerEvent::QDC_EVENT_STOPPED, 0, DevicesIcon::NA_WHITE, kWhite, "N/A"},
        {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 7, DevicesIcon::NA_RED, kRed, "N/A"},
        {QuorDeviceControllerEvent::QDC_EVENT_RESUMED, 1, DevicesIcon::K5, kGreen, "K5"},
        {QuorDeviceControllerEvent::QDC_EVENT_CANNOT_OPEN_PORT, 0, DevicesIcon::NA_WHITE, kWhite, "N/A"},
        {QuorDeviceControllerEvent::QDC_EVENT_RESUMED, 3, DevicesIcon::BRANE, kGreen, "BRANE"},
        {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED, 0, DevicesIcon::NA_RED, kRed, "N/A"},
        {QuorDeviceControllerEvent::QDC_EVENT_RESUMED, 2, DevicesIcon::ORB, kGreen, "ORB"},
        {QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND, 0, DevicesIcon::NA_RED, kRed, "N/A"},
        // Codes the light does not follow change nothing.
        {QuorDeviceControllerEvent::QDC_EVENT_STARTED, 1, DevicesIcon::NA_RED, kRed, "N/A"},
    };
    int posted = 0;
    for (const Step& step : steps)
    {
        postDevice(source, step.code, step.kind);
        ++posted;
        EXPECT_EQ(icon.getState(), step.state) << step.code << " " << step.kind;
        EXPECT_EQ(shownColour(icon), step.shown) << step.code;
        EXPECT_EQ(icon.getLayerHandler()->getLayer(0)->m_name, step.label) << step.code;
    }
    // The light shares its source: other handlers still see every event.
    EXPECT_EQ(seenAfter, posted);

    icon.setState(9);
    EXPECT_EQ(icon.getState(), DevicesIcon::NA_RED);
}

TEST_F(StatusIconsTest, DeviceLightClickStartsOrStopsItsWorkerAndNothingWithoutOne)
{
    Worker worker;
    DevicesIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), nullptr, &worker);
    icon.initBitmap();
    press(&icon);
    EXPECT_EQ(shownColour(icon), kRedDown);
    release(&icon);
    EXPECT_EQ(shownColour(icon), kRed);
    // The first click found the worker idle and started it with priority 50; this one finds it
    // running and stops it, recorded as -1.
    press(&icon);
    release(&icon);
    EXPECT_EQ(worker.calls, (std::vector<int>{50, -1}));

    DevicesIcon alone(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), nullptr, nullptr);
    alone.initBitmap();
    press(&alone);
    EXPECT_EQ(shownColour(alone), kRedDown);
    release(&alone);
    EXPECT_EQ(shownColour(alone), kRed);
}

TEST_F(StatusIconsTest, GpsIconPicksItsPictureFromStateAndLinkAndLogsEachEvent)
{
    GPSIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &controller, nullptr);
    icon.Show();
    icon.initBitmap();
    // Layers are compared by pointer, which tells the bitmap object in use and not just its
    // colour.
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getFalseBitmap());
    EXPECT_EQ(icon.getGpsState(), 0);
    EXPECT_EQ(icon.getGpsCommState(), 1);

    // Not connected yet: nothing follows.
    controller.post<GPSEvent>(1);
    controller.ProcessPendingEvents();
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getFalseBitmap());

    // Handlers are attached here and not in the constructor. The event posted above was processed
    // with this icon not listening, and it isn't replayed now.
    icon.connectEvents();
    struct Step
    {
        bool comm;
        int value;
        wxBitmapLayer* shown;
        int state;
        int commState;
    };
    // The link decides first, the state second. Link 0 switches to the offline picture but leaves
    // state 1; code 2 is then stored behind it, and link 1 shows the warning at once.
    const Step steps[] = {
        {false, 1, icon.getTrueBitmap(), 1, 1},    {false, 2, icon.getWarningBitmap(), 2, 1},
        {false, 3, icon.getWarningBitmap(), 3, 1}, {false, 0, icon.getFalseBitmap(), 0, 1},
        {false, 1, icon.getTrueBitmap(), 1, 1},    {true, 0, icon.getOfflineBitmap(), 1, 0},
        {false, 2, icon.getOfflineBitmap(), 2, 0}, {true, 1, icon.getWarningBitmap(), 2, 1},
    };
    for (const Step& step : steps)
    {
        // A new capture per step limits the count to this event's messages, so 1u means exactly
        // one such log line, with the values already updated.
        LogCapture log;
        if (step.comm)
            controller.post<GPSCommEvent>(step.value);
        else
            controller.post<GPSEvent>(step.value);
        controller.ProcessPendingEvents();
        EXPECT_EQ(icon.getLayerHandler()->getLayer(0), step.shown) << step.comm << " " << step.value;
        EXPECT_EQ(log.count(wxString::Format("GPSIcon::show() m_gpsState=%i,m_gpsCommState=%i", step.state,
                                             step.commState)),
                  1u);
    }
    EXPECT_EQ(shownColour(icon), kYellow);
    // A click does nothing.
    press(&icon);
    release(&icon);
    EXPECT_EQ(icon.getLayerHandler()->getLayer(0), icon.getWarningBitmap());
}

TEST_F(StatusIconsTest, GpsIconManagerBindingIgnoresNull)
{
    RTDataMgrFacade manager;
    InputOfId input;
    input.id = 12;
    manager.setInput(&input);
    GPSIcon icon(window.frame, wxID_ANY, pictures.path(), wxPoint(0, 0), &controller, nullptr);
    EXPECT_EQ(icon.getInputId(), 0);
    // The id is 0 without a manager and then comes from the manager's input. A null manager leaves
    // the old one in place and does not unbind it.
    icon.setRTDataMgr(&manager);
    EXPECT_EQ(icon.getInputId(), 12);
    icon.setRTDataMgr(nullptr);
    EXPECT_EQ(icon.getRTDataMgr(), &manager);
    // The input was declared after the manager and is destroyed before it, so its pointer is
    // withdrawn here.
    manager.setInput(nullptr);
}
