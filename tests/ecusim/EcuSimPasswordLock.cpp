/*
 * Plays the lock's side of the serial talk: one handler, run on ".", tells password attempts, text
 * commands and probes apart by the bytes before the full stop. The handler and the lock object
 * share one State, so settings and counters stay in step under its mutex.
 */
#include "ecusim/EcuSimPasswordLock.h"

#include "foundation/config/DevicePassword.h"

#include <cctype>
#include <cstdio>
#include <mutex>

struct EcuSimPasswordLock::State
{
    std::mutex mutex;
    std::string serial;
    std::string password;
    std::string noise;
    // Zero selects the normal answer; any other value replaces noise, refusal and serial.
    size_t flood = 0;
    bool open = false;
    int probes = 0;
    int attempts = 0;
};

namespace
{
bool isHex(uint8_t byte)
{
    return std::isxdigit(byte) != 0;
}
}

EcuSimPasswordLock::EcuSimPasswordLock(const std::string& serial, uint32_t storedValue)
    : m_state(std::make_shared<State>())
{
    char digits[8];
    // Zero-padded upper case, so 0x1AB becomes "01AB"; the handler compares exactly, and "01ab"
    // does not open the lock.
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(toDevicePassword(storedValue)));
    m_state->serial = serial;
    m_state->password = digits;
}

void EcuSimPasswordLock::installOn(EcuSimulator& ecu)
{
    // The handler captures the shared state, not this, so it may outlive the lock object.
    std::shared_ptr<State> state = m_state;
    ecu.onText(".", [state](EcuSimulator& device) {
        const EcuSimulator::Bytes in = device.receivedBytes();
        const size_t n = in.size();
        std::lock_guard<std::mutex> lock(state->mutex);
        // Must come before the alphanumeric test below, which hex digits would also pass. With
        // "01AB." the last five bytes count, and given drops the full stop.
        if (n >= 5 && isHex(in[n - 5]) && isHex(in[n - 4]) && isHex(in[n - 3]) && isHex(in[n - 2]))
        {
            ++state->attempts;
            const std::string given(in.end() - 5, in.end() - 1);
            if (!state->open && given == state->password)
            {
                state->open = true;
                device.sendBytes({'p', 'w', 'O', 'K'});
            }
            return;
        }
        // The full stop of a text command ("Man.", "Smxc.") is no probe.
        if (n >= 2 && std::isalnum(in[n - 2]))
            return;
        // Counted before the open check, so probes left unanswered count too.
        ++state->probes;
        if (state->open)
            return;
        if (state->flood > 0)
        {
            EcuSimulator::Bytes noise(state->flood);
            // Repeats the eight-character line: 20 bytes give it twice, then "BAD ".
            for (size_t i = 0; i < noise.size(); ++i)
                noise[i] = static_cast<uint8_t>("BAD pw\r\n"[i % 8]);
            device.sendBytes(noise);
            return;
        }
        const std::string answer = state->noise + "BAD pw\r\n" + state->serial;
        device.sendBytes(EcuSimulator::Bytes(answer.begin(), answer.end()));
    });
}

void EcuSimPasswordLock::setNoiseBeforeAnswer(const std::string& noise)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->noise = noise;
}

void EcuSimPasswordLock::setFloodAnswer(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->flood = bytes;
}

bool EcuSimPasswordLock::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->open;
}

int EcuSimPasswordLock::probes() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->probes;
}

int EcuSimPasswordLock::passwordAttempts() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->attempts;
}

std::string EcuSimPasswordLock::password() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->password;
}
