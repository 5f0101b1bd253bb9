#include "gps/GPSDetectorClient.h"

#include "gps/GPSCommunicationEvent.h"
#include "gps/NMEAParse.h"

#include <wx/string.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

GPSDetectorClient::GPSDetectorClient(wxEvtHandler* listener) : m_listener(listener), m_startedAt(now())
{
}

void GPSDetectorClient::setClock(SteadyClock clock)
{
    CommunicationControllerClient::setClock(std::move(clock));
    m_startedAt = now();
}

void GPSDetectorClient::write(uint8_t* /*buffer*/, int& length)
{
    length = 0;
}

void GPSDetectorClient::read(uint8_t* data, int length)
{
    if (m_state != COLLECTING)
        return;
    if (m_emptyReads >= kMaxEmptyReads || now() - m_startedAt > std::chrono::milliseconds(kTimeLimitMs))
    {
        m_state = LIMIT_REACHED;
        return;
    }
    if (length > 0 && data != nullptr)
    {
        if (m_length + length < kCapacity)
        {
            std::memcpy(m_buffer + m_length, data, static_cast<size_t>(length));
            m_length += length;
        }
        else
            m_state = BUFFER_FULL;
        return;
    }
    ++m_emptyReads;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GPSDetectorClient::setCollected(const uint8_t* bytes, int length)
{
    m_length = std::max(0, std::min(length, kCapacity - 1));
    if (m_length > 0)
        std::memcpy(m_buffer, bytes, static_cast<size_t>(m_length));
    m_state = BUFFER_FULL;
}

void GPSDetectorClient::finish()
{
    GPSCommunicationEvent event;
    if (m_state == LIMIT_REACHED)
        event.code = GPSCommunicationEvent::GPS_DETECT_TIMEOUT;
    else if (m_state == BUFFER_FULL)
    {
        const wxString text(reinterpret_cast<const char*>(m_buffer), wxConvISO8859_1, static_cast<size_t>(m_length));
        if (text.Find("$GPGGA") != wxNOT_FOUND)
        {
            NMEAParse parser;
            for (int i = 0; i < m_length; ++i)
                if (parser.parseChar(m_buffer[i]) == NMEAParse::COMPLETE)
                    break;
            event.nmea = parser.gpsdata;
            event.code = GPSCommunicationEvent::GPS_DETECT_FOUND;
        }
    }
    if (m_listener != nullptr)
        m_listener->QueueEvent(event.Clone());
}
