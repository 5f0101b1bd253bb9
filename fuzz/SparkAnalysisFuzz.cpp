// The spark analysis's outside input, the first byte choosing the entry and the trigger type:
// any pulse-train packet (sequence byte, length and entries as they come, payload cut to what
// the length byte says), or any 16-bit samples as a sound block with any channel count. The
// analysis never reads past what it was given and never divides by nothing; its speed is
// what its constant says, and the histograms keep their counts in range.
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/SignalProcessThread.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
const char* const kSparkFuzzTypes[] = {"m582", "s060", "l008"};

void checkSparkAnalysis(const SignalProcessThread& analysis, DoubleHash& values)
{
    fuzzCheck(analysis.getRpm() == uint16_t((analysis.getRpmConstant() * 3065u) >> 12));
    const Histogram& histogram = analysis.histogram();
    fuzzCheck(histogram.recentIndex() < Histogram::kRecentUsed);
    fuzzCheck(histogram.maxCount() >= 1);
    if (values.count("phase"))
        fuzzCheck(values["missing"] == 0.0 || values["missing"] == 1.0);
    if (values.count("pulse_width"))
        fuzzCheck(values["pulse_width"] >= 0.0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size < 2)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    RTDataMgrFacade manager;
    SignalProcessThread analysis(nullptr, &manager, manager.getValueMap());
    analysis.setTriggerType(kSparkFuzzTypes[(mode >> 1) % 3]);
    if ((mode & 1) == 0)
    {
        // Packets one after another, each its own heap copy of just its bytes.
        while (size >= 4)
        {
            const uint8_t length = data[3];
            const size_t available = size - 4 < length ? size - 4 : length;
            std::vector<uint8_t> payload(data + 4, data + 4 + available);
            payload.resize(length, 0);
            analysis.processPulseTrainseq(VORUPacket(data[1], 128, length, payload.data()));
            data += 4 + available;
            size -= 4 + available;
            checkSparkAnalysis(analysis, *manager.getValueMap());
        }
    }
    else
    {
        const unsigned channels = 1 + (mode >> 3) % 4;
        const size_t count = size / 2;
        std::unique_ptr<int16_t[]> samples(new int16_t[count ? count : 1]);
        std::memcpy(samples.get(), data, count * 2);
        const unsigned frames = unsigned(count / channels);
        analysis.processBlock(samples.get(), frames, channels);
        // A quiet wave at the end keeps the detectors moving on the same state.
        std::vector<int16_t> quiet(2 * 64, int16_t(data[0] << 8));
        analysis.processBlock(quiet.data(), 64, 2);
        checkSparkAnalysis(analysis, *manager.getValueMap());
    }
    return 0;
}
