#include "formats/expressions/RPNStack.h"

#include "formats/expressions/ExpError.h"
#include "formats/expressions/ExpressionFvDiv.h"

void RPNStack::pushString(const wxString& text)
{
    m_items.emplace_back();
    m_items.back().setString(text);
}

RPNStackItem RPNStack::pop()
{
    if (m_items.empty())
        throw ExpError::SyntaxError("RPNStack::pop() stack underflow");
    RPNStackItem top = std::move(m_items.back());
    m_items.pop_back();
    return top;
}

wxString RPNStack::faultMessage() const
{
    return m_faulted ? ExpressionFvDiv::zeroDivideMessage(m_faultLeft, m_faultRight) : wxString();
}
