#pragma once

#include "config/SymbolTable.h"

#include <wx/string.h>

// The evaluator of description expressions.
class RPNParser
{
public:
    // The variable names the expression uses, each once; an indexed use keeps its index
    // (name[3]).
    SymbolNameSet calculate(const wxString& expression);
};
