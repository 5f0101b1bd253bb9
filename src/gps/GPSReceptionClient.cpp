#include "gps/GPSReceptionClient.h"

#include "common/Logger.h"

#include <chrono>
#include <thread>

void GPSReceptionClient::write(uint8_t* /*buffer*/, int& length)
{
    length = 0;
}

void GPSReceptionClient::read(uint8_t* data, int length)
{
    if (length <= 0 || data == nullptr)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(getIdleSleep() > 0 ? getIdleSleep() : 1));
        return;
    }
    const char byte = static_cast<char>(data[0]);
    if (byte == '\r' || byte == '\n')
    {
        endLine();
        return;
    }
    if (m_overlong)
        return;
    if (m_line.size() >= kMaxLineLength)
    {
        Logger::logMessage(0, "%s in line:%d line longer than %d bytes dropped", __PRETTY_FUNCTION__, __LINE__,
                           static_cast<int>(kMaxLineLength));
        m_line.clear();
        m_overlong = true;
        return;
    }
    m_line.push_back(byte);
}

void GPSReceptionClient::endLine()
{
    const bool overlong = m_overlong;
    m_overlong = false;
    if (overlong || m_line.empty())
    {
        m_line.clear();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lastLock);
        m_lastLine.swap(m_line);
    }
    m_line.clear();
    ++m_lineCount;
    m_state = 1;
}

void GPSReceptionClient::reset()
{
    m_line.clear();
    m_overlong = false;
    m_state = 0;
}

wxString GPSReceptionClient::getLastLine() const
{
    std::lock_guard<std::mutex> lock(m_lastLock);
    // Receivers send ASCII; anything else arrives as Latin-1 rather than being lost.
    return wxString(m_lastLine.c_str(), wxConvISO8859_1);
}
