#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <wx/string.h>

#include <cstdlib>
#include <string>

// Runs SQL on a database file through the sqlite3 command where there is one, so that the
// file is made by a program other than ours; through the library otherwise.
namespace SqlScript
{
inline bool haveSqliteCommand()
{
    static const bool found = std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
    return found;
}

inline std::string quoted(const wxString& path)
{
    wxString text = path;
    text.Replace("'", "'\\''");
    return "'" + text.ToStdString() + "'";
}

inline void run(const wxString& database, const std::string& sql)
{
    if (haveSqliteCommand())
    {
        TempDir scratch;
        const wxString script = scratch.file("script.sql");
        TempDir::writeText(script, sql);
        ASSERT_EQ(std::system(("sqlite3 -bail " + quoted(database) + " < " + quoted(script)).c_str()), 0) << sql;
        return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.utf8_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}
}
