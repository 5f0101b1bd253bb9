#pragma once

#include "foundation/common/ColumnDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <map>

// The profiles of one kind of multi-symbol gauge, read from an SQLite file whose tables it
// brings to the definitions it was given. Every lookup that finds nothing gives the default
// profile. The profile editors open their own connection on fileName and keep descriptors
// in step with what they write.
class MultiSymbolGaugeDescMgr
{
public:
    MultiSymbolGaugeDescMgr(const MultiSymbolGaugeDesc& defaultDesc, const TableColumnsHash& tableDefs);
    virtual ~MultiSymbolGaugeDescMgr();

    // The tables of a profile file: profiles, and their symbols with a custom title.
    static TableColumnsHash profileTables();

    MultiSymbolGaugeDescMgr(const MultiSymbolGaugeDescMgr&) = delete;
    MultiSymbolGaugeDescMgr& operator=(const MultiSymbolGaugeDescMgr&) = delete;

    bool checkDatabase();
    // False, telling the user where the name came from, when the file cannot be opened. A
    // database error while the file is checked or read leaves as wxSQLite3Exception. Either
    // way the profiles and the file name of the previous load stay.
    bool LoadFromFile(const wxString& file, const wxString& settingHint);

    MultiSymbolGaugeDesc* getDescriptor(int id);
    // Exact, case-sensitive name.
    MultiSymbolGaugeDesc* getDescriptorByName(const wxString& name);
    bool hasDescriptorByName(const wxString& name) const;
    bool hasDescriptor(int id) const;

    TableColumnsHash tables;
    wxSQLite3Database database;
    std::map<int, MultiSymbolGaugeDesc> descriptors;
    MultiSymbolGaugeDesc defaultDescriptor;
    wxString fileName;
};
