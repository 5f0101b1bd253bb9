#include "ecu/device/DeviceModeSelectorHelper.h"

#include "ecu/eculink/ECUInfo.h"

#include "BootLinkTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <string>

namespace
{
using BootLinkTestSupport::LinkController;
using BootLinkTestSupport::Posted;
using BootLinkTestSupport::Window;

const int kEventId = 815;

// Until the window got its event and the link is idle again.
bool waitForOne(const Window& window, const LinkController& controller, int ms = 30000)
{
    return EventPump::until([&] { return !window.all().empty() && !controller.isRunning(); }, ms);
}
} // namespace

class DeviceModeSelectorHelperTest : public ::testing::Test
{
protected:
    SettingsDir m_settings;
};

TEST_F(DeviceModeSelectorHelperTest, ReachedTargetPostsOkWithTheMode)
{
    struct Case
    {
        const char* name;
        int deviceMode;
        ECUInfo::EcuMode target;
        std::string sentStart;
    };
    const Case cases[] = {
        {"Megatune to Boot", EcuSimulator::MODE_MEGATUNE, ECUInfo::Boot, "Man" + SelectorTestSupport::bootEntry()},
        {"already there", EcuSimulator::MODE_BOOT, ECUInfo::Boot, ""},
    };
    for (const Case& c : cases)
    {
        SelectorTestSupport::EcuLink link(c.deviceMode, 0, 115200);
        ASSERT_TRUE(link.started) << c.name;
        Window window;
        LinkController controller(link.port.get(), c.deviceMode);
        DeviceModeSelectorHelper helper(&window, kEventId, &controller);
        helper.selectMode(c.target);
        ASSERT_TRUE(waitForOne(window, controller)) << c.name;
        const Posted result = window.all().front();
        EXPECT_EQ(result.kind, 'G') << c.name;
        EXPECT_EQ(result.id, kEventId) << c.name;
        EXPECT_EQ(result.text, "RESULT_OK") << c.name;
        EXPECT_EQ(result.deviceMode, static_cast<long>(c.target)) << c.name;
        EXPECT_EQ(result.values, 1u) << c.name;
        EXPECT_EQ(link.sent().rfind(c.sentStart, 0), 0u) << c.name << ": " << link.sent();
        EXPECT_EQ(link.ecu.mode(), static_cast<int>(c.target)) << c.name;
    }
}

TEST_F(DeviceModeSelectorHelperTest, NoAnswerPostsTimeout)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 115200);
    ASSERT_TRUE(link.started);
    link.ecu.onText("Man" + SelectorTestSupport::bootEntry(), [](EcuSimulator&) {});
    Window window;
    LinkController controller(link.port.get(), ECUInfo::Megatune);
    DeviceModeSelectorHelper helper(&window, kEventId, &controller);
    helper.selectMode(ECUInfo::Boot);
    ASSERT_TRUE(waitForOne(window, controller));
    ASSERT_EQ(window.all().size(), 1u);
    EXPECT_EQ(window.all().front().text, "RESULT_TIMEOUT");
    EXPECT_EQ(window.all().front().id, kEventId);
    EXPECT_EQ(window.all().front().values, 0u);
}

TEST_F(DeviceModeSelectorHelperTest, AnotherModePostsAnErrorAndLogs)
{
    Window window;
    LinkController controller(nullptr, ECUInfo::Megatune);
    DeviceModeSelectorHelper helper(&window, kEventId, &controller);
    LogCapture log;
    helper.OnDeviceModeSelected(ECUInfo::Man);
    ASSERT_TRUE(waitForOne(window, controller, 2000));
    EXPECT_EQ(window.all().front().text, "RESULT_ERROR");
    EXPECT_EQ(window.all().front().deviceMode, static_cast<long>(ECUInfo::Man));
    EXPECT_EQ(log.countContaining("DeviceModeSelectorHelper::OnDeviceModeSelected"), 1u);
}

TEST_F(DeviceModeSelectorHelperTest, OrbelFromFiveOnTakesTheAlternativeBootEntry)
{
    struct Case
    {
        int deviceType;
        const char* version;
        bool alternative;
    };
    const Case cases[] = {
        {1, "1.5.0", false}, {2, "1.5.0", true}, {2, "1.4.9", false}, {2, "2.4.0", false}, {2, "0.12", true}, {2, "1", false},
    };
    for (const Case& c : cases)
    {
        LinkController controller(nullptr, ECUInfo::Megatune, c.deviceType, c.version);
        EXPECT_EQ(DeviceModeSelectorHelper::usesAltBootEntry(controller), c.alternative)
            << c.deviceType << " " << c.version;
    }

    // On the wire: the display's own command, not "Man" and the ECU's.
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, 115200);
    ASSERT_TRUE(link.started);
    Window window;
    LinkController controller(link.port.get(), ECUInfo::Megatune, 2, "1.5.0");
    DeviceModeSelectorHelper helper(&window, kEventId, &controller);
    helper.selectMode(ECUInfo::Boot);
    ASSERT_TRUE(waitForOne(window, controller));
    EXPECT_EQ(window.all().front().text, "RESULT_OK");
    EXPECT_EQ(link.sent().rfind(SelectorTestSupport::altBootEntry(), 0), 0u) << link.sent();
}
