#pragma once

// Plants the tables of a store straight through SQLite, for the targets that fill well-formed
// tables with the input's texts.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A text "\x01" binds NULL.
inline void fuzzRunSql(const std::string& path, const std::string& sql, const std::vector<std::string>& values)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        {
            int index = 1;
            for (const std::string& value : values)
            {
                if (value == "\x01")
                    sqlite3_bind_null(statement, index++);
                else
                    sqlite3_bind_text(statement, index++, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

inline void fuzzExecSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The input split at NUL bytes.
inline std::vector<std::string> fuzzSplitTexts(const uint8_t* data, size_t size)
{
    std::vector<std::string> texts(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back() += static_cast<char>(data[i]);
    }
    return texts;
}

// The i-th text, or the empty one past the end.
inline std::string fuzzText(const std::vector<std::string>& texts, size_t i)
{
    return i < texts.size() ? texts[i] : std::string();
}
