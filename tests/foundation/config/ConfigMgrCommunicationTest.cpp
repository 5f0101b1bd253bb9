#include "foundation/config/ConfigMgrCommunication.h"

#include "foundation/config/AudioConfig.h"
#include "foundation/config/CommunicationConfig.h"

#include "ConnectionDefaults.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
CommunicationConfig nonDefaults()
{
    CommunicationConfig config;
    config.mode = "TCP";
    config.port = "/dev/ttyUSB0";
    config.timeout = 40;
    config.rtErrorCount = 7;
    config.interWriteDelay = 2;
    config.preferredBaudrate = 57600;
    config.serialBaudrate = 38400;
    config.firmwareUploadBaudrate = 9600;
    config.sdCardBaudrate = 230400;
    config.ip = "10.0.0.5:7000";
    config.tcpTimeout = 300;
    config.commEnabled = 0;
    return config;
}

void expectSame(const CommunicationConfig& actual, const CommunicationConfig& expected)
{
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.port, expected.port);
    EXPECT_EQ(actual.timeout, expected.timeout);
    EXPECT_EQ(actual.rtErrorCount, expected.rtErrorCount);
    EXPECT_EQ(actual.interWriteDelay, expected.interWriteDelay);
    EXPECT_EQ(actual.preferredBaudrate, expected.preferredBaudrate);
    EXPECT_EQ(actual.serialBaudrate, expected.serialBaudrate);
    EXPECT_EQ(actual.firmwareUploadBaudrate, expected.firmwareUploadBaudrate);
    EXPECT_EQ(actual.sdCardBaudrate, expected.sdCardBaudrate);
    EXPECT_EQ(actual.ip, expected.ip);
    EXPECT_EQ(actual.tcpTimeout, expected.tcpTimeout);
    EXPECT_EQ(actual.commEnabled, expected.commEnabled);
}
}

class ConfigMgrCommunicationTest : public ::testing::Test
{
protected:
    SettingsDir m_dir;
};

TEST_F(ConfigMgrCommunicationTest, EmptyFileLoadsTheConnectionDefaults)
{
    CommunicationConfig config = nonDefaults();
    ConfigMgrCommunication(SettingsDir::settings()).load(&config);

    expectConnectionDefaults(config);
    EXPECT_EQ(config.commEnabled, 1);
    expectSame(config, CommunicationConfig());
    EXPECT_EQ(SettingsDir::fileText(0), "") << "loading writes nothing";
}

