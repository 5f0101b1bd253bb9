// The SD-card download panel's texts over any input: the GPS time of a log's summary in
// every zone, and property values under the keys that are shown whole and any other.
// Byte 0 picks the zone (27 choices, the last one Local) and byte 1 the key; the rest is
// the text. A GPS time comes out empty, as "not present", or as a time that reads again;
// a fixed zone moves it by whole hours. A cut value is the start of the uncut one.
#include "tools/sdcard/SDCardDownloadFormat.h"

#include "FuzzSupport.h"

#include <wx/variant.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initFuzzEnvironment();
    if (size < 2)
        return 0;
    const int choice = data[0] % 27;
    const int zone = choice == 26 ? SDCardDownloadFormat::kLocalZone : choice - 13;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data + 2), size - 2);

    const wxString shown = SDCardDownloadFormat::gpsTime(text, zone);
    long long in = 0;
    const bool reads = SDCardDownloadFormat::parseGpsTime(text, in);
    if (text == "not present")
        fuzzCheck(shown == text);
    else if (!reads)
        fuzzCheck(shown.empty());
    else
    {
        long long out = 0;
        fuzzCheck(SDCardDownloadFormat::parseGpsTime(shown, out) || shown.empty());
        if (zone != SDCardDownloadFormat::kLocalZone && !shown.empty())
            fuzzCheck(out - in == static_cast<long long>(zone) * 3600);
    }

    static const char* const keys[] = {"FW version", "Serial #", "GPS DateTime", "Max RPM"};
    const wxString key = keys[data[1] % 4];
    const wxString whole = wxVariant(text).GetString();
    const wxString value = SDCardDownloadFormat::valueText(key, wxVariant(text));
    fuzzCheck(whole.StartsWith(value));
    if (key == "FW version" || key == "Serial #")
        fuzzCheck(value == whole);

    // Four bytes of the text as a signed count, the range of the card's and the dialog's numbers.
    uint32_t word = 0;
    for (size_t i = 2; i < size && i < 6; ++i)
        word = word * 256 + data[i];
    const long seconds = static_cast<int32_t>(word);
    const wxString duration = SDCardDownloadFormat::duration(seconds);
    fuzzCheck(!duration.empty());
    (void)SDCardDownloadFormat::fileLine(static_cast<int>(data[1]), static_cast<unsigned>(seconds), data[0] & 1,
                                         data[1], data[0] & 2);
    return 0;
}
