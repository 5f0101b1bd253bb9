#pragma once

#include "formats/expressions/ExpressionBase.h"

#include <cstddef>

// A step of a conditional in a compiled form, t TEST a SKIP b END, so that only the branch
// the test takes is evaluated: a division by zero in the other one does not fail the result.
// The evaluator asks it for the index of the next token instead of interpreting it.
class ExpressionBranch : public ExpressionBase
{
public:
    enum Step
    {
        // Pops the test: on to the first branch when it is not zero (NaN included), to the
        // second when it is, past the end when it is a text.
        TEST,
        // The first branch is done: on to the end.
        SKIP,
        // A text result gives nothing, like the conditional's other operators.
        END
    };

    explicit ExpressionBranch(Step step) : ExpressionBase(RPN_TOKEN_BRANCH, 0), m_step(step) {}

    // For TEST: the first token of the second branch and the token after the end.
    void setTargets(size_t elseIndex, size_t afterEnd)
    {
        m_else = elseIndex;
        m_afterEnd = afterEnd;
    }
    // For SKIP: the end.
    void setTarget(size_t index) { m_else = index; }

    // The index of the token to run after this one, at index.
    size_t follow(RPNStack& stack, size_t index) const;

    // Only the evaluator runs these, through follow().
    void interpret(RPNStack& stack) override;
    wxString toString() const override;

private:
    Step m_step;
    size_t m_else = 0;
    size_t m_afterEnd = 0;
};
