#pragma once

#include "ecu/eculink/SerialPorts.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/PtyPair.h"

#include <wx/arrstr.h>

#include <memory>

// A GPS receiver on a pseudo-terminal of its own at 4800 baud, the one port the program's
// port lists offer while it lives.
class GpsReceiverOnPty
{
public:
    GpsReceiverOnPty()
    {
        receiver = std::make_unique<GpsReceiverPersona>(
            [this](const GpsReceiverPersona::Bytes& b) { return line.send(b); }, [this] { return line.lineBaudRate(); },
            4800);
        SerialPorts::setLister([this] {
            wxArrayString ports;
            ports.Add(line.path());
            return ports;
        });
    }
    ~GpsReceiverOnPty()
    {
        receiver.reset();
        SerialPorts::setLister({});
    }
    GpsReceiverOnPty(const GpsReceiverOnPty&) = delete;
    GpsReceiverOnPty& operator=(const GpsReceiverOnPty&) = delete;

    PtyPair line;
    std::unique_ptr<GpsReceiverPersona> receiver;
};
