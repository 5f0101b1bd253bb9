#include "foundation/config/SymbolMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"

#include <wx/log.h>

#include <algorithm>

namespace
{
void eraseIfHolds(SymbolTable& index, const wxString& key, const Symbol* symbol)
{
    const auto found = index.find(key);
    if (found != index.end() && found->second == symbol)
        index.erase(found);
}

void eraseEverywhere(SymbolTable& index, const Symbol* symbol)
{
    for (auto it = index.begin(); it != index.end();)
        it = it->second == symbol ? index.erase(it) : std::next(it);
}

void eraseEverywhere(SymbolArray& list, const Symbol* symbol)
{
    list.erase(std::remove(list.begin(), list.end(), symbol), list.end());
}

bool pageOrder(const Symbol* a, const Symbol* b)
{
    return Symbol::isPlacedBefore(*a, *b);
}
}

SymbolMgr::SymbolMgr(const SymbolMgr& other)
    : SymbolMgrBase(other),
      m_graph(other.m_graph),
      m_headerSymbols(other.m_headerSymbols),
      m_bitSymbols(other.m_bitSymbols),
      m_arraySymbols(other.m_arraySymbols),
      m_exprSymbols(other.m_exprSymbols),
      m_symbols(other.m_symbols),
      m_scalarsById(other.m_scalarsById),
      m_groups(other.m_groups),
      m_pageLists(other.m_pageLists),
      m_referencedSymbols(other.m_referencedSymbols),
      m_configArrays(other.m_configArrays),
      m_configArrayList(other.m_configArrayList),
      m_owner(false)
{
}

SymbolMgr& SymbolMgr::operator=(const SymbolMgr& other)
{
    if (this != &other)
    {
        clear();
        SymbolMgr view(other);
        m_graph = view.m_graph;
        m_headerSymbols.swap(view.m_headerSymbols);
        m_bitSymbols.swap(view.m_bitSymbols);
        m_arraySymbols.swap(view.m_arraySymbols);
        m_exprSymbols.swap(view.m_exprSymbols);
        m_symbols.swap(view.m_symbols);
        m_scalarsById.swap(view.m_scalarsById);
        m_groups.swap(view.m_groups);
        m_pageLists.swap(view.m_pageLists);
        m_referencedSymbols.swap(view.m_referencedSymbols);
        m_configArrays.swap(view.m_configArrays);
        m_configArrayList.swap(view.m_configArrayList);
        m_owner = false;
        markChanged();
    }
    return *this;
}

SymbolMgr::~SymbolMgr()
{
    clear();
}

bool SymbolMgr::hasSymbol(const wxString& name) const
{
    return m_symbols.count(name) != 0;
}

Symbol* SymbolMgr::find(const wxString& name) const
{
    const auto found = m_symbols.find(name);
    return found == m_symbols.end() ? nullptr : found->second;
}

SymbolTable* SymbolMgr::findById(int recordId)
{
    const auto found = m_scalarsById.find(recordOf(recordId));
    return found == m_scalarsById.end() ? nullptr : &found->second;
}

int SymbolMgr::getPage(const wxString& name) const
{
    const Symbol* symbol = find(name);
    return symbol ? symbol->m_pageNo : -1;
}

wxString SymbolMgr::getTypeName(const wxString& name) const
{
    const Symbol* symbol = find(name);
    return symbol ? symbol->getTypeName() : wxString();
}

bool SymbolMgr::addSymbol(Symbol* symbol)
{
    if (!symbol)
    {
        wxLogMessage("NULL Symbol!: ");
        return false;
    }
    markChanged();
    // One lookup files a new name; a name already there keeps its key and takes the symbol.
    const auto placed = m_symbols.emplace(symbol->m_name, symbol);
    if (!placed.second)
    {
        wxLogMessage("%s", "Duplicate Symbol!: " + symbol->m_name);
        if (placed.first->second != symbol)
            m_displaced.push_back(placed.first->second);
        placed.first->second = symbol;
    }
    fileByKind(symbol);
    return placed.second;
}

void SymbolMgr::fileByKind(Symbol* symbol)
{
    if (!symbol->m_expr.empty())
        m_exprSymbols[symbol->m_name] = symbol;
    else if (symbol->m_bitLo != -1)
        m_bitSymbols[symbol->m_name] = symbol;
    else if (symbol->m_order != 0)
    {
        m_arraySymbols[symbol->m_name] = symbol;
        addConfigArraySymbolInOrder(symbol->m_name, symbol);
    }
    else
        m_scalarsById[symbol->m_recordId][symbol->m_name] = symbol;
}

void SymbolMgr::replaceSymbol(Symbol* symbol)
{
    if (!symbol)
    {
        wxLogMessage("Symbol is NULL!!");
        return;
    }
    const auto existing = m_symbols.find(symbol->m_name);
    if (existing != m_symbols.end())
    {
        Symbol* old = existing->second;
        if (old == symbol)
            return;
        markChanged();
        forget(old);
        if (m_owner)
            delete old;
    }
    addSymbol(symbol);
}

