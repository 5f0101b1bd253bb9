/*
 * Runs the real application controller against a simulated ECU on a pseudo-terminal and checks
 * that live frames end up as decoded history records. The device controller's events go through
 * the dispatcher to the application controller and to a small handler that notes the connection.
 * Once connected, the test adds an rpm channel, registers a gauge that requests it, switches
 * real-time on and pumps events until records arrive. The order matters: port, settings,
 * controller, handlers, devices, channel, gauge, then real-time.
 */
#include "application/app/QuorTuneController.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "ControllerRelease.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <memory>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

// A gauge of the first byte of every real-time frame, which the simulated K5 counts up.
class CounterGauge : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash*) override {}
    void registerSymbols() override
    {
        // The flag keeps repeated calls from requesting the channel a second time.
        if (!m_requested && m_manager != nullptr)
            m_manager->requestSymbol("rpm");
        m_requested = true;
    }
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

private:
    bool m_requested = false;
};

// The application controller as the main window wires it: first handler of the event
// dispatcher that the real device controller posts to, its settings leading to the
// simulated K5's pseudo-terminal.
class LogHistoryEndToEndTest : public ::testing::Test
{
protected:
    LogHistoryEndToEndTest()
    {
        const wxString ecuDir = DirHelper::getDir(1, true);
        wxFileName::Mkdir(ecuDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        counter.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            if (event.GetId() == Code::QDC_EVENT_DEVICE_CONNECTED)
                connected = true;
            // Without Skip the event would count as handled here and go no further.
            event.Skip();
        });
    }
    ~LogHistoryEndToEndTest() override
    {
        // An assertion can end the test before the gauge is registered, so a set m_manager is
        // taken as the sign that there is something to unregister. This needs the controller's
        // facade and so comes before the release.
        if (controller && gauge.m_manager != nullptr)
            controller->getRTDataMgrFacade()->unregisterViewer(&gauge);
        releaseController(controller, dispatcher);
        server.stop();
        MTConfigData::destroyGlobal();
    }

    SettingsDir settings;
    SimulatedK5 k5;
    EcuSimServer& server = k5.server;
    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler counter;
    bool connected = false;
    CounterGauge gauge;
    std::unique_ptr<QuorTuneController> controller;
};
}

TEST_F(LogHistoryEndToEndTest, LiveFramesFromTheEcuReachTheHistoryAndDecodeWithTheirDerivedChannels)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    // The port lines are taken once the pseudo-terminal is open, and the file is written before
    // the controller that depends on it is created.
    SettingsDir::writeFile(0, k5.portLines() + SimulatedK5::serialSection() + "\n[gps]\nenabled=0\n");
    controller = std::make_unique<QuorTuneController>(nullptr);
    controller->init();
    dispatcher.addHandler(controller.get());
    dispatcher.addHandler(&counter);
    // Set before startDevices, so that the connected event cannot be missed.
    controller->getDevice()->setEventHandler(&dispatcher);
    LogHistoryMgr* history = controller->getLogHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(LogHistoryMgr::getInstance(), history);

    controller->startDevices();
    ASSERT_TRUE(EventPump::until([&] { return connected; }, 30000));
    // The description read at the connection has no output channels: the gauge's channel is
    // the frame's first byte.
    SymbolMgr& symbols = MTConfigData::getGlobal()->getSymbolMgr();
    auto* channel = new Symbol;
    channel->setDefinition("rpm", "", false, 0, 0);
    channel->setStorage(false, 1);
    channel->m_recordId = 1;
    symbols.addSymbol(channel);
    // Runs after the channel is added and before the gauge asks for rpm by name.
    MTConfigHelper::buildDependencies(symbols);
    controller->getRTDataMgrFacade()->registerViewer(&gauge);

    controller->enableRealtime();
    const auto records = [&] { return history->getRecordCount(LogHistoryBase::LHK_REALTIME); };
    // Six records leave a margin over the four read below.
    ASSERT_TRUE(EventPump::until([&] { return records() >= 6; }, 20000)) << records();
    EXPECT_FALSE(history->isFromFile());
    EXPECT_GE(controller->getRTDataMgrFacade()->getValueMap()->count("rtidx"), 1u);

    // The frame counter steps with every frame, so the records lie a second apart.
    LogRecordMaps maps;
    history->getRecordRange(0, 3, maps);
    // Both ends of the range count: 0 to 3 gives four records.
    ASSERT_EQ(maps.size(), 4u);
    for (size_t i = 0; i < maps.size(); ++i)
    {
        DoubleHash& values = *maps[i];
        EXPECT_EQ(values["rtidx"], static_cast<double>(i));
        EXPECT_DOUBLE_EQ(values["time"], static_cast<double>(i));
        if (i == 0)
        {
            // The first record has no predecessor to differ from. The check uses count because
            // indexing would insert the missing key.
            EXPECT_EQ(values.count("dt"), 0u);
            continue;
        }
        DoubleHash& previous = *maps[i - 1];
        EXPECT_DOUBLE_EQ(values["dt"], 1.0) << i;
        EXPECT_EQ(values["drpm"], values["rpm"] - previous["rpm"]) << i;
        // With dt at 1.0 the rate per second equals the plain difference: a step of 1 gives 1 /
        // 1.0 = 1.
        EXPECT_EQ(values["calc_drpmdt"], values["drpm"]) << i;
        // The test adds no throttle or pressure channel, so just the presence of these keys is
        // checked, not their values.
        for (const char* key : {"dtps", "dmap", "calc_dtpsdt", "calc_dmapdt"})
            EXPECT_EQ(values.count(key), 1u) << i << " " << key;
    }
    // Three steps of a counting byte always change it, even across a wrap such as 254 to 1.
    EXPECT_NE((*maps[3])["rpm"], (*maps[0])["rpm"]) << "the frames' own bytes were decoded";
}
