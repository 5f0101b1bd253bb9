#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/object.h>
#include <wx/variant.h>

// A DoubleHash in a variant, under the type name "doublehash". The toolkit's payloads carry no
// class information of their own, so this one is also a wxObject: the class registry makes an
// empty one by the name "wxVariantDataDoubleHash".
class wxVariantDataDoubleHash : public wxVariantData, public wxObject
{
public:
    wxVariantDataDoubleHash() = default;
    explicit wxVariantDataDoubleHash(const DoubleHash& values) : m_values(values) {}
    ~wxVariantDataDoubleHash() override = default;

    // Equal when both hold the same names with the same values: equal names alone would let
    // a changed set of values pass for the old one.
    bool Eq(wxVariantData& data) const override;
    wxString GetType() const override { return "doublehash"; }
    wxVariantData* Clone() const override { return new wxVariantDataDoubleHash(m_values); }

    const DoubleHash& GetValue() const { return m_values; }
    DoubleHash& GetValue() { return m_values; }

private:
    DoubleHash m_values;

    wxDECLARE_DYNAMIC_CLASS(wxVariantDataDoubleHash);
};
