#pragma once

#include "ecu/eculink/CommunicationBase.h"

class PosixSerialPort;
class SerialConfig;

// The ECU's serial port, over the device its settings name. It opens itself on the first
// send or read, always first at 19200 baud and then at the rate set (so a rate set while
// closed takes effect at the open), and can be closed and opened again.
//
// Reads take only the bytes already waiting, bounded by a time-out of
// (bytes x 12000 + 120000) / baud ms: 12 bit times a byte and 10 bytes more. What the line
// holds is taken in one system call into a buffer of the port, so that a client reading byte
// by byte costs no call per byte. Reads never throw. Four failed opens throw
// SerialException(SP_CANNOT_OPEN), a short write SerialException(SP_WRITE_ERROR).
class SerialPortHandlerSFile : public CommunicationBase
{
public:
    // The settings must outlive the port.
    explicit SerialPortHandlerSFile(SerialConfig* config);
    ~SerialPortHandlerSFile() override;

    int SendString(const char* data, int length) override;
    int readAvailable(char* buffer, unsigned maxLength) override;
    bool waitForInput(int ms) override;
    int read(char* buffer, unsigned length) override;
    // Any rate is stored; a rate the line cannot run leaves the open line as it was.
    void setBaudRate(int baud) override;
    int getBaudRate() override;
    wxString getPortName() override;
    int open() override;
    void close() override;
    // Drops waiting input and pending output; 0 when the port is closed or that failed.
    int purge() override;
    bool isOpen() override;

    // The read time-out in ms for count bytes at the current rate.
    int timeoutFor(unsigned count) const;
    // Reads and drops up to count bytes; how many came.
    int skip(unsigned count);
    // Drops up to blocks blocks of count bytes; at the first short block the bytes dropped
    // so far, that block included; -1 when every block came whole or blocks is 0 or less.
    int skipBlocks(unsigned count, int blocks);

protected:
    // How a kind of serial port names itself in its log lines.
    struct LogNames
    {
        const char* kind;
        const char* destructor;
    };

    SerialPortHandlerSFile(SerialConfig* config, const LogNames& names);
    // Stores the rate with its time-out factors and sets it on an open line.
    void storeBaudRate(int baud);
    // Moves up to maxLength bytes already taken from the line to the buffer; how many.
    unsigned takeBuffered(char* buffer, unsigned maxLength);
    // With nothing buffered, one read of what the line holds; false when the line failed.
    bool fillBuffer();
    void dropBuffered() { m_rxBegin = m_rxEnd = 0; }
    const char* kindName() const { return m_names.kind; }

    PosixSerialPort* m_file;
    int m_baudRate;
    SerialConfig* m_config;
    // Read time granted per requested byte, and the fixed part of every read time-out.
    double m_msPerByte;
    double m_msExtra;

private:
    LogNames m_names;
    char m_rxBuffer[kBufferSize];
    unsigned m_rxBegin;
    unsigned m_rxEnd;
};