void SymbolMgr::forget(Symbol* symbol)
{
    const wxString& name = symbol->m_name;
    eraseIfHolds(m_symbols, name, symbol);
    eraseIfHolds(m_exprSymbols, name, symbol);
    eraseIfHolds(m_bitSymbols, name, symbol);
    eraseIfHolds(m_arraySymbols, name, symbol);
    for (auto& byId : m_scalarsById)
        eraseIfHolds(byId.second, name, symbol);
    eraseEverywhere(m_referencedSymbols, symbol);
    eraseEverywhere(m_configArrays, symbol);
    eraseEverywhere(m_configArrayList, symbol);
    for (auto& page : m_pageLists)
        eraseEverywhere(page.second, symbol);
    m_graph.removeNode(symbol);
    for (auto& entry : m_symbols)
        entry.second->removeDependency(symbol);
    for (Symbol* displaced : m_displaced)
        displaced->removeDependency(symbol);
    m_displaced.erase(std::remove(m_displaced.begin(), m_displaced.end(), symbol), m_displaced.end());
}

void SymbolMgr::addConfigArraySymbolInOrder(const wxString& name, Symbol* symbol)
{
    if (!symbol || !symbol->isConfigArray())
        return;
    markChanged();
    m_configArrayList.push_back(symbol);
    Logger::logMessage(0, L"-----SymbolMgr::addConfigArraySymbolInOrder() - " + name);
}

void SymbolMgr::clear()
{
    markChanged();
    if (m_owner)
    {
        for (auto& entry : m_symbols)
            delete entry.second;
        for (Symbol* displaced : m_displaced)
            delete displaced;
    }
    m_symbols.clear();
    m_displaced.clear();
    m_bitSymbols.clear();
    m_arraySymbols.clear();
    m_exprSymbols.clear();
    if (m_owner)
    {
        for (auto& group : m_groups)
            delete group.second;
    }
    m_groups.clear();
    m_configArrayList.clear();
    m_scalarsById.clear();
    m_referencedSymbols.clear();
    m_configArrays.clear();
    m_pageLists.clear();
    clearHeaderSymbols();
}

void SymbolMgr::clearHeaderSymbols()
{
    markChanged();
    if (m_owner)
    {
        for (auto& entry : m_headerSymbols)
            delete entry.second;
    }
    m_headerSymbols.clear();
}

void SymbolMgr::addGroup(const wxString& name)
{
    if (m_groups.find(name) == m_groups.end())
    {
        m_groups[name] = new SymbolGroup(name);
        markChanged();
    }
}

SymbolGroup* SymbolMgr::getGroup(const wxString& name) const
{
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? nullptr : found->second;
}

const SymbolPageLists& SymbolMgr::buildPageLists()
{
    markChanged();
    m_pageLists.clear();
    for (const auto& entry : m_symbols)
        m_pageLists[entry.second->m_pageNo].push_back(entry.second);
    for (auto& page : m_pageLists)
        std::stable_sort(page.second.begin(), page.second.end(), pageOrder);
    return m_pageLists;
}

void SymbolMgr::addReferencedSymbols(const SymbolNameSet& names)
{
    for (const wxString& name : names)
    {
        Symbol* symbol = find(name);
        if (symbol && symbol->m_expr.empty() && symbol->m_bitLo == -1 && symbol->m_order == 0 && symbol->m_isConst)
        {
            m_referencedSymbols[name] = symbol;
            continue;
        }
        const auto bits = m_bitSymbols.find(name);
        if (bits != m_bitSymbols.end())
            m_referencedSymbols[name] = bits->second;
    }
    markChanged();
}

const SymbolTable& SymbolMgr::rebuildIndex()
{
    markChanged();
    m_configArrays.clear();
    for (const auto& entry : m_arraySymbols)
    {
        if (entry.second->isConfigArray())
            m_configArrays[entry.first] = entry.second;
    }
    return m_configArrays;
}

void SymbolMgr::expandConfigArrays(SymbolTable& target)
{
    // A view shares its header index with the table it was copied from.
    const bool ownsTarget = m_owner || &target != &m_headerSymbols;
    rebuildIndex();
    for (const auto& entry : m_configArrays)
    {
        const Symbol* array = entry.second;
        const int64_t count = array->cellCount();
        // The description's reader refuses such arrays; one made another way gets no cells.
        if (count > Symbol::kMaxArrayCells)
        {
            Logger::logMessage(0, "%s", "SymbolMgr::expandConfigArrays() too many cells: " + array->m_name);
            continue;
        }
        for (int j = 0; j < count; ++j)
        {
            auto* element = new Symbol;
            element->m_pageNo = array->m_pageNo;
            element->m_offset = array->m_offset + j;
            Symbol*& slot = target[array->m_name + wxString::Format("[%d]", j)];
            markChanged();
            if (ownsTarget)
                delete slot;
            slot = element;
        }
    }
}
