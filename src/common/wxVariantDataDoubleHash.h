#pragma once

#include <wx/hashmap.h>
#include <wx/variant.h>

// Symbol name to value.
WX_DECLARE_STRING_HASH_MAP(double, DoubleHash);

// A DoubleHash in a variant, under the type name "doublehash".
class wxVariantDataDoubleHash : public wxVariantData
{
public:
    wxVariantDataDoubleHash() = default;
    explicit wxVariantDataDoubleHash(const DoubleHash& values) : m_values(values) {}

    // Equal when both hold the same names with the same values.
    bool Eq(wxVariantData& data) const override;
    wxString GetType() const override { return "doublehash"; }
    wxVariantData* Clone() const override { return new wxVariantDataDoubleHash(m_values); }

    const DoubleHash& GetValue() const { return m_values; }
    DoubleHash& GetValue() { return m_values; }

private:
    DoubleHash m_values;
};
