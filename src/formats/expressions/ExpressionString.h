#pragma once

#include "formats/expressions/ExpressionBase.h"

// A literal in double quotes, kept without them: the names of tables and curves.
class ExpressionString : public ExpressionBase
{
public:
    explicit ExpressionString(const wxString& text) : ExpressionBase(RPN_TOKEN_STRING, 0), m_text(text) {}
    void interpret(RPNStack& stack) override { stack.pushString(m_text); }
    wxString toString() const override { return m_text; }

private:
    wxString m_text;
};
