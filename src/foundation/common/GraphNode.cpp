#include "foundation/common/GraphNode.h"

void GraphNode::addDependency(GraphNode* node)
{
    m_dependencies.insert(node);
}

void GraphNode::removeDependency(GraphNode* node)
{
    m_dependencies.erase(node);
}

bool GraphNode::dependenciesBelow(int pass) const
{
    for (const GraphNode* node : m_dependencies)
    {
        if (node->m_level == -1 || node->m_level == pass)
            return false;
    }
    return true;
}
