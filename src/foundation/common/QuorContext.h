#pragma once

#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

WX_DECLARE_STRING_HASH_MAP(wxObject*, QuorObjectHash);

// Registry of long-lived shared objects by name. It refers to them only: it never deletes an
// object and never removes an entry.
class QuorContext
{
public:
    QuorContext();
    virtual ~QuorContext();

    QuorContext(const QuorContext&) = delete;
    QuorContext& operator=(const QuorContext&) = delete;

    // Registers the object under the name of its run-time class.
    void setObject(wxObject* object);
    void setObject(const wxString& name, wxObject* object);
    // Creates an object of the named wx class, registers it under that name and returns it;
    // null when no such class is known.
    wxObject* initObject(const wxString& className);
    wxObject* getObject(const wxString& name) const;

    static QuorContext* createInstance();
    static QuorContext* getInstance();

private:
    void store(const wxString& name, wxObject* object, const char* caller);

    QuorObjectHash m_objects;
};
