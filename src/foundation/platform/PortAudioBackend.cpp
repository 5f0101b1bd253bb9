/*
 * Puts PortAudio behind the audio layer's interfaces: blocking streams, callback streams and
 * device queries. Both stream kinds build their settings in streamParameters, always with
 * interleaved 16-bit samples. A callback stream hands PortAudio a plain function and its own
 * address; that function leads each request for audio back to render and on to the caller's
 * callback. The device list and the callback stream's work on the library run through translated,
 * which turns PortAudio's exceptions into AudioError. The library must be started before a stream
 * is opened, which the scope from enter does for as long as it lives.
 */
#include "foundation/platform/PortAudioBackend.h"

#include "foundation/platform/AudioError.h"

#include <portaudiocpp/AutoSystem.hxx>
#include <portaudiocpp/BlockingStream.hxx>
#include <portaudiocpp/CFunCallbackStream.hxx>
#include <portaudiocpp/Device.hxx>
#include <portaudiocpp/DirectionSpecificStreamParameters.hxx>
#include <portaudiocpp/Exception.hxx>
#include <portaudiocpp/SampleDataFormat.hxx>
#include <portaudiocpp/StreamParameters.hxx>
#include <portaudiocpp/System.hxx>

namespace
{
// A negative device picks the default one, a negative latency the device's low latency.
portaudio::StreamParameters streamParameters(const AudioStreamParameters& parameters, double inputLatency,
                                             PaStreamFlags flags)
{
    // The binding's one system object exists only while an AutoSystem lives, so the caller needs a
    // scope from enter by now.
    portaudio::System& system = portaudio::System::instance();
    // A direction without channels stays null, which makes the stream one-way: 2 output and 0
    // input channels give a stream that only plays.
    portaudio::DirectionSpecificStreamParameters output = portaudio::DirectionSpecificStreamParameters::null();
    portaudio::DirectionSpecificStreamParameters input = portaudio::DirectionSpecificStreamParameters::null();
    if (parameters.outputChannels > 0)
    {
        portaudio::Device& device = parameters.outputDevice < 0 ? system.defaultOutputDevice()
                                                                : system.deviceByIndex(parameters.outputDevice);
        const double latency =
            parameters.outputLatency < 0 ? device.defaultLowOutputLatency() : parameters.outputLatency;
        // The flag after the format asks for interleaved samples: one buffer holding left, right,
        // left, right for two channels.
        output = portaudio::DirectionSpecificStreamParameters(device, parameters.outputChannels, portaudio::INT16,
                                                              true, latency, nullptr);
    }
    if (parameters.inputChannels > 0)
    {
        portaudio::Device& device = parameters.inputDevice < 0 ? system.defaultInputDevice()
                                                               : system.deviceByIndex(parameters.inputDevice);
        const double latency = inputLatency < 0 ? device.defaultLowInputLatency() : inputLatency;
        input = portaudio::DirectionSpecificStreamParameters(device, parameters.inputChannels, portaudio::INT16, true,
                                                             latency, nullptr);
    }
    return portaudio::StreamParameters(input, output, parameters.sampleRate, parameters.framesPerBuffer, flags);
}

// Starts PortAudio when built and ends it when destroyed. PortAudio counts its starts, so scopes
// may nest and the library ends with the last one.
class PortAudioScope : public AudioBackend::Scope
{
    portaudio::AutoSystem m_system;
};

class PortAudioBlockingStream : public AudioStream
{
public:
    void open(const AudioStreamParameters& parameters) override
    {
        // paClipOff turns off PortAudio's own clipping of samples that are out of range.
        m_stream.open(streamParameters(parameters, parameters.inputLatency, paClipOff));
    }
    void start() override { m_stream.start(); }
    void stop() override
    {
        // Stopping a closed or already stopped stream is an error to PortAudio, which the binding
        // throws; the test lets stop be called repeatedly.
        if (m_stream.isOpen() && !m_stream.isStopped())
            m_stream.stop();
    }
    void close() override
    {
        if (m_stream.isOpen())
            m_stream.close();
    }
    bool isOpen() const override { return m_stream.isOpen(); }
    // Asking a closed stream would throw, so it is tested first and counts as inactive.
    bool isActive() const override { return m_stream.isOpen() && m_stream.isActive(); }
    // The count is in frames, not bytes: with two 16-bit channels, 256 frames take 1024 bytes. The
    // call waits until the stream has taken them all.
    void write(const void* frames, unsigned long count) override { m_stream.write(frames, count); }
    void read(void* frames, unsigned long count) override { m_stream.read(frames, count); }

private:
    portaudio::BlockingStream m_stream;
};

// The library's two kinds of failure as the layer's one.
template <typename Action>
auto translated(Action action) -> decltype(action())
{
    // The return type follows the action, so the same wrapper serves actions that return a value
    // and those that return nothing.
    try
    {
        return action();
    }
    catch (const portaudio::PaException& failure)
    {
        throw AudioError(failure.paError(), failure.paErrorText());
    }
    catch (const portaudio::PaCppException& failure)
    {
        // This kind comes from the binding itself and carries no PortAudio error number, so a
        // general one stands in and the text tells the cause.
        throw AudioError(paInternalError, failure.what());
    }
}

// Declared ahead because open needs its address, while its body needs the complete class to call
// render.
int callbackTrampoline(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                       PaStreamCallbackFlags, void* userData);

// A stream that PortAudio drives by asking for audio. While it is open the library holds this
// object's address, so the object must neither move nor go before the stream is closed.
class PortAudioCallbackStream : public AudioCallbackStream
{
public:
    bool isSupported(const AudioStreamParameters& parameters) override
    {
        return translated([&] { return callbackParameters(parameters).isSupported(); });
    }
    void open(const AudioStreamParameters& parameters, AudioRenderCallback callback, void* context) override
    {
        translated([&] {
            // Stored before the stream is opened, because render reads both without a test as soon
            // as PortAudio starts calling.
            m_callback = callback;
            m_context = context;
            m_stream.open(callbackParameters(parameters), &callbackTrampoline, this);
        });
    }
    void start() override
    {
        translated([&] { m_stream.start(); });
    }
    void stop() override
    {
        translated([&] {
            if (m_stream.isOpen() && !m_stream.isStopped())
                m_stream.stop();
        });
    }
    void close() override
    {
        translated([&] {
            if (m_stream.isOpen())
                m_stream.close();
        });
    }
    bool isOpen() const override { return m_stream.isOpen(); }
    bool isStopped() const override
    {
        // A stream that was never opened or is closed counts as stopped; asking the library about
        // it would throw.
        return translated([&] { return !m_stream.isOpen() || m_stream.isStopped(); });
    }

