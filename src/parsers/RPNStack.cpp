#include "parsers/RPNStack.h"

#include "parsers/ExpError.h"

void RPNStack::pushString(const wxString& text)
{
    auto item = std::make_unique<RPNStackItem>();
    item->setString(text);
    m_items.push_back(std::move(item));
}

std::unique_ptr<RPNStackItem> RPNStack::pop()
{
    if (m_items.empty())
        throw ExpError::SyntaxError("RPNStack::pop() stack underflow");
    std::unique_ptr<RPNStackItem> top = std::move(m_items.back());
    m_items.pop_back();
    return top;
}
