#include "expressions/RPNHelper.h"

#include "config/Symbol.h"
#include "config/SymbolMgr.h"
#include "expressions/RPNParser.h"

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
