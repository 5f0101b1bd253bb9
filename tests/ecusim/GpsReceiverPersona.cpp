#include "ecusim/GpsReceiverPersona.h"

#include <chrono>
#include <cstdio>

GpsReceiverPersona::GpsReceiverPersona(Send send, LineRate lineRate, int rate, int cycleMs)
    : m_send(std::move(send)),
      m_lineRate(std::move(lineRate)),
      m_rate(rate),
      m_cycleMs(cycleMs),
      m_thread([this] { run(); })
{
}

GpsReceiverPersona::~GpsReceiverPersona()
{
    stop();
}

void GpsReceiverPersona::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

std::string GpsReceiverPersona::sentence(const std::string& body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<uint8_t>(c);
    char tail[8];
    std::snprintf(tail, sizeof(tail), "*%02X\r\n", sum);
    return "$" + body + tail;
}

std::string GpsReceiverPersona::cycle()
{
    return sentence("GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000") +
           sentence("GPRMC,160339.000,A,4728.5725,N,01914.0230,E,10.0,84.4,090715,,");
}

void GpsReceiverPersona::run()
{
    const std::string text = cycle();
    const Bytes sentences(text.begin(), text.end());
    // What a receiver sounds like at a wrong rate: bytes, but never a "$".
    Bytes garbage(64);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(0x80 | (i * 37 % 0x7F));
    while (m_running)
    {
        const int line = m_lineRate ? m_lineRate() : 0;
        if (line != m_silentRate)
            m_send(m_rate != 0 && line == m_rate ? sentences : garbage);
        std::this_thread::sleep_for(std::chrono::milliseconds(m_cycleMs));
    }
}
