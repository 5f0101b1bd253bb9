#include "ecusim/TriggerLogPersona.h"

#include <algorithm>

namespace
{
// Primary trigger events with the secondary trigger's time word.
const uint8_t kTriggerFrameType = 2;

bool endsWithText(const EcuSimulator::Bytes& bytes, const std::string& text)
{
    return bytes.size() >= text.size() &&
           std::equal(text.begin(), text.end(), bytes.end() - static_cast<long>(text.size()));
}
}

uint16_t TriggerLogPersona::eventTick(int k)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(k) * kTicksBetweenEvents);
}

EcuSimulator::Bytes TriggerLogPersona::triggerFrame(int n)
{
    // The timer's bytes run through the escape and end bytes now and then.
    EcuSimulator::Bytes frame;
    for (int k = 3 * n; k < 3 * n + 3; ++k)
    {
        frame.push_back(static_cast<uint8_t>(eventTick(k) >> 8));
        frame.push_back(static_cast<uint8_t>(eventTick(k)));
    }
    frame.push_back(kTriggerFrameType);
    return frame;
}

EcuSimulator::Bytes TriggerLogPersona::aimFrame(int n)
{
    const uint8_t channel = static_cast<uint8_t>(1 + n % 9);
    const uint8_t high = static_cast<uint8_t>(n >> 8);
    const uint8_t low = static_cast<uint8_t>(n * 5);
    return {channel, 0xA3, high, low, static_cast<uint8_t>(channel + 0xA3 + high + low)};
}

std::shared_ptr<TriggerLogPersona::State> TriggerLogPersona::install(EcuSimulator& ecu, const Options& options)
{
    auto state = std::make_shared<State>();
    const auto record = [state](const std::string& command) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->heard.push_back(command);
    };
    ecu.onText("mde40", [state, record, options](EcuSimulator& device) {
        const bool man = endsWithText(device.receivedBytes(), "Manmde40");
        record(man ? "Manmde40" : "mde40");
        if (man)
            device.setMode(EcuSimulator::MODE_MAN);
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // A repeated switch-on goes on with the stream it has.
            if (!state->on)
            {
                state->onSince = std::chrono::steady_clock::now();
                state->streamed = 0;
            }
            state->on = true;
        }
        if (options.streaming)
            return;
        EcuSimulator::Bytes burst;
        for (int i = 0; i < options.frames; ++i)
        {
            if (options.output == OUTPUT_TRIGGER_FRAMES)
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                const int n = static_cast<int>(state->sentFrames.size());
                state->sentFrames.push_back(triggerFrame(n));
                device.sendFrame(triggerFrame(n));
            }
            else if (options.output == OUTPUT_AIM_FRAMES)
            {
                const EcuSimulator::Bytes frame = aimFrame(i);
                burst.insert(burst.end(), frame.begin(), frame.end());
            }
        }
        if (!burst.empty())
            device.sendBytes(burst);
    });
    ecu.onText("mde00", [state, record](EcuSimulator&) {
        record("mde00");
        std::lock_guard<std::mutex> lock(state->mutex);
        state->on = false;
    });
    ecu.onText("Manmxc", [record, options](EcuSimulator& device) {
        record("Manmxc");
        device.setMode(EcuSimulator::MODE_MAN);
        if (!options.checkAnswer.empty())
            device.sendBytes(EcuSimulator::Bytes(options.checkAnswer.begin(), options.checkAnswer.end()));
    });
    return state;
}

void TriggerLogPersona::sendDueFrames(EcuSimulator& ecu, State& state, std::chrono::steady_clock::time_point now)
{
    if (ecu.mode() != EcuSimulator::MODE_MAN)
        return;
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.on)
        return;
    // A tick of the ECU's timer is 4 us; frame n is complete with event 3n + 2.
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - state.onSince).count();
    const long long events = elapsed / (4LL * kTicksBetweenEvents);
    const long long due = (events + 1) / 3;
    for (int i = 0; i < kMaxFramesAtOnce && state.streamed < due; ++i)
    {
        const int n = static_cast<int>(state.sentFrames.size());
        state.sentFrames.push_back(triggerFrame(n));
        ecu.sendFrame(triggerFrame(n));
        ++state.streamed;
    }
    // Behind by more than a call can send: the frames missed are dropped, as a full UART does.
    if (state.streamed < due)
        state.streamed = static_cast<int>(due);
}
