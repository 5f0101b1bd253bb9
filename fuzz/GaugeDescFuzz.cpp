#include "viewers/widgets/QUORGaugeDesc.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// Bytes 0-15 are the scale ends, 16-19 the scale divisor (stored as the store would, 0 and
// negatives too), 20-23 the major divisions, 24 the label decimals; the rest is the number
// format. The labels must come out bounded and the value must print through the checked
// format only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 25)
        return 0;
    double lo = 0;
    double hi = 0;
    int32_t scale = 0;
    int32_t majorDiv = 0;
    std::memcpy(&lo, data, sizeof lo);
    std::memcpy(&hi, data + 8, sizeof hi);
    std::memcpy(&scale, data + 16, sizeof scale);
    std::memcpy(&majorDiv, data + 20, sizeof majorDiv);
    const int decimals = static_cast<int8_t>(data[24]);

    QUORGaugeDesc descriptor;
    descriptor.setLo(lo);
    descriptor.setHi(hi);
    descriptor.m_properties["scale"] = wxVariant(static_cast<long>(scale));
    descriptor.setMajorDiv(majorDiv);
    descriptor.setLD(decimals);
    descriptor.buildScaleLabels();
    if (descriptor.m_scaleLabels.GetCount() > 10001)
        __builtin_trap();

    const std::string format(reinterpret_cast<const char*>(data + 25), size - 25);
    descriptor.setNumFormat(wxString::FromUTF8(format.data(), format.size()));
    const wxString checked = descriptor.checkedNumFormat();
    if (checked != descriptor.getNumFormat() && checked != "%.0f")
        __builtin_trap();
    const wxString text = descriptor.formatValue(lo);
    // Two digits of width and precision at most: no value prints wider than this.
    if (text.length() > 400 + format.size())
        __builtin_trap();
    return 0;
}
