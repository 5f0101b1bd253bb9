/*
 * Walks a profile's lanes and, within each lane, its entries in stored order to collect, find or
 * name symbols, and copies whole records. The searches stop at the first hit in that order, so of
 * two matching entries the one in the upper lane wins. findSymbol hands out a pointer into the
 * profile's own arrays, which holds only as long as those arrays stay unchanged.
 */
#include "toolkit/gaugestores/MultiGraphProfile.h"

namespace
{
wxString symbolName(const wxVariantHash& entry)
{
    const auto found = entry.find("name");
    return found == entry.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}

// Same kind and same value; wx's own comparison would let a long equal a double.
bool sameVariant(const wxVariant& a, const wxVariant& b)
{
    return a.GetType() == b.GetType() && a == b;
}
}

MultiGraphProfile::MultiGraphProfile(const MultiGraphProfile& other)
    : nodes(other.nodes)
    , id(other.id)
    , title(other.title)
    , modified(false)
    , deletedSymbolIds(other.deletedSymbolIds)
    , deletedNodeIds(other.deletedNodeIds)
    , tempIdCounter(other.tempIdCounter)
{
}

MultiGraphProfile& MultiGraphProfile::operator=(const MultiGraphProfile& other)
{
    // Self-assignment skips the copying but still clears modified below.
    if (this != &other)
    {
        nodes = other.nodes;
        id = other.id;
        title = other.title;
        deletedSymbolIds = other.deletedSymbolIds;
        deletedNodeIds = other.deletedNodeIds;
        tempIdCounter = other.tempIdCounter;
    }
    modified = false;
    return *this;
}

void MultiGraphProfile::getSymbolNames(wxArrayString& names) const
{
    // Names are appended to what the array already holds. An entry without a name adds an empty
    // string, so one name comes out per entry.
    for (size_t n = 0; n < nodes.GetCount(); ++n)
        for (size_t s = 0; s < nodes[n].symbols.GetCount(); ++s)
            names.Add(symbolName(nodes[n].symbols[s]));
}

wxString MultiGraphProfile::getLastSymbolName() const
{
    // The unsigned index is tested before it is lowered: three lanes give 2, 1, 0, and no lanes
    // end the loop at once.
    for (size_t n = nodes.GetCount(); n-- > 0;)
        if (!nodes[n].symbols.IsEmpty())
            return symbolName(nodes[n].symbols.Last());
    return wxString();
}

wxString MultiGraphProfile::getFirstSymbolName() const
{
    for (size_t n = 0; n < nodes.GetCount(); ++n)
        if (!nodes[n].symbols.IsEmpty())
            return symbolName(nodes[n].symbols[0]);
    return wxString();
}

wxVariantHash* MultiGraphProfile::findSymbol(const wxVariant& value, const wxString& key, const wxVariant& skipValue,
                                             const wxString& skipKey)
{
    for (size_t n = 0; n < nodes.GetCount(); ++n)
    {
        wxVariantHashArray& symbols = nodes[n].symbols;
        for (size_t s = 0; s < symbols.GetCount(); ++s)
        {
            wxVariantHash& entry = symbols[s];
            const auto held = entry.find(key);
            if (held == entry.end())
                continue;
            if (!skipValue.IsNull())
            {
                const auto skip = entry.find(skipKey);
                if (skip == entry.end() || sameVariant(skip->second, skipValue))
                    continue;
            }
            // The kind counts too: a search for the long 7 passes over an entry that holds the
            // string "7".
            if (sameVariant(held->second, value))
                return &entry;
        }
    }
    return nullptr;
}

int MultiGraphProfile::nextTempId()
{
    // Starting from 0 this gives -1, then -2. Copies take the counter along, so their new ids do
    // not repeat ones already given to copied lanes.
    return --tempIdCounter;
}
