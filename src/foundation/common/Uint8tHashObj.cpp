/*
 * Lets a byte-keyed text map travel in a wxVariant: one operator wraps a copy in variant data, the
 * other checks the data's type and copies the map back out.
 */
#include "foundation/common/Uint8tHashObj.h"

wxIMPLEMENT_DYNAMIC_CLASS(Uint8tHashObj, wxObject);

bool Uint8tHashObjVariantData::Eq(wxVariantData& data) const
{
    const auto* other = dynamic_cast<const Uint8tHashObjVariantData*>(&data);
    return other != nullptr && other->m_value.IsSameAs(m_value);
}

// The map has no text form, so conversion to and from a string is refused.
bool Uint8tHashObjVariantData::Write(wxString&) const
{
    return false;
}

bool Uint8tHashObjVariantData::Read(wxString&)
{
    return false;
}

wxString Uint8tHashObjVariantData::GetType() const
{
    return m_value.GetClassInfo()->GetClassName();
}

wxClassInfo* Uint8tHashObjVariantData::GetValueClassInfo()
{
    return m_value.GetClassInfo();
}

wxVariant& operator<<(wxVariant& variant, const Uint8tHashObj& value)
{
    variant.SetData(new Uint8tHashObjVariantData(value));
    return variant;
}

Uint8tHashObj& operator<<(Uint8tHashObj& value, const wxVariant& variant)
{
    // The cast gives null for data of another type and for a variant without data.
    if (auto* data = dynamic_cast<Uint8tHashObjVariantData*>(variant.GetData()))
        value = data->GetValue();
    return value;
}
