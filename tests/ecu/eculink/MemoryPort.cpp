#include "MemoryPort.h"

#include "foundation/common/SerialException.h"

#include <wx/utils.h>

#include <algorithm>

void MemoryPort::feed(const Bytes& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input.insert(m_input.end(), bytes.begin(), bytes.end());
}

void MemoryPort::setResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

void MemoryPort::setOpenFails(bool fails)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openFails = fails;
}

void MemoryPort::setSendThrows(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sendThrows = code;
}

void MemoryPort::setReadErrorAt(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readErrorAt = count;
}

void MemoryPort::setCloseDelay(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeDelay = ms;
}

void MemoryPort::setSendLimit(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sendLimit = bytes;
}

MemoryPort::Bytes MemoryPort::written() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

std::vector<int> MemoryPort::sendSizes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sendSizes;
}

size_t MemoryPort::pendingInput() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_input.size();
}

int MemoryPort::openCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openCount;
}

int MemoryPort::closeCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closeCount;
}

int MemoryPort::readAvailableCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readAvailableCount;
}

int MemoryPort::readCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readCount;
}

int MemoryPort::SendString(const char* data, int length)
{
    Responder responder;
    Bytes sent;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sendThrows != 0)
            throw SerialException(m_sendThrows);
        const int taken = m_sendLimit < 0 ? length : std::min(length, m_sendLimit);
        sent.assign(data, data + taken);
        m_written.insert(m_written.end(), sent.begin(), sent.end());
        m_sendSizes.push_back(length);
        responder = m_responder;
    }
    if (responder)
        feed(responder(sent));
    return static_cast<int>(sent.size());
}

int MemoryPort::take(char* buffer, unsigned maxLength)
{
    unsigned n = 0;
    while (n < maxLength && !m_input.empty())
    {
        buffer[n++] = static_cast<char>(m_input.front());
        m_input.pop_front();
    }
    return static_cast<int>(n);
}

int MemoryPort::readAvailable(char* buffer, unsigned maxLength)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_readAvailableCount;
    if (m_readErrorAt > 0 && m_readAvailableCount >= m_readErrorAt)
        return -1;
    return take(buffer, maxLength);
}

int MemoryPort::read(char* buffer, unsigned length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_readCount;
    return take(buffer, length);
}

void MemoryPort::setBaudRate(int baud)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_baud = baud;
}

int MemoryPort::getBaudRate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_baud;
}

int MemoryPort::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_openFails)
        throw SerialException(SerialException::SP_CANNOT_OPEN);
    if (!m_open)
        ++m_openCount;
    m_open = true;
    return 0;
}

void MemoryPort::close()
{
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open)
            return;
        delay = m_closeDelay;
    }
    if (delay > 0)
        wxMilliSleep(static_cast<unsigned long>(delay));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
    ++m_closeCount;
}

int MemoryPort::purge()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input.clear();
    return 1;
}

bool MemoryPort::isOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}
