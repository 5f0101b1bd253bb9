/*
 * Pins down the controller event: the name for each id, the defaults of an event built by the
 * wxWidgets class factory, and the two ways its data is copied out, the DeviceInfo snapshot and
 * Clone(). Both copy tests keep one order: fill the event, take the copy, overwrite fields of the
 * event, then read the copy. State shared between the two would show up as an overwritten value.
 */
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
FirmwareInfo sampleFirmware()
{
    FirmwareInfo info;
    info.setVersionString("1.1.90");
    info.setSignature("QUOR K5 1.1.90");
    info.setSerialNumber("v2_77");
    return info;
}

SerialConfig samplePort()
{
    SerialConfig port;
    port.setPortName("/dev/ttyUSB1");
    port.setBaudRate(19200);
    port.m_enabled = true;
    return port;
}
}

TEST(QuorDeviceControllerEventTest, CodesHaveTheirNames)
{
    // Ids 14 and 22 lie between named ones, 27 follows the last and -1 precedes the first. All
    // four read as QDC_EVENT_UNDEFINED, while GetId must still return the number passed in.
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        {0, "QDC_EVENT_DEVICE_FOUND"},
        {1, "QDC_EVENT_DEVICE_NOT_FOUND"},
        {2, "QDC_EVENT_DEVICE_CHECKING_PASSWORD"},
        {3, "QDC_EVENT_DEVICE_PROTECTED"},
        {4, "QDC_EVENT_DEVICE_NOT_PROTECTED"},
        {5, "QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING"},
        {6, "QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHED"},
        {7, "QDC_EVENT_DEVICE_PARSING_CONFIG_FILES"},
        {8, "QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING"},
        {9, "QDC_EVENT_DEVICE_PAGE_SYNCED"},
        {10, "QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCED"},
        {11, "QDC_EVENT_DEVICE_CONNECTED"},
        {12, "QDC_EVENT_DEVICE_DISCONNECTED"},
        {13, "QDC_EVENT_DEVICE_RECONNECTED"},
        {14, "QDC_EVENT_UNDEFINED"},
        {15, "QDC_EVENT_STARTED"},
        {16, "QDC_EVENT_STOPPED"},
        {17, "QDC_EVENT_PAGE_SYNCED"},
        {18, "QDC_EVENT_DEVICE_BAUDRATE_CHANGED"},
        {19, "QDC_EVENT_CANNOT_OPEN_PORT"},
        {20, "QDC_EVENT_START_RESUMING"},
        {21, "QDC_EVENT_RESUMED"},
        {22, "QDC_EVENT_UNDEFINED"},
        {23, "QDC_EVENT_LEAVING_BOOT_MODE"},
        {24, "QDC_EVENT_CANNOT_LEAVE_BOOT_MODE"},
        {25, "QDC_EVENT_FIRMWARE_NOT_DESCRIBED"},
        {26, "QDC_EVENT_PAGE_SIZE_MISMATCH"},
        {27, "QDC_EVENT_UNDEFINED"},
        {-1, "QDC_EVENT_UNDEFINED"},
    };
    for (const auto& c : cases)
    {
        const QuorDeviceControllerEvent event(c.code);
        EXPECT_EQ(event.GetId(), c.code);
        // The code is printed because the name alone would not tell which of the undefined rows
        // failed.
        EXPECT_EQ(event.getTypeName(), c.name) << c.code;
    }
}

