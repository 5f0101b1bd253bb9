#pragma once

#include "support/TempDir.h"

#include <wx/string.h>

#include <cstdio>
#include <string>

// The sqlite3 command on a database file, so that what a store wrote is read back by a
// program of its own: the SQL goes in through a script file, the output comes back as text
// (columns split by "|", one row a line).
inline std::string sqliteShell(const TempDir& dir, const wxString& database, const std::string& sql)
{
    const wxString script = dir.file("script.sql");
    TempDir::writeText(script, sql + "\n");
    const std::string command = "sqlite3 -batch '" + std::string(database.utf8_str()) + "' < '" +
                                std::string(script.utf8_str()) + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[512];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}
