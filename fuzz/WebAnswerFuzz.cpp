// Any header bytes, cut into any blocks, through the header collector and the file-name
// search, then any status and body size through the result choice: the collected text is
// 7-bit, a found name is at least 2 characters of [A-Za-z0-9._-], never dots only, and
// appears quoted after "filename=" in the text; every answer gets a code from 0 to 4, and
// code 0 for a file only with such a name.
#include "foundation/web/WebUpdateRequest.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// The input: a status selector, a flags byte, a block-size byte, then the header bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const long kStatuses[] = {0, 200, 200, 200, 302, 404, 500, 204};
    const long status = kStatuses[data[0] % 8];
    const bool complete = data[1] & 1;
    const bool expectFile = data[1] & 2;
    const size_t bodySize = data[1] >> 2;
    const size_t block = 1 + data[2] % 64;
    std::vector<char> headers(data + 3, data + size);

    wxString collected;
    for (size_t at = 0; at < headers.size(); at += block)
    {
        const size_t count = std::min(block, headers.size() - at);
        fuzzCheck(onHeaderData(headers.data() + at, 1, count, &collected) == count);
    }
    fuzzCheck(onHeaderData(headers.data(), 1, headers.size(), nullptr) == headers.size());
    for (const wxUniChar c : collected)
        fuzzCheck(c.GetValue() < 128);

    const wxString name = findHeaderFileName(collected);
    if (!name.empty())
    {
        fuzzCheck(name.length() >= 2);
        bool dotsOnly = true;
        for (const wxUniChar c : name)
        {
            fuzzCheck((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-');
            dotsOnly = dotsOnly && c == '.';
        }
        fuzzCheck(!dotsOnly);
        fuzzCheck(collected.Contains("filename=\"" + name + "\""));
    }

    wxString fileName;
    const int code = classifyWebAnswer(status, complete, bodySize, expectFile, collected, &fileName);
    fuzzCheck(code >= 0 && code <= 4);
    if (status == 0)
        fuzzCheck(code == 1);
    if (code == 0)
    {
        fuzzCheck(status == 200 && complete && bodySize >= 2);
        fuzzCheck(expectFile ? fileName == name && !name.empty() : fileName.empty());
    }
    fuzzCheck(!getResponseText(code).empty());
    return 0;
}
