/*
 * Turns a raw byte image into named values in two stages. Stored symbols are first decoded from
 * the data block into the full map; the names in the request map are then filled through getValue,
 * whose expressions read their variables from that same full map. The data block therefore has to
 * be set before decode, and decode has to run before a value is read.
 */
#include "ecudata/realtime/RTDataRawInputBase.h"

#include "foundation/common/Graph.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/expressions/RPNParser.h"
#include "ecudata/realtime/RT2ViewerConverter.h"

#include <vector>

namespace
{
bool isPlainSymbol(const Symbol& symbol)
{
    return symbol.m_expr.empty() && symbol.m_bitLo == -1 && symbol.m_order == 0;
}

bool isBitFieldSymbol(const Symbol& symbol)
{
    return symbol.m_expr.empty() && symbol.m_bitLo != -1;
}
}

RTDataRawInputBase::RTDataRawInputBase(SymbolMgr* symbols, DoubleHash* fullValues)
    : m_symbols(symbols), m_fullValues(fullValues != nullptr ? fullValues : new DoubleHash),
      m_variables(m_fullValues), m_evaluator(new RPNParser), m_ownsFullValues(fullValues == nullptr)
{
    m_evaluator->setVariableData(&m_variables);
}

RTDataRawInputBase::~RTDataRawInputBase()
{
    // The evaluator was given the address of m_variables, which was built on the full map, so it
    // goes before the map does.
    m_evaluator.reset();
    if (m_ownsFullValues)
        delete m_fullValues;
}

const uint8_t* RTDataRawInputBase::storedBytes(const Symbol& symbol) const
{
    const int offset = symbol.m_offset;
    const int size = symbol.m_sizeOf;
    // Bounds in 64 bits: an offset near the int range must not wrap into the block.
    if (m_data == nullptr || size < 1 || size > 4 || offset < 0 ||
        static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) > m_dataLength)
        return nullptr;
    // In a 100-byte block, a 4-byte symbol at offset 96 ends at 100 and gets here; at offset 97 it
    // would end at 101 and gives null.
    return m_data + offset;
}

void RTDataRawInputBase::decodeSymbol(const Symbol& symbol)
{
    // The live decoder's rule, so a raw image gives the values its frames would; a symbol
    // that does not fit in the block reads as 0.
    double value = 0.0;
    // A refused decode leaves the value the map already held.
    if (RT2ViewerConverter::decodeStored(symbol, storedBytes(symbol), value))
        (*m_fullValues)[symbol.m_name] = value;
}

void RTDataRawInputBase::decode(int pageId)
{
    if (m_symbols != nullptr)
    {
        if (pageId == -1)
        {
            for (const auto& entry : m_symbols->getSymbols())
            {
                const Symbol* symbol = entry.second;
                // Symbols with an expression are passed over: they are calculated further down,
                // and only when requested.
                if (symbol != nullptr && !symbol->m_isConst && (isPlainSymbol(*symbol) || isBitFieldSymbol(*symbol)))
                    decodeSymbol(*symbol);
            }
        }
        else
        {
            if (SymbolTable* group = m_symbols->findById(pageId))
            {
                for (const auto& entry : *group)
                {
                    if (entry.second != nullptr)
                        decodeSymbol(*entry.second);
                }
            }
            // Bit fields are kept apart from the page's scalars.
            for (const auto& entry : m_symbols->getBitSymbols())
            {
                const Symbol* symbol = entry.second;
                if (symbol != nullptr && !symbol->m_isConst && SymbolMgr::recordOf(symbol->m_recordId) == SymbolMgr::recordOf(pageId))
                    decodeSymbol(*symbol);
            }
        }
    }
    // Without a request map, only the full map is brought up to date.
    if (m_values == nullptr)
        return;
    GraphNodeSet calculated;
    if (m_symbols != nullptr)
    {
        for (const auto& entry : *m_values)
        {
            Symbol* symbol = m_symbols->find(entry.first);
            if (symbol != nullptr && symbol->hasDependencies())
                calculated.insert(symbol);
        }
    }
    if (!calculated.empty())
    {
        // Each result goes back into the full map before the next level is calculated, so an
        // expression built on another calculated symbol reads the value of this pass, not of the
        // previous one.
        for (const GraphNodeSet& level : Graph::collectByLevel(calculated))
        {
            for (GraphNode* node : level)
            {
                const auto* symbol = dynamic_cast<const Symbol*>(node);
                if (symbol != nullptr)
                    (*m_fullValues)[symbol->m_name] = getValue(symbol->m_name);
            }
        }
    }
    for (auto& entry : *m_values)
        entry.second = getValue(entry.first);
}

double RTDataRawInputBase::getValue(const wxString& name)
{
    const Symbol* symbol = m_symbols != nullptr ? m_symbols->find(name) : nullptr;
    if (symbol == nullptr)
        return -1.0;
    // The lookup adds an entry when the plain symbol was never decoded, so it reads as 0.0,
    // whereas a bit field not decoded yet adds nothing.
    if (isPlainSymbol(*symbol))
        return (*m_fullValues)[name];
    if (isBitFieldSymbol(*symbol))
    {
        const auto found = m_fullValues->find(name);
        return found != m_fullValues->end() ? found->second : -1.0;
    }
    // Left here is a symbol with no bit field and a nonzero m_order; without an expression it has
    // nothing to be calculated from.
    if (symbol->m_expr.empty())
        return -1.0;
    return m_evaluator->calculateValue(symbol->m_expr);
}

void RTDataRawInputBase::printViewerModell()
{
    Logger::logMessage(0, L"RTDataRawInputBase::printViewerModell() size: %d", static_cast<int>(m_fullValues->size()));
    for (const auto& entry : *m_fullValues)
        Logger::logMessage(0, L"RTDataRawInputBase::printViewerModell(): %s=%f", entry.first, entry.second);
}
