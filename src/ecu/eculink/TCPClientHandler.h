#pragma once

#include "ecu/eculink/CommunicationBase.h"

#include <wx/thread.h>

#include <deque>

class PosixTcpSocket;

// A port over one TCP connection, for an ECU behind a network serial server. Baud rates do
// not exist here. open connects within a time-out or throws SerialException
// (SP_CANNOT_OPEN); sends never throw and return what the connection took.
//
// Received bytes go through a queue that the reads fill from the socket themselves, so the
// port works on the exchange driver's worker thread with no event loop behind it. A
// connection the server closed or that broke reads as nothing and leaves the port closed.
class TCPClientHandler : public CommunicationBase
{
public:
    // Does not connect yet.
    TCPClientHandler(const wxString& host, unsigned short port);
    ~TCPClientHandler() override;

    // What the connection took: every byte unless it broke or stalled for a second.
    int SendString(const char* data, int length) override;
    // Never waits for the network; sleeps 1 ms before returning 0, except right after a
    // read that brought bytes.
    int readAvailable(char* buffer, unsigned maxLength) override;
    // Bytes already queued count as input.
    bool waitForInput(int ms) override;
    // Waits up to length passes of 1 ms for length bytes; returns what came.
    int read(char* buffer, unsigned length) override;
    // One read; the idle passes of the serial kinds do not apply.
    int readFully(char* buffer, unsigned length, int maxIdlePasses) override;
    void setBaudRate(int baud) override;
    int getBaudRate() override;
    // "host:port".
    wxString getPortName() override;
    int open() override;
    void close() override;
    // Discards every byte received and not yet read; always 1.
    int purge() override;
    bool isOpen() override;

    // Copies received bytes, without taking them, up to the first place where the
    // terminator begins (all of them when it is nowhere), at most capacity; the count.
    virtual int readUntil(char* buffer, unsigned capacity, const wxString& terminator);

    // How long open waits for the server to accept (5 s unless set).
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

private:
    // Moves what the socket holds into the queue without waiting.
    void pull();
    unsigned queued();
    unsigned take(char* buffer, unsigned maxLength);

    PosixTcpSocket* m_socket;
    wxString m_host;
    unsigned short m_port;
    std::deque<unsigned char> m_rxQueue;
    wxCriticalSection m_rxLock;
    int m_connectTimeoutMs;
    bool m_lastReadGotBytes = false;
};
