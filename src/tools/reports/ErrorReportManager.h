#pragma once

#include "tools/reports/ErrorReportManagerIF.h"

#include <functional>
#include <memory>
#include <mutex>

class wxSQLite3Database;

// The sent reports in the table "reports" of reports.db. The main window makes one and
// registers it as "ErrorReportManagerIF". The "key" column holds each server key sealed
// (SecretProtector, key file "report_secret.key" of the private folder); every list gives it
// back in clear, and a clear key of an older file reads as it is.
//
// The status list's worker reads it while the GUI thread may use it too. The database
// wrapper counts the users of one connection without any guard, so every call here holds the
// store's own lock for its whole work.
class ErrorReportManager : public ErrorReportManagerIF
{
public:
    ErrorReportManager();
    ~ErrorReportManager() override;

    void Open(const wxString& path) override;
    void AddReport(const wxString& url, const wxDateTime& time, const wxVariant& key) override;
    size_t GetReportUrlList(wxArrayString& urls) override;
    size_t GetReportList(wxVariantHashArray& rows, const wxString& orderColumn, bool ascending) override;
    size_t GetReportList(wxVariantHashHash& rows, const wxString& orderColumn, bool ascending) override;
    void UpdateReport(int id, const wxVariantHash& fields) override;
    void UpdateReports(const Int2wxVariantHashHash& changes) override;

    // The store is opened at its first use instead of now, so that the main window's start
    // does not wait for it; openWaiting() opens it at once if it still waits. One that cannot
    // be opened is logged then, and each later use logs instead.
    void openAtFirstUse(const wxString& path);
    void openWaiting();

    bool isOpen() const;
    // Whether the name is one of the table's columns; nothing else reaches a statement.
    static bool isColumn(const wxString& name);

private:
    // The statement of a list in the column's order; empty for a column the table lacks.
    static wxString listQuery(const wxString& orderColumn, bool ascending);
    // Runs the list's statement and hands each row to take; the number of rows read.
    size_t walkReportList(const wxString& orderColumn, bool ascending,
                          const std::function<void(wxVariantHash&)>& take);

    // Under the lock.
    void openIfWaiting() const;

    std::unique_ptr<wxSQLite3Database> m_db;
    // The store's file while it waits for its first use.
    mutable wxString m_waitingPath;
    // Recursive: UpdateReports holds it around its UpdateReport calls.
    mutable std::recursive_mutex m_lock;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ErrorReportManager);
};
