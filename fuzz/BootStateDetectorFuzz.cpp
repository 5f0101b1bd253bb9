// Plays arbitrary boot-loader answers to the boot-state detector, as the exchange driver
// would. The first byte chooses flood mode (bit 0); every further byte is received as it is,
// except that 0xFF starts a pair: 0xFF 0xFF receives 0xFF, 0xFF 0 is a pass without a byte,
// and 0xFF 1 lets the time-out expire. When the input ends the time-out expires: whatever
// came, the detector must then be finished and have reported exactly once, an identity it
// reports must be one the answer can give, and it only ever sends "S" or the marker request.
#include "foundation/config/BootFileType.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/BootStateDetector.h"
#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/TimeoutListener.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
const uint8_t kMarkerRequest[] = {0x41, 0xFB, 0x80, 0x44, 0x6C, 0x6C};
const int kCodes[] = {-1, 50, 51, 52, 53, 54, 55, 56, 80, 114};

struct Reports : BootStateListener, TimeoutListener
{
    void OnBootStateDetected(const FirmwareInfo& detected) override
    {
        info = detected;
        ++detections;
    }
    void OnTimeout() override { ++timeouts; }

    FirmwareInfo info;
    int detections = 0;
    int timeouts = 0;
};

bool knownCode(int code)
{
    for (const int known : kCodes)
    {
        if (code == known)
            return true;
    }
    return false;
}

// One pass of the driver; whether the detector finished in it.
bool pass(BootStateDetector& detector, bool floodMode, uint8_t byte, int received)
{
    uint8_t buffer[CommunicationBase::kBufferSize];
    int length = 0;
    detector.prepare();
    detector.write(buffer, length);
    const bool s = length == 1 && buffer[0] == 'S';
    const bool marker = !floodMode && length == static_cast<int>(sizeof kMarkerRequest) &&
                        std::memcmp(buffer, kMarkerRequest, sizeof kMarkerRequest) == 0;
    fuzzCheck(length == 0 || s || marker);
    fuzzCheck(!floodMode || s);
    detector.read(&byte, received);
    return detector.isFinished();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool floodMode = (data[0] & 1) != 0;
    Reports reports;
    BootStateDetector detector(&reports, &reports, floodMode);
    detector.m_timeout = 10000;
    detector.setIdleSleep(0);

    bool finished = false;
    size_t next = 1;
    while (next < size && !finished)
    {
        uint8_t byte = data[next++];
        int received = 1;
        if (byte == 0xFF && next < size)
        {
            const uint8_t code = data[next++];
            if (code != 0xFF)
            {
                received = 0;
                if (code == 1)
                    detector.m_timer.start(0);
            }
        }
        finished = pass(detector, floodMode, byte, received);
    }
    // Two passes: a detector that has not written yet starts its time-out in the first.
    for (int i = 0; i < 2 && !finished; ++i)
    {
        detector.m_timer.start(0);
        finished = pass(detector, floodMode, 0, 0);
    }
    fuzzCheck(finished);
    fuzzCheck(reports.detections + reports.timeouts == 0);
    detector.finish();
    fuzzCheck(reports.detections + reports.timeouts == 1);
    if (reports.detections == 1)
    {
        const FirmwareInfo& info = reports.info;
        fuzzCheck(info.getDevice() == 1 || info.getDevice() == 2);
        fuzzCheck(knownCode(info.getBootloaderVersion()));
        fuzzCheck(info.getBootFileType() >= BOOT_HEX && info.getBootFileType() < BOOT_UNKNOWN);
        // Nothing but the serial text can name an image other than the loader's own.
        if (info.getSerialNumber().empty())
            fuzzCheck(info.getBootFileType() == BOOT_CHEX);
    }
    return 0;
}
