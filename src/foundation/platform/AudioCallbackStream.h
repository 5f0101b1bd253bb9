#pragma once

struct AudioStreamParameters;

// Called on the sound library's own thread for every buffer of frames; 0 keeps the stream
// running. It must not wait, lock, allocate or log.
using AudioRenderCallback = int (*)(void* context, const void* input, void* output, unsigned long frames);

// A sound stream that pulls its frames through a callback. Failures are thrown as AudioError.
class AudioCallbackStream
{
public:
    virtual ~AudioCallbackStream() = default;

    // Whether the device accepts these parameters; nothing is opened.
    virtual bool isSupported(const AudioStreamParameters& parameters) = 0;
    virtual void open(const AudioStreamParameters& parameters, AudioRenderCallback callback, void* context) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // True also for a stream that is not open.
    virtual bool isStopped() const = 0;
};
