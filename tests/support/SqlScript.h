#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <wx/string.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// Each row of a query as its columns' text joined by "|", NULL for a null; the query's one
// "?" bound to the text when given. None when the file is not there.
inline std::vector<std::string> rows(const wxString& database, const std::string& sql,
                                     const wxString& bound = wxString(), bool bind = false)
{
    std::vector<std::string> result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK) << sql;
    const std::string text = bound.ToStdString(wxConvUTF8);
    if (bind)
        sqlite3_bind_text(query, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    while (query && sqlite3_step(query) == SQLITE_ROW)
    {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(query); ++i)
        {
            const unsigned char* value = sqlite3_column_text(query, i);
            row += (i ? "|" : "") + std::string(value ? reinterpret_cast<const char*>(value) : "NULL");
        }
        result.push_back(row);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return result;
}
}
