#include "ecudata/staticdata/loadSymbolBytesAsVariables.h"

#include "foundation/config/Symbol.h"
#include "formats/expressions/VariableDataDH.h"
#include "ecudata/staticdata/STDataModelBase.h"

void loadSymbolBytesAsVariables(STDataModelBase& model, const SymbolTable& symbols, VariableDataDH& variables)
{
    for (const auto& entry : symbols)
    {
        if (entry.second != nullptr)
            variables.setValue(entry.first, static_cast<double>(model.getRaw(*entry.second)));
    }
}
