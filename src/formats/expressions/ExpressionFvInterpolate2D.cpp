/*
 * Looks up two named arrays in the shared configuration image and interpolates between their
 * entries. The operands are popped and their kinds checked first, then the image is tested, then
 * the names are resolved.
 */
#include "formats/expressions/ExpressionFvInterpolate2D.h"

#include "foundation/common/Logger.h"
#include "foundation/common/TableFunctions.h"
#include "formats/expressions/ExpError.h"
#include "formats/expressions/QuorTuneHelper.h"
#include "formats/expressions/VariableData.h"

void ExpressionFvInterpolate2D::interpret(RPNStack& stack)
{
    Item items[3];
    popItems(stack, items, 3);
    if (!items[0].isString() || !items[1].isString() || !items[2].isNumber())
        throw ExpError::VariableException("function interpolate2d parameter mismatch");
    VariableData* image = QuorTuneHelper::staticVariables;
    // Without an image the call is logged and pushes no result, though its operands are already
    // gone.
    if (!image)
    {
        Logger::logMessage(0, "-----ExpressionFvInterpolate2D::interpret() - QuorTuneHelper::staticVariables is NULL!!!");
        return;
    }
    const wxString& axisName = items[0].getString();
    const wxString& valuesName = items[1].getString();
    QuorMatrix<double> values(0.0);
    // The values are looked up before the axis, so when both names are missing the error reports
    // the values.
    if (!image->getValue(valuesName, values))
        throw ExpError::VariableException("variable not found : " + valuesName);
    QuorMatrix<double> axis(0.0);
    if (!image->getValue(axisName, axis))
        throw ExpError::VariableException("variable not found : " + axisName);
    // The curve helper takes the values first, the reverse of the expression's order.
    stack.pushNumber(interpolateCurve(values, axis, items[2].getNumber()));
}
