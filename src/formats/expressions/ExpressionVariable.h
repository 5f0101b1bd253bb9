#pragma once

#include "foundation/common/DoubleHashSlot.h"
#include "formats/expressions/ExpressionBase.h"

class VariableData;

// A name read from the value source at every evaluation, through a hold on its entry where
// the source has one; the source is not owned and must outlive the token.
class ExpressionVariable : public ExpressionBase
{
public:
    ExpressionVariable(VariableData* source, const wxString& name)
        : ExpressionBase(RPN_TOKEN_VARIABLE, 0), m_source(source), m_name(name)
    {
    }
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return m_name; }
    const wxString& getName() const { return m_name; }

private:
    VariableData* m_source;
    wxString m_name;
    DoubleHashSlot m_hold;
};
