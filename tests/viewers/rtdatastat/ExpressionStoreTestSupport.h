#pragma once

#include "viewers/rtdatastat/ExpressionSQL.h"

#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "viewers/widgets/SqliteShell.h"

#include <wx/wxsqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ExpressionStoreTestSupport
{
// The sqlite3 program on the store's file.
inline std::string shell(const TempDir& scratch, const std::string& sql)
{
    return sqliteShell(scratch, ExpressionSQL::getDatabasePath(), sql);
}

// Overwrites the root page of every table with bytes no page holds and bumps the file's
// change counter, so the store's open connection drops what it cached: its table tests
// (page 1) still pass, every statement on a table fails as damaged.
inline void damageTablePages(const TempDir& scratch)
{
    const int pageSize = std::stoi(shell(scratch, "PRAGMA page_size;"));
    std::istringstream roots(shell(scratch, "SELECT rootpage FROM sqlite_master WHERE type = 'table';"));
    std::fstream file(std::string(ExpressionSQL::getDatabasePath().utf8_str()),
                      std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(static_cast<size_t>(pageSize), '\xff');
    for (std::string root; std::getline(roots, root);)
    {
        file.seekp(static_cast<std::streamoff>(std::stoi(root) - 1) * pageSize);
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    unsigned char counter[4];
    file.seekg(24);
    file.read(reinterpret_cast<char*>(counter), 4);
    counter[3] = static_cast<unsigned char>(counter[3] + 1);
    file.seekp(24);
    file.write(reinterpret_cast<const char*>(counter), 4);
}

// Another connection's lock on the store's file while it lives: "IMMEDIATE" lets readers
// in, "EXCLUSIVE" nobody.
class FileLock
{
public:
    explicit FileLock(const char* kind)
    {
        m_db.Open(ExpressionSQL::getDatabasePath());
        m_db.ExecuteUpdate(wxString("BEGIN ") + kind + ";");
    }
    ~FileLock() { m_db.Rollback(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    wxSQLite3Database m_db;
};
}
