#pragma once

#include "ecusim/EcuSimulator.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The ECU's trigger log, installed on an EcuSimulator: "mde40" (and "Manmde40", which also
// enters Man mode) switch the logging on and send a burst of trigger frames or, for an ECU
// that sends its AiM output instead, AiM dash frames; "mde00" switches it off; "Manmxc" is
// answered with the 25-byte check answer given (none when it is empty). Every command heard
// is recorded in order. A streaming persona sends no burst: like the running ECU it sends each
// frame once its last event's time has passed, for as long as it is in Man mode with the
// logging on, when sendDueFrames is called often enough.
class TriggerLogPersona
{
public:
    enum Output
    {
        OUTPUT_NONE,
        OUTPUT_TRIGGER_FRAMES,
        OUTPUT_AIM_FRAMES
    };

    struct Options
    {
        Output output = OUTPUT_TRIGGER_FRAMES;
        // Frames per switch-on.
        int frames = 20;
        std::string checkAnswer;
        bool streaming = false;
    };

    struct State
    {
        std::vector<std::string> commands() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return heard;
        }
        std::vector<EcuSimulator::Bytes> frames() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return sentFrames;
        }
        bool logging() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return on;
        }

        mutable std::mutex mutex;
        std::vector<std::string> heard;
        bool on = false;
        // The payloads of the trigger frames sent, in order.
        std::vector<EcuSimulator::Bytes> sentFrames;
        // When the logging went on, and the frames streamed since.
        std::chrono::steady_clock::time_point onSince;
        int streamed = 0;
    };

    // Ticks of the ECU's 4 µs timer from one trigger event to the next.
    static constexpr int kTicksBetweenEvents = 7919;

    // The 16-bit timer at trigger event k (from 0).
    static uint16_t eventTick(int k);
    // The payload of trigger frame n, type 2: the timer at primary events 3n and 3n + 1, then
    // at secondary event 3n + 2, 16 bits each with the high byte first, then the frame type.
    static EcuSimulator::Bytes triggerFrame(int n);
    // AiM frame n: channel, 0xA3, value high, value low, checksum.
    static EcuSimulator::Bytes aimFrame(int n);
    static std::shared_ptr<State> install(EcuSimulator& ecu, const Options& options);
    // The streaming persona's frames that are due at the time; at most kMaxFramesAtOnce of them
    // go out in one call, so a stalled caller does not flood the link.
    static void sendDueFrames(EcuSimulator& ecu, State& state, std::chrono::steady_clock::time_point now);
    static constexpr int kMaxFramesAtOnce = 32;
};
