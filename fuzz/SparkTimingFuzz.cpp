// Arbitrary bytes as trigger settings and engine values for the firmware's spark and dwell
// arithmetic (`Trigger`): it always ends, and a phase it reports is a position of the wheel
// or the no-timing mark with both times untouched.
#include "tuning/ecusetup/Trigger.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxSetAssertHandler(abortOnWxAssert);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t bytes[20] = {};
    std::memcpy(bytes, data, size < sizeof(bytes) ? size : sizeof(bytes));
    auto word = [&](int at) { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); };
    TriggerConfig config;
    config.crankdeg = word(0);
    config.config11 = bytes[2];
    config.ign_tdcdelay = word(3);
    config.trigger_tooth = bytes[5];
    config.toothw16 = word(6);
    config.tooth_wheel = bytes[8];
    config.another_trigger_tooth = bytes[9];
    config.primary_trigger = bytes[10];
    config.secondary_trigger = bytes[11];
    TriggerEngine engine;
    engine.rpm_period = uint32_t(word(12)) | (uint32_t(word(14)) << 16);
    engine.dwell = word(16);
    engine.proposed_trig2spark = 0x1234;
    engine.proposed_trig2dwell = 0x4321;
    Trigger trigger;
    trigger.calcSparkAndDwell(config.crankdeg, config, engine);
    if (engine.proposed_spark_phase == Trigger::kNoTiming && engine.proposed_dwell_phase == Trigger::kNoTiming &&
        engine.proposed_trig2spark == 0x1234)
    {
        fuzzCheck(engine.proposed_trig2dwell == 0x4321);
        return 0;
    }
    fuzzCheck(engine.proposed_trig2spark != 0xFFFF);
    // The spark tooth is never a missing position.
    fuzzCheck(!trigger.isMissingTooth(engine.proposed_spark_phase, config.another_trigger_tooth));
    fuzzCheck(!trigger.isMissingTooth(engine.proposed_dwell_phase, config.another_trigger_tooth));
    return 0;
}
