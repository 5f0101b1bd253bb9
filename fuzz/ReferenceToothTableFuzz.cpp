// The reading of a recommended reference tooth table, as the trigger panel's Apply hands it
// over: any text. It keeps at most one number per comma-separated piece, and the numbers it
// keeps, written back as the panel writes a table, read back as the same numbers.
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initFuzzEnvironment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString text = wxString::FromUTF8(bytes.c_str(), bytes.size());
    const std::vector<long> numbers = TriggerSettingsVisualPanel::parseReferenceTable(text);
    fuzzCheck(numbers.size() <= size_t(text.Freq(',')) + 1);
    fuzzCheck(!text.empty() || numbers.empty());

    wxString written;
    for (size_t i = 0; i < numbers.size(); ++i)
        written += wxString::Format(i == 0 ? "%ld" : ", %ld", numbers[i]);
    fuzzCheck(TriggerSettingsVisualPanel::parseReferenceTable(written) == numbers);
    return 0;
}
