// Arbitrary bytes as the lines of an Intel HEX file for the record utility (IntelHex): each
// line copied, its line end stripped, classified and parsed (parseLine); every data record
// is put into a page. The first two bytes choose the page size (0 to 1023, beyond the
// largest page too). A parsed record must hold the address its bytes and the base say, and a page
// must start on a page boundary.
#include "formats/filereaders/IntelHex.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    // The utility reports every refused line on standard output; libFuzzer speaks on the
    // error output, which stays.
    if (!std::freopen("/dev/null", "w", stdout))
        std::fprintf(stderr, "standard output stays open\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    IntelHex hex;
    IntelHex::Page page;
    page.pageSize = static_cast<uint16_t>(((data[0] << 8) | data[1]) % 1024);
    hex.resetPage(page);
    const size_t pageSize = page.pageSize > IntelHex::kMaxPageSize ? IntelHex::kMaxPageSize : page.pageSize;

    // Lines as the file reader hands them over: cut at the line feed, which stays on.
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string raw = text.substr(start, end - start);
        start = end;

        char* line = IntelHex::copyText(raw.c_str());
        fuzzCheck(line != nullptr);
        IntelHex::stripLineEnd(line);
        const size_t length = std::strlen(line);
        fuzzCheck(length <= raw.size());
        const int kind = IntelHex::isDataLine(line);
        fuzzCheck(kind == (length == 0 ? -1 : line[0] == '#' ? 0 : 1));
        if (kind == 1)
        {
            const uint32_t base = hex.getBase();
            IntelHex::Record record;
            const int result = hex.parseLine(line, record);
            fuzzCheck(result == 0 || result == -1 || result == -2 || result == -3);
            if (result != -1)
                fuzzCheck(record.count >= 5 && record.count <= IntelHex::kRecordBytes);
            if (result == 0)
            {
                fuzzCheck(IntelHex::recordCheckSum(record) == 0);
                fuzzCheck(record.address == IntelHex::recordAddress(record) + base);
                hex.fillPage(record, page);
                fuzzCheck(pageSize == 0 ? !page.filled : page.filled && page.baseAddress % pageSize == 0);
            }
        }
        delete[] line;
    }
    for (int value = -1; value <= 16; ++value)
    {
        const char digit = IntelHex::nibbleToHex(value);
        fuzzCheck(value < 0 || value > 15 ? digit == 0 : IntelHex::hexToNibble(digit) == value);
    }
    return 0;
}
