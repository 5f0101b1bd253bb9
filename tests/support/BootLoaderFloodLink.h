#pragma once

#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecudata/realtime/SFloodProcess.h"

#include "ecusim/BootLoaderPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// A device waiting in its boot loader on the far end of a pseudo-terminal, and the ECU port
// at the flood's rate.
class BootLoaderFloodLink
{
public:
    explicit BootLoaderFloodLink(const BootLoaderPersona::Answers& answers) : server(ecu)
    {
        ecu.setMode(EcuSimulator::MODE_BOOT);
        ecu.setBaudRate(SFloodProcess::kBaudRate);
        BootLoaderPersona::install(ecu, answers);
        started = server.openPty();
        config.setPortName(server.ptyPath());
        config.setBaudRate(SFloodProcess::kBaudRate);
        port = std::make_unique<SerialPortHandlerSFile>(&config);
    }

    size_t requestsSeen() const
    {
        const EcuSimulator::Bytes bytes = ecu.receivedBytes();
        return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), 'S'));
    }
    bool onlyS() const
    {
        const EcuSimulator::Bytes bytes = ecu.receivedBytes();
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 'S'; });
    }

    EcuSimulator ecu;
    EcuSimServer server;
    SerialConfig config;
    std::unique_ptr<SerialPortHandlerSFile> port;
    bool started = false;
};
