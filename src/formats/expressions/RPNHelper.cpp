#include "formats/expressions/RPNHelper.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/expressions/RPNParser.h"

namespace
{
// Only the scan is used, so one evaluator serves every manager for the program's life.
RPNParser& evaluator()
{
    static RPNParser parser;
    return parser;
}
}

void RPNHelper::registerExpressionVariables(SymbolMgr* manager)
{
    if (!manager)
        return;
    for (const auto& entry : manager->getExprSymbols())
    {
        const Symbol* symbol = entry.second;
        manager->addReferencedNames(evaluator().calculate(symbol ? symbol->m_expr : wxString()));
    }
}
