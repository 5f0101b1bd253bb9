#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/string.h>

// The named values an infix expression may use. Starts with the constants e, pi, true and
// false as ordinary entries. Names are stripped of surrounding white space on a copy before
// set, get, remove and contains; narrow names are ISO 8859-1. operator[] (inherited) takes
// the name as it is.
class VariableList : public DoubleHash
{
public:
    VariableList();
    // A copy of every entry, then the constants (which replace entries of the same names).
    explicit VariableList(const DoubleHash& values);

    void addConstants();

    bool set(const wxString& name, double value);
    bool set(const char* name, double value);
    // Leaves value untouched when the name is absent.
    bool get(const wxString& name, double& value) const;
    bool get(const char* name, double& value) const;
    bool remove(const wxString& name);
    bool remove(const char* name);
    bool contains(const wxString& name) const;
    bool contains(const char* name) const;
};
