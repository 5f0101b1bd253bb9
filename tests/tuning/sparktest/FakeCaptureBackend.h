/*
 * Plays the part of an audio card for capture tests: each stream it creates reports into one
 * shared record, which the test can read while another thread captures. Opening notes the
 * parameters, reading makes frames and sleeps for as long as they would last, and closing is
 * counted. The record belongs to the backend and not to a stream, so its figures add up over all
 * streams opened on it.
 */
#pragma once

#include "foundation/platform/AudioError.h"
#include "foundation/platform/AudioStream.h"

#include "support/FakeAudioBackend.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The fake card with a blocking stream: a read takes as long as the card would at the
// stream's rate and gives the frames the test's filler makes (by default a count per frame on
// the left, its negative on the right). Opening without an input device fails as the library
// does.
class FakeCaptureBackend : public FakeAudioBackend
{
public:
    using Filler = std::function<void(int16_t* frames, unsigned long count)>;

    // The counters and flags are atomic so that a test can poll them during a capture, and the
    // opened list is guarded by the mutex. The filler and the pace have no guard, so they have to
    // be set before the capture starts.
    struct Capture
    {
        std::mutex mutex;
        std::vector<AudioStreamParameters> opened;
        Filler filler;
        std::atomic<unsigned> reads{0};
        std::atomic<bool> open{false};
        std::atomic<bool> running{false};
        std::atomic<int> closes{0};
        // Reads go as fast as they can when false.
        bool paced = true;
    };

    std::unique_ptr<AudioStream> createBlockingStream() override
    {
        return std::make_unique<Stream>(capture, state);
    }

    // Returns a copy made under the lock, so the caller can walk it while a stream opens.
    std::vector<AudioStreamParameters> opened()
    {
        const std::lock_guard<std::mutex> guard(capture->mutex);
        return capture->opened;
    }

    std::shared_ptr<Capture> capture = std::make_shared<Capture>();

private:
    class Stream : public AudioStream
    {
    public:
        Stream(std::shared_ptr<Capture> capture, std::shared_ptr<State> state)
            : m_capture(std::move(capture)), m_state(std::move(state))
        {
        }
        void open(const AudioStreamParameters& parameters) override
        {
            // A negative index means the default input, which is itself -1 on a card without one.
            // The throw comes before anything is recorded, so a failed open leaves the record as
            // it was.
            const int input = parameters.inputDevice < 0 ? m_state->defaultInput : parameters.inputDevice;
            if (parameters.inputChannels > 0 && (input < 0 || input >= static_cast<int>(m_state->devices.size())))
                throw AudioError(-9996, "Invalid device");
            const std::lock_guard<std::mutex> guard(m_capture->mutex);
            m_capture->opened.push_back(parameters);
            m_rate = parameters.sampleRate;
            m_capture->open = true;
        }
        void start() override { m_capture->running = true; }
        void stop() override { m_capture->running = false; }
        void close() override
        {
            m_capture->open = false;
            ++m_capture->closes;
        }
        bool isOpen() const override { return m_capture->open.load(); }
        bool isActive() const override { return m_capture->running.load(); }
        // Playback takes no time and keeps nothing, so reads alone set the pace.
        void write(const void*, unsigned long) override {}
        // Fills count stereo frames of two samples each, so the buffer must hold 2 * count values.
        void read(void* frames, unsigned long count) override
        {
            auto* samples = static_cast<int16_t*>(frames);
            if (m_capture->filler)
                m_capture->filler(samples, count);
            else
                for (unsigned long i = 0; i < count; ++i)
                {
                    // The count runs on from read to read: with blocks of 1024 the second one
                    // starts at 1024 on the left and -1024 on the right.
                    samples[2 * i] = static_cast<int16_t>(m_next);
                    samples[2 * i + 1] = static_cast<int16_t>(-m_next);
                    ++m_next;
                }
            ++m_capture->reads;
            // 1024 frames at 96000 a second sleep for 10666 microseconds.
            if (m_capture->paced && m_rate > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(count * 1e6 / m_rate)));
        }

    private:
        std::shared_ptr<Capture> m_capture;
        std::shared_ptr<State> m_state;
        double m_rate = 0;
        int m_next = 0;
    };
};
