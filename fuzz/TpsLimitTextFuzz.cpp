// Arbitrary bytes as the text of a new limit field of the throttle calibration's last page
// (the field's filter keeps typing to digits, but a paste brings anything). The limit is
// always one byte, and the field's leading digits give it when their number fits.
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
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
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    const int limit = TPSCalibrationWizardFinishedPage::readLimit(text);
    fuzzCheck(limit >= 0 && limit <= 255);
    size_t digits = 0;
    while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9')
        ++digits;
    if (!text.empty() && digits > 0 && digits <= 9)
    {
        const long expected = std::stol(bytes.substr(0, digits));
        fuzzCheck(limit == (expected > 255 ? 255 : static_cast<int>(expected)));
    }
    if (digits == 0)
        fuzzCheck(limit == 0);
    return 0;
}
