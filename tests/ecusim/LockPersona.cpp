/*
 * Adds two kinds of command to a simulator and keeps what they set in one shared State. The lock
 * texts come through a text handler, which parses them again from the received bytes. The
 * tachometer frame comes through a byte filter wrapped around the one already installed, so a
 * filter set later must wrap this one in turn. Both closures hold the State, and its mutex guards
 * it against the test's reads.
 */
#include "ecusim/LockPersona.h"

#include <cstdio>
#include <cstdlib>
#include <string>

bool LockPersona::textAtEnd(const EcuSimulator::Bytes& received, std::string& text)
{
    // "Manmd", the kind, two digits, "mbye".
    static const size_t kLength = 12;
    if (received.size() < kLength)
        return false;
    // The size check above keeps this start inside the buffer.
    const std::string tail(received.end() - long(kLength), received.end());
    if (tail.compare(0, 5, "Manmd") != 0 || tail.compare(8, 4, "mbye") != 0)
        return false;
    if (tail[5] != 'i' && tail[5] != 'a')
        return false;
    for (size_t i = 6; i < 8; ++i)
    {
        const char c = tail[i];
        // Upper-case digits only: "Manmdi0Ambye" passes and later gives 10, "Manmdi0ambye" is no
        // lock text.
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    text = tail;
    return true;
}

std::string LockPersona::frameText(const std::vector<uint8_t>& frame)
{
    std::string text;
    for (uint8_t byte : frame)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", unsigned(byte));
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    return text;
}

std::shared_ptr<LockPersona::State> LockPersona::install(EcuSimulator& ecu, Order order)
{
    auto state = std::make_shared<State>();
    ecu.addCommandNamer(&LockPersona::textAtEnd);
    ecu.onText("mbye", [state](EcuSimulator& device) {
        std::string text;
        // "mbye" alone is not enough: another text may end the same way.
        if (!textAtEnd(device.receivedBytes(), text))
            return;
        const int value = int(std::strtol(text.substr(6, 2).c_str(), nullptr, 16));
        std::lock_guard<std::mutex> lock(state->mutex);
        state->heard.push_back(text);
        (text[5] == 'i' ? state->now.idleAirPosition : state->now.ignitionQuarterDegrees) = value;
    });
    EcuSimulator::ByteFilter inner = ecu.byteFilter();
    ecu.setByteFilter([state, inner, order](EcuSimulator& device, uint8_t byte) {
        if (device.mode() != EcuSimulator::MODE_MEGATUNE)
            return inner ? inner(device, byte) : false;
        {
            // The lock ends with this block, because the code below may take the same
            // non-recursive mutex again.
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->inFrame)
            {
                state->open.push_back(byte);
                // For 58 01 F2 the lock is on and the divider is 242.
                if (state->open.size() == 3)
                {
                    const std::string text = frameText(state->open);
                    device.commandArrived(text);
                    state->heard.push_back(text);
                    state->now.tachometerOn = state->open[1] != 0;
                    state->now.tachometerDivider = state->open[2];
                    state->open.clear();
                    state->inFrame = false;
                    device.commandDone(text);
                }
                return true;
            }
        }
        if (order == BEHIND_PAGES && inner && inner(device, byte))
            return true;
        if (byte == kTachometer)
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->inFrame = true;
            state->open.assign(1, byte);
            return true;
        }
        return order == IN_FRONT && inner ? inner(device, byte) : false;
    });
    return state;
}
