#pragma once

#include <string>

// One sound device as the sound library lists it. Latencies in seconds.
struct AudioDeviceInfo
{
    int index = -1;
    std::string name;
    int maxInputChannels = 0;
    int maxOutputChannels = 0;
    bool defaultInput = false;
    bool defaultOutput = false;
    double defaultLowInputLatency = 0;
    double defaultLowOutputLatency = 0;
    double defaultHighInputLatency = 0;
    double defaultHighOutputLatency = 0;

    bool isInputOnly() const { return maxInputChannels > 0 && maxOutputChannels == 0; }
    bool isOutputOnly() const { return maxOutputChannels > 0 && maxInputChannels == 0; }
    bool isFullDuplex() const { return maxInputChannels > 0 && maxOutputChannels > 0; }
};
