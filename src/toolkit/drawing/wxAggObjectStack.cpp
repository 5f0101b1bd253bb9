/*
 * Keeps raw pointers in a vector whose end is the top; what is still on the stack at destruction
 * is deleted with it.
 */
#include "toolkit/drawing/wxAggObjectStack.h"

namespace
{
const char* const kEmptyText = "wxAggObjectStack: Stack is empty!";
}

std::string wxAggObjectStackException::getMessage() const
{
    return kEmptyText;
}

wxString wxAggObjectStackException::getWxMessage() const
{
    return wxString::FromAscii(kEmptyText);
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
    // top throws on an empty stack, so pop_back runs only when there is an element.
    wxAggObject* object = top();
    m_objects.pop_back();
    return object;
}
