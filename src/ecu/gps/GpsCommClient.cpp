#include "ecu/gps/GpsCommClient.h"

#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"

#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
void storeBigEndian(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
    {
        out[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}
}

GpsCommClient::GpsCommClient(wxEvtHandler* listener) : m_listener(listener)
{
    std::memset(m_payload, 0, sizeof(m_payload));
    m_payload[2] = Voru::GPS_PAGE;
    m_payload[16] = 0xFF;
    setIdleSleep(kEmptyReadMs);
}

void GpsCommClient::write(uint8_t* /*buffer*/, int& length)
{
    length = 0;
}

void GpsCommClient::pause(int ms)
{
    // A stop waits only briefly for the pass to end before it abandons the thread, and the
    // client is deleted right after: a long pause must not outlast it.
    wxThread* thread = wxThread::IsMain() ? nullptr : wxThread::This();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        if (thread != nullptr && thread->TestDestroy())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 5)));
    }
}

int GpsCommClient::emptyWait(int silentReads)
{
    const int step = getIdleSleep();
    if (step <= 0)
        return 1;
    if (!hasInputPort())
    {
        pause(step);
        return 1;
    }
    // A receiver already reported silent is waited for until it speaks again.
    if (silentReads >= kSilentReads)
    {
        waitForInput(kSilentWaitMs);
        return 1;
    }
    // The rest of the silence in one wait that the next byte ends, counted as the empty
    // reads of that many steps.
    const auto start = std::chrono::steady_clock::now();
    waitForInput((kSilentReads - silentReads) * step);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return std::max(1, static_cast<int>(waited / step));
}

void GpsCommClient::read(uint8_t* data, int length)
{
    const uint8_t c = length > 0 && data != nullptr ? data[0] : 0;
    if (c == 0)
    {
        const int before = m_silentReads;
        m_silentReads = std::min(before + emptyWait(before), kSilentReads);
        if (before < kSilentReads && m_silentReads == kSilentReads)
        {
            m_dataState = GPS_DATA_SILENT;
            postState(GPS_DATA_SILENT);
            if (hasInputPort())
                waitForInput(m_silentPauseMs);
            else
                pause(m_silentPauseMs);
        }
        return;
    }
    if (m_parser.parseChar(c) != NMEAParse::COMPLETE)
        return;
    m_silentReads = 0;
    if (m_dataState.exchange(GPS_DATA_RECEIVING) != GPS_DATA_RECEIVING)
        postState(GPS_DATA_RECEIVING);
    publish();
}

void GpsCommClient::pack()
{
    const GpsData& fix = m_parser.gpsdata;
    const int32_t latitude = fix.latitudeindicator == 'S' ? -fix.latitude : fix.latitude;
    const int32_t longitude = fix.longnitudeindicator == 'W' ? -fix.longnitude : fix.longnitude;
    storeBigEndian(m_payload + 3, static_cast<uint32_t>(latitude), 4);
    storeBigEndian(m_payload + 7, static_cast<uint32_t>(longitude), 4);
    // The top bit is the no-fix flag: a height never reaches into it, and one the field
    // cannot hold is held at its end rather than wrapped round.
    const int64_t field = std::min<int64_t>(std::max<int64_t>(int64_t{fix.antennaheight} + 10000, 0),
                                            VORU2GPSConverter::kNoFixFlag - 1);
    storeBigEndian(m_payload + 11, static_cast<uint32_t>(field), 3);
    if (fix.sentencetype == NMEAParse::kRMC)
    {
        storeBigEndian(m_payload + 14, fix.speed, 2);
        if (fix.status != 'A')
            m_payload[11] |= 0x80;
    }
    // ddmmyy and hhmmss.ss as the receiver sent them, into day/month/year and tens of seconds.
    const uint32_t date = static_cast<uint32_t>(fix.dateofposition / 10);
    const uint32_t day = date / 10000 % 100;
    const uint32_t month = date / 100 % 100;
    const uint32_t year = date % 100;
    storeBigEndian(m_payload + 17, ((day & 0x1F) << 11) | ((month & 0x0F) << 7) | (year & 0x7F), 2);
    const uint32_t utc = static_cast<uint32_t>(fix.UTC / 100);
    const uint32_t time = utc / 10000 % 100 * 1000 + utc / 100 % 100 * 10 + utc % 100 / 10;
    storeBigEndian(m_payload + 19, time, 2);
}

VORUPacket GpsCommClient::buildPacket(uint8_t address) const
{
    return VORUPacket(address, Voru::REALTIME, kPayloadSize, m_payload, 0);
}

void GpsCommClient::publish()
{
    if (m_parser.gpsdata.errorbyte == 0)
        pack();
    InputEvent event(0);
    event.setPacket(buildPacket(m_sequence++));
    if (m_listener != nullptr)
        m_listener->QueueEvent(event.Clone());
}

void GpsCommClient::postState(int state)
{
    if (m_listener == nullptr)
        return;
    GPSEvent event;
    event.setState(state);
    m_listener->QueueEvent(event.Clone());
}

void GpsCommClient::finish()
{
    if (m_listener == nullptr)
        return;
    GPSCommEvent event;
    event.setState(0);
    m_listener->QueueEvent(event.Clone());
}
