#pragma once

#include <wx/string.h>

class InputWait;

// One serial line over termios: raw bytes, 8 data bits, no parity, 1 stop bit, no flow
// control, DTR and RTS held low. The line is taken for exclusive use while it is open.
// Nothing here blocks longer than it is asked to; nothing throws. One thread at a time.
//
// Every operation but open returns false (or 0) at once when the line is closed.
class PosixSerialPort
{
public:
    PosixSerialPort();
    virtual ~PosixSerialPort();

    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    // Opens the device, which must pass SerialPortNames::checkDevice, at the rate, with
    // both directions purged. On failure nothing changes and getLastError tells why.
    bool open(const wxString& devicePath, int baud);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // What is waiting, at most count bytes, without waiting; false when the line failed
    // (the device went away or hung up).
    bool read(char* buffer, unsigned count, unsigned& bytesRead);
    // Until input waits, ms run out or the wait is woken; true when input waits. A closed line
    // waits only for the wake or the time.
    bool waitReadable(InputWait& wait, int ms);
    // Collects count bytes unless timeoutMs runs out first (0 or less: no time at all) or
    // the line fails; sleeps 1 ms after a pass that brought nothing when asked to. Returns
    // the number of bytes read.
    int readAll(char* buffer, unsigned count, int timeoutMs, bool sleepWhenEmpty);
    // All count bytes, waiting while the driver's buffer is full, but no longer than the
    // bytes take at the line's rate plus a second; false when they did not all go out.
    bool write(const char* buffer, unsigned count, unsigned& bytesWritten);
    bool readByte(char* byte);
    bool writeByte(char byte);

    // The standard rates from 50 to 4000000; false, the line unchanged, for any other.
    bool setBaudRate(int baud);
    int getBaudRate() const { return m_baudRate; }
    // Bytes waiting in the driver's input queue; 0 when closed or failed.
    unsigned bytesAvailable();
    // Drops what waits in both directions.
    bool purge();

    const wxString& getDevicePath() const { return m_devicePath; }
    // Why the last open failed, or what the last failed operation met.
    const wxString& getLastError() const { return m_lastError; }

private:
    bool fail(const wxString& what);

    int m_fd;
    wxString m_devicePath;
    int m_baudRate;
    wxString m_lastError;
};
