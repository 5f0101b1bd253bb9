#pragma once

#include <wx/string.h>

class InputWait;

// One TCP client connection over POSIX sockets that any thread may drive without an event
// loop: a connect bounded by a time-out, and sends and receives that never wait unless
// asked to. A connection found broken is closed at once. One thread at a time.
class PosixTcpSocket
{
public:
    PosixTcpSocket();
    virtual ~PosixTcpSocket();

    PosixTcpSocket(const PosixTcpSocket&) = delete;
    PosixTcpSocket& operator=(const PosixTcpSocket&) = delete;

    // Resolves the host (a name or an IPv4/IPv6 address) and connects within timeoutMs;
    // false, with getLastError set, when no address of it accepted in time.
    bool connect(const wxString& host, unsigned short port, int timeoutMs);
    void close();
    bool isConnected() const { return m_fd >= 0; }

    // What has arrived, at most size bytes; 0 when nothing has; -1 when the connection is
    // gone (the peer closed it or it broke), which also closes it.
    int receive(void* buffer, unsigned size);
    // What the connection took now, maybe fewer than size; -1 when it is gone.
    int send(const void* data, unsigned size);
    // Until a send could take more, at most ms.
    bool waitWritable(int ms);
    // Until something arrives (or the peer closed), ms run out or the wait is woken.
    bool waitReadable(InputWait& wait, int ms);

    const wxString& getLastError() const { return m_lastError; }

private:
    int m_fd;
    wxString m_lastError;
};
