#include "ecusim/GpsReceiverPersona.h"

#include <chrono>
#include <cstdio>

GpsReceiverPersona::GpsReceiverPersona(Send send, LineRate lineRate, int rate, int cycleMs)
    : m_send(std::move(send)),
      m_lineRate(std::move(lineRate)),
      m_rate(rate),
      m_cycleMs(cycleMs),
      m_cycle(cycle()),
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
    return cycleAt("4728.5725", 'N', "01914.0230", 'E', 7);
}

std::string GpsReceiverPersona::cycleAt(const std::string& latitude, char north, const std::string& longitude,
                                        char east, int satellites)
{
    char count[8];
    std::snprintf(count, sizeof(count), "%02d", satellites);
    const std::string position = latitude + "," + north + "," + longitude + "," + east;
    return sentence("GPGGA,160339.000," + position + ",1," + count + ",1.1,164.1,M,41.0,M,,0000") +
           sentence("GPRMC,160339.000,A," + position + ",10.0,84.4,090715,,");
}

std::string GpsReceiverPersona::nmeaAngle(double degrees, int digits)
{
    const int whole = static_cast<int>(degrees);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", digits, whole, (degrees - whole) * 60.0);
    return text;
}

void GpsReceiverPersona::setCycle(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_cycleMutex);
    m_cycle = text;
}

void GpsReceiverPersona::run()
{
    // What a receiver sounds like at a wrong rate: bytes, but never a "$".
    Bytes garbage(64);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(0x80 | (i * 37 % 0x7F));
    while (m_running)
    {
        Bytes sentences;
        {
            std::lock_guard<std::mutex> lock(m_cycleMutex);
            sentences.assign(m_cycle.begin(), m_cycle.end());
        }
        // Byte by byte, each heard at the rate the line has as it goes out, as on a wire: a
        // cycle sent whole at the rate read before it reached a port that had meanwhile been
        // opened at another rate (its old bytes purged) as a clean sentence at the wrong rate.
        for (size_t i = 0; i < sentences.size() && m_running; ++i)
        {
            const int line = m_lineRate ? m_lineRate() : 0;
            if (line != m_silentRate)
                m_send(Bytes(1, m_rate != 0 && line == m_rate ? sentences[i] : garbage[i % garbage.size()]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_cycleMs));
    }
}
