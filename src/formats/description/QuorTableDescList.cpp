/*
 * Keeps table descriptors by name and frees them with the list. A table has to be added first; the
 * setters then look it up through find(), which logs an unknown name, and change it in place.
 * get() does the same lookup silently, for callers that expect a miss.
 */
#include "formats/description/QuorTableDescList.h"

#include "foundation/common/Logger.h"

QuorTableDescList::~QuorTableDescList()
{
    for (auto& entry : m_tables)
        delete entry.second;
}

void QuorTableDescList::add(const wxString& name, const wxString& title)
{
    auto* table = new QuorTableDesc;
    table->name = name;
    table->title = title;
    // The reference is to the map's own pointer, which starts as null for a new name, so the
    // delete is harmless then. For a known name the old descriptor dies here, along with its
    // settings, and pointers obtained from get() become invalid.
    QuorTableDesc*& slot = m_tables[name];
    delete slot;
    slot = table;
}

QuorTableDesc* QuorTableDescList::get(const wxString& name) const
{
    const auto found = m_tables.find(name);
    return found == m_tables.end() ? nullptr : found->second;
}

QuorTableDesc* QuorTableDescList::find(const wxString& name, const char* caller) const
{
    QuorTableDesc* table = get(name);
    if (table == nullptr)
        Logger::logMessage(0, "%s in line:%d no table %s was added", caller, __LINE__, name);
    return table;
}

void QuorTableDescList::setXSymbols(const wxString& name, const wxString& stSymbol, const wxString& rtSymbol)
{
    // Passes the setter's own signature, so the log tells which setting was lost.
    if (QuorTableDesc* table = find(name, __PRETTY_FUNCTION__))
    {
        table->xSTSymbol = stSymbol;
        table->xRTSymbol = rtSymbol;
    }
}

void QuorTableDescList::setZSTSymbol(const wxString& name, const wxString& stSymbol)
{
    if (QuorTableDesc* table = find(name, __PRETTY_FUNCTION__))
        table->zSTSymbol = stSymbol;
}

void QuorTableDescList::setNumberWidth(const wxString& name, wxInt32 width)
{
    if (QuorTableDesc* table = find(name, __PRETTY_FUNCTION__))
        table->numberWidth = width;
}

void QuorTableDescList::setNumberPrec(const wxString& name, wxInt32 decimals)
{
    if (QuorTableDesc* table = find(name, __PRETTY_FUNCTION__))
        table->numberPrec = decimals;
}

void QuorTableDescList::setSmallCellStep(const wxString& name, double step)
{
    if (QuorTableDesc* table = find(name, __PRETTY_FUNCTION__))
        table->smallCellStep = step;
}

void QuorTableDescList::setLargeCellStep(const wxString& name, double step)
{
    if (QuorTableDesc* table = find(name, __PRETTY_FUNCTION__))
        table->largeCellStep = step;
}
