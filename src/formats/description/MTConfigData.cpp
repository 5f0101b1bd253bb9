/*
 * Holds what one parsed description defines and answers lookups into it. One instance at a time is
 * designated the global one through a file-level pointer, which getGlobal() hands out without
 * transferring ownership. clear() frees the owned descriptors and empties the indexes so that the
 * same container can take another description, and the destructor builds on it. The methods here
 * take no lock themselves; threads that share the global container coordinate through the mutex
 * from globalChange().
 */
#include "formats/description/MTConfigData.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolGroup.h"
#include "formats/filereaders/AppendBySwapping.h"

namespace
{
MTConfigData* g_global = nullptr;

// The maps hold raw pointers, so clearing alone would drop the entries without destroying the
// descriptors. A null entry is harmless to delete.
template <typename T>
void destroyAll(std::map<wxString, T*>& descriptors)
{
    for (auto& entry : descriptors)
        delete entry.second;
    descriptors.clear();
}
}

MTConfigData::~MTConfigData()
{
    // clear() keeps the firmware-header symbols on purpose, so the destructor has to release them
    // in a step of its own.
    clear();
    m_symbolMgr.clearHeaderSymbols();
    // Deleting the global container directly must not leave getGlobal() returning a dangling
    // pointer. Another container's destruction leaves the pointer alone.
    if (g_global == this)
        g_global = nullptr;
}

MTConfigData* MTConfigData::getGlobal()
{
    return g_global;
}

std::recursive_mutex& MTConfigData::globalChange()
{
    // Built on the first call, which the language makes thread-safe. Being recursive, it lets a
    // thread that already holds it lock it again in a nested load.
    static std::recursive_mutex change;
    return change;
}

MTConfigData* MTConfigData::createGlobal()
{
    g_global = new MTConfigData;
    return g_global;
}

void MTConfigData::destroyGlobal()
{
    delete g_global;
    g_global = nullptr;
}

void MTConfigData::clear()
{
    destroyAll(m_interpolationWidgets);
    m_userData.clear();
    destroyAll(m_curveDescs);
    destroyAll(m_superCurveDescs);
    // The table's own clear takes the firmware-header symbols with it; they belong to the
    // firmware, not to its description.
    SymbolTable headerSymbols;
    headerSymbols.swap(m_symbolMgr.m_headerSymbols);
    m_symbolMgr.clear();
    m_symbolMgr.m_headerSymbols.swap(headerSymbols);
    m_symbolMgr.m_graph.clear();
    destroyAll(m_tableDescs);
    destroyAll(m_superTableDescs);
    destroyAll(m_tableMapperDescs);
    m_datalogEntries.clear();
    m_userDialogs.clear();
    m_userMenus.clear();
    m_signature.clear();
    m_voruDescriptor.clear();
    m_paramFlags.clear();
    m_menuPaths.clear();
    m_pageHighWater.clear();
    // Offset 0 is a valid position, so emptiness needs a value below it.
    m_outputChannelHighWater = -1;
    m_symbolDialogs.clear();
    m_editorIndex.clear();
    m_helpTexts.clear();
    for (ExpressionGridDescriptor* grid : m_expressionGrids)
        delete grid;
    m_expressionGrids.clear();
}

bool MTConfigData::addSymbol(Symbol* symbol)
{
    return m_symbolMgr.addSymbol(symbol);
}

Symbol* MTConfigData::getSymbol(const wxString& name) const
{
    return m_symbolMgr.find(name);
}

int MTConfigData::getSymbolPage(const wxString& name) const
{
    return m_symbolMgr.getPage(name);
}

wxString MTConfigData::getSymbolKind(const wxString& name) const
{
    return m_symbolMgr.getTypeName(name);
}

Symbol* MTConfigData::findHeaderSymbol(const wxString& name) const
{
    const auto found = m_symbolMgr.m_headerSymbols.find(name);
    return found == m_symbolMgr.m_headerSymbols.end() ? nullptr : found->second;
}

void MTConfigData::addSymbolGroup(const wxString& name)
{
    m_symbolMgr.addGroup(name);
}

void MTConfigData::setSymbolGroupNumber(const wxString& name, int number)
{
    if (SymbolGroup* group = m_symbolMgr.getGroup(name))
        group->m_value = number;
}

SymbolGroup* MTConfigData::getSymbolGroup(const wxString& name) const
{
    return m_symbolMgr.getGroup(name);
}

void MTConfigData::addSymbolDialog(const wxString& dialogName, const wxString& symbolName)
{
    const Symbol* symbol = getSymbol(symbolName);
    if (!symbol)
        return;
    // The brackets create missing levels on the way. Symbols with equal page, offset and mask
    // share one set, so a dialog added through one is found through the other, and adding it twice
    // changes nothing.
    m_symbolDialogs[symbol->m_pageNo][symbol->m_offset][symbol->getBitMask()].insert(dialogName);
}

const MTConfigData::DialogNames* MTConfigData::getSymbolDialogs(const Symbol& symbol) const
{
    // Each level is searched with find, so asking about a symbol that is in no dialog adds no
    // empty entries to the index.
    const auto page = m_symbolDialogs.find(symbol.m_pageNo);
    if (page == m_symbolDialogs.end())
        return nullptr;
    const auto offset = page->second.find(symbol.m_offset);
    if (offset == page->second.end())
        return nullptr;
    const auto mask = offset->second.find(symbol.getBitMask());
    return mask == offset->second.end() ? nullptr : &mask->second;
}

void MTConfigData::setMenuPath(const wxString& itemName, wxString path)
{
    m_menuPaths[itemName].swap(path);
}

wxString MTConfigData::getMenuPath(const wxString& itemName) const
{
    const auto found = m_menuPaths.find(itemName);
    return found == m_menuPaths.end() ? wxString() : found->second;
}

void MTConfigData::addDatalogEntry(wxString name, wxString label, wxString type, wxString format)
{
    DatalogEntry& entry = appendBySwapping(m_datalogEntries, [](DatalogEntry& a, DatalogEntry& b) {
        a.name.swap(b.name);
        a.label.swap(b.label);
        a.type.swap(b.type);
        a.format.swap(b.format);
    });
    entry.name.swap(name);
    entry.label.swap(label);
    entry.type.swap(type);
    entry.format.swap(format);
}

ExpressionGridDescriptor* MTConfigData::findExpressionGrid(const wxString& name) const
{
    for (ExpressionGridDescriptor* grid : m_expressionGrids)
    {
        if (grid->name == name)
            return grid;
    }
    return nullptr;
}

bool MTConfigData::useRawLambdaTable() const
{
    // A flag that was never set counts as false.
    const auto found = m_paramFlags.find("USE_RAW_LAMBDA_TABLE");
    return found != m_paramFlags.end() && found->second;
}
