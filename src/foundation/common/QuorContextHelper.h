#pragma once

#include <wx/object.h>
#include <wx/string.h>

// The registry operations on the program-wide instance.
class QuorContextHelper
{
public:
    virtual ~QuorContextHelper() = default;

    static void setObject(wxObject* object);
    static void setObject(const wxString& name, wxObject* object);
    static wxObject* initObject(const wxString& className);
    static wxObject* getObject(const wxString& name);
};
