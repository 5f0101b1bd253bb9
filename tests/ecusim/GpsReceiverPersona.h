#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A GPS receiver on a serial line: sends its GGA and RMC sentences every cycle at its own
// rate. A host listening at another rate (the line rate a pseudo-terminal reports) hears
// garbage instead, as a real line would give it; a rate set silent hears nothing at all.
class GpsReceiverPersona
{
public:
    using Bytes = std::vector<uint8_t>;
    using Send = std::function<bool(const Bytes&)>;
    using LineRate = std::function<int()>;

    // rate 0: the receiver speaks at no rate, so every host hears garbage.
    GpsReceiverPersona(Send send, LineRate lineRate, int rate, int cycleMs = 40);
    ~GpsReceiverPersona();
    GpsReceiverPersona(const GpsReceiverPersona&) = delete;
    GpsReceiverPersona& operator=(const GpsReceiverPersona&) = delete;

    // At this line rate the receiver sends nothing.
    void silentAt(int rate) { m_silentRate = rate; }
    void stop();

    // A sentence with its "*hh" checksum and CR LF, from the text between "$" and "*".
    static std::string sentence(const std::string& body);
    // One cycle: 4728.5725 N, 01914.0230 E, 164.1 m, seven satellites; RMC in the older form.
    static std::string cycle();
    // The same cycle at another fix: latitude "ddmm.mmmm", longitude "dddmm.mmmm".
    static std::string cycleAt(const std::string& latitude, char north, const std::string& longitude, char east,
                               int satellites);
    // "ddmm.mmmm" (digits 2) or "dddmm.mmmm" (digits 3) of a positive angle in degrees.
    static std::string nmeaAngle(double degrees, int digits);
    // From the next cycle on the receiver sends these sentences.
    void setCycle(const std::string& text);

private:
    void run();

    Send m_send;
    LineRate m_lineRate;
    int m_rate;
    int m_cycleMs;
    std::atomic<int> m_silentRate{-1};
    std::atomic<bool> m_running{true};
    std::mutex m_cycleMutex;
    std::string m_cycle;
    std::thread m_thread;
};
