#pragma once

#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/TxData.h"

#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/LockedList.h"
#include "support/TimeoutCounter.h"

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the mode and rate selector tests share: the program's serial port on a pseudo-terminal
// whose far end is an ECU simulator that switches modes and rates as the device does, and an
// exchange driver to run a selector over it. Selectors read the settings: a test makes a
// SettingsDir first.
namespace SelectorTestSupport
{
inline wxArrayInt rates(std::initializer_list<int> list)
{
    wxArrayInt array;
    for (int rate : list)
        array.Add(rate);
    return array;
}

inline std::string text(const TxData& data)
{
    return std::string(data.data, data.data + data.len);
}

inline std::string bootEntry()
{
    return text(DeviceModeSelector::readBootEntryCommand(nullptr, false));
}

inline std::string altBootEntry()
{
    return text(DeviceModeSelector::readBootEntryCommand(nullptr, true));
}

// Every report a selector can make, from the worker thread.
struct Outcome : DeviceModeSelectorListener, BaudRateSelectorListener, TimeoutCounter
{
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override { modes.add(mode); }
    void OnBaudrateChanged(size_t baudRate) override { baudRates.add(baudRate); }

    LockedList<int> modes;
    LockedList<size_t> baudRates;
};

class EcuLink
{
public:
    using Clock = std::chrono::steady_clock;

    // The device in the mode at its rate (0: any), the port at portRate.
    EcuLink(int mode, int deviceRate, int portRate) : server(ecu)
    {
        ecu.setMode(mode);
        ecu.setBaudRate(deviceRate);
        ecu.answerModeCommands(bootEntry(), altBootEntry());
        started = server.openPty();
        config.setPortName(server.ptyPath());
        config.setBaudRate(portRate);
        port = std::make_unique<SerialPortHandlerSFile>(&config);
    }

    ~EcuLink()
    {
        driver.stop();
        EventPump::forMs(5);
    }

    // Runs the client until the driver is done; whether it ended in time.
    bool run(CommunicationControllerClient& client, int ms = 10000)
    {
        client.m_timeout = 0;
        return runWithItsTimeout(client, ms);
    }

    // The same with the time-out the test gave the client, over the link's port or another.
    bool runWithItsTimeout(CommunicationControllerClient& client, int ms = 10000, CommunicationBase* over = nullptr)
    {
        driver.setClient(&client);
        driver.setCommunicationBase(over ? over : port.get());
        const Clock::time_point start = Clock::now();
        driver.start(CommunicationController2::kPriority);
        const bool ended = EventPump::until([this] { return !driver.isRunning(); }, ms);
        elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return ended;
    }

    // Every byte the host sent, as text.
    std::string sent() const
    {
        const EcuSimulator::Bytes bytes = ecu.receivedBytes();
        return std::string(bytes.begin(), bytes.end());
    }

    EcuSimulator ecu;
    EcuSimServer server;
    SerialConfig config;
    std::unique_ptr<SerialPortHandlerSFile> port;
    CommunicationController2 driver;
    bool started = false;
    long long elapsedMs = 0;
};
}
