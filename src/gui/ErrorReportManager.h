#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <memory>

class wxSQLite3Database;

// Keeps the error and sharing reports the user sent, in a database of their own. Registered
// as "ErrorReportManagerIF".
class ErrorReportManager : public wxObject
{
public:
    ErrorReportManager();
    ~ErrorReportManager() override;

    // Opens or creates the database with its table; false with a log line on failure.
    bool openDatabase(const wxString& path);
    bool isOpen() const;

private:
    std::unique_ptr<wxSQLite3Database> m_db;
};
