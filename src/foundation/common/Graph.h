#pragma once

#include "foundation/common/GraphNode.h"

#include <vector>

// Orders calculated values so that each is computed after the values it uses. The graph
// neither owns nor destroys its nodes.
class Graph
{
public:
    virtual ~Graph() = default;

    void addNode(GraphNode* node) { m_nodes.push_back(node); }
    // Forgets every entry of the node, so a destroyed node is never visited again.
    void removeNode(GraphNode* node);
    void clear() { m_nodes.clear(); }
    const std::vector<GraphNode*>& getNodes() const { return m_nodes; }

    // Levels every node: 0 without dependencies, else one above its highest dependency.
    // Nodes on a dependency cycle, and those depending on one, keep -1 and are logged;
    // returns how many nodes are left without a level.
    size_t computeLevels();
    static void getMaxLevel(const GraphNodeSet& nodes, int& maxLevel);
    // The nodes and everything they depend on, grouped by level (index 0 first). Nodes
    // without a level have no group and are left out.
    static std::vector<GraphNodeSet> collectByLevel(const GraphNodeSet& nodes);
    static void printDepending(const std::vector<GraphNodeSet>& levels);

private:
    std::vector<GraphNode*> m_nodes;
};
