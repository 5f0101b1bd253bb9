#pragma once

#include "foundation/config/SymbolTable.h"

class STDataModelBase;
class VariableDataDH;

// Sets each symbol's variable to its raw configuration byte (0 where the model holds no
// such page), so rule expressions see the bytes, not scaled values.
void loadSymbolBytesAsVariables(STDataModelBase& model, const SymbolTable& symbols, VariableDataDH& variables);
