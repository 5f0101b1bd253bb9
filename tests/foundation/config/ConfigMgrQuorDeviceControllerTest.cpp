/*
 * Checks loading and saving of the device controller record, whose connection entries are the same
 * ones the communication manager uses. Each test runs a manager on SettingsDir::settings(), the
 * shared settings file 0, and looks at the record, the keys on disk or the current group. Protocol
 * and read command belong to this record's entries, while comm_enabled is left to the
 * communication side and must survive a save here. A record of another class is logged and
 * otherwise ignored.
 */
#include "foundation/config/ConfigMgrQuorDeviceController.h"

#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "foundation/config/QuorDeviceControllerConfig.h"

#include "ConnectionDefaults.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <memory>

// The tests reach the settings through static functions, but m_dir has to live as long as the
// test. GoogleTest builds a new fixture for each test, so each one starts with its own directory.
class ConfigMgrQuorDeviceControllerTest : public ::testing::Test
{
protected:
    SettingsDir m_dir;
};

TEST_F(ConfigMgrQuorDeviceControllerTest, EmptyFileLoadsTheRecordDefaults)
{
    QuorDeviceControllerConfig config;
    // Values other than the defaults go in first, so the checks prove that load overwrote them and
    // did not just leave a new record alone.
    config.protocol = "MEGATUNE";
    config.port = "COM9";
    config.sdCardBaudrate = 1;
    ConfigMgrQuorDeviceController(SettingsDir::settings()).load(&config);

    expectConnectionDefaults(config);
    EXPECT_EQ(config.protocol, "VORU");
    EXPECT_EQ(config.readRealtime, "VORU_RT_MT_EXT");
}

TEST_F(ConfigMgrQuorDeviceControllerTest, RecordIsCreatableByClassName)
{
    // The factory returns a new object that the caller owns, hence the unique_ptr. The cast check
    // comes before the static_cast, which would not notice a null or a wrong class.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("QuorDeviceControllerConfig"));
    ASSERT_NE(wxDynamicCast(made.get(), QuorDeviceControllerConfig), nullptr);
    EXPECT_EQ(static_cast<QuorDeviceControllerConfig*>(made.get())->readRealtime, "VORU_RT_MT_EXT");
}

TEST_F(ConfigMgrQuorDeviceControllerTest, SaveWritesItsKeysWithoutCommEnabled)
{
    QuorDeviceControllerConfig config;
    ConfigMgrQuorDeviceController(SettingsDir::settings()).save(&config);

    const SettingsDir::KeysByGroup expected = {
        {"/", {"port", "timeout", "rterrorcount", "interWriteDelay", "preferredBaudrate", "firmwareUploadBaudrate"}},
        {"sdcard", {"baudrate"}},
        {"devices", {"protocol", "read_realtime"}},
        {"communication", {"mode"}},
        {"communication/tcp", {"ip", "timeout"}},
        {"communication/serial", {"baudrate"}},
    };
    EXPECT_EQ(SettingsDir::keysOnDisk(0), expected);
    // Save walks through the groups and stays in the last one; it does not return to the root.
    EXPECT_EQ(SettingsDir::settings()->getPath(), "/communication/serial");
}

TEST_F(ConfigMgrQuorDeviceControllerTest, SaveKeepsAStoredCommEnabled)
{
    SettingsDir::writeFile(0, "comm_enabled=0\n");
    QuorDeviceControllerConfig config;
    ConfigMgrQuorDeviceController(SettingsDir::settings()).save(&config);

    ConfigFile reread(getConfigFilePath(0));
    // The fallback "gone" tells a removed entry from one that still holds 0.
    EXPECT_EQ(reread.read("/comm_enabled", "gone"), "0");
}

TEST_F(ConfigMgrQuorDeviceControllerTest, ProtocolAndReadCommandLoadAsStored)
{
    SettingsDir::writeFile(0, "[devices]\nprotocol=MEGATUNE\nread_realtime=VORU_RT_MT_NORMAL\n");
    QuorDeviceControllerConfig config;
    ConfigMgrQuorDeviceController(SettingsDir::settings()).load(&config);
    EXPECT_EQ(config.protocol, "MEGATUNE");
    EXPECT_EQ(config.readRealtime, "VORU_RT_MT_NORMAL");
}

TEST_F(ConfigMgrQuorDeviceControllerTest, SharesTheConnectionEntriesWithTheCommunicationManager)
{
    QuorDeviceControllerConfig device;
    // The values set here differ from the defaults, so a field that did not travel through the
    // shared entries would show up as its default in the other record.
    device.port = "/dev/ttyACM0";
    device.mode = "TCP";
    device.ip = "10.1.1.1:23";
    device.sdCardBaudrate = 57600;
    device.serialBaudrate = 4800;
    device.timeout = 33;
    ConfigMgrQuorDeviceController(SettingsDir::settings()).save(&device);

    CommunicationConfig link;
    ConfigMgrCommunication(SettingsDir::settings()).load(&link);
    EXPECT_EQ(link.port, "/dev/ttyACM0");
    EXPECT_EQ(link.mode, "TCP");
    EXPECT_EQ(link.ip, "10.1.1.1:23");
    EXPECT_EQ(link.sdCardBaudrate, 57600);
    EXPECT_EQ(link.serialBaudrate, 4800);
    EXPECT_EQ(link.timeout, 33);

    // Now the other way round: the communication manager saves and the device manager must see the
    // two changed values.
    link.preferredBaudrate = 115200;
    link.tcpTimeout = 12;
    ConfigMgrCommunication(SettingsDir::settings()).save(&link);
    QuorDeviceControllerConfig again;
    ConfigMgrQuorDeviceController(SettingsDir::settings()).load(&again);
    EXPECT_EQ(again.preferredBaudrate, 115200);
    EXPECT_EQ(again.tcpTimeout, 12);
}

TEST_F(ConfigMgrQuorDeviceControllerTest, CastFailuresLogTheirLineAndTouchNothing)
{
    ConfigMgrQuorDeviceController manager(SettingsDir::settings());
    // This record has the same connection fields but another class, so matching fields are not
    // enough for the manager to accept it.
    CommunicationConfig other;
    LogCapture log;
    manager.load(&other);
    manager.save(&other);
    manager.save(nullptr);
    // The text has # in place of the line number, so moving code in the manager does not break the
    // test. Save counts two lines because null fails the cast just as the wrong class does.
    EXPECT_EQ(log.countAtAnyLine("virtual void ConfigMgrQuorDeviceController::load() in line:# cast failed!"), 1u);
    EXPECT_EQ(log.countAtAnyLine("virtual void ConfigMgrQuorDeviceController::save() in line:# cast failed!"), 2u);
    EXPECT_EQ(other.port, "COM2");
    EXPECT_EQ(SettingsDir::settings()->getNumberOfEntries(true), 0u);
    EXPECT_EQ(SettingsDir::fileText(0), "");
}
