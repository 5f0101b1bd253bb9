/*
 * Edits the lanes (nodes) and symbols of one log graph profile, which is fetched from the store by
 * its id whenever it is needed. An edit finds its entry by id or address, changes the list and has
 * renumberOrder write "ordernum" as 1, 2, 3 and so on in list order. Moving and inserting read
 * that number back as a position, so it has to match the list beforehand. New entries get their id
 * from the profile, and the ids of removed ones are noted there. The edits do not redraw the
 * graph; refreshGraph is a separate call.
 */
#include "viewers/loggraph/MVG_DescManager.h"

#include "foundation/common/Logger.h"
#include "viewers/loggraph/MultiValueGraphException.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "viewers/loggraph/MVG_GraphIF.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Reorders a list in place of its records: the records keep their addresses, which the
// editor's panels hold.
template <class T>
void mvgReorder(QuorObjArray<T>& list, const std::function<void(std::vector<T*>&)>& change)
{
    // Detaching from the front keeps the order and destroys no record. The change may only
    // rearrange the pointers: one it dropped would be in no list any more, one it doubled would be
    // added twice.
    std::vector<T*> items;
    while (!list.IsEmpty())
        items.push_back(list.Detach(0));
    change(items);
    for (T* item : items)
        list.Add(item);
}

template <class T>
bool mvgSwap(QuorObjArray<T>& list, size_t first, size_t second)
{
    if (first == second || first >= list.GetCount() || second >= list.GetCount())
        return false;
    mvgReorder<T>(list, [first, second](std::vector<T*>& items) { std::swap(items[first], items[second]); });
    return true;
}

// The entry at the position goes to the end (toEnd) or to the front of the list.
template <class T>
void mvgWrap(QuorObjArray<T>& list, size_t position, bool toEnd)
{
    // The position must lie in the list. Taking 0 to the end turns A, B, C into B, C, A; taking 2
    // to the front gives C, A, B.
    mvgReorder<T>(list,
                    [position, toEnd](std::vector<T*>& items)
                    {
                        T* item = items[position];
                        items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
                        if (toEnd)
                            items.push_back(item);
                        else
                            items.insert(items.begin(), item);
                    });
}

// These overloads let the templates treat both lists alike: a symbol is its own property map, a
// node carries one.
wxVariantHash& mvgRecord(wxVariantHash& symbol) { return symbol; }
wxVariantHash& mvgRecord(MultiGraphNode& node) { return node.properties; }

template <class T>
void mvgRenumber(QuorObjArray<T>& list)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
        mvgRecord(list[i])["ordernum"] = static_cast<long>(i + 1);
}

// Compares addresses, so an equal copy of an entry is not found.
template <class T>
int mvgPositionOf(const QuorObjArray<T>& list, const T* item)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (&list[i] == item)
            return static_cast<int>(i);
    return -1;
}

// The position among first..last whose "ordernum" is the number, or -1.
template <class T>
int mvgPositionOfNumber(const QuorObjArray<T>& list, long number, long first, long last)
{
    // An entry without a number reads as 0, which mvgMoveEntry never looks for: the neighbours it
    // asks for are numbered 1 or higher.
    for (long i = std::max(0L, first); i <= last && i < static_cast<long>(list.GetCount()); ++i)
        if (MVG_DescManager::longValue(mvgRecord(list[static_cast<size_t>(i)]), "ordernum", 0) == number)
            return static_cast<int>(i);
    return -1;
}

