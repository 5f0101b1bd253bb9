// Any text and any caret through the completion list's word finder, then the found range
// replaced by a word: the range holds no separator and is bounded by separators or the ends
// of the text, the word is the range trimmed, and a replacement keeps what is around it.
#include "tools/settings/AutoCompletition.h"

#include "FuzzSupport.h"

#include <wx/textctrl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

// The input: a 16-bit caret (signed), then the text (UTF-8).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Completion = AutoCompletition<wxTextCtrl>;
    if (size < 2)
        return 0;
    int16_t caret = 0;
    std::memcpy(&caret, data, sizeof(caret));
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data + 2), size - 2);
    const long length = static_cast<long>(text.length());

    long begin = -1;
    long end = -1;
    const wxString word = Completion::wordAt(text, caret, begin, end);
    const long pos = caret < 0 ? 0 : (caret > length ? length : caret);
    fuzzCheck(0 <= begin && begin <= end && end <= length);
    if (word.empty())
    {
        fuzzCheck(begin == pos && end == pos);
        return 0;
    }
    fuzzCheck(begin <= pos && pos <= end);
    for (long i = begin; i < end; ++i)
        fuzzCheck(!Completion::isSeparator(text[static_cast<size_t>(i)]));
    fuzzCheck(begin == 0 || Completion::isSeparator(text[static_cast<size_t>(begin - 1)]));
    fuzzCheck(end == length || Completion::isSeparator(text[static_cast<size_t>(end)]));
    wxString range = text.Mid(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
    fuzzCheck(range.Trim(true).Trim(false) == word);

    wxString replaced(text);
    const wxString name = word.Upper() + "_x";
    fuzzCheck(Completion::replaceWord(replaced, begin, end, name));
    fuzzCheck(replaced == text.Left(static_cast<size_t>(begin)) + name + text.Mid(static_cast<size_t>(end)));
    return 0;
}
