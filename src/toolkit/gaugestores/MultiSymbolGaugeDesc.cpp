/*
 * Holds one gauge profile as a map of column values and reads it with getters that replace missing
 * or null cells by 0 or an empty text. The constructors fill only the properties; symbols starts
 * empty.
 */
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"

#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

namespace
{
long profileLongOf(const wxVariantHash& row, const wxString& key)
{
    const auto found = row.find(key);
    long value = 0;
    if (found == row.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}
} // namespace

MultiSymbolGaugeDesc::MultiSymbolGaugeDesc(const wxVariantHash& props)
    : properties(props)
{
}

MultiSymbolGaugeDesc::MultiSymbolGaugeDesc(int id, const wxString& name)
{
    properties["id"] = wxVariant(static_cast<long>(id));
    properties["name"] = wxVariant(name);
}

MultiSymbolGaugeDesc::MultiSymbolGaugeDesc(wxSQLite3ResultSet& row)
{
    wxSqliteHelper::ReadRowToHash(row, properties);
}

int MultiSymbolGaugeDesc::getId() const
{
    return static_cast<int>(profileLongOf(properties, "id"));
}

wxString MultiSymbolGaugeDesc::getName() const
{
    const auto found = properties.find("name");
    return found == properties.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}

wxVariantHash& MultiSymbolGaugeDesc::getSymbol(int id)
{
    for (size_t i = 0; i < symbols.GetCount(); ++i)
    {
        // A missing id would read as 0, so without the find a row that has no id would answer to
        // getSymbol(0).
        if (symbols[i].find("id") != symbols[i].end() && profileLongOf(symbols[i], "id") == id)
            return symbols[i];
    }
    // This is the record's own member, not a fresh map: anything a caller wrote into it would come
    // back with the next miss.
    return emptySymbol;
}

bool MultiSymbolGaugeDesc::setProperty(const wxString& key, const wxVariant& value)
{
    properties[key] = value;
    return true;
}

wxVariant MultiSymbolGaugeDesc::getValue(const wxString& key, const wxVariant& defaultValue) const
{
    const auto found = properties.find(key);
    // Only an absent key gives the default; a stored null is returned as it is.
    return found == properties.end() ? defaultValue : found->second;
}
