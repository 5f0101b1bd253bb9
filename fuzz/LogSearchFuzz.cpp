// Two readers of what a user or a log hands the log search. Completion: any text, caret and
// name through the search dialog's word finder and insertion: the word is the text before the
// caret back to a space, and the insertion keeps what is around it with the caret after the
// name. Run detection: any verdicts over a pass of records: the ranges ascend, are disjoint,
// at least one record long, and cover exactly the matching records, the last one included.
#include "ecudata/realtime/LogHistorySearch.h"
#include "viewers/loggraph/SearchDialog.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

namespace
{
void fuzzCompletion(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    int16_t caret = 0;
    std::memcpy(&caret, data, sizeof(caret));
    data += 2;
    size -= 2;
    // The text, then after a zero byte the name.
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split != nullptr ? static_cast<size_t>(split - data) : size;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), textSize);
    const wxString name = split != nullptr ? wxString::FromUTF8(reinterpret_cast<const char*>(split + 1),
                                                                size - textSize - 1)
                                           : wxString("rpm");
    const int length = static_cast<int>(text.length());
    const int pos = caret < 0 ? 0 : (caret > length ? length : caret);

    const wxString word = SearchDialog::currentWord(text, caret);
    if (pos <= 2)
        fuzzCheck(word.empty());
    fuzzCheck(static_cast<int>(word.length()) <= pos);
    const size_t start = static_cast<size_t>(pos) - word.length();
    fuzzCheck(text.Mid(start, word.length()) == word);
    fuzzCheck(word.Find(' ') == wxNOT_FOUND);
    if (pos > 2)
        fuzzCheck(start == 0 || text[start - 1] == ' ');

    int insertion = -1;
    const wxString completed = SearchDialog::completedText(text, caret, name, insertion);
    fuzzCheck(completed == text.Left(start) + name + text.Mid(static_cast<size_t>(pos)));
    fuzzCheck(insertion == static_cast<int>(start + name.length()));
    fuzzCheck(insertion >= 0 && insertion <= static_cast<int>(completed.length()));
}

void fuzzRuns(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    // A pass from `first` over one record per bit.
    const int first = data[0];
    std::vector<bool> verdicts;
    for (size_t i = 1; i < size; ++i)
        for (int bit = 0; bit < 8; ++bit)
            verdicts.push_back(((data[i] >> bit) & 1) != 0);
    const int last = first + static_cast<int>(verdicts.size()) - 1;
    RangeList ranges;
    LogHistorySearch search(wxString(), last, &ranges);
    for (size_t i = 0; i < verdicts.size(); ++i)
    {
        DoubleHash values;
        values["rtidx"] = first + static_cast<int>(i);
        search.addRecord(values, verdicts[i]);
    }
    std::vector<bool> covered(verdicts.size(), false);
    int previousEnd = -1;
    for (size_t r = 0; r < ranges.GetCount(); ++r)
    {
        const RangeList::Range& range = ranges[r];
        fuzzCheck(range.begin >= first && range.end <= last + 1);
        fuzzCheck(range.length() >= 1);
        fuzzCheck(range.begin > previousEnd);
        previousEnd = range.end;
        for (int i = range.begin; i < range.end; ++i)
            covered[static_cast<size_t>(i - first)] = true;
    }
    fuzzCheck(covered == verdicts);
}
}

// The first byte picks the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 1) == 0)
        fuzzCompletion(data + 1, size - 1);
    else
        fuzzRuns(data + 1, size - 1);
    return 0;
}
