#include "app/QuorTuneController.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

namespace
{
const char* const kDisabled = "void QuorTuneController::startDevice(bool) communication is disabled";
const char* const kNoController = "void QuorTuneController::startDevice(bool) no device controller to start";
}

TEST(QuorTuneControllerTest, StartReadsTheSettingsAgainAndStartsOnlyWhenCommunicationIsEnabled)
{
    const struct
    {
        const char* file;
        int enabled;
        const char* port;
        const char* logged;
    } cases[] = {
        {"port=/dev/ttyUSB3\ncomm_enabled=0\n", 0, "/dev/ttyUSB3", kDisabled},
        {"port=/dev/ttyS1\ncomm_enabled=1\n", 1, "/dev/ttyS1", kNoController},
        {"port=/dev/ttyS2\n", 1, "/dev/ttyS2", kNoController},
    };
    for (const auto& c : cases)
    {
        SettingsDir settings;
        SettingsDir::writeFile(0, c.file);
        QuorTuneController controller(nullptr);
        LogCapture log;
        controller.startDevice(true);
        EXPECT_EQ(controller.getCommunicationConfig().commEnabled, c.enabled) << c.file;
        EXPECT_EQ(controller.getCommunicationConfig().port, c.port);
        EXPECT_TRUE(log.contains(c.logged)) << c.file;
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(QuorTuneControllerTest, StopWithoutARunningDeviceControllerDoesNothing)
{
    SettingsDir settings;
    SettingsDir::writeFile(0, "port=/dev/ttyS1\n");
    QuorTuneController controller(nullptr);
    LogCapture log;
    controller.startDevice(false);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(controller.getCommunicationConfig().port, "COM2");
}

TEST(QuorTuneControllerTest, ConnectionInfoKnowsNoDeviceBeforeAConnection)
{
    QuorTuneController controller(nullptr);
    const QuorTuneControllerIF& asInterface = controller;
    const DeviceInfo info = asInterface.getConnectionInfo();
    EXPECT_EQ(info.getDeviceType(), -1);
    EXPECT_EQ(info.getDeviceMode(), -1);
    EXPECT_TRUE(info.getFirmwareInfo().isEmpty());
    EXPECT_EQ(controller.getMainFrame(), nullptr);
}
