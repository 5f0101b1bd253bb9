#pragma once

#include "ecusim/EcuSimulator.h"
#include "ecusim/HeardCommands.h"

#include <memory>
#include <string>
#include <vector>

// The ECU's output tests and wide-band calibration switch, installed on an EcuSimulator: it
// records every "Manmdh<hex>bye" (an injector output test on or off), "Manmdn<hex>bye" (an
// ignition driver test) and "Manmde<digits>bye" (calibration mode) heard, in order, whatever the mode. The commands have no answer. It
// takes the texts ending in a hex digit and "bye"; other personas must not.
class OutputTestPersona
{
public:
    struct State : HeardCommands
    {
        // The code of the last "Manmdh" test command for the output (type and channel, the
        // polarity bit ignored), which sets its pin to that code's polarity; -1 when the output
        // was never tested. The saved code itself is the output switched off again.
        int lastOutputCode(int output) const;
    };

    static std::shared_ptr<State> install(EcuSimulator& ecu);
    // Whether the end of the bytes is one such command; the command goes to text.
    static bool commandAtEnd(const EcuSimulator::Bytes& received, std::string& text);
};
