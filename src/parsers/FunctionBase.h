#pragma once

#include "common/DoubleObjArray.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// A function the calculator can call: a prototype registered by name makes a fresh object
// for every call, which collects the call's number and text arguments and computes the value.
class FunctionBase
{
public:
    FunctionBase() = default;
    virtual ~FunctionBase() = default;

    virtual double calculate() = 0;
    // A new object of the same function without arguments; the caller owns it.
    virtual FunctionBase* newInstance() = 0;

    void addValue(double value);
    void addString(const wxString& text);

protected:
    DoubleObjArray m_values;
    wxArrayString m_strings;
};
