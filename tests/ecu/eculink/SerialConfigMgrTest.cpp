/*
 * Checks how SerialConfigMgr moves a serial port's settings between a settings group and a
 * SerialConfig. Each test works on the settings directory held by the fixture, puts text there
 * with writeFile or a manager's save, and then looks at the loaded record, the captured log or the
 * file on disk. The last two tests cover the edges: the port entry shared with
 * ConfigMgrCommunication, and records of another class.
 */
#include "ecu/eculink/SerialConfigMgr.h"

#include "foundation/config/AudioConfig.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "ecu/eculink/SerialConfig.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

class SerialConfigMgrTest : public ::testing::Test
{
protected:
    // Googletest builds a new fixture for each test, so no test sees settings that another one
    // stored.
    SettingsDir m_dir;
};

TEST_F(SerialConfigMgrTest, EmptyGroupLoadsTheDefaultsAndLogsThem)
{
    SerialConfig config;
    LogCapture log;
    SerialConfigMgr(SettingsDir::settings(), "/gps").load(&config);

    EXPECT_EQ(config.getPortName(), "COM1");
    EXPECT_STREQ(config.getDevicePath(), "/dev/ttyS0");
    EXPECT_EQ(config.getBaudRate(), 9600);
    EXPECT_TRUE(config.m_enabled);
    // The whole list is compared, so an added, missing or reordered log line fails the test.
    const std::vector<wxString> expected = {
        "SerialConfigMgr::load START 10",
        "SerialConfigMgr::load START 30",
        "SerialConfigMgr::getConfig(): path: /gps port: COM1",
        "SerialConfigMgr::getConfig(): baud:9600",
        "SerialConfigMgr::getConfig(): enabled:1",
    };
    std::vector<wxString> lines;
    for (const LogCapture::Line& line : log.lines())
        lines.push_back(line.text);
    EXPECT_EQ(lines, expected);
}

TEST_F(SerialConfigMgrTest, EnabledLogsTheStoredNumberAndSavesAsOne)
{
    // The rate is read up to its first non-digit, so "115200baud" gives 115200. The 5 is logged as
    // stored but becomes plain true in the record, which is why save writes 1.
    SettingsDir::writeFile(0, "[aimsettings]\nport=/dev/ttyUSB1\nbaudrate=115200baud\nenabled=5\n");
    SerialConfig config;
    SerialConfigMgr manager(SettingsDir::settings(), "/aimsettings");
    {
        LogCapture log;
        manager.load(&config);
        EXPECT_TRUE(log.contains("SerialConfigMgr::getConfig(): enabled:5"));
        EXPECT_TRUE(log.contains("SerialConfigMgr::getConfig(): baud:115200"));
    }
    EXPECT_TRUE(config.m_enabled);
    EXPECT_EQ(config.getPortName(), "/dev/ttyUSB1");
    manager.save(&config);

    // A second ConfigFile reads the file again, so the values must have reached the disk and not
    // just the manager's own object.
    ConfigFile reread(getConfigFilePath(0));
    EXPECT_EQ(reread.read("/aimsettings/enabled", ""), "1");
    EXPECT_EQ(reread.read("/aimsettings/baudrate", ""), "115200");
    EXPECT_EQ(reread.read("/aimsettings/port", ""), "/dev/ttyUSB1");
}

TEST_F(SerialConfigMgrTest, DisabledPortSavesZeroAndLoadsDisabled)
{
    SerialConfig config;
    config.setPortName("/dev/ttyS0");
    config.setBaudRate(4800);
    config.m_enabled = false;
    SerialConfigMgr(SettingsDir::settings(), "/gps").save(&config);
    const SettingsDir::KeysByGroup expected = {{"gps", {"port", "baudrate", "enabled"}}};
    EXPECT_EQ(SettingsDir::keysOnDisk(0), expected);

    SerialConfig back;
    // Starts as true, so the false below can come only from the stored 0.
    back.m_enabled = true;
    SerialConfigMgr(SettingsDir::settings(), "/gps").load(&back);
    EXPECT_FALSE(back.m_enabled);
    EXPECT_EQ(back.getBaudRate(), 4800);
}

TEST_F(SerialConfigMgrTest, SaveLeavesTheCurrentGroupAtTheRoot)
{
    ConfigFile* file = SettingsDir::settings();
    // Save ends at the root and does not go back to the group that was current before it.
    file->setPath("/somewhere/else");
    SerialConfig config;
    SerialConfigMgr(file, "/gps").save(&config);
    EXPECT_EQ(file->getPath(), "/");
}

TEST_F(SerialConfigMgrTest, RootPortIsTheCommunicationManagersPort)
{
    SerialConfig serial;
    serial.setPortName("/dev/ttyUSB3");
    serial.setBaudRate(38400);
    SerialConfigMgr(SettingsDir::settings(), "/").save(&serial);
    CommunicationConfig link;
    ConfigMgrCommunication(SettingsDir::settings()).load(&link);
    EXPECT_EQ(link.port, "/dev/ttyUSB3");
    EXPECT_EQ(link.serialBaudrate, 19200) << "the root baudrate is an entry of its own";

    link.port = "/dev/ttyACM7";
    ConfigMgrCommunication(SettingsDir::settings()).save(&link);
    // The other manager's save replaced the port but left the root "baudrate" of 38400 alone.
    SerialConfig back;
    SerialConfigMgr(SettingsDir::settings(), "/").load(&back);
    EXPECT_EQ(back.getPortName(), "/dev/ttyACM7");
    EXPECT_EQ(back.getBaudRate(), 38400);
}

TEST_F(SerialConfigMgrTest, ARecordOfAnotherClassIsNeitherFilledNorSaved)
{
    // Compared byte for byte at the end, so even a save that only added or renamed a key would
    // show.
    const std::string stored = "[gps]\nport=COM4\nbaud=4800\nenabled=0\n";
    SettingsDir::writeFile(0, stored);
    SerialConfigMgr manager(SettingsDir::settings(), "/gps");
    AudioConfig other;
    other.sampleRate = 4800;
    LogCapture log;
    manager.load(&other);
    manager.load(nullptr);
    EXPECT_EQ(other.sampleRate, 4800);
    EXPECT_EQ(other.inputDevice, 0);
    manager.save(&other);
    manager.save(nullptr);
    EXPECT_EQ(other.sampleRate, 4800);
    EXPECT_EQ(SettingsDir::fileText(0), stored);
}
