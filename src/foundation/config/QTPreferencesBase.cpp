/*
 * Keeps each preference in two maps under one name: its value and a type tag. The setters write
 * both, and the getters go through find, which yields a value only when the tag equals the type
 * asked for. The getters then differ only in what a miss does: throw, or return the caller's
 * default.
 */
#include "foundation/config/QTPreferencesBase.h"

#include "foundation/config/QTPreferencesException.h"

namespace
{
// The pointer is a function static returned by reference, so it is ready at the first call
// whatever the start-up order, and setGlobal can assign through it.
QTPreferencesBase*& globalStore()
{
    static QTPreferencesBase* store = nullptr;
    return store;
}
}

QTPreferencesBase::QTPreferencesBase(const wxString& fileName) : m_fileName(fileName) {}

QTPreferencesBase::QTPreferencesBase(const QTPreferencesBase& other)
    : m_values(other.m_values), m_types(other.m_types)
{
}

QTPreferencesBase* QTPreferencesBase::getGlobal()
{
    return globalStore();
}

void QTPreferencesBase::setGlobal(QTPreferencesBase* store)
{
    // Only the pointer is kept; nothing here deletes the store, so whoever sets it must keep it
    // alive or set null.
    globalStore() = store;
}

void QTPreferencesBase::setLong(const wxString& name, long value)
{
    // Setting a name again replaces the type too: after setString on the same name, getLong no
    // longer finds it.
    m_values[name] = wxVariant(value);
    m_types[name] = "long";
}

void QTPreferencesBase::setString(const wxString& name, const wxString& value)
{
    m_values[name] = wxVariant(value);
    m_types[name] = "string";
}

void QTPreferencesBase::setDouble(const wxString& name, double value)
{
    m_values[name] = wxVariant(value);
    m_types[name] = "double";
}

const wxVariant* QTPreferencesBase::find(const wxString& name, const char* type) const
{
    auto value = m_values.find(name);
    auto kind = m_types.find(name);
    // The type is compared as text, not by address. The result points into the map, so it must not
    // outlive the entry.
    if (value == m_values.end() || kind == m_types.end() || kind->second != type)
        return nullptr;
    return &value->second;
}

long QTPreferencesBase::getLong(const wxString& name) const
{
    const wxVariant* value = find(name, "long");
    if (!value)
        throw QTPreferencesException();
    return value->GetLong();
}

wxString QTPreferencesBase::getString(const wxString& name) const
{
    const wxVariant* value = find(name, "string");
    if (!value)
        throw QTPreferencesException();
    return value->GetString();
}

double QTPreferencesBase::getDouble(const wxString& name) const
{
    const wxVariant* value = find(name, "double");
    if (!value)
        throw QTPreferencesException();
    return value->GetDouble();
}

long QTPreferencesBase::getLong(const wxString& name, long defaultValue) const
{
    const wxVariant* value = find(name, "long");
    // Nothing is converted: a stored double 2.5 asked for as long with default 7 gives 7.
    return value ? value->GetLong() : defaultValue;
}

wxString QTPreferencesBase::getString(const wxString& name, const wxString& defaultValue) const
{
    const wxVariant* value = find(name, "string");
    return value ? value->GetString() : defaultValue;
}

double QTPreferencesBase::getDouble(const wxString& name, double defaultValue) const
{
    const wxVariant* value = find(name, "double");
    return value ? value->GetDouble() : defaultValue;
}
