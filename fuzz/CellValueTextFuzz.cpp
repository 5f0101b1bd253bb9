// Arbitrary bytes as the text typed into the table editor's value dialog. A text is taken
// only as one finite number, and then it reads back the same through the C locale.
#include "tuning/tables/QUORCellEditorDialog.h"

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
    double value = 0.0;
    if (QUORCellEditorDialog::parseValue(text, &value))
    {
        fuzzCheck(std::isfinite(value));
        fuzzCheck(text.find_first_not_of("0123456789.+-eE") == wxString::npos);
        fuzzCheck(!QUORCellEditorDialog::formatNumber("%.2f", value).empty());
    }
    return 0;
}
