#pragma once

#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <random>
#include <string>

// The bytes a damaged store file holds instead of its database, built from real ones.
namespace DamagedStoreBytes
{
inline std::string random(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// The store's own file grown to many pages, so that its second half holds pages SQLite
// needs, and then cut in half. The file itself is left as it was.
inline std::string grownAndCutInHalf(const wxString& path)
{
    const wxString scratch = path + ".grow";
    wxCopyFile(path, scratch, true);
    {
        wxSQLite3Database db;
        db.Open(scratch);
        db.ExecuteUpdate("CREATE TABLE filler (text TEXT);");
        db.Begin();
        for (int i = 0; i < 100; ++i)
            db.ExecuteUpdate("INSERT INTO filler VALUES (printf('%.300c', 'f'));");
        db.Commit();
    }
    const std::string whole = TempDir::readText(scratch);
    wxRemoveFile(scratch);
    return whole.substr(0, whole.size() / 2);
}

// A sound database of another program: none of the store's tables. Made beside the path.
inline std::string foreignDatabase(const wxString& path)
{
    const wxString scratch = path + ".foreign";
    {
        wxSQLite3Database db;
        db.Open(scratch);
        db.ExecuteUpdate("CREATE TABLE invoices (id INTEGER PRIMARY KEY, customer TEXT, total REAL);");
        db.ExecuteUpdate("INSERT INTO invoices (customer, total) VALUES ('garage', 120.5);");
    }
    const std::string bytes = TempDir::readText(scratch);
    wxRemoveFile(scratch);
    return bytes;
}
}
