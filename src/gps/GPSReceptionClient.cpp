#include "gps/GPSReceptionClient.h"

#include "common/GPSEvent.h"
#include "common/Logger.h"

#include <chrono>
#include <thread>

GPSReceptionClient::GPSReceptionClient(wxEvtHandler* target) : m_target(target)
{
    setIdleSleep(kEmptyReadMs);
}

void GPSReceptionClient::post(int state)
{
    if (m_target == nullptr)
        return;
    GPSEvent event;
    event.setState(state);
    // From the driver's worker: queued for the target's thread.
    m_target->QueueEvent(event.Clone());
}

void GPSReceptionClient::write(uint8_t* /*buffer*/, int& length)
{
    length = 0;
}

void GPSReceptionClient::read(uint8_t* data, int length)
{
    if (length <= 0 || data == nullptr)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(getIdleSleep() > 0 ? getIdleSleep() : 1));
        // Silence counts only once a receiver has been heard.
        if (m_state == 1 && ++m_emptyReads == kSilentReads)
        {
            m_state = 2;
            post(2);
        }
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
    m_emptyReads = 0;
    if (m_state.exchange(1) != 1)
        post(1);
}

void GPSReceptionClient::reset()
{
    m_line.clear();
    m_overlong = false;
    m_state = 0;
    m_emptyReads = 0;
}

wxString GPSReceptionClient::getLastLine() const
{
    std::lock_guard<std::mutex> lock(m_lastLock);
    // Receivers send ASCII; anything else arrives as Latin-1 rather than being lost.
    return wxString(m_lastLine.c_str(), wxConvISO8859_1);
}
