#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>

class wxSQLite3ResultSet;

// One differential-gauge profile: its "profiles" row with typed range getters and its
// symbol rows in ascending id order. A copy shares nothing with its source.
class DiffGaugeDesc
{
public:
    DiffGaugeDesc(int id, const wxString& name, double minValue, double maxValue);
    // Every column of the result's current row.
    explicit DiffGaugeDesc(wxSQLite3ResultSet& row);

    int getId() const;
    wxString getName() const;
    // 0 when the entry holds no number.
    double getMinValue() const;
    double getMaxValue() const;
    // The first symbol row of that id, else an empty map.
    wxVariantHash& getSymbol(int id);
    bool setProperty(const wxString& key, const wxString& value);

    wxVariantHash properties;
    wxVariantHashArray symbols;
    wxVariantHash emptySymbol;
};
