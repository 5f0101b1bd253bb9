#pragma once

#include "ecusim/EcuSimulator.h"
#include "ecusim/HeardCommands.h"

#include <memory>
#include <string>
#include <vector>

// The ECU's lock commands, installed on an EcuSimulator: the idle-air and ignition lock texts
// "Manmdi<2 hex>mbye" and "Manmda<2 hex>mbye", and the tachometer's three bytes 'X', on/off,
// divider. It records each in order, the texts as they are and the tachometer frame as
// "58 01 F2", and holds what they set. The commands have no answer. The tachometer bytes are
// taken in the Megatune mode only. In front of the byte filter installed, every 'X' and the
// two bytes after it are the tachometer's, so a page whose write byte is 'X' cannot be
// written; behind it, an 'X' is the tachometer's only where that filter leaves it, so a
// page write whose offset or value is 0x58 stays the page's.
class LockPersona
{
public:
    enum Order
    {
        IN_FRONT,
        BEHIND_PAGES
    };

    // What the ECU holds after the commands heard: 0 for a lock that is off.
    struct Held
    {
        int idleAirPosition = 0;
        int ignitionQuarterDegrees = 0;
        bool tachometerOn = false;
        int tachometerDivider = 0;
    };

    struct State : HeardCommands
    {
        Held held() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return now;
        }

        Held now;
        // The tachometer bytes taken so far, while a frame is open.
        std::vector<uint8_t> open;
        bool inFrame = false;
    };

    static constexpr uint8_t kTachometer = 0x58;

    static std::shared_ptr<State> install(EcuSimulator& ecu, Order order = IN_FRONT);
    // Whether the end of the bytes is one lock text; the text goes to text.
    static bool textAtEnd(const EcuSimulator::Bytes& received, std::string& text);
    static std::string frameText(const std::vector<uint8_t>& frame);
};
