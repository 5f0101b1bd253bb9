#pragma once

#include "formats/expressions/RPNStackItem.h"

#include <vector>

// The evaluation stack. Items travel by value: a popped item belongs to the caller, and no
// evaluation allocates once the stack has grown to its depth.
class RPNStack
{
public:
    RPNStack() = default;
    RPNStack(const RPNStack&) = delete;
    RPNStack& operator=(const RPNStack&) = delete;
    virtual ~RPNStack() = default;

    void push(RPNStackItem item) { m_items.push_back(std::move(item)); }
    void pushNumber(double number) { m_items.emplace_back(number); }
    void pushString(const wxString& text);
    // Throws ExpError::SyntaxError on an empty stack.
    RPNStackItem pop();
    // The item depth places below the top, which must exist.
    const RPNStackItem& peek(size_t depth) const { return m_items[m_items.size() - 1 - depth]; }
    // Removes that many items from the top, at most all.
    void drop(size_t count) { m_items.resize(count < m_items.size() ? m_items.size() - count : 0); }
    void clear() { m_items.clear(); }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    // A parser evaluating every record of a log cannot afford an exception per division by
    // zero: with faults deferred the operator files the fault here and the parser stops the
    // evaluation after that token instead. Unset, operators throw as usual.
    void setDeferFaults(bool defer) { m_deferFaults = defer; }
    bool defersFaults() const { return m_deferFaults; }
    void fileZeroDivide(double left, double right)
    {
        m_faulted = true;
        m_faultLeft = left;
        m_faultRight = right;
    }
    bool faulted() const { return m_faulted; }
    // The text the operator would have thrown; formatted only when somebody reads it.
    wxString faultMessage() const;
    void clearFault() { m_faulted = false; }

private:
    std::vector<RPNStackItem> m_items;
    bool m_deferFaults = false;
    bool m_faulted = false;
    double m_faultLeft = 0.0;
    double m_faultRight = 0.0;
};
