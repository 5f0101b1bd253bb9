#pragma once

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/wxsqlite3.h>

#include <map>

// The two tables a multi-symbol gauge's profile file holds (profiles, and their symbols in
// order) and how a profile is read back with its symbols.
class GaugeProfileTables
{
public:
    // The schema; the symbol rows of the columns and differential stores carry a title of their
    // own, the differential gauge's fixed store has none.
    static TableColumnsHash schema(bool customSymbolTitles);

    // Every profile with its symbols, by id; a read that fails leaves as wxSQLite3Exception.
    template <class Profile>
    static std::map<int, Profile> readProfiles(wxSQLite3Database& database)
    {
        std::map<int, Profile> loaded;
        wxSQLite3ResultSet rows = database.ExecuteQuery("select * from profiles;");
        while (rows.NextRow())
        {
            Profile profile(rows);
            const int id = profile.getId();
            readSymbols(database, id, profile.symbols);
            loaded.insert_or_assign(id, profile);
        }
        return loaded;
    }

    // The first profile read of that name, by id order; null when none has it.
    template <class Profiles>
    static auto* findByName(Profiles& profiles, const wxString& name)
    {
        decltype(&profiles.begin()->second) found = nullptr;
        for (auto& entry : profiles)
            if (entry.second.getName() == name)
                return &entry.second;
        return found;
    }

private:
    static void readSymbols(wxSQLite3Database& database, int profileId, wxVariantHashArray& symbols);
};
