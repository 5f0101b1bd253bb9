#pragma once

#include "common/Observable.h"

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

class LogFilter;

// What far-apart code needs of the log history, found in the registry under
// "LogHistoryBase": its records by kind, the current record, its loaded file and the filters
// that a filter pass feeds. The progress observers hear about resets and record ranges.
class LogHistoryBase : public wxObject, public Observable
{
public:
    LogHistoryBase() = default;
    ~LogHistoryBase() override = default;

    LogHistoryBase(const LogHistoryBase&) = delete;
    LogHistoryBase& operator=(const LogHistoryBase&) = delete;

    // Not owned; a filter registered twice is kept once.
    void registerLogFilter(LogFilter* filter);
    void unregisterLogFilter(LogFilter* filter);
    const std::vector<LogFilter*>& getLogFilters() const { return m_filters; }

    virtual void clearHistory() = 0;
    virtual bool loadLogFile(const wxString& path) = 0;
    virtual int getRecordCount(int kinds) const = 0;
    // The index counted among the records of the kinds; false when there is no such record.
    virtual bool gotoRecord(int index, int kinds) = 0;
    virtual const wxString& getFileName() const = 0;

    // Told to progress observers when the record range is emptied.
    static constexpr int kRangeReset = -1;

protected:
    std::vector<LogFilter*> m_filters;

    wxDECLARE_ABSTRACT_CLASS(LogHistoryBase);
};
