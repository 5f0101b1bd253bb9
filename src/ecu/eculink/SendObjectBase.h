#pragma once

#include <wx/string.h>

class wxObject;

// Hands an object to a receiver under a numeric id; the receiver knows by the id what the
// object is (a firmware identity, a data model, a dialog...). The sender keeps the object.
class SendObjectBase
{
public:
    virtual ~SendObjectBase() = default;
    // True when the receiver took the object in.
    virtual bool SendObject(int id, wxObject* object, const wxString& text) = 0;
};
