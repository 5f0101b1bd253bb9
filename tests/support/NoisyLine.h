#pragma once

#include "support/PtyPair.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

// A bad cable between the program and a device on a pseudo-terminal: the program opens
// path(), the line opens the device's terminal, and a thread of its own carries the bytes both
// ways. Bytes from the host pass as they are; of the bytes from the device, one in
// 1 / errorRate on average is damaged, as a noisy line damages them: a bit flipped, the byte
// dropped, or one to eight stray bytes put after it. The same seed gives the same damage to
// the same bytes. Bytes from the device go at the pace of the rate the host set on the line
// (ten bits a byte), so the errors come as often per second as on a real line of that rate;
// the host's rate is set on the device's terminal too.
class NoisyLine
{
public:
    // The damage a line may do; a line does all three unless told otherwise.
    enum Damage : unsigned
    {
        FLIP = 1,
        DROP = 2,
        INSERT = 4,
        ANY_DAMAGE = FLIP | DROP | INSERT
    };

    NoisyLine(const std::string& devicePath, double errorRate, uint32_t seed, unsigned damage = ANY_DAMAGE);
    ~NoisyLine();
    NoisyLine(const NoisyLine&) = delete;
    NoisyLine& operator=(const NoisyLine&) = delete;

    // Both ends open and the thread running.
    bool ok() const { return m_deviceFd >= 0 && m_front.ok() && m_thread.joinable(); }
    // Where the program's port goes.
    const std::string& path() const { return m_front.path(); }
    // From now on (any thread): 0 passes every byte as it is.
    void setErrorRate(double errorRate) { m_errorRate = errorRate; }
    void stop();

    // What went through from the device so far, and the damage done to it.
    unsigned long long bytesFromDevice() const { return m_fromDevice; }
    unsigned flips() const { return m_flips; }
    unsigned drops() const { return m_drops; }
    unsigned insertions() const { return m_insertions; }
    unsigned errors() const { return m_flips + m_drops + m_insertions; }

private:
    void run();
    // Carries what the host sent to the device; false when the host's end is gone for good.
    void fromHost();
    // Takes what the device sent, damaged, into the queue towards the host.
    void fromDevice();
    // Hands the host as many queued bytes as the line's rate allows by now.
    void toHost();
    void followHostRate();
    void damage(uint8_t byte);

    PtyPair m_front;
    int m_deviceFd;
    std::atomic<double> m_errorRate;
    unsigned m_damage;
    std::mt19937 m_random;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::string m_queue;
    int m_lineRate = 0;
    // Byte times the line has had to send since the queue last ran empty, in ns.
    long long m_paceStartNs = 0;
    unsigned long long m_sentSincePace = 0;
    std::atomic<unsigned long long> m_fromDevice{0};
    std::atomic<unsigned> m_flips{0};
    std::atomic<unsigned> m_drops{0};
    std::atomic<unsigned> m_insertions{0};
};
