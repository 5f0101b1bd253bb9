#pragma once

#include "foundation/platform/AudioCallbackStream.h"
#include "foundation/platform/AudioDeviceInfo.h"

#include <memory>
#include <vector>

// What a sound stream is opened with: 16-bit interleaved samples, on the default devices
// unless a device index is given.
struct AudioStreamParameters
{
    double sampleRate = 44100.0;
    unsigned long framesPerBuffer = 1024;
    int outputChannels = 2;
    // 0: play only.
    int inputChannels = 0;
    // -1: the system's default device of that direction.
    int outputDevice = -1;
    int inputDevice = -1;
    // Seconds; negative: the device's low default.
    double outputLatency = -1;
    double inputLatency = -1;
};

// A blocking sound stream. Failures are thrown as std::exception with a readable what().
class AudioStream
{
public:
    virtual ~AudioStream() = default;

    virtual void open(const AudioStreamParameters& parameters) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isActive() const = 0;
    // Blocks until the card took the frames.
    virtual void write(const void* frames, unsigned long count) = 0;
    virtual void read(void* frames, unsigned long count) = 0;
};

// The sound library: a scope keeps it initialised while it lives (and terminates it when it
// goes, if it is still initialised), and it makes the streams.
class AudioBackend
{
public:
    class Scope
    {
    public:
        virtual ~Scope() = default;
    };

    virtual ~AudioBackend() = default;

    virtual std::unique_ptr<Scope> enter() = 0;
    virtual int version() = 0;
    virtual std::unique_ptr<AudioStream> createBlockingStream() = 0;

    // The library keeps itself initialised while these run. A library without them lists no
    // device and makes no callback stream (null).
    virtual std::vector<AudioDeviceInfo> devices() { return {}; }
    // -1 when there is none.
    virtual int defaultOutputDevice() { return -1; }
    virtual int defaultInputDevice() { return -1; }
    virtual std::unique_ptr<AudioCallbackStream> createCallbackStream() { return nullptr; }
};
