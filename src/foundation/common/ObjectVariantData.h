#pragma once

#include <wx/object.h>
#include <wx/variant.h>

// Variant payload for one of the program's value types. The type name is the value's class
// name, so a variant says what it holds by the same name the class registry knows.
template <class T>
class ObjectVariantData : public wxVariantData
{
public:
    explicit ObjectVariantData(const T& value = T()) : m_value(value) {}

    // Payloads compare by the values they hold, so a changed property is seen as changed.
    bool Eq(wxVariantData& data) const override
    {
        const auto* other = dynamic_cast<const ObjectVariantData<T>*>(&data);
        return other && m_value == other->m_value;
    }
    wxString GetType() const override { return wxCLASSINFO(T)->GetClassName(); }
    wxClassInfo* GetValueClassInfo() override { return wxCLASSINFO(T); }
    wxVariantData* Clone() const override { return new ObjectVariantData<T>(m_value); }

    const T& GetValue() const { return m_value; }

private:
    T m_value;
};

// The four ways a value type enters and leaves a variant. A variant of another type (or a
// null one) yields the fallback and leaves an extracted value as it was.
template <class T>
wxVariant& insertIntoVariant(wxVariant& variant, const T& value)
{
    variant.SetData(new ObjectVariantData<T>(value));
    return variant;
}

template <class T>
T& extractFromVariant(T& value, const wxVariant& variant)
{
    if (const auto* data = dynamic_cast<const ObjectVariantData<T>*>(variant.GetData()))
        value = data->GetValue();
    return value;
}

template <class T>
T valueFromVariant(const wxVariant& variant, const T& fallback)
{
    if (variant.GetType() != wxCLASSINFO(T)->GetClassName())
        return fallback;
    T value(fallback);
    return extractFromVariant(value, variant);
}

template <class T>
wxVariant valueToVariant(const T& value)
{
    wxVariant variant;
    return insertIntoVariant(variant, value);
}
