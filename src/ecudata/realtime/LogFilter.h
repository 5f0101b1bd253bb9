#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/string.h>

// What a filter pass of the log history feeds, record by record in record order. The value
// expression's result goes into the record under "_exprvalue_" (empty: nothing added); the
// record matches when the filter expression gives more than 0 (empty: every record
// matches). Declared here, beside the live-data writers that are filters, so that they need
// nothing of the log area above them.
class LogFilter
{
public:
    LogFilter() = default;
    explicit LogFilter(const wxString& filterExpression) : m_filterExpression(filterExpression) {}
    virtual ~LogFilter() = default;

    LogFilter(const LogFilter&) = delete;
    LogFilter& operator=(const LogFilter&) = delete;

    // The map is the pass's and goes after the call: a filter that keeps values copies them.
    virtual void addRecord(const DoubleHash& values, bool matched) = 0;

    wxString m_valueExpression;
    wxString m_filterExpression;
};
