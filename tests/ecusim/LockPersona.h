#pragma once

#include "ecusim/EcuSimulator.h"
#include "ecusim/HeardCommands.h"

#include <memory>
#include <string>
#include <vector>

// The ECU's lock commands, installed on an EcuSimulator: the idle-air and ignition lock texts
// "Manmdi<2 hex>mbye" and "Manmda<2 hex>mbye", and the tachometer's three bytes 'X', on/off,
// divider. It records each in order, the texts as they are and the tachometer frame as
// "58 01 F2". The commands have no answer. Its byte filter goes in front of the one installed
// and takes every 'X' with the two bytes after it in the Megatune mode, so a page whose write
// byte is 'X' cannot be written while it is installed.
class LockPersona
{
public:
    struct State : HeardCommands
    {
        // The tachometer bytes taken so far, while a frame is open.
        std::vector<uint8_t> open;
        bool inFrame = false;
    };

    static constexpr uint8_t kTachometer = 0x58;

    static std::shared_ptr<State> install(EcuSimulator& ecu);
    // Whether the end of the bytes is one lock text; the text goes to text.
    static bool textAtEnd(const EcuSimulator::Bytes& received, std::string& text);
    static std::string frameText(const std::vector<uint8_t>& frame);
};
