#pragma once

#include "toolkit/gaugestores/DiffGaugeDesc.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <map>

// Differential-gauge profiles from an SQLite file, with the schema and the default profile
// built in. Every lookup that finds nothing gives the default profile.
class DiffGaugeDescManager
{
public:
    DiffGaugeDescManager();
    virtual ~DiffGaugeDescManager();

    DiffGaugeDescManager(const DiffGaugeDescManager&) = delete;
    DiffGaugeDescManager& operator=(const DiffGaugeDescManager&) = delete;

    bool checkDatabase();
    // A file that cannot be opened, or whose tables cannot be checked, leaves as
    // wxSQLite3Exception; a read that fails is logged and gives false. Either way the
    // profiles and the file name of the previous load stay.
    bool LoadFromFile(const wxString& file);

    // Exact, case-sensitive name.
    DiffGaugeDesc* getProfile(const wxString& name);
    DiffGaugeDesc* getProfile(int id);
    bool hasProfile(const wxString& name) const;
    bool hasProfile(int id) const;

    wxSQLite3Database database;
    std::map<int, DiffGaugeDesc> profiles;
    DiffGaugeDesc defaultProfile;
    wxString fileName;
};