// The move of one entry by its number: towards the front (up) or the back; an end wraps.
// False when the neighbour's number is on no entry.
template <class T>
bool mvgMoveEntry(QuorObjArray<T>& list, long number, bool towardsFront)
{
    const long count = static_cast<long>(list.GetCount());
    if (number < 1 || number > count)
        return false;
    if (towardsFront && number == 1)
    {
        mvgWrap<T>(list, 0, true);
        return true;
    }
    if (!towardsFront && number == count)
    {
        mvgWrap<T>(list, static_cast<size_t>(count - 1), false);
        return true;
    }
    if (towardsFront)
    {
        // The moved entry is taken to stand right behind its neighbour: to move number 3 of 4 up,
        // number 2 is found at position 1 and swapped with position 2. Ending the search at count
        // - 2 keeps neighbour + 1 inside the list.
        const int neighbour = mvgPositionOfNumber(list, number - 1, 0, count - 2);
        if (neighbour < 0)
            return false;
        return mvgSwap<T>(list, static_cast<size_t>(neighbour), static_cast<size_t>(neighbour + 1));
    }
    // Starting at 1 keeps neighbour - 1 from falling below 0.
    const int neighbour = mvgPositionOfNumber(list, number + 1, 1, count - 1);
    if (neighbour < 0)
        return false;
    return mvgSwap<T>(list, static_cast<size_t>(neighbour), static_cast<size_t>(neighbour - 1));
}

bool mvgHas(const wxVariantHash& record, const wxString& key)
{
    return record.find(key) != record.end();
}

bool mvgIsFlag(const wxVariantHash& symbol)
{
    const auto found = symbol.find("type");
    return found != symbol.end() && !found->second.IsNull() && found->second.MakeString() == "flag";
}
} // namespace

const char* const MVG_DescManager::s_symbolLimitText = "\nMaximum %i symbol / node. (excepts flags)";

// Without a manager the store stays null, so getProfile gives null and the edits change nothing.
MVG_DescManager::MVG_DescManager(GaugeDescManager* descManager, long profileId)
    : m_profileId(profileId)
    , m_descManager(descManager)
    , m_store(descManager ? descManager->getMultiGraphDescManager() : nullptr)
{
    m_options["isToggleSymbols"] = true;
}

MVG_DescManager::~MVG_DescManager() = default;

// A double loses its fraction (2.9 gives 2), a bool gives 1 or 0, and other types go through their
// text, which must be a number as a whole: "12" gives 12, "12a" the fallback.
long MVG_DescManager::longValue(const wxVariantHash& record, const wxString& key, long fallback)
{
    const auto found = record.find(key);
    if (found == record.end() || found->second.IsNull())
        return fallback;
    const wxVariant& value = found->second;
    if (value.GetType() == "long")
        return value.GetLong();
    if (value.GetType() == "double")
        return static_cast<long>(value.GetDouble());
    if (value.GetType() == "bool")
        return value.GetBool() ? 1 : 0;
    long number = fallback;
    return value.MakeString().ToLong(&number) ? number : fallback;
}

void* MVG_DescManager::getOptionPointer(const wxString& key) const
{
    const auto found = m_options.find(key);
    // The type is checked before GetVoidPtr, which is meant for "void*" variants only.
    if (found == m_options.end() || found->second.IsNull() || found->second.GetType() != "void*")
        return nullptr;
    return found->second.GetVoidPtr();
}

bool MVG_DescManager::getOptionBool(const wxString& key) const
{
    const auto found = m_options.find(key);
    // An option that is missing or of another type reads as false, even a long 1.
    return found != m_options.end() && found->second.GetType() == "bool" && found->second.GetBool();
}

MultiGraphProfile* MVG_DescManager::getProfile() const
{
    return m_store ? m_store->getProfile(static_cast<int>(m_profileId)) : nullptr;
}

void MVG_DescManager::refreshGraph()
{
    if (!m_graph)
        return;
    m_graph->resetProfileSymbols();
    m_graph->resetView();
}

MultiGraphNode* MVG_DescManager::findNode(long nodeId) const
{
    MultiGraphProfile* profile = getProfile();
    if (!profile)
        return nullptr;
    // A missing id reads as 0, so the extra key check keeps a node without one from answering to
    // id 0. The result points into the profile's own list.
    for (size_t i = 0; i < profile->nodes.GetCount(); ++i)
        if (longValue(profile->nodes[i].properties, "id", 0) == nodeId && mvgHas(profile->nodes[i].properties, "id"))
            return &profile->nodes[i];
    return nullptr;
}

