/*
 * Publishes the raw value of each non-null symbol as a double variable named by its table key;
 * null entries leave the variables as they are.
 */
#include "staticdata/loadSymbolBytesAsVariables.h"

#include "config/Symbol.h"
#include "expressions/VariableDataDH.h"
#include "staticdata/STDataModelBase.h"

void loadSymbolBytesAsVariables(STDataModelBase& model, const SymbolTable& symbols, VariableDataDH& variables)
{
    for (const auto& entry : symbols)
    {
        if (entry.second != nullptr)
            variables.setValue(entry.first, static_cast<double>(model.getRaw(*entry.second)));
    }
}
