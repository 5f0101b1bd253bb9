#pragma once

#include <cstddef>
#include <vector>

// wxString 3.2 has no move, so a vector of records holding texts copies every text each time
// it grows. This grows it by swapping the records over instead, and appends a default record
// for the caller to fill.
template <typename T, typename SwapRecords>
T& appendBySwapping(std::vector<T>& records, SwapRecords swapRecords)
{
    if (records.size() == records.capacity())
    {
        std::vector<T> larger;
        larger.reserve(records.size() * 2 + 8);
        larger.resize(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            swapRecords(larger[i], records[i]);
        records.swap(larger);
    }
    records.emplace_back();
    return records.back();
}
