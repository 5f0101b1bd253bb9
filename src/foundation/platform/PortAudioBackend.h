/*
 * Implements the audio layer's backend interface without naming a PortAudio type in its
 * signatures; streams are opened within the lifetime of the scope from enter.
 */
#pragma once

#include "foundation/platform/AudioStream.h"

// The sound card through PortAudio's C++ binding.
class PortAudioBackend : public AudioBackend
{
public:
    std::unique_ptr<Scope> enter() override;
    int version() override;
    std::unique_ptr<AudioStream> createBlockingStream() override;
    std::vector<AudioDeviceInfo> devices() override;
    int defaultOutputDevice() override;
    int defaultInputDevice() override;
    std::unique_ptr<AudioCallbackStream> createCallbackStream() override;
};
