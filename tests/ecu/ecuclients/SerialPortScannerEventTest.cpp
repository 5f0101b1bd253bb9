#include "ecu/ecuclients/SerialPortScannerEvent.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SerialPortScannerEventTest, FactoryEventHasDefaults)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("SerialPortScannerEvent"));
    auto* event = dynamic_cast<SerialPortScannerEvent*>(object.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), wxEVT_SERIAL_PORT_SCANNER);
    EXPECT_EQ(event->GetId(), SerialPortScannerEvent::DEVICE_FOUND);
    EXPECT_EQ(event->getDeviceType(), -1);
    EXPECT_EQ(event->getDeviceMode(), -1);
    EXPECT_FALSE(event->isFinished());
    EXPECT_EQ(event->getPortCount(), 0);
    EXPECT_EQ(event->getBaudCount(), 0);
    EXPECT_EQ(event->getPortIndex(), 0);
    EXPECT_EQ(event->getBaudIndex(), 0);
    EXPECT_TRUE(event->getPortName().empty());
    EXPECT_TRUE(event->getFirmwareInfo().isEmpty());
}

TEST(SerialPortScannerEventTest, LastPortThatCannotOpenFinishesWithoutAPortName)
{
    SerialPortScannerEvent event(SerialPortScannerEvent::CANNOT_OPEN_PORT);
    event.setFinished(true);
    event.setPortCount(3);
    event.setPortIndex(2);
    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* clone = dynamic_cast<SerialPortScannerEvent*>(raw.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetId(), 2);
    EXPECT_TRUE(clone->isFinished());
    EXPECT_TRUE(clone->getPortName().empty());
    EXPECT_EQ(clone->getPortIndex(), 2);
}

TEST(SerialPortScannerEventTest, CloneCarriesEveryFieldByValue)
{
    FirmwareInfo info;
    info.setVersionString("1.1.75");
    SerialConfig port;
    port.setPortName("/dev/ttyS0");
    port.setBaudRate(9600);

    SerialPortScannerEvent event(SerialPortScannerEvent::DEVICE_NOT_FOUND);
    event.setDeviceType(2);
    event.setDeviceMode(0);
    event.setFirmwareInfo(info);
    event.setSerialConfig(port);
    event.setPortCount(2);
    event.setBaudCount(6);
    event.setPortIndex(1);
    event.setBaudIndex(4);
    event.setPortName("/dev/ttyS0");

    std::unique_ptr<wxEvent> raw(event.Clone());
    auto* clone = dynamic_cast<SerialPortScannerEvent*>(raw.get());
    ASSERT_NE(clone, nullptr);
    event.setSerialConfig(SerialConfig());
    event.setPortName("changed");

    EXPECT_EQ(clone->GetId(), 1);
    EXPECT_EQ(clone->getDeviceType(), 2);
    EXPECT_EQ(clone->getDeviceMode(), 0);
    EXPECT_EQ(clone->getFirmwareInfo().getVersionString(), "1.1.75");
    EXPECT_EQ(clone->getSerialConfig().getBaudRate(), 9600);
    EXPECT_STREQ(clone->getSerialConfig().getDevicePath(), "/dev/ttyS0");
    EXPECT_EQ(clone->getPortCount(), 2);
    EXPECT_EQ(clone->getBaudCount(), 6);
    EXPECT_EQ(clone->getPortIndex(), 1);
    EXPECT_EQ(clone->getBaudIndex(), 4);
    EXPECT_EQ(clone->getPortName(), "/dev/ttyS0");
    EXPECT_FALSE(clone->isFinished());
}
