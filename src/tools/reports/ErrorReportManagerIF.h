#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <cstddef>

// The store of the reports sent to the report server, as the report dialogs and the status
// list see it. Records are column name to value maps: "id", "url", "key", "status",
// "comments", "attachments" and "time" (Unix seconds). Apart from Open, failures are logged
// and swallowed; a list then holds what was read before the failure.
class ErrorReportManagerIF : public wxObject
{
public:
    // Opens or creates the database and gives it every column of the table; throws
    // wxSQLite3Exception when it cannot.
    virtual void Open(const wxString& path) = 0;
    // One record with status, comments and attachments 0; the time in whole seconds.
    virtual void AddReport(const wxString& url, const wxDateTime& time, const wxVariant& key) = 0;
    // Every url, newest first; the number appended.
    virtual size_t GetReportUrlList(wxArrayString& urls) = 0;
    // Every record, ordered by the column; the number appended.
    virtual size_t GetReportList(wxVariantHashArray& rows, const wxString& orderColumn, bool ascending) = 0;
    // Every record under its key, read in the column's order, so of several records with one
    // key the last one read stays; the number of records read, not of keys.
    virtual size_t GetReportList(wxVariantHashHash& rows, const wxString& orderColumn, bool ascending) = 0;
    // Sets the named columns of the record in one statement.
    virtual void UpdateReport(int id, const wxVariantHash& fields) = 0;
    // Every change through UpdateReport, in one transaction.
    virtual void UpdateReports(const Int2wxVariantHashHash& changes) = 0;

private:
    wxDECLARE_ABSTRACT_CLASS(ErrorReportManagerIF);
};
