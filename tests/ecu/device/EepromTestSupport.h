#pragma once

#include "ecu/device/QuorTuneControllerIF.h"

#include "ecu/eculink/ECUInfo.h"
#include "ecusim/EcuSimulator.h"

#include <vector>

namespace EepromTestSupport
{
// Records what a download asks of the application controller; its device is in the mode set.
class FakeTuneController : public QuorTuneControllerIF
{
public:
    void startDevice(bool start) override { calls.push_back(start); }
    DeviceInfo getConnectionInfo() const override
    {
        DeviceInfo info;
        info.setDeviceMode(mode);
        return info;
    }

    int mode = ECUInfo::Man;
    std::vector<bool> calls;
};

// An image in which no two neighbouring bytes and no two blocks are alike.
inline EcuSimulator::Bytes patternImage()
{
    EcuSimulator::Bytes image(EcuSimulator::kEepromSize);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>((i * 7 + i / 256) & 0xFF);
    return image;
}
}
