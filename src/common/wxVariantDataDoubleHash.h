#pragma once

#include "common/DoubleHash.h"

#include <wx/variant.h>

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
