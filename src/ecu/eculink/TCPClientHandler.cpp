/*
 * Carries the port interface over a socket. Every receive path goes through pull, which moves
 * bytes from the socket into the locked queue, and take, which removes them; readUntil only looks.
 * Sending bypasses the queue. The socket's own state decides whether the port is open, and nothing
 * here reconnects by itself, so open must come before traffic.
 */
#include "ecu/eculink/TCPClientHandler.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SerialException.h"
#include "foundation/platform/PosixTcpSocket.h"

#include <wx/utils.h>

#include <algorithm>

namespace
{
const int kDefaultConnectTimeoutMs = 5000;
// How long a send waits for a full socket buffer to take the rest.
const int kSendStallMs = 1000;
const unsigned kPullChunk = 512;
}

TCPClientHandler::TCPClientHandler(const wxString& host, unsigned short port)
    : m_socket(new PosixTcpSocket), m_host(host), m_port(port), m_connectTimeoutMs(kDefaultConnectTimeoutMs)
{
}

TCPClientHandler::~TCPClientHandler()
{
    delete m_socket;
}

int TCPClientHandler::open()
{
    // Opening a connected port again is harmless and keeps the connection and the queue.
    if (m_socket->isConnected())
        return 0;
    // 0 stands for an address whose port was missing or out of range: nothing to dial.
    if (m_port == 0)
    {
        Logger::log(Logger::LEVEL_ERROR, wxString::Format("TCPClientHandler::open() no port to connect to at %s",
                                                          m_host));
        throw SerialException(SerialException::SP_CANNOT_OPEN);
    }
    Logger::logMessage(0, "%s", __PRETTY_FUNCTION__);
    const bool connected = m_socket->connect(m_host, m_port, m_connectTimeoutMs);
    Logger::logMessage(0, "%s", __PRETTY_FUNCTION__);
    if (connected)
        return 0;
    Logger::log(Logger::LEVEL_ERROR, wxString::Format("TCPClientHandler::open() cannot connect to %s within %d ms: %s",
                                                      getPortName(), m_connectTimeoutMs, m_socket->getLastError()));
    throw SerialException(SerialException::SP_CANNOT_OPEN);
}

void TCPClientHandler::close()
{
    // The queue is left alone, so bytes already received can still be read after the close.
    m_socket->close();
}

bool TCPClientHandler::isOpen()
{
    return m_socket->isConnected();
}

int TCPClientHandler::SendString(const char* data, int length)
{
    int sent = 0;
    while (sent < length && m_socket->isConnected())
    {
        const int n = m_socket->send(data + sent, static_cast<unsigned>(length - sent));
        if (n < 0)
        {
            Logger::logMessage(0, "TCPClientHandler: the connection to %s broke", getPortName());
            break;
        }
        sent += n;
        // Each wait gets the full second again, so a slow transfer that keeps moving is not cut
        // off; only a whole second without room ends it. The caller learns of a partial send from
        // the count alone.
        if (sent < length && !m_socket->waitWritable(kSendStallMs))
            break;
    }
    return sent;
}

void TCPClientHandler::pull()
{
    unsigned char chunk[kPullChunk];
    while (m_socket->isConnected())
    {
        const int n = m_socket->receive(chunk, sizeof(chunk));
        if (n < 0)
            Logger::logMessage(0, "TCPClientHandler: %s closed the connection", getPortName());
        if (n <= 0)
            return;
        {
            // The lock covers only the insertion, so the socket call never holds up another user
            // of the queue.
            wxCriticalSectionLocker lock(m_rxLock);
            m_rxQueue.insert(m_rxQueue.end(), chunk, chunk + n);
        }
        // A short chunk emptied the socket: asking again would only be told so.
        if (static_cast<unsigned>(n) < sizeof(chunk))
            return;
    }
}

unsigned TCPClientHandler::queued()
{
    wxCriticalSectionLocker lock(m_rxLock);
    return static_cast<unsigned>(m_rxQueue.size());
}

unsigned TCPClientHandler::take(char* buffer, unsigned maxLength)
{
    wxCriticalSectionLocker lock(m_rxLock);
    // Asking for more than is queued is allowed: with 3 bytes queued and 10 wanted, 3 are taken
    // and the queue is empty.
    const unsigned n = std::min(maxLength, static_cast<unsigned>(m_rxQueue.size()));
    std::copy_n(m_rxQueue.begin(), n, buffer);
    m_rxQueue.erase(m_rxQueue.begin(), m_rxQueue.begin() + n);
    return n;
}

int TCPClientHandler::readAvailable(char* buffer, unsigned maxLength)
{
    // A client reading byte by byte is served from the queue; the socket is asked only when
    // the queue ran dry.
    if (queued() == 0)
        pull();
    const unsigned n = take(buffer, maxLength);
    // Right after bytes the reader is at the end of an answer and waits for the next one by
    // its own means: only a reader that asks again and again is paced.
    if (n == 0 && !m_lastReadGotBytes)
        wxMilliSleep(1);
    // After a read with bytes, the first empty read returns at once, and the second and later ones
    // sleep 1 ms each.
    m_lastReadGotBytes = n > 0;
    return static_cast<int>(n);
}

bool TCPClientHandler::waitForInput(int ms)
{
    if (queued() > 0)
        return true;
    // Without a connection no input can arrive, so the wait is cut to 1 ms at most: 500 becomes 1,
    // while 0 stays 0.
    return m_socket->waitReadable(m_inputWait, m_socket->isConnected() ? ms : std::min(ms, 1));
}

int TCPClientHandler::read(char* buffer, unsigned length)
{
    pull();
    // The queue is checked before each sleep, so a request already covered costs no delay. A
    // length of 0 skips the loop.
    for (unsigned pass = 0; pass < length && queued() < length; ++pass)
    {
        wxMilliSleep(1);
        pull();
    }
    return static_cast<int>(take(buffer, length));
}

int TCPClientHandler::readFully(char* buffer, unsigned length, int /*maxIdlePasses*/)
{
    return read(buffer, length);
}

int TCPClientHandler::readUntil(char* buffer, unsigned capacity, const wxString& terminator)
{
    // Done before locking, because pull takes the same lock itself.
    pull();
    wxCriticalSectionLocker lock(m_rxLock);
    const size_t size = m_rxQueue.size();
    size_t end = size;
    // The search stops at the first match: for "OK;X" and ";" end becomes 2, and "OK" is copied.
    // An empty terminator skips the search, leaving end at the full size.
    for (size_t i = 0; i < size && end == size && !terminator.empty(); ++i)
    {
        bool match = i + terminator.length() <= size;
        for (size_t j = 0; match && j < terminator.length(); ++j)
            match = m_rxQueue[i + j] == static_cast<unsigned char>(terminator[j].GetValue());
        if (match)
            end = i;
    }
    // Nothing leaves the queue here, so a repeated call sees the same bytes until a read or purge
    // removes them.
    const size_t n = std::min<size_t>(end, capacity);
    std::copy_n(m_rxQueue.begin(), n, buffer);
    return static_cast<int>(n);
}

void TCPClientHandler::setBaudRate(int /*baud*/)
{
}

int TCPClientHandler::getBaudRate()
{
    return -1;
}

wxString TCPClientHandler::getPortName()
{
    return wxString::Format("%s:%d", m_host, static_cast<int>(m_port));
}

int TCPClientHandler::purge()
{
    // Fetches what still waits in the socket first; otherwise those bytes would turn up in the
    // next read.
    pull();
    wxCriticalSectionLocker lock(m_rxLock);
    m_rxQueue.clear();
    return 1;
}
