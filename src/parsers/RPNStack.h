#pragma once

#include "parsers/RPNStackItem.h"

#include <memory>
#include <vector>

// The evaluation stack; it owns the items on it, and a popped item belongs to the caller.
class RPNStack
{
public:
    RPNStack() = default;
    RPNStack(const RPNStack&) = delete;
    RPNStack& operator=(const RPNStack&) = delete;
    virtual ~RPNStack() = default;

    void push(std::unique_ptr<RPNStackItem> item) { m_items.push_back(std::move(item)); }
    void pushNumber(double number) { m_items.push_back(std::make_unique<RPNStackItem>(number)); }
    void pushString(const wxString& text);
    // Throws ExpError::SyntaxError on an empty stack.
    std::unique_ptr<RPNStackItem> pop();
    void clear() { m_items.clear(); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    std::vector<std::unique_ptr<RPNStackItem>> m_items;
};
