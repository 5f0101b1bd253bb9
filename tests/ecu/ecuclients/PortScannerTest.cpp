#include "ecu/eculink/CommunicationController2.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/ecuclients/PortScannerListener.h"

#include "ecu/eculink/MemoryPort.h"
#include "support/EventPump.h"
#include "support/LockedList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
using Bytes = MemoryPort::Bytes;

wxArrayInt rates(std::initializer_list<int> list)
{
    wxArrayInt array;
    for (int rate : list)
        array.Add(rate);
    return array;
}

struct Recorder : PortScannerListener
{
    void OnDeviceFound(PortScannerEvent& event) override { found.add(event); }
    void OnDeviceNotFound() override { ++notFound; }

    LockedList<PortScannerEvent> found;
    std::atomic<int> notFound{0};
};

// A device that answers the probe with its banner at one rate only, and remembers the
// rate of every probe it got.
class DeviceAtRate
{
public:
    DeviceAtRate(MemoryPort& port, int answeringRate, const std::string& banner)
    {
        port.setResponder([this, &port, answeringRate, banner](const Bytes& sent) {
            if (std::string(sent.begin(), sent.end()) != "Smxc.")
                return Bytes();
            probes.add(port.getBaudRate());
            return port.getBaudRate() == answeringRate ? Bytes(banner.begin(), banner.end()) : Bytes();
        });
    }

    std::vector<int> probedRates() const { return probes.all(); }

private:
    LockedList<int> probes;
};

class PortScannerTest : public ::testing::Test
{
protected:
    ~PortScannerTest() override
    {
        driver.stop();
        EventPump::forMs(10);
    }

    // Runs the scanner with the driver until it reported.
    bool scan(PortScanner& scanner)
    {
        scanner.m_timeout = 0;
        driver.setClient(&scanner);
        driver.setCommunicationBase(&port);
        driver.start(50);
        return EventPump::until([this] { return !driver.isRunning(); }, 10000);
    }

    MemoryPort port;
    Recorder listener;
    CommunicationController2 driver;
};
}

TEST_F(PortScannerTest, PreferredRateIsTriedFirst)
{
    const struct
    {
        int preferred;
        std::vector<int> order;
    } rows[] = {
        {9600, {9600, 19200, 4800}},
        {115200, {115200, 19200, 9600, 4800}},
        {4800, {4800, 19200, 9600}},
        {0, {19200, 9600, 4800}},
    };
    for (const auto& row : rows)
    {
        PortScanner scanner(&listener, &port, rates({19200, 9600, 4800}), row.preferred);
        EXPECT_EQ(scanner.getBaudRates(), row.order) << row.preferred;
    }
}

TEST_F(PortScannerTest, SilentPortIsSearchedAtEveryRateInOrderOnce)
{
    DeviceAtRate device(port, -1, "");
    PortScanner scanner(&listener, &port, rates({19200, 9600, 4800}), 9600);
    ASSERT_TRUE(scan(scanner));
    EXPECT_EQ(device.probedRates(), (std::vector<int>{9600, 19200, 4800}));
    EXPECT_EQ(listener.notFound, 1);
    EXPECT_TRUE(listener.found.empty());
    EXPECT_EQ(scanner.getState(), PortScanner::STATE_NOT_FOUND);
}

TEST_F(PortScannerTest, DeviceAnsweringAtTheSecondRateIsFoundAtThatRate)
{
    DeviceAtRate device(port, 9600, "Yes, menu and comm worx");
    PortScanner scanner(&listener, &port, rates({19200, 9600, 4800}), 0);
    ASSERT_TRUE(scan(scanner));
    EXPECT_EQ(device.probedRates(), (std::vector<int>{19200, 9600}));
    ASSERT_EQ(listener.found.size(), 1u);
    EXPECT_EQ(listener.found.at(0).m_deviceType, 1);
    EXPECT_EQ(listener.found.at(0).m_deviceMode, 13);
    EXPECT_EQ(listener.found.at(0).m_baudRate, 9600);
    EXPECT_EQ(listener.notFound, 0);
    EXPECT_EQ(port.getBaudRate(), 9600);
}

TEST_F(PortScannerTest, ResetStartsTheSearchAgainFromTheFirstRate)
{
    DeviceAtRate device(port, 4800, "AVR2");
    PortScanner scanner(&listener, &port, rates({19200, 4800}), 0);
    ASSERT_TRUE(scan(scanner));
    ASSERT_EQ(listener.found.size(), 1u);
    scanner.reset();
    EXPECT_FALSE(scanner.isFinished());
    ASSERT_TRUE(scan(scanner));
    EXPECT_EQ(device.probedRates(), (std::vector<int>{19200, 4800, 19200, 4800}));
    ASSERT_EQ(listener.found.size(), 2u);
    EXPECT_EQ(listener.found.at(1).m_deviceType, 2);
    EXPECT_EQ(listener.found.at(1).m_baudRate, 4800);
}

TEST_F(PortScannerTest, EmptyRateListFindsNothing)
{
    PortScanner scanner(&listener, &port, wxArrayInt(), 0);
    EXPECT_TRUE(scanner.isFinished());
    ASSERT_TRUE(scan(scanner));
    EXPECT_EQ(listener.notFound, 1);
    EXPECT_TRUE(port.written().empty());
}
