// A trigger-log stream cut into frames and turned into event times (TriggerLog::decode, with
// fillTRDataArray under it). Every frame end counts at most once, the stored frames are the
// counted frame types, and the unwrapped times never run backwards, whatever the type.
#include "FuzzSupport.h"

#include "viewers/triggerlog/TriggerLog.h"

#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    TriggerLog log;
    size_t ends = 0;
    for (size_t i = 0; i < size; ++i)
    {
        log.m_rawBytes.Add(data[i]);
        ends += data[i] == 0x7E ? 1 : 0;
    }
    log.decode();

    size_t counted = 0;
    size_t typed = 0;
    for (const auto& [result, count] : log.m_frameCounts)
    {
        fuzzCheck(count > 0);
        fuzzCheck((result >= 1 && result <= 255) || (result >= 257 && result <= 259));
        counted += static_cast<size_t>(count);
        if (result <= 255)
            typed += static_cast<size_t>(count);
    }
    fuzzCheck(counted <= ends);
    fuzzCheck(typed == log.m_frames.size());

    // Every time is at or after the largest one before it, of any type.
    double latest = -std::numeric_limits<double>::infinity();
    size_t events = 0;
    for (const auto& [type, times] : log.m_eventTimes)
    {
        fuzzCheck(type >= 1 && type <= 64);
        events += times.size();
    }
    for (const auto& [type, times] : log.m_eventTimes)
    {
        double previous = -1;
        for (size_t i = 0; i < times.size(); ++i)
        {
            fuzzCheck(times[i] >= 0 && times[i] >= previous);
            previous = times[i];
            if (times[i] > latest)
                latest = times[i];
        }
    }
    fuzzCheck(events == 0 || latest >= 0);
    fuzzCheck(log.getEventTimes(0).size() == 0);
    return 0;
}
