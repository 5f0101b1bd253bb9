#pragma once

#include "ecu/eculink/TxData.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// How the lock windows read what the user typed and what they send for it: the idle-air and
// ignition lock texts and the tachometer's three bytes. Every builder refuses a value outside
// its range, so nothing out of range can go out.
class LockCommandBuilder
{
public:
    static constexpr int kIdleAirMax = 255;
    static constexpr int kIgnitionMax = 255;
    static constexpr int kTachometerMin = -1;
    static constexpr int kTachometerMax = 3900;
    // The tachometer's base frequency, which the divider divides.
    static constexpr int kTachometerBase = 3900;
    static constexpr unsigned char kTachometerCommand = 0x58;

    // A decimal number with a full stop, whatever the locale: leading blanks, a sign, digits
    // with at most one point, an exponent; nothing after it. Infinite results are refused.
    static bool readNumber(const wxString& text, double& value);
    // The number truncated toward zero; false when it does not fit an int.
    static bool truncate(double number, int& value);
    // Truncated toward zero, held within the int range.
    static int saturated(double number);
    // readNumber, then truncate.
    static bool readInteger(const wxString& text, int& value);

    // "Manmdi%02Xmbye": 0 switches the lock off, 1 to 255 hold the valve there.
    static bool idleAirText(int position, wxString& text);
    // "Manmda%02Xmbye" with the advance in quarter degrees, 0 to 255.
    static bool ignitionText(int quarterDegrees, wxString& text);
    // 'X', 1 (0 for -1, which switches the output off) and the low byte of the divider, for
    // -1 to 3900.
    static bool tachometerFrame(int frequency, TxData& frame);
    static int tachometerDivider(int frequency);
    // "-1", then every whole 3900 / n above 15 once, in numeric order.
    static wxArrayString tachometerFrequencies();

private:
    LockCommandBuilder() = delete;
};
