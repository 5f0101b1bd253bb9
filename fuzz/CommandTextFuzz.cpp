// Command texts of the firmware description and page tables become request bytes: whatever
// the text, a request is none or holds the text's bytes (one byte for a hexadecimal command)
// and the terminator in mode 2.
#include "comm/TxData.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 4;
    const wxString command = wxString::From8BitData(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto tx = createTxData(command, mode);
    if (tx)
    {
        const int terminator = mode == 2 ? 1 : 0;
        fuzzCheck(tx->len >= 1 + terminator && tx->len <= static_cast<int>(command.length()) + terminator);
        fuzzCheck(!terminator || tx->data[tx->len - 1] == '.');
    }
    if (size >= 3)
    {
        const auto pair = createTxData(data[1] | (data[2] << 8), data[0], mode);
        fuzzCheck(pair && pair->len == (mode == 2 ? 3 : 2) && pair->data[0] == data[1]);
    }
    return 0;
}