TEST_F(ConfigMgrCommunicationTest, StoredNumbersReadByTheirLeadingDigits)
{
    const struct
    {
        const char* stored;
        int expected;
    } rows[] = {
        {"12", 12},   {"12ms", 12},  {"letters", 0}, {"-5", -5},           {"", 0},
        {"  7", 7},   {"+3", 3},     {"- 4", 0},     {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    ConfigFile* file = SettingsDir::settings();
    for (const auto& row : rows)
    {
        file->write("/timeout", row.stored);
        CommunicationConfig config;
        ConfigMgrCommunication(file).load(&config);
        EXPECT_EQ(config.timeout, row.expected) << "stored \"" << row.stored << "\"";
    }
}

TEST_F(ConfigMgrCommunicationTest, SaveWritesExactlyTheTwelveEntriesAtOnce)
{
    CommunicationConfig config;
    ConfigMgrCommunication(SettingsDir::settings()).save(&config);

    const SettingsDir::KeysByGroup expected = {
        {"/", {"port", "timeout", "rterrorcount", "interWriteDelay", "preferredBaudrate", "firmwareUploadBaudrate",
               "comm_enabled"}},
        {"sdcard", {"baudrate"}},
        {"communication", {"mode"}},
        {"communication/tcp", {"ip", "timeout"}},
        {"communication/serial", {"baudrate"}},
    };
    EXPECT_EQ(SettingsDir::keysOnDisk(0), expected);
    EXPECT_EQ(SettingsDir::settings()->getPath(), "/communication/serial");
}

TEST_F(ConfigMgrCommunicationTest, SavedValuesLoadBackOnTheSameObjectAndFromDisk)
{
    CommunicationConfig saved = nonDefaults();
    ConfigMgrCommunication manager(SettingsDir::settings());
    manager.save(&saved);

    CommunicationConfig loaded;
    manager.load(&loaded);
    expectSame(loaded, saved);
    EXPECT_EQ(SettingsDir::settings()->getPath(), "/communication/serial") << "load keeps the group it found";

    ConfigFile reread(getConfigFilePath(0));
    CommunicationConfig fromDisk;
    ConfigMgrCommunication(&reread).load(&fromDisk);
    expectSame(fromDisk, saved);
}

TEST_F(ConfigMgrCommunicationTest, RootAndTcpTimeoutsAreSeparateEntries)
{
    ConfigFile* file = SettingsDir::settings();
    file->write("/timeout", "25");
    file->write("/communication/tcp/timeout", "900");
    CommunicationConfig config;
    ConfigMgrCommunication(file).load(&config);
    EXPECT_EQ(config.timeout, 25);
    EXPECT_EQ(config.tcpTimeout, 900);
}

TEST_F(ConfigMgrCommunicationTest, ATcpTimeoutStoredAsZeroOrUnreadableLoadsAsTheWorkingDefaultNotZero)
{
    const struct
    {
        const char* stored;
        int expected;
    } rows[] = {{"0", 200}, {"", 200}, {"letters", 200}, {"-5", 200}, {"1", 1}, {"40ms", 40}};
    ConfigFile* file = SettingsDir::settings();
    for (const auto& row : rows)
    {
        file->write("/communication/tcp/timeout", row.stored);
        CommunicationConfig config;
        ConfigMgrCommunication(file).load(&config);
        EXPECT_EQ(config.tcpTimeout, row.expected) << "stored \"" << row.stored << "\"";
    }
}

TEST_F(ConfigMgrCommunicationTest, TheTcpPollRateLoadsFromItsEntryAndIsZeroWithoutOne)
{
    ConfigFile* file = SettingsDir::settings();
    CommunicationConfig config;
    ConfigMgrCommunication(file).load(&config);
    EXPECT_EQ(config.tcpPollRate, 0) << "paced as the serial line would be";
    file->write("/communication/tcp/pollrate", "40");
    ConfigMgrCommunication(file).load(&config);
    EXPECT_EQ(config.tcpPollRate, 40);
}

TEST_F(ConfigMgrCommunicationTest, StoredTextsLoadAsTheyAre)
{
    ConfigFile* file = SettingsDir::settings();
    file->write("/port", "");
    file->write("/communication/mode", "TCP");
    file->write("/communication/tcp/ip", "192.168.1.20:4001");
    CommunicationConfig config;
    ConfigMgrCommunication(file).load(&config);
    EXPECT_EQ(config.port, "") << "an empty stored port stays empty";
    EXPECT_EQ(config.mode, "TCP");
    EXPECT_EQ(config.ip, "192.168.1.20:4001");
}

TEST_F(ConfigMgrCommunicationTest, CastFailuresLogTheirLineAndTouchNothing)
{
    ConfigFile* file = SettingsDir::settings();
    ConfigMgrCommunication manager(file);
    AudioConfig other;
    LogCapture log;

    manager.load(&other);
    manager.load(nullptr);
    EXPECT_EQ(log.countAtAnyLine("virtual void ConfigMgrCommunication::load() in line:# cast failed!"), 2u);

    manager.save(&other);
    manager.save(nullptr);
    EXPECT_EQ(log.countAtAnyLine("virtual void ConfigMgrCommunication::save() in line:# cast failed!"), 2u);
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(file->getNumberOfEntries(true), 0u);
    EXPECT_EQ(SettingsDir::fileText(0), "");
    EXPECT_EQ(other.inputDevice, AudioConfig().inputDevice);
}

TEST_F(ConfigMgrCommunicationTest, LoadLeavesNoEmptyGroupsForALaterSave)
{
    CommunicationConfig config;
    ConfigMgrCommunication(SettingsDir::settings()).load(&config);
    wxArrayString items;
    items.push_back("rpm");
    ASSERT_TRUE(saveHistory("/MultiGraph", items, SettingsDir::settings()));
    EXPECT_EQ(SettingsDir::fileText(0), "[MultiGraph]\nhistory=rpm\n");
}
