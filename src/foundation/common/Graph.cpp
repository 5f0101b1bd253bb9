#include "foundation/common/Graph.h"

#include "foundation/common/Logger.h"

#include <algorithm>
#include <cstdint>

void Graph::removeNode(GraphNode* node)
{
    m_nodes.erase(std::remove(m_nodes.begin(), m_nodes.end(), node), m_nodes.end());
}

size_t Graph::computeLevels()
{
    for (GraphNode* node : m_nodes)
        node->m_level = node->hasDependencies() ? -1 : 0;

    size_t unlevelled = 0;
    for (int pass = 1;; ++pass)
    {
        bool unfinished = false;
        bool progressed = false;
        for (GraphNode* node : m_nodes)
        {
            if (node->m_level != -1)
                continue;
            if (node->dependenciesBelow(pass))
            {
                node->m_level = pass;
                progressed = true;
            }
            else
                unfinished = true;
        }
        if (!unfinished)
            break;
        // A pass that levels nothing can never be followed by one that does: what is left
        // waits on a cycle.
        if (!progressed)
        {
            GraphNodeSet reported;
            for (GraphNode* node : m_nodes)
            {
                if (node->m_level == -1 && reported.insert(node).second)
                    Logger::logMessage(0, "%s", "Graph::computeLevels() no level, a dependency cycle or a node outside the graph: " + node->m_name);
            }
            unlevelled = reported.size();
            break;
        }
    }
    return unlevelled;
}

void Graph::getMaxLevel(const GraphNodeSet& nodes, int& maxLevel)
{
    for (const GraphNode* node : nodes)
    {
        const int level = static_cast<uint16_t>(node->m_level);
        if (level > maxLevel)
            maxLevel = level;
    }
}

std::vector<GraphNodeSet> Graph::collectByLevel(const GraphNodeSet& nodes)
{
    GraphNodeSet levelled;
    for (GraphNode* node : nodes)
    {
        if (node->m_level >= 0)
            levelled.insert(node);
    }
    int maxLevel = 0;
    getMaxLevel(levelled, maxLevel);
    std::vector<GraphNodeSet> levels(static_cast<size_t>(maxLevel) + 1);
    for (GraphNode* node : levelled)
        levels[static_cast<size_t>(node->m_level)].insert(node);
    for (int level = maxLevel; level >= 1; --level)
    {
        for (GraphNode* node : levels[static_cast<size_t>(level)])
        {
            for (GraphNode* dependency : node->getDependencies())
            {
                // Only a dependency below the node can be visited later in this walk.
                if (dependency->m_level >= 0 && dependency->m_level < level)
                    levels[static_cast<size_t>(dependency->m_level)].insert(dependency);
            }
        }
    }
    return levels;
}

void Graph::printDepending(const std::vector<GraphNodeSet>& levels)
{
    for (size_t i = 0; i < levels.size(); ++i)
    {
        Logger::logMessage(0, "Graph::printDepending() idx: %d size: %d", static_cast<int>(i),
                           static_cast<int>(levels[i].size()));
        for (const GraphNode* node : levels[i])
            Logger::logMessage(0, "%s", "--> name=" + node->m_name);
    }
}