// The symbol comes in by value, so its new id, node id and number do not show in the caller's
// record; the result points at the stored entry. Null means that the node was not found, while a
// full node throws before anything is added.
wxVariantHash* MVG_DescManager::AddSymbol(long nodeId, wxVariantHash symbol)
{
    const wxString signature("wxVariantHash* MVG_DescManager::AddSymbol(long int, wxVariantHash)");
    Logger::logMessage(0, signature.BeforeFirst('(') + "()" + wxString::Format(" in line:%d ", __LINE__)
                              + wxString::Format("nodeID=%i", static_cast<int>(nodeId)));
    MultiGraphNode* node = findNode(nodeId);
    if (!node)
        return nullptr;
    // The id goes before the limit check: a refused symbol uses one up all the same.
    symbol["id"] = static_cast<long>(getProfile()->nextTempId());
    symbol["node_id"] = nodeId;
    if (!mvgIsFlag(symbol) && isSymbolLimitReached(node->symbols))
        throw MultiValueGraphException(MultiValueGraphException::MVGE_SYMBOL_LIMIT_REACHED);
    node->symbols.Add(symbol);
    renumberOrder(node->symbols);
    return &node->symbols.Last();
}

// Direction 0 moves towards the front, 1 towards the back. True says that the node was found, not
// that the order changed: a symbol without a number stays where it is and is then given one by the
// renumbering.
bool MVG_DescManager::moveSymbol(wxVariantHash* symbol, int direction)
{
    if (!symbol || (direction != 0 && direction != 1))
        return false;
    MultiGraphNode* node = findNode(longValue(*symbol, "node_id", 0));
    if (!node || !mvgHas(*symbol, "node_id"))
        return false;
    mvgMoveEntry<wxVariantHash>(node->symbols, longValue(*symbol, "ordernum", 0), direction == 0);
    renumberOrder(node->symbols);
    return true;
}

bool MVG_DescManager::removeSymbol(wxVariantHash* symbol)
{
    if (!symbol || !mvgHas(*symbol, "node_id") || !mvgHas(*symbol, "id"))
        return false;
    MultiGraphNode* node = findNode(longValue(*symbol, "node_id", 0));
    if (!node)
        return false;
    // Read before RemoveAt, since the symbol passed in may be the very entry that goes. The match
    // is by id, so a copy of the entry works too.
    const long id = longValue(*symbol, "id", 0);
    for (size_t i = 0; i < node->symbols.GetCount(); ++i)
    {
        if (!mvgHas(node->symbols[i], "id") || longValue(node->symbols[i], "id", 0) != id)
            continue;
        node->symbols.RemoveAt(i);
        getProfile()->deletedSymbolIds.push_back(static_cast<int>(id));
        renumberOrder(node->symbols);
        return true;
    }
    return false;
}

// Kind 2 moves towards the front, 3 towards the back. The node must be the profile's own object,
// not a copy. Unlike in moveSymbol, a failed move is reported and leaves the numbers alone.
bool MVG_DescManager::moveNode(MultiGraphNode* node, int kind)
{
    MultiGraphProfile* profile = getProfile();
    if (!node || !profile || (kind != 2 && kind != 3) || mvgPositionOf(profile->nodes, node) < 0)
        return false;
    if (!mvgMoveEntry<MultiGraphNode>(profile->nodes, longValue(node->properties, "ordernum", 0), kind == 2))
        return false;
    renumberOrder(profile->nodes);
    return true;
}

bool MVG_DescManager::removeNode(MultiGraphNode* node)
{
    MultiGraphProfile* profile = getProfile();
    if (!node || !profile || !mvgHas(node->properties, "id"))
        return false;
    // Saved first, because the node passed in may be the entry removed below.
    const long id = longValue(node->properties, "id", 0);
    for (size_t i = 0; i < profile->nodes.GetCount(); ++i)
    {
        const wxVariantHash& properties = profile->nodes[i].properties;
        if (!mvgHas(properties, "id") || longValue(properties, "id", 0) != id)
            continue;
        // The store deletes the lane's symbols by the lane's id.
        profile->nodes.RemoveAt(i);
        profile->deletedNodeIds.push_back(static_cast<int>(id));
        renumberOrder(profile->nodes);
        return true;
    }
    return false;
}

