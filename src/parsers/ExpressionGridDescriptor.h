#pragma once

#include <wx/string.h>

// One expression grid of a description, found by its name.
class ExpressionGridDescriptor
{
public:
    explicit ExpressionGridDescriptor(const wxString& gridName = wxString()) : name(gridName) {}
    virtual ~ExpressionGridDescriptor() = default;

    wxString name;
    wxString caption;
    // A column index, or -1 for none.
    wxInt32 disableCol = -1;
};
