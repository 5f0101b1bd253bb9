#pragma once

#include "toolkit/drawing/wxAggObject.h"

#include <wx/string.h>

#include <exception>
#include <string>
#include <vector>

// Thrown by top and pop of an empty stack.
class wxAggObjectStackException : private std::exception
{
public:
    std::string getMessage() const;
    wxString getWxMessage() const;
};

// Owns what is pushed; pop hands ownership back to the caller.
class wxAggObjectStack
{
public:
    wxAggObjectStack() = default;
    ~wxAggObjectStack();
    wxAggObjectStack(const wxAggObjectStack&) = delete;
    wxAggObjectStack& operator=(const wxAggObjectStack&) = delete;

    void push(wxAggObject* object);
    // Both throw wxAggObjectStackException on an empty stack.
    wxAggObject* top() const;
    wxAggObject* pop();
    bool isEmpty() const { return m_objects.empty(); }
    // Forgets the pointers without deleting the objects.
    void clear() { m_objects.clear(); }

private:
    std::vector<wxAggObject*> m_objects;
};
