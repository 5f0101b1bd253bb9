/*
 * Plays the part of a sound library in memory, with one State object that the backend, its scopes
 * and its streams hold by shared pointer. A stream's open stores the callback and context there
 * and start marks it running; from then on pull calls that callback directly. A test steers the
 * fake by setting devices and failAt, and reads the outcome from the recorded parameters, events
 * and scope counts, which stay readable after a stream is destroyed.
 */
#pragma once

#include "foundation/platform/AudioCallbackStream.h"
#include "foundation/platform/AudioDeviceInfo.h"
#include "foundation/platform/AudioError.h"
#include "foundation/platform/AudioStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A sound library without a card: a device list set by the test, refusals and failures on
// request, and a callback stream whose buffers the test pulls itself (pull), as the card's
// thread would. Counts the scopes open, so a test sees that the library is left as found.
class FakeAudioBackend : public AudioBackend
{
public:
    // Where a failure is thrown, and what is thrown there.
    enum class Step
    {
        // List is checked by the backend, the other steps by the stream. A failure is not used up
        // when thrown: the step keeps failing until failAt is changed.
        None,
        List,
        Supported,
        Open,
        Start,
        Stop
    };
    enum class Failure
    {
        Library,
        Generic,
        Unknown
    };

    struct State
    {
        std::vector<AudioDeviceInfo> devices;
        // -1 means there is no default device.
        int defaultOutput = -1;
        int defaultInput = -1;
        // The parameters of each support question and open.
        std::vector<AudioStreamParameters> asked;
        // Filled after the failure check, so an open that was made to fail leaves no entry.
        std::vector<AudioStreamParameters> opened;
        std::vector<std::string> events;
        int scopesOpen = 0;
        int scopesEver = 0;
        Step failAt = Step::None;
        Failure failure = Failure::Library;
        // There is one callback and one pair of flags, so the state describes a single stream at a
        // time.
        AudioRenderCallback callback = nullptr;
        void* context = nullptr;
        bool open = false;
        bool running = false;
    };

    // Index and default flags are left for setDevices to fill in.
    static AudioDeviceInfo device(const std::string& name, int inputs, int outputs)
    {
        AudioDeviceInfo info;
        info.name = name;
        info.maxInputChannels = inputs;
        info.maxOutputChannels = outputs;
        info.defaultLowInputLatency = 0.011;
        info.defaultHighInputLatency = 0.046;
        info.defaultLowOutputLatency = 0.012;
        info.defaultHighOutputLatency = 0.093;
        return info;
    }
    // Indexes follow the order; the defaults are marked on the devices.
    void setDevices(std::vector<AudioDeviceInfo> devices, int defaultOutput, int defaultInput)
    {
        // Overwrites whatever the devices said. With three devices and defaultOutput 1 they get
        // indexes 0, 1 and 2, and just the second is marked; -1 marks none.
        for (size_t i = 0; i < devices.size(); ++i)
        {
            devices[i].index = static_cast<int>(i);
            devices[i].defaultOutput = static_cast<int>(i) == defaultOutput;
            devices[i].defaultInput = static_cast<int>(i) == defaultInput;
        }
        state->devices = std::move(devices);
        state->defaultOutput = defaultOutput;
        state->defaultInput = defaultInput;
    }

    // Destroying the scope lowers scopesOpen again, while scopesEver keeps its count, which tells
    // "entered and left" from "not entered".
    std::unique_ptr<Scope> enter() override { return std::make_unique<CountedScope>(state); }
    int version() override { return 1899; }
    std::unique_ptr<AudioStream> createBlockingStream() override { return nullptr; }
    std::vector<AudioDeviceInfo> devices() override
    {
        failIf(Step::List);
        return state->devices;
    }
    int defaultOutputDevice() override { return state->defaultOutput; }
    int defaultInputDevice() override { return state->defaultInput; }
    std::unique_ptr<AudioCallbackStream> createCallbackStream() override
    {
        return std::make_unique<Stream>(state);
    }