TEST(QuorDeviceControllerEventTest, FactoryEventHasNoDeviceAndNoPages)
{
    // wxWidgets looks the class up by name in its runtime class table and default-constructs it.
    // An unregistered name gives null, which the cast passes on and the assertion stops before the
    // event is used.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("QuorDeviceControllerEvent"));
    auto* event = dynamic_cast<QuorDeviceControllerEvent*>(object.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), wxEVT_QUOR_DEVICE_CONTROLLER);
    EXPECT_EQ(event->GetId(), 0);
    // Type and mode start at -1, while the id, page numbers and baud rate start at 0, so a check
    // for an unset value differs between them.
    EXPECT_EQ(event->getDeviceType(), -1);
    EXPECT_EQ(event->getDeviceMode(), -1);
    EXPECT_EQ(event->getPageCount(), 0);
    EXPECT_EQ(event->getPageIndex(), 0);
    EXPECT_TRUE(event->getFirmwareInfo().isEmpty());
    EXPECT_TRUE(event->getSerialConfig().getPortName().empty());
    EXPECT_EQ(event->getSerialConfig().getBaudRate(), 0);

    const DeviceInfo info = event->getConnectionInfo();
    EXPECT_EQ(info.getDeviceType(), -1);
    EXPECT_EQ(info.getDeviceMode(), -1);
    EXPECT_TRUE(info.getFirmwareInfo().isEmpty());
    EXPECT_EQ(DeviceInfo().getDeviceType(), -1);
    EXPECT_EQ(DeviceInfo().getDeviceMode(), -1);
}

TEST(QuorDeviceControllerEventTest, ConnectionInfoIsASnapshotOfTheFourDeviceFields)
{
    QuorDeviceControllerEvent event(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED);
    event.setDeviceType(1);
    event.setDeviceMode(13);
    event.setFirmwareInfo(sampleFirmware());
    event.setSerialConfig(samplePort());

    const DeviceInfo info = event.getConnectionInfo();
    // The mode goes from 13 to 12 and the firmware is emptied after the snapshot; info must still
    // give 13 and the signature. Type and port stay as they were, so for them the test shows only
    // that they are carried over.
    event.setDeviceMode(12);
    event.setFirmwareInfo(FirmwareInfo());
    EXPECT_EQ(info.getDeviceType(), 1);
    EXPECT_EQ(info.getDeviceMode(), 13);
    EXPECT_EQ(info.getFirmwareInfo().getSignature(), "QUOR K5 1.1.90");
    EXPECT_EQ(info.getSerialConfig().getPortName(), "/dev/ttyUSB1");
    EXPECT_EQ(info.getSerialConfig().getBaudRate(), 19200);
}

TEST(QuorDeviceControllerEventTest, CloneOwnsItsFirmwareIdentityAndPortSettings)
{
    QuorDeviceControllerEvent event(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PAGE_SYNCED);
    event.setPageCount(12);
    event.setPageIndex(3);
    // The order is page number, expected size, received size, as the getters below confirm with 5,
    // 254 and 228. The page number is kept apart from the page index, which is 3 here.
    event.setPageSizes(5, 254, 228);
    event.setDeviceType(1);
    event.setDeviceMode(11);
    event.setFirmwareInfo(sampleFirmware());
    event.setSerialConfig(samplePort());

    // Clone() returns a heap object that the caller must delete. wxWidgets calls it when an event
    // is queued with AddPendingEvent, so a field left out of the copy would be lost on the way to
    // the handler.
    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* clone = dynamic_cast<QuorDeviceControllerEvent*>(raw.get());
    ASSERT_NE(clone, nullptr);
    // Both objects are replaced in the original only; a clone that referred to them would now read
    // empty strings and a baud rate of 0.
    event.setFirmwareInfo(FirmwareInfo());
    event.setSerialConfig(SerialConfig());

    EXPECT_EQ(clone->GetId(), 9);
    EXPECT_EQ(clone->getPageCount(), 12);
    EXPECT_EQ(clone->getPageIndex(), 3);
    EXPECT_EQ(clone->getPageNumber(), 5);
    EXPECT_EQ(clone->getExpectedSize(), 254);
    EXPECT_EQ(clone->getReceivedSize(), 228);
    EXPECT_EQ(clone->getDeviceType(), 1);
    EXPECT_EQ(clone->getDeviceMode(), 11);
    EXPECT_EQ(clone->getFirmwareInfo().getVersionString(), "1.1.90");
    EXPECT_EQ(clone->getFirmwareInfo().getSerialNumber(), "v2_77");
    EXPECT_EQ(clone->getSerialConfig().getPortName(), "/dev/ttyUSB1");
    EXPECT_EQ(clone->getSerialConfig().getBaudRate(), 19200);
    EXPECT_TRUE(clone->getSerialConfig().m_enabled);
}
