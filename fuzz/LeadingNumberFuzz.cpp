// Arbitrary bytes as a value typed into the trigger test window (`LeadingNumber`): read as a
// number it never fails, and reading the integer of a text of plain digits agrees with the
// C library's.
#include "foundation/common/LeadingNumber.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxSetAssertHandler(abortOnWxAssert);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const wxString text = wxString::From8BitData(bytes.data(), bytes.size());
    const double value = LeadingNumber::readDouble(text);
    fuzzCheck(!std::isnan(value));
    const int64_t integer = LeadingNumber::readInteger(text);
    // Up to 18 digits nothing wraps: the C library reads the same.
    if (size > 0 && size <= 18 && bytes.find_first_not_of("0123456789") == std::string::npos)
    {
        fuzzCheck(integer == std::strtoll(bytes.c_str(), nullptr, 10));
        fuzzCheck(value == std::strtod(bytes.c_str(), nullptr));
    }
    return 0;
}
