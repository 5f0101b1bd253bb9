// A display value and dot position from any bytes through the row text, and the three number
// texts of a channel catalogue row through the bounds of typed values: a row text is short,
// drawn only from the display's characters, has at most one dot and no dot on an overflow;
// a held text reads within its bounds, and one that read within them stays as it was.
#include "tuning/aim/AimDisplayVocabulary.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

namespace
{
wxString textOf(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    return text.empty() && size > 0 ? wxString::From8BitData(reinterpret_cast<const char*>(data), size) : text;
}

void checkRowText(double value, bool top, int dot)
{
    const wxString text = AimDisplayVocabulary::formatSegmentValue(value, top, dot);
    const size_t digits = top ? AimDisplayVocabulary::TOP_DIGITS : AimDisplayVocabulary::BOTTOM_DIGITS;
    fuzzCheck(!text.empty() && text.length() <= digits + 1);
    fuzzCheck(text.find_first_not_of("0123456789AbcdEF-.U") == wxString::npos);
    const bool overflow = text.EndsWith("U");
    const size_t dots = size_t(text.Freq('.'));
    fuzzCheck(dots <= 1);
    fuzzCheck(!overflow || dots == 0);
    fuzzCheck(overflow || text.length() == digits + dots);
    const bool dotPlace = top ? (dot == 0 || dot == 1) : (dot >= 0 && dot <= 2);
    fuzzCheck(overflow || (dots == 1) == dotPlace);
}

void checkHeld(const wxString& raw, const wxString& held, double low, double high, bool integer)
{
    const double before = AimDisplayVocabulary::parseNumber(raw, integer);
    const double after = AimDisplayVocabulary::parseNumber(held, integer);
    fuzzCheck(after >= low && after <= high);
    if (before >= low && before <= high)
        fuzzCheck(held == raw);
}
}

// The input: eight bytes of a double, four of the dot position, then the channel id, a and b
// texts split at zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    double value = 0.0;
    int32_t dot = 0;
    if (size >= sizeof value)
        std::memcpy(&value, data, sizeof value);
    if (size >= sizeof value + sizeof dot)
        std::memcpy(&dot, data + sizeof value, sizeof dot);
    for (bool top : {true, false})
    {
        checkRowText(value, top, dot);
        checkRowText(double(dot), top, int(value == value ? dot & 7 : 0));
    }

    wxString texts[3];
    size_t at = size >= sizeof value + sizeof dot ? sizeof value + sizeof dot : size;
    for (wxString& text : texts)
    {
        const uint8_t* end = at < size ? static_cast<const uint8_t*>(std::memchr(data + at, 0, size - at)) : nullptr;
        const size_t length = end ? size_t(end - (data + at)) : size - at;
        text = textOf(data + at, length);
        at = end ? at + length + 1 : size;
    }
    const AIMCustomValues record =
        AimDisplayVocabulary::channelRecordFromRow(texts[0], texts[1], texts[2], "c", "t", "b");
    checkHeld(texts[0], record.channel, AimDisplayVocabulary::CHANNEL_MIN, AimDisplayVocabulary::CHANNEL_MAX, true);
    checkHeld(texts[1], record.a, AimDisplayVocabulary::MULTIPLIER_MIN, AimDisplayVocabulary::MULTIPLIER_MAX, false);
    checkHeld(texts[2], record.b, AimDisplayVocabulary::ADDEND_MIN, AimDisplayVocabulary::ADDEND_MAX, false);
    fuzzCheck(record.conversion == "c" && record.dotTop == "t" && record.dotBottom == "b");
    return 0;
}
