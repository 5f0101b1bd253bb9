// Command texts of the firmware description and page tables become request bytes: whatever
// the text, a request is none or holds the text's bytes up to a NUL (one byte for a
// hexadecimal command) and the terminator in mode 2.
#include "ecu/eculink/TxData.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 4;
    const wxString command = wxString::From8BitData(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto tx = createTxData(command, mode);
    const int terminator = mode == 2 ? 1 : 0;
    if (tx)
    {
        fuzzCheck(tx->len >= 1 + terminator);
        fuzzCheck(!terminator || tx->data[tx->len - 1] == '.');
        const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
        const std::string text = input.substr(0, input.find('\0'));
        if (command.StartsWith("0x") || command.StartsWith("0X"))
        {
            // One byte: the value of the last two digits.
            const std::string last = text.substr(text.size() > 3 ? text.size() - 2 : 2);
            fuzzCheck(tx->len == 1 + terminator && tx->data[0] == std::stoul(last, nullptr, 16));
        }
        else
        {
            // The text's bytes up to its first NUL.
            fuzzCheck(tx->len == static_cast<int>(text.size()) + terminator &&
                      std::memcmp(tx->data, text.data(), text.size()) == 0);
        }
    }
    if (size >= 3)
    {
        const auto pair = createTxData(data[1] | (data[2] << 8), data[0], mode);
        fuzzCheck(pair && pair->len == 2 + terminator && pair->data[0] == data[1] && pair->data[1] == data[0]);
        fuzzCheck(!terminator || pair->data[2] == '.');
    }
    return 0;
}
