#pragma once

#include "ecusim/ConfigTextPersona.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/LockPersona.h"
#include "ecusim/MegatunePersona.h"
#include "ecusim/OutputTestPersona.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "ecusim/SdCardPersona.h"
#include "ecusim/TriggerLogPersona.h"

#include <atomic>
#include <memory>
#include <thread>

// The K5's tools beside its run-time protocol, as the sample firmware has them: the SD card
// with a few logs, the trigger log streaming at the ECU's pace, the output tests, the lock
// commands, and the configuration text a download reads. Install it on a simulator whose own
// byte filter is in place; a thread of its own paces the trigger frames until it is destroyed.
class SampleEcuTools
{
public:
    // The card's directory names the sample firmware's version; the configuration text is
    // that of the loaded firmware, made from the pages as they are when it is asked for
    // (burned values included), or from the default pages without a persona.
    SampleEcuTools(EcuSimulator& ecu, const SampleFirmwareEcu& firmware, const MegatunePersona* pages);
    ~SampleEcuTools();

    SampleEcuTools(const SampleEcuTools&) = delete;
    SampleEcuTools& operator=(const SampleEcuTools&) = delete;

    std::shared_ptr<SdCardPersona::Card> card;
    std::shared_ptr<TriggerLogPersona::State> triggerLog;
    std::shared_ptr<OutputTestPersona::State> outputTests;
    std::shared_ptr<LockPersona::State> locks;
    std::shared_ptr<ConfigTextPersona::Counters> configText;

private:
    EcuSimulator& m_ecu;
    std::atomic<bool> m_stop{false};
    std::thread m_pacer;
};
