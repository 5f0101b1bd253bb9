#pragma once

#include <wx/object.h>

// Common base of the drawing objects a context saves on its state stack.
class wxAggObject : public wxObject
{
public:
    ~wxAggObject() override = default;
};
