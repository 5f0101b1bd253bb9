#pragma once

#include "tuning/aim/AIMCustomValues.h"

#include <wx/string.h>

// The words the main display of the Orbel display and of an AiM dash is described in: the
// fixed AiM value kinds, the dot formats and patterns of the two rows, the text a value shows
// on a row of seven-segment digits, the places of the custom channels in the mode lists, the
// names of the custom live symbols and the bounds of a custom channel's numbers.
class AimDisplayVocabulary
{
public:
    // Digits of the top row and of the bottom row.
    static constexpr int TOP_DIGITS = 3;
    static constexpr int BOTTOM_DIGITS = 4;
    // Slots are numbered 0 to this.
    static constexpr int LAST_SLOT = 7;
    // Bounds of a custom channel's numbers; the addend spans the 16 bits of a value less 8192.
    static constexpr int CHANNEL_MIN = 0;
    static constexpr int CHANNEL_MAX = 255;
    static constexpr double MULTIPLIER_MIN = 0.0;
    static constexpr double MULTIPLIER_MAX = 2.0;
    static constexpr double ADDEND_MIN = -8192.0;
    static constexpr double ADDEND_MAX = 57343.0;

    // The fixed kind of a mode name, matched exactly; any other name gives a record of "-"
    // texts with no dot position.
    static AIMCustomValues getAimValueKind(const wxString& modeName);

    // The row text of a value: its integer part in 3 (top) or 4 (bottom) places, the leading
    // place a letter from 10 up, a dot put in by the position; an overflow text when it does
    // not fit, or is no number at all.
    static wxString formatSegmentValue(double value, bool top, int dotPosition);

    // "XX.X", "X.XX" or "No Dot" for the top row; "XXX.X", "XX.XX", "X.XXX" or "No Dot" below.
    static wxString dotFormat(bool top, int dotPosition);
    // What a row shows with no value: blanks for the digits and the dot in its place.
    static wxString dotPattern(bool top, int dotPosition);

    // The highest slot the display uses, from its stored setting.
    static int maxDisplayState(int stored);

    // The custom channel (0 to 4) that the mode at the position of a row's list stands for,
    // or -1.
    static int customChannelAt(bool top, int position);
    // The live symbol of a custom channel's value: position "tt", "tb", "bt" or "bb" (which
    // preview, then which row).
    static wxString customSymbolName(int channelId, const wxString& position);

    // A text read as a number for a bound check: 0 when it is no number. An integer that does
    // not fit counts by its size, so it is still held to the bounds.
    static double parseNumber(const wxString& text, bool integer);
    // The text itself within the bounds, else the bound it passed written with the format.
    static wxString clampNumberText(const wxString& text, double low, double high, const wxString& format,
                                    bool integer);
    // One row of the channel catalogue as a record, its numbers held to the bounds a typed
    // value is held to.
    static AIMCustomValues channelRecordFromRow(const wxString& channelId, const wxString& a, const wxString& b,
                                                const wxString& conversion, const wxString& dotTop,
                                                const wxString& dotBottom);

private:
    AimDisplayVocabulary() = delete;
};
