#pragma once

#include "foundation/common/wxVariantHash.h"
#include "toolkit/gaugestores/MultiGraphNode.h"

#include <wx/string.h>

class GaugeDescManager;
class MultiGraphDescManager;
class MultiGraphProfile;
class MVG_GraphIF;

// The working model of the graph descriptor editor. It edits the profile the multi-graph store
// holds for its id, asking the store afresh for every operation, so it never keeps a profile
// of its own. Lanes and entries keep their addresses while they are moved: the editor's
// panels hold them.
class MVG_DescManager
{
public:
    // Lanes hold at most this many symbols that are not flags.
    static const int s_symbolLimit = 4;
    // What follows the exception's message in the box that refuses a symbol ("%i": the limit).
    static const char* const s_symbolLimitText;

    MVG_DescManager(GaugeDescManager* descManager, long profileId);
    virtual ~MVG_DescManager();

    MVG_DescManager(const MVG_DescManager&) = delete;
    MVG_DescManager& operator=(const MVG_DescManager&) = delete;

    // The graph is not owned and may stay unset.
    void setGraph(MVG_GraphIF* graph) { m_graph = graph; }
    MVG_GraphIF* getGraph() const { return m_graph; }
    // Lets the graph show the edited profile; nothing without a graph.
    void refreshGraph();

    MultiGraphProfile* getProfile() const;
    long getProfileId() const { return m_profileId; }
    GaugeDescManager* getDescManager() const { return m_descManager; }
    MultiGraphDescManager* getStore() const { return m_store; }
    wxVariantHash& getOptions() { return m_options; }
    wxVariantHash& getCopiedSymbol() { return m_copiedSymbol; }
    // Window pointers the panels share through the options; null when absent.
    void* getOptionPointer(const wxString& key) const;
    void setOptionPointer(const wxString& key, void* pointer) { m_options[key] = wxVariant(pointer); }
    bool getOptionBool(const wxString& key) const;

    // The stored copy, or null for an unknown lane; throws MultiValueGraphException when
    // the lane is full (the symbol's temporary id is used up all the same).
    wxVariantHash* AddSymbol(long nodeId, wxVariantHash symbol);
    // 0 towards the front, 1 towards the back; an end wraps to the other end.
    bool moveSymbol(wxVariantHash* symbol, int direction);
    bool removeSymbol(wxVariantHash* symbol);
    // 2 up, 3 down; an end wraps to the other end.
    bool moveNode(MultiGraphNode* node, int kind);
    bool removeNode(MultiGraphNode* node);
    // 4 after, 5 before the given lane; the new lane, or null.
    MultiGraphNode* insertNode(MultiGraphNode* node, int kind);
    MultiGraphNode* appendNode();

    static bool isSymbolLimitReached(const wxVariantHashArray& symbols);
    // The first symbol of the loaded description that no entry of the profile uses, or "".
    wxString getFirstUnusedSymbolName() const;

    static void renumberOrder(wxVariantHashArray& symbols);
    static void renumberOrder(MultiGraphNodeArray& nodes);
    static bool swapItems(wxVariantHashArray& symbols, size_t first, size_t second);
    static bool swapItems(MultiGraphNodeArray& nodes, size_t first, size_t second);

    static long longValue(const wxVariantHash& record, const wxString& key, long fallback = 0);

private:
    MultiGraphNode* findNode(long nodeId) const;

    wxVariantHash m_options;
    long m_profileId;
    GaugeDescManager* m_descManager;
    MultiGraphDescManager* m_store;
    wxVariantHash m_copiedSymbol;
    MVG_GraphIF* m_graph = nullptr;
};
