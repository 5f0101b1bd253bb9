#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pseudo-terminal pair for the serial tests: the test plays the device on the master
// side and the code under test opens the slave path. The pair holds the slave open too, so
// the master never reads a hang-up while the port under test is closed.
class PtyPair
{
public:
    using Bytes = std::vector<uint8_t>;

    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0; }
    const std::string& path() const { return m_path; }
    int master() const { return m_master; }

    // The device sends.
    bool send(const Bytes& bytes);
    bool send(const std::string& text) { return send(Bytes(text.begin(), text.end())); }
    // What the host sent, until count bytes came or the time is up.
    Bytes receive(size_t count, int timeoutMs = 2000);
    // The line's rate as the host set it; 0 when it is not a standard one.
    int lineBaudRate() const;
    // The device goes away: the master closes and the slave path disappears.
    void unplug();

private:
    int m_master;
    int m_slave;
    std::string m_path;
};
