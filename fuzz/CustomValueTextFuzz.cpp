// Any property text through the custom value gauge's parser, then composed with any values:
// a parse either fails with a message and nothing else, or gives pieces of the two kinds,
// trimmed comma-free expressions and names that do not start with a digit; composing and
// each formatter alone never crash and never leave a doubled tilde.
#include "formats/expressions/CustomValueTextFormat.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

// The input: the property text (UTF-8), a zero byte, then eight bytes per value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = end ? static_cast<size_t>(end - data) : size;
    const wxString definition = wxString::FromUTF8(reinterpret_cast<const char*>(data), textSize);

    CustomValueTextFormat format;
    format.parse(definition);
    const bool failed = format.getMessageKind() == CustomValueTextFormat::MESSAGE_ERROR;
    fuzzCheck(format.getMessageKind() == CustomValueTextFormat::MESSAGE_NONE || !format.getMessage().empty());
    if (failed)
        fuzzCheck(format.getPieces().empty() && format.getExpressions().empty() && format.getSymbolNames().empty());
    int formatters = 0;
    for (const wxString& piece : format.getPieces())
    {
        fuzzCheck(!piece.empty());
        if (piece[0] == '%')
        {
            fuzzCheck(piece.find('%', 1) == wxString::npos);
            const wxString shown = CustomValueTextFormat::formatPiece(piece, 3.5);
            fuzzCheck(!shown.empty() || piece.Last() == 'c' || piece.Last() == 'd' || piece.Last() == 'i' ||
                      piece.Last() == 'x');
            formatters += wxString("cdixXfo").Find(piece.Last()) != wxNOT_FOUND;
        }
        else
            fuzzCheck(piece.find('%') == wxString::npos);
    }
    fuzzCheck(formatters == format.getFormatterCount());
    for (const wxString& expression : format.getExpressions())
    {
        wxString trimmed(expression);
        trimmed.Trim(true).Trim(false);
        fuzzCheck(!expression.empty() && trimmed == expression && expression.find(',') == wxString::npos);
    }
    for (const wxString& name : format.getSymbolNames())
        fuzzCheck(!name.empty() && !(name[0] >= '0' && name[0] <= '9'));

    DoubleHash values;
    size_t at = end ? textSize + 1 : size;
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -1e300, 2147483648.0};
    size_t index = 0;
    for (const wxString& name : format.getSymbolNames())
    {
        double value = specials[index++ % 4];
        if (at + sizeof(double) <= size)
        {
            std::memcpy(&value, data + at, sizeof(double));
            at += sizeof(double);
        }
        values[name] = value;
    }
    const DoubleHash before = values;
    const wxString text = format.compose(values);
    fuzzCheck(text.find("~~") == wxString::npos);
    fuzzCheck(!failed || text.empty());
    fuzzCheck(values.size() == before.size());
    return 0;
}
