#pragma once

#include "foundation/common/DoubleObjArray.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// A function the calculator can call: a prototype registered by name makes a fresh object
// for every call, which collects the call's number and text arguments and computes the value.
class FunctionBase
{
public:
    FunctionBase() = default;
    virtual ~FunctionBase() = default;

    virtual double evaluate() = 0;
    // A new object of the same function without arguments; the caller owns it.
    virtual FunctionBase* create() = 0;

    void addValue(double value);
    void addText(const wxString& text);

protected:
    // Both in the order the call wrote them.
    DoubleObjArray values;
    wxArrayString texts;
};
