#pragma once

#include "common/DoubleHash.h"

#include <wx/string.h>

// A filter of the log history: its pass hands every record to writeRecord. An empty value
// expression adds nothing to the record ("_exprvalue_"); an empty condition matches every
// record. Declared here, beside the live-data writers that are filters, so that they need
// nothing of the log area above them.
class LogFilter
{
public:
    LogFilter() = default;
    virtual ~LogFilter() = default;

    LogFilter(const LogFilter&) = delete;
    LogFilter& operator=(const LogFilter&) = delete;

    virtual void writeRecord(DoubleHash& values, bool matched) = 0;

    wxString m_valueExpression;
    wxString m_conditionExpression;
};