    // One buffer as the card would take it: the callback's output, or nothing when no stream
    // runs.
    std::vector<int16_t> pull(unsigned long frames)
    {
        // Two samples a frame whatever channel count was opened: pull(256) gives 512 values. The
        // prefill makes samples the callback did not write stand out from silence.
        std::vector<int16_t> out(frames * 2, 0x5555);
        if (!state->running || state->callback == nullptr)
            return {};
        // Runs on the caller's thread and returns when the callback has, with no input buffer.
        state->callback(state->context, nullptr, out.data(), frames);
        return out;
    }

    std::shared_ptr<State> state = std::make_shared<State>();

private:
    class CountedScope : public Scope
    {
    public:
        explicit CountedScope(std::shared_ptr<State> state) : m_state(std::move(state))
        {
            ++m_state->scopesOpen;
            ++m_state->scopesEver;
        }
        ~CountedScope() override { --m_state->scopesOpen; }

    private:
        std::shared_ptr<State> m_state;
    };

    static void throwFailure(const std::shared_ptr<State>& state)
    {
        switch (state->failure)
        {
        case Failure::Library:
            throw AudioError(-9996, "Invalid device");
        case Failure::Generic:
            throw std::runtime_error("out of luck");
        case Failure::Unknown:
            // An int is no std::exception, so just a catch (...) or a catch of int stops it.
            throw 7;
        }
    }
    void failIf(Step step) const
    {
        if (state->failAt == step)
            throwFailure(state);
    }

    class Stream : public AudioCallbackStream
    {
    public:
        explicit Stream(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        ~Stream() override
        {
            // Tells a stream dropped while open from one ended by close, which has cleared m_open
            // already.
            if (m_open)
                m_state->events.push_back("closed with the stream");
            m_state->open = false;
            m_state->running = false;
        }
        bool isSupported(const AudioStreamParameters& parameters) override
        {
            fail(Step::Supported);
            // Noted before the device is looked up, so questions about invalid devices are kept
            // too.
            m_state->asked.push_back(parameters);
            // A negative device means the default. With defaultOutput 1, asking for -1 checks
            // device 1; with no default the index stays -1 and the error below is thrown.
            const int index = parameters.outputDevice < 0 ? m_state->defaultOutput : parameters.outputDevice;
            if (index < 0 || index >= static_cast<int>(m_state->devices.size()))
                throw AudioError(-9996, "Invalid device");
            // The output channel count alone decides; the other parameters are just recorded.
            return m_state->devices[index].maxOutputChannels >= parameters.outputChannels;
        }
        void open(const AudioStreamParameters& parameters, AudioRenderCallback callback, void* context) override
        {
            // Checked first, so a failed open changes neither the stream nor the state.
            fail(Step::Open);
            m_state->opened.push_back(parameters);
            m_state->callback = callback;
            m_state->context = context;
            m_open = true;
            m_state->open = true;
            m_state->events.push_back("open");
        }
        void start() override
        {
            fail(Step::Start);
            m_running = true;
            m_state->running = true;
            m_state->events.push_back("start");
        }
        void stop() override
        {
            // A stop that fails leaves the stream running, and pull still delivers buffers until
            // close or destruction.
            fail(Step::Stop);
            m_running = false;
            m_state->running = false;
            m_state->events.push_back("stop");
        }
        // Has no failure step, and also ends a running stream without a "stop" event.
        void close() override
        {
            m_open = false;
            m_running = false;
            m_state->open = false;
            m_state->running = false;
            m_state->callback = nullptr;
            m_state->events.push_back("close");
        }
        bool isOpen() const override { return m_open; }
        bool isStopped() const override { return !m_running; }

    private:
        void fail(Step step) const
        {
            if (m_state->failAt == step)
                throwFailure(m_state);
        }
        std::shared_ptr<State> m_state;
        // The stream's own flags answer isOpen and isStopped; the copies in the state serve pull
        // and the test.
        bool m_open = false;
        bool m_running = false;
    };
};
