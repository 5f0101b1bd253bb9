#include "realtime/RTDataRawInputBase.h"

#include "common/Graph.h"
#include "common/Logger.h"
#include "common/Math.h"
#include "config/Symbol.h"
#include "config/SymbolMgr.h"
#include "parsers/RPNParser.h"

#include <vector>

namespace
{
bool isPlain(const Symbol& symbol)
{
    return symbol.m_expr.empty() && symbol.m_bitLo == -1 && symbol.m_order == 0;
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
    m_evaluator.reset();
    if (m_ownsFullValues)
        delete m_fullValues;
}

double RTDataRawInputBase::rawValue(int offset, int size, double scale, double translate) const
{
    uint32_t raw = 0;
    // Bounds in 64 bits: an offset near the int range must not wrap into the block.
    if (m_data != nullptr && size >= 1 && size <= 4 && offset >= 0 &&
        static_cast<uint64_t>(offset) + static_cast<uint64_t>(size) <= m_dataLength)
        raw = Math::getBigEndian(m_data + offset, size);
    return (static_cast<int32_t>(raw) + translate) * scale;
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
                if (symbol == nullptr || symbol->m_isConst || !isPlain(*symbol))
                    continue;
                (*m_fullValues)[entry.first] =
                    rawValue(symbol->m_offset, symbol->m_sizeOf, symbol->m_scale, symbol->m_trans);
            }
        }
        else if (SymbolTable* group = m_symbols->findById(pageId))
        {
            for (const auto& entry : *group)
            {
                const Symbol* symbol = entry.second;
                if (symbol != nullptr)
                    (*m_fullValues)[entry.first] =
                        rawValue(symbol->m_offset, symbol->m_sizeOf, symbol->m_scale, symbol->m_trans);
            }
        }
    }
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
    if (isPlain(*symbol))
        return (*m_fullValues)[name];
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
