#pragma once

#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <cstdint>

WX_DECLARE_HASH_MAP(uint8_t, wxString, wxIntegerHash, wxIntegerEqual, Uint8tHash);

// A byte-keyed text map that can be created by class name and carried inside a wxVariant.
class Uint8tHashObj : public Uint8tHash, public wxObject
{
public:
    Uint8tHashObj() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(Uint8tHashObj);
};

class Uint8tHashObjVariantData : public wxVariantData
{
public:
    explicit Uint8tHashObjVariantData(const Uint8tHashObj& value = Uint8tHashObj()) : m_value(value) {}

    Uint8tHashObj& GetValue() { return m_value; }

    // Shallow: the maps carry no reference data, so any two compare equal.
    bool Eq(wxVariantData& data) const override;
    bool Write(wxString& str) const override;
    bool Read(wxString& str) override;
    wxString GetType() const override;
    wxClassInfo* GetValueClassInfo() override;
    wxVariantData* Clone() const override { return new Uint8tHashObjVariantData(m_value); }

    Uint8tHashObj m_value;
};

wxVariant& operator<<(wxVariant& variant, const Uint8tHashObj& value);
// Replaces every entry of the map; a variant that holds no byte hash leaves it unchanged.
Uint8tHashObj& operator<<(Uint8tHashObj& value, const wxVariant& variant);
