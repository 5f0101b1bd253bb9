#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>
#include <wx/variant.h>

class wxSQLite3ResultSet;

// One profile of a multi-symbol gauge: the columns of its "profiles" row and its symbol
// rows in ascending id order. A copy shares nothing with its source.
class MultiSymbolGaugeDesc
{
public:
    explicit MultiSymbolGaugeDesc(const wxVariantHash& props);
    MultiSymbolGaugeDesc(int id, const wxString& name);
    // Every column of the result's current row.
    explicit MultiSymbolGaugeDesc(wxSQLite3ResultSet& row);

    // 0 when "id" holds no integer.
    int getId() const;
    wxString getName() const;
    // The first symbol row of that id, else an empty map.
    wxVariantHash& getSymbol(int id);
    bool setProperty(const wxString& key, const wxVariant& value);
    wxVariant getValue(const wxString& key, const wxVariant& defaultValue) const;

    wxVariantHash properties;
    wxVariantHashArray symbols;
    wxVariantHash emptySymbol;
};
