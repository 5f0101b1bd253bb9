#include "formats/expressions/TableExpressionFunctions.h"

#include "foundation/common/Logger.h"
#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"

bool rawToPhysicalByExpression(const QuorMatrix<unsigned char>& raw, QuorMatrix<double>& physical,
                               const wxString& expression)
{
    if (raw.getRows() != physical.getRows() || raw.getColumns() != physical.getColumns())
    {
        Logger::logMessage(0, "%s in line:%d tables of %ux%u and %ux%u cells, nothing converted", __PRETTY_FUNCTION__,
                           __LINE__, raw.getRows(), raw.getColumns(), physical.getRows(), physical.getColumns());
        return false;
    }
    VariableDataDH variables;
    RPNParser parser;
    parser.setVariableData(&variables);
    const wxString name("x");
    for (unsigned i = 0; i < raw.getCount(); ++i)
    {
        variables.setValue(name, raw.getValue(i));
        physical.setValue(i, parser.calculateValue(expression));
    }
    return true;
}
