#pragma once

#include "ecu/eculink/SerialPortHandlerSFile.h"

// The serial port of the GPS receiver, the AiM dash and the device tools: the ECU port's
// behaviour under its own name in the log.
class SerialPortHandler : public SerialPortHandlerSFile
{
public:
    // The settings must outlive the port.
    explicit SerialPortHandler(SerialConfig* config);

    void setBaudRate(int baud) override;
};
