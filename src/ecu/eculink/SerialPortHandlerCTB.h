#pragma once

#include "ecu/eculink/SerialPortHandlerSFile.h"

// A serial port that waits for what it reads: read collects all the bytes asked for until
// its time-out, readAvailable reports a failed line as a negative count, and only the
// rates 4800 to 115200 of the device links are taken (any other becomes 19200). It can
// serve as the process-wide ECU port.
class SerialPortHandlerCTB : public SerialPortHandlerSFile
{
public:
    // The settings must outlive the port.
    explicit SerialPortHandlerCTB(SerialConfig* config);

    // What is waiting, without waiting; -1 when the line failed (the device went away).
    int readAvailable(char* buffer, unsigned maxLength) override;
    int read(char* buffer, unsigned length) override;
    void setBaudRate(int baud) override;
    // Reads the input away 8 bytes at a time: how many bytes it dropped, or -1 when the
    // input still did not run dry after 64 full reads.
    int purge() override;
};
