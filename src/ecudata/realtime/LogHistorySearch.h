#pragma once

#include "foundation/common/RangeList.h"
#include "ecudata/realtime/LogFilter.h"

#include <wx/string.h>

// Turns the verdicts of one filter pass into ranges of records, one per unbroken run of
// matching records. A range ends exclusively: `end` is the first record after the run, so a
// run that reaches the pass's last record ends at last + 1. Good for one pass only.
class LogHistorySearch : public LogFilter
{
public:
    // Ranges go to `results` when given (not owned), otherwise to a list of the search's own.
    LogHistorySearch(const wxString& expression, int lastIndex, RangeList* results);
    ~LogHistorySearch() override = default;

    // Runs on the pass's worker thread, records in ascending order.
    void addRecord(const DoubleHash& values, bool matched) override;

    const RangeList& getResults() const { return m_results != nullptr ? *m_results : m_ownResults; }

private:
    void append(int begin, int end);

    RangeList m_ownResults;
    RangeList* m_results;
    int m_runStart = -1;
    int m_runEnd = -1;
    int m_lastIndex;
};
