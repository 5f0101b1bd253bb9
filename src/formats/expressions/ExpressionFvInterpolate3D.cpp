/*
 * Looks up three named arrays in the shared configuration image and interpolates in the table at
 * two coordinates. All five operands must have the right kind before the image is touched: three
 * names, then two numbers.
 */
#include "formats/expressions/ExpressionFvInterpolate3D.h"

#include "foundation/common/Logger.h"
#include "foundation/common/TableFunctions.h"
#include "formats/expressions/ExpError.h"
#include "formats/expressions/QuorTuneHelper.h"
#include "formats/expressions/VariableData.h"

void ExpressionFvInterpolate3D::interpret(RPNStack& stack)
{
    Item items[5];
    popItems(stack, items, 5);
    if (!items[0].isString() || !items[1].isString() || !items[2].isString() || !items[3].isNumber() ||
        !items[4].isNumber())
        throw ExpError::VariableException("function interpolate3d parameter mismatch");
    VariableData* image = QuorTuneHelper::staticVariables;
    // Without an image the call is logged and pushes no result, though its operands are already
    // gone.
    if (!image)
    {
        Logger::logMessage(0, "-----ExpressionFvInterpolate3D::interpret() - QuorTuneHelper::staticVariables is NULL!!!");
        return;
    }
    QuorMatrix<double> tables[3] = {QuorMatrix<double>(0.0), QuorMatrix<double>(0.0), QuorMatrix<double>(0.0)};
    // Names resolve in argument order, x axis, y axis, table, so the error reports the first one
    // missing and nothing is pushed.
    for (int i = 0; i < 3; ++i)
    {
        const wxString& name = items[i].getString();
        if (!image->getValue(name, tables[i]))
            throw ExpError::VariableException("variable not found : " + name);
    }
    stack.pushNumber(interpolateTable(tables[0], tables[1], tables[2], items[3].getNumber(), items[4].getNumber()));
}