    // Runs on PortAudio's audio thread once the stream is started, so the callback must not block
    // for long or let an exception out into C code. Its result goes back to PortAudio unchanged
    // and decides whether the stream goes on.
    int render(const void* input, void* output, unsigned long frames)
    {
        return m_callback(m_context, input, output, frames);
    }

private:
    // The render path keeps the input device's own low latency, whatever was asked.
    static portaudio::StreamParameters callbackParameters(const AudioStreamParameters& parameters)
    {
        // The negative value takes the place of parameters.inputLatency: a request for 0.2 seconds
        // is ignored for input, while outputLatency still counts. isSupported and open both come
        // through here, so the check covers the very settings that are opened.
        return streamParameters(parameters, -1.0, paNoFlag);
    }

    portaudio::CFunCallbackStream m_stream;
    AudioRenderCallback m_callback = nullptr;
    void* m_context = nullptr;
};

int callbackTrampoline(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                       PaStreamCallbackFlags, void* userData)
{
    // The user data is the pointer open passed, of exactly this class, so the cast back is valid.
    return static_cast<PortAudioCallbackStream*>(userData)->render(input, output, frames);
}
}

std::unique_ptr<AudioBackend::Scope> PortAudioBackend::enter()
{
    return std::make_unique<PortAudioScope>();
}

int PortAudioBackend::version()
{
    return portaudio::System::version();
}

std::unique_ptr<AudioStream> PortAudioBackend::createBlockingStream()
{
    return std::make_unique<PortAudioBlockingStream>();
}

std::vector<AudioDeviceInfo> PortAudioBackend::devices()
{
    return translated([] {
        // Starts the library for this call if no scope is alive. The device references below
        // belong to the system it keeps, so the list is filled before it goes.
        portaudio::AutoSystem keep;
        portaudio::System& system = portaudio::System::instance();
        std::vector<AudioDeviceInfo> list;
        const int count = system.deviceCount();
        for (int i = 0; i < count; ++i)
        {
            portaudio::Device& device = system.deviceByIndex(i);
            AudioDeviceInfo info;
            // This index is what outputDevice and inputDevice take in the stream parameters.
            // PortAudio numbers devices anew at each full start, so it may not fit after a
            // restart.
            info.index = i;
            info.name = device.name() != nullptr ? device.name() : "";
            info.maxInputChannels = device.maxInputChannels();
            info.maxOutputChannels = device.maxOutputChannels();
            info.defaultInput = device.isSystemDefaultInputDevice();
            info.defaultOutput = device.isSystemDefaultOutputDevice();
            info.defaultLowInputLatency = device.defaultLowInputLatency();
            info.defaultLowOutputLatency = device.defaultLowOutputLatency();
            info.defaultHighInputLatency = device.defaultHighInputLatency();
            info.defaultHighOutputLatency = device.defaultHighOutputLatency();
            list.push_back(info);
        }
        return list;
    });
}

int PortAudioBackend::defaultOutputDevice()
{
    // Without a started library the query would return an error code instead of a device.
    portaudio::AutoSystem keep;
    const PaDeviceIndex index = Pa_GetDefaultOutputDevice();
    // Here -1 means that there is no default device, whereas in stream parameters a negative
    // device asks for the default one: test the result before passing it on.
    return index == paNoDevice ? -1 : index;
}

int PortAudioBackend::defaultInputDevice()
{
    portaudio::AutoSystem keep;
    const PaDeviceIndex index = Pa_GetDefaultInputDevice();
    return index == paNoDevice ? -1 : index;
}

std::unique_ptr<AudioCallbackStream> PortAudioBackend::createCallbackStream()
{
    return std::make_unique<PortAudioCallbackStream>();
}
