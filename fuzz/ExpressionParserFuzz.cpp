#include "formats/expressions/ExpressionParser.h"

#include "FuzzSupport.h"

#include <wx/strconv.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// The first byte chooses the flags and the text's reading (UTF-8 or one byte per character);
// one parser sees every variant in turn, so leftovers of a failed run meet the next one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const wxString expression = (mode & 4) ? wxString::FromUTF8(text, size - 1)
                                           : wxString(text, wxConvISO8859_1, size - 1);
    static ExpressionParser shared;
    shared.setVariable("rpm", 3000);
    ExpressionParser fresh;
    for (ExpressionParser* parser : {&shared, &fresh})
    {
        try
        {
            parser->parse(expression, (mode & 1) != 0, (mode & 2) != 0);
        }
        catch (const ExpressionException& e)
        {
            e.caretLine();
        }
        if (mode & 8)
            parser->reset();
    }
    return 0;
}