MultiGraphNode* MVG_DescManager::insertNode(MultiGraphNode* node, int kind)
{
    MultiGraphProfile* profile = getProfile();
    if (!node || !profile || (kind != 4 && kind != 5) || mvgPositionOf(profile->nodes, node) < 0)
        return nullptr;
    const long number = longValue(node->properties, "ordernum", 0);
    // Numbers are one above positions, so the number itself is the position behind the node: for
    // number 2, kind 4 gives position 2, right after the node, and kind 5 gives 1, pushing the
    // node back. A position equal to the count appends.
    const long position = kind == 4 ? number : number - 1;
    if (position < 0 || position > static_cast<long>(profile->nodes.GetCount()))
        return nullptr;
    MultiGraphNode created;
    created.properties["id"] = static_cast<long>(profile->nextTempId());
    created.properties["profile_id"] = node->properties["profile_id"];
    created.properties["flagdisplayratio"] = node->properties["flagdisplayratio"];
    profile->nodes.Insert(created, static_cast<size_t>(position));
    renumberOrder(profile->nodes);
    // The list holds its own copy of the created node, so the address is taken from the list.
    return &profile->nodes[static_cast<size_t>(position)];
}

// Needs no existing node, so it also serves an empty profile; the profile id therefore comes from
// the profile itself.
MultiGraphNode* MVG_DescManager::appendNode()
{
    MultiGraphProfile* profile = getProfile();
    if (!profile)
        return nullptr;
    MultiGraphNode created;
    created.properties["id"] = static_cast<long>(profile->nextTempId());
    created.properties["profile_id"] = static_cast<long>(profile->id);
    created.properties["flagdisplayratio"] = 0.0;
    profile->nodes.Add(created);
    renumberOrder(profile->nodes);
    return &profile->nodes.Last();
}

// True once the node is full, so it is asked before adding. Flags do not raise the count, as the
// test for them stops the increment.
bool MVG_DescManager::isSymbolLimitReached(const wxVariantHashArray& symbols)
{
    int count = 0;
    for (size_t i = 0; i < symbols.GetCount(); ++i)
        if (!mvgIsFlag(symbols[i]) && ++count >= s_symbolLimit)
            return true;
    return false;
}

// Takes the known symbols in the order the manager lists them. An empty result can mean that all
// names are in use or that there is no manager or profile.
wxString MVG_DescManager::getFirstUnusedSymbolName() const
{
    MultiGraphProfile* profile = getProfile();
    if (!m_descManager || !profile)
        return wxString();
    std::vector<GaugeSymbolRecord> known;
    m_descManager->getKnownSymbols(known);
    wxArrayString used;
    profile->getSymbolNames(used);
    for (const GaugeSymbolRecord& record : known)
        if (used.Index(record.name) == wxNOT_FOUND)
            return record.name;
    return wxString();
}

void MVG_DescManager::renumberOrder(wxVariantHashArray& symbols)
{
    mvgRenumber(symbols);
}

void MVG_DescManager::renumberOrder(MultiGraphNodeArray& nodes)
{
    mvgRenumber(nodes);
}

// Numbers travel with their records: after swapping positions 0 and 1 of three they read 2, 1, 3,
// so renumberOrder has to follow before the next move.
bool MVG_DescManager::swapItems(wxVariantHashArray& symbols, size_t first, size_t second)
{
    return mvgSwap<wxVariantHash>(symbols, first, second);
}

bool MVG_DescManager::swapItems(MultiGraphNodeArray& nodes, size_t first, size_t second)
{
    return mvgSwap<MultiGraphNode>(nodes, first, second);
}
