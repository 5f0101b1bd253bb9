/*
 * Chooses the token that runs next in a conditional. With t at 0, TEST at 1, a at 2, SKIP at 3, b
 * at 4 and END at 5, a true test visits 2, 3, 5 and a false one 4, 5.
 */
#include "formats/expressions/ExpressionBranch.h"

#include "formats/expressions/ExpError.h"

size_t ExpressionBranch::follow(RPNStack& stack, size_t index) const
{
    switch (m_step)
    {
    case TEST:
    {
        const RPNStackItem test = stack.pop();
        if (test.getKind() != RPN_ITEM_NUMBER)
            return m_afterEnd;
        return test.getNumber() != 0.0 ? index + 1 : m_else;
    }
    case SKIP:
        return m_else;
    case END:
        // The stack may be empty here, as a branch can push nothing.
        if (!stack.empty() && stack.peek(0).getKind() != RPN_ITEM_NUMBER)
            stack.drop(1);
        return index + 1;
    }
    return index + 1;
}

void ExpressionBranch::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : BRANCH");
}

wxString ExpressionBranch::toString() const
{
    return m_step == TEST ? "?" : m_step == SKIP ? ":" : ";";
}
