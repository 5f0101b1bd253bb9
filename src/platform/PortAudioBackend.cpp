/*
 * Implements the audio interfaces on PortAudio with blocking streams on the default devices. The
 * scope returned by enter keeps PortAudio initialised for as long as it lives, so it has to exist
 * before a stream is opened and outlast its use. A stream is then opened, started, written or
 * read, stopped and closed; PortAudio errors leave these calls as exceptions.
 */
#include "platform/PortAudioBackend.h"

#include <portaudiocpp/AutoSystem.hxx>
#include <portaudiocpp/BlockingStream.hxx>
#include <portaudiocpp/Device.hxx>
#include <portaudiocpp/DirectionSpecificStreamParameters.hxx>
#include <portaudiocpp/Exception.hxx>
#include <portaudiocpp/SampleDataFormat.hxx>
#include <portaudiocpp/StreamParameters.hxx>
#include <portaudiocpp/System.hxx>

namespace
{
// Works through its member alone: constructing it initialises PortAudio and destroying it
// terminates PortAudio.
class PortAudioScope : public AudioBackend::Scope
{
    portaudio::AutoSystem m_system;
};

class PortAudioBlockingStream : public AudioStream
{
public:
    void open(const AudioStreamParameters& parameters) override
    {
        portaudio::System& system = portaudio::System::instance();
        // A direction with no channels keeps these null parameters, and its default device is
        // never asked for; a playback-only stream therefore needs no input device.
        portaudio::DirectionSpecificStreamParameters output = portaudio::DirectionSpecificStreamParameters::null();
        portaudio::DirectionSpecificStreamParameters input = portaudio::DirectionSpecificStreamParameters::null();
        if (parameters.outputChannels > 0)
        {
            portaudio::Device& device = system.defaultOutputDevice();
            // Samples are interleaved 16-bit integers: with 2 channels, 256 frames take 1024
            // bytes.
            output = portaudio::DirectionSpecificStreamParameters(device, parameters.outputChannels, portaudio::INT16,
                                                                  true, device.defaultLowOutputLatency(), nullptr);
        }
        if (parameters.inputChannels > 0)
        {
            portaudio::Device& device = system.defaultInputDevice();
            input = portaudio::DirectionSpecificStreamParameters(device, parameters.inputChannels, portaudio::INT16,
                                                                 true, device.defaultLowInputLatency(), nullptr);
        }
        // Input comes before output here; swapping them would exchange the two directions.
        m_stream.open(portaudio::StreamParameters(input, output, parameters.sampleRate, parameters.framesPerBuffer,
                                                  paClipOff));
    }
    void start() override { m_stream.start(); }
    void stop() override
    {
        // An unopened stream cannot be asked whether it is stopped, so isOpen comes first;
        // stopping twice does nothing.
        if (m_stream.isOpen() && !m_stream.isStopped())
            m_stream.stop();
    }
    void close() override
    {
        if (m_stream.isOpen())
            m_stream.close();
    }
    bool isOpen() const override { return m_stream.isOpen(); }
    bool isActive() const override { return m_stream.isOpen() && m_stream.isActive(); }
    // The count is in frames, not bytes or single samples, and the call blocks until all of them
    // are handed over.
    void write(const void* frames, unsigned long count) override { m_stream.write(frames, count); }
    void read(void* frames, unsigned long count) override { m_stream.read(frames, count); }

private:
    portaudio::BlockingStream m_stream;
};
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
