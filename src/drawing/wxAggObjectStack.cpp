#include "drawing/wxAggObjectStack.h"

namespace
{
const char* const kEmptyText = "wxAggObjectStack: Stack is empty!";
}

const char* wxAggObjectStackException::what() const noexcept
{
    return kEmptyText;
}

wxString wxAggObjectStackException::getMessage() const
{
    return kEmptyText;
}

wxAggObjectStack::~wxAggObjectStack()
{
    for (wxAggObject* object : m_objects)
        delete object;
}

void wxAggObjectStack::push(wxAggObject* object)
{
    m_objects.push_back(object);
}

wxAggObject* wxAggObjectStack::top() const
{
    if (m_objects.empty())
        throw wxAggObjectStackException();
    return m_objects.back();
}

wxAggObject* wxAggObjectStack::pop()
{
    wxAggObject* object = top();
    m_objects.pop_back();
    return object;
}
