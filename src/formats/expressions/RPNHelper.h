#pragma once

class SymbolMgr;

// Tells a symbol manager which of its symbols the calculated symbols' expressions use.
class RPNHelper
{
public:
    // Every calculated symbol's variable names go to SymbolMgr::addReferencedNames; a
    // manager without calculated symbols gets no call.
    static void registerExpressionVariables(SymbolMgr* manager);

private:
    RPNHelper() = delete;
};
