/*
 * Pushes the variable's current number from its source, or throws VariableException when the
 * source is null or does not supply the name.
 */
#include "formats/expressions/ExpressionVariable.h"

#include "foundation/common/Logger.h"
#include "formats/expressions/ExpError.h"
#include "formats/expressions/VariableData.h"

void ExpressionVariable::interpret(RPNStack& stack)
{
    if (m_source)
    {
        double value = 0.0;
        if (m_source->getHeldValue(m_name, m_hold, value))
        {
            stack.pushNumber(value);
            return;
        }
    }
    else
    {
        Logger::logMessage(0, "virtual void ExpressionVariable::interpret() in line:%d data is NULL!", 23);
    }
    // Both failures end here; only the null source is logged.
    throw ExpError::VariableException("variable not found : " + m_name);
}
