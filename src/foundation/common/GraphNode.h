#pragma once

#include <wx/string.h>

#include <unordered_set>

class GraphNode;
using GraphNodeSet = std::unordered_set<GraphNode*>;

// A value that is computed from others: its name, its dependency level (-1 while it has
// none) and the nodes it depends on, which it does not own.
class GraphNode
{
public:
    GraphNode() = default;
    GraphNode(const GraphNode&) = default;
    GraphNode& operator=(const GraphNode&) = default;
    virtual ~GraphNode() = default;

    void setLevel(int level) { m_level = level; }
    int getLevel() const { return m_level; }
    void addDependency(GraphNode* node);
    void removeDependency(GraphNode* node);
    bool hasDependencies() const { return !m_dependencies.empty(); }
    // True when every dependency already had its level before this pass.
    bool dependenciesBelow(int pass) const;
    GraphNodeSet getDependencies() const { return m_dependencies; }

    wxString m_name;
    int m_level = -1;
    GraphNodeSet m_dependencies;
};
