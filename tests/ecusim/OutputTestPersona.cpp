/*
 * Recognises test commands at the end of the bytes a simulator has received and keeps them in the
 * order heard. install registers one recorder for the sixteen hex digits followed by "bye"; the
 * recorder lets commandAtEnd check the whole command and appends it to the shared state under its
 * lock. lastOutputCode searches that list.
 */
#include "ecusim/OutputTestPersona.h"

#include <cctype>
#include <string>

bool OutputTestPersona::commandAtEnd(const EcuSimulator::Bytes& received, std::string& text)
{
    static const std::string kStart = "Manmd";
    static const std::string kEnd = "bye";
    // The longest command is "Manmdh" + three hex digits + "0bye".
    const size_t window = std::min<size_t>(received.size(), 16);
    const std::string tail(received.end() - long(window), received.end());
    const size_t start = tail.rfind(kStart);
    if (start == std::string::npos || tail.size() < start + kStart.size() + 1 + 1 + kEnd.size())
        return false;
    if (tail.compare(tail.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return false;
    const char kind = tail[start + kStart.size()];
    // For "Manmdh2abye" the start is 0 and 11 - 3 - 0 - 5 - 1 = 2 characters remain, "2a". The
    // length check above keeps this difference from falling below 1.
    const std::string digits = tail.substr(start + kStart.size() + 1, tail.size() - kEnd.size() - start - kStart.size() - 1);
    if ((kind != 'h' && kind != 'e' && kind != 'n') || digits.empty())
        return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    text = tail.substr(start);
    return true;
}

int OutputTestPersona::State::lastOutputCode(int output) const
{
    static const std::string kOutput = "Manmdh";
    int last = -1;
    for (const std::string& text : commands())
    {
        if (text.compare(0, kOutput.size(), kOutput) != 0 || text.size() != kOutput.size() + 2 + 3)
            continue;
        const int code = std::stoi(text.substr(kOutput.size(), 2), nullptr, 16);
        // Bit 7 is left out on both sides: code 0xA3 matches output 0x23 and is returned as 0xA3.
        // The loop runs on, so a later match replaces it.
        if ((code & 0x7F) == (output & 0x7F))
            last = code;
    }
    return last;
}

std::shared_ptr<OutputTestPersona::State> OutputTestPersona::install(EcuSimulator& ecu)
{
    auto state = std::make_shared<State>();
    const auto record = [state](EcuSimulator& device) {
        std::string text;
        if (!commandAtEnd(device.receivedBytes(), text))
            return;
        std::lock_guard<std::mutex> lock(state->mutex);
        state->heard.push_back(text);
    };
    ecu.addCommandNamer(&OutputTestPersona::commandAtEnd);
    // Keyed on the digit before "bye": a plain "bye" belongs to the firmware identity.
    for (const char digit : std::string("0123456789abcdef"))
        ecu.onText(std::string(1, digit) + "bye", record);
    return state;
}
