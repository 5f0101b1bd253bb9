/*
 * Stores the received bytes in a fixed buffer and feeds the same bytes to the sentence parser
 * until the buffer is full or a limit is spent; finish then turns the state reached into one
 * event. Once read has moved m_state out of COLLECTING, further reads are ignored.
 */
#include "ecu/gps/GPSDetectorClient.h"

#include "ecu/gps/GPSCommunicationEvent.h"
#include "ecu/gps/NMEAParse.h"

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
    // Reads with data do not raise m_emptyReads, so the clock, at 6250 ms, bounds a line that
    // keeps trickling bytes.
    if (m_emptyReads >= kMaxEmptyReads || now() - m_startedAt > std::chrono::milliseconds(kTimeLimitMs))
    {
        // A receiver was heard; only its whole sentence did not come in time.
        m_state = m_awaitingWholeGga ? BUFFER_FULL : LIMIT_REACHED;
        return;
    }
    if (length > 0 && data != nullptr)
    {
        if (m_awaitingWholeGga)
            parse(data, length);
        else if (m_length + length < kCapacity)
        {
            // A piece is stored whole or not at all, and the sum stays below 256: with 200 bytes
            // held, 55 more fit and 56 do not.
            std::memcpy(m_buffer + m_length, data, static_cast<size_t>(length));
            m_length += length;
            parse(data, length);
            return;
        }
        else if (!m_haveFix && bufferHoldsGga())
        {
            // The piece that did not fit goes to the parser too, so the sentence under way has no
            // gap.
            m_awaitingWholeGga = true;
            parse(data, length);
        }
        if (!m_awaitingWholeGga || m_haveFix)
            m_state = BUFFER_FULL;
        return;
    }
    ++m_emptyReads;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GPSDetectorClient::parse(const uint8_t* bytes, int length)
{
    for (int i = 0; i < length && !m_haveFix; ++i)
        if (m_parser.parseWholeGga(bytes[i]))
        {
            m_fix = m_parser.gpsdata;
            m_haveFix = true;
        }
}

bool GPSDetectorClient::bufferHoldsGga() const
{
    const wxString text(reinterpret_cast<const char*>(m_buffer), wxConvISO8859_1, static_cast<size_t>(m_length));
    return text.Find("$GPGGA") != wxNOT_FOUND;
}

void GPSDetectorClient::setCollected(const uint8_t* bytes, int length)
{
    m_length = std::max(0, std::min(length, kCapacity - 1));
    if (m_length > 0)
        std::memcpy(m_buffer, bytes, static_cast<size_t>(m_length));
    parse(m_buffer, m_length);
    m_state = BUFFER_FULL;
}

void GPSDetectorClient::finish()
{
    // The event starts as GPS_DETECT_NO_GGA, which stands when a full buffer holds no GGA
    // sentence.
    GPSCommunicationEvent event;
    if (m_state == LIMIT_REACHED)
        event.code = GPSCommunicationEvent::GPS_DETECT_TIMEOUT;
    else if (m_state == BUFFER_FULL && bufferHoldsGga())
    {
        // Without a whole sentence the fix stays empty: no values are taken from a cut one.
        if (m_haveFix)
            event.nmea = m_fix;
        else
        {
            NMEAParse empty;
            event.nmea = empty.gpsdata;
        }
        event.code = GPSCommunicationEvent::GPS_DETECT_FOUND;
    }
    // The queue takes ownership of the clone, since the local event ends with this call.
    if (m_listener != nullptr)
        m_listener->QueueEvent(event.Clone());
}
