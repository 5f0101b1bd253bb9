/*
 * Keeps a profile as a map from column name to variant and converts entries when they are read. A
 * missing, null or unconvertible number reads as 0, and a missing or null name as empty text.
 */
#include "toolkit/gaugestores/DiffGaugeDesc.h"

#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

namespace
{
long diffLongOf(const wxVariantHash& row, const wxString& key)
{
    const auto found = row.find(key);
    long value = 0;
    if (found == row.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}

double diffDoubleOf(const wxVariantHash& row, const wxString& key)
{
    const auto found = row.find(key);
    double value = 0;
    if (found == row.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}
} // namespace

DiffGaugeDesc::DiffGaugeDesc(int id, const wxString& name, double minValue, double maxValue)
{
    properties["id"] = wxVariant(static_cast<long>(id));
    properties["name"] = wxVariant(name);
    properties["min_value"] = wxVariant(minValue);
    properties["max_value"] = wxVariant(maxValue);
}

DiffGaugeDesc::DiffGaugeDesc(wxSQLite3ResultSet& row)
{
    wxSqliteHelper::ReadRowToHash(row, properties);
}

int DiffGaugeDesc::getId() const
{
    return static_cast<int>(diffLongOf(properties, "id"));
}

wxString DiffGaugeDesc::getName() const
{
    const auto found = properties.find("name");
    return found == properties.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}

double DiffGaugeDesc::getMinValue() const
{
    return diffDoubleOf(properties, "min_value");
}

double DiffGaugeDesc::getMaxValue() const
{
    return diffDoubleOf(properties, "max_value");
}

// Rows without an id are passed over, as they would otherwise read as id 0. A miss hands out the
// shared emptySymbol by reference, so callers should only read it.
wxVariantHash& DiffGaugeDesc::getSymbol(int id)
{
    for (size_t i = 0; i < symbols.GetCount(); ++i)
    {
        if (symbols[i].find("id") != symbols[i].end() && diffLongOf(symbols[i], "id") == id)
            return symbols[i];
    }
    return emptySymbol;
}

// Stored as text whatever the column holds; the typed getters convert it on reading, so "2" set as
// max_value reads as 2.
bool DiffGaugeDesc::setProperty(const wxString& key, const wxString& value)
{
    properties[key] = wxVariant(value);
    return true;
}
