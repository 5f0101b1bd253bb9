/*
 * Keeps the variables of an expression in the inherited hash, keyed by name. Setting, reading,
 * removing and testing pass the name through bareName, so " rpm " and "rpm" reach one entry. The
 * narrow overloads widen their text with latin1 and forward to the wide ones. Both constructors
 * end by writing the constants.
 */
#include "formats/expressions/VariableList.h"

#include <wx/strconv.h>

#include <cmath>

namespace
{
const size_t kInitialSize = 100;

wxString bareName(const wxString& name)
{
    static const wchar_t* const kSpace = L" \t\n\r\v\f";
    const size_t first = name.find_first_not_of(kSpace);
    if (first == wxString::npos)
        return wxString();
    const size_t last = name.find_last_not_of(kSpace);
    // For " rpm\t" first is 1 and last is 3, so three characters are kept.
    return name.substr(first, last - first + 1);
}

wxString latin1(const char* name)
{
    // A null pointer becomes an empty name, so the narrow overloads accept null.
    return name ? wxString(name, wxConvISO8859_1) : wxString();
}
}

VariableList::VariableList() : DoubleHash(kInitialSize)
{
    addConstants();
}

VariableList::VariableList(const DoubleHash& values) : DoubleHash(kInitialSize)
{
    for (const auto& entry : values)
        (*this)[entry.first] = entry.second;
    addConstants();
}

void VariableList::addConstants()
{
    (*this)["e"] = 2.718281828459045;
    (*this)["pi"] = M_PI;
    (*this)["true"] = 1;
    (*this)["false"] = 0;
}

bool VariableList::set(const wxString& name, double value)
{
    (*this)[bareName(name)] = value;
    return true;
}

bool VariableList::set(const char* name, double value)
{
    return set(latin1(name), value);
}

bool VariableList::get(const wxString& name, double& value) const
{
    // Looked up with find because operator[] would insert a missing name, which a const method
    // cannot do.
    const auto it = find(bareName(name));
    if (it == end())
        return false;
    value = it->second;
    return true;
}

bool VariableList::get(const char* name, double& value) const
{
    return get(latin1(name), value);
}

bool VariableList::remove(const wxString& name)
{
    return erase(bareName(name)) > 0;
}

bool VariableList::remove(const char* name)
{
    return remove(latin1(name));
}

bool VariableList::contains(const wxString& name) const
{
    return find(bareName(name)) != end();
}

bool VariableList::contains(const char* name) const
{
    return contains(latin1(name));
}
