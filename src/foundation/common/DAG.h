#pragma once

#include "foundation/common/Logger.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/topological_sort.hpp>

#include <wx/string.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

// A directed graph over vertices held by address (never owned) that gives each vertex its
// level: the length of the longest path reaching it from a vertex without incoming edges.
// Vertex must convert to wxString for the edge dump.
template <typename Vertex>
class DAG
{
public:
    static constexpr unsigned kNoLevel = std::numeric_limits<unsigned>::max();

    // The new vertex's index, or -1 when it is there already.
    int addVertex(Vertex* vertex)
    {
        if (indexOf(vertex) >= 0)
            return -1;
        m_vertices.push_back(vertex);
        boost::add_vertex(m_graph);
        m_dirty = true;
        return int(m_vertices.size()) - 1;
    }

    // Adds missing vertices first; an edge that exists already is added once more.
    void addEdge(Vertex* from, Vertex* to)
    {
        int source = indexOf(from);
        if (source < 0)
            source = addVertex(from);
        int target = indexOf(to);
        if (target < 0)
            target = addVertex(to);
        boost::add_edge(size_t(source), size_t(target), m_graph);
        m_dirty = true;
    }

    // kNoLevel for a vertex that is not in the graph. Throws boost::not_a_dag when the graph
    // has a cycle; the levels then stay as they were.
    unsigned getLevel(Vertex* vertex)
    {
        const int index = indexOf(vertex);
        if (index < 0)
            return kNoLevel;
        if (m_dirty)
            _recalcPath();
        return m_levels[size_t(index)];
    }

    void _recalcPath()
    {
        // The sort gives the reverse order and throws before anything has changed.
        std::vector<Graph::vertex_descriptor> order;
        boost::topological_sort(m_graph, std::back_inserter(order));
        std::vector<unsigned> levels(m_vertices.size(), 0);
        for (auto u = order.rbegin(); u != order.rend(); ++u)
        {
            typename boost::graph_traits<Graph>::out_edge_iterator edge, end;
            for (boost::tie(edge, end) = boost::out_edges(*u, m_graph); edge != end; ++edge)
            {
                const size_t v = boost::target(*edge, m_graph);
                if (v < levels.size() && *u < levels.size())
                    levels[v] = std::max(levels[v], levels[*u] + 1);
            }
        }
        m_levels.swap(levels);
        m_dirty = false;
    }

    // One line per edge in the order they were added: "source => target".
    void dumpEdges() const
    {
        typename boost::graph_traits<Graph>::edge_iterator edge, end;
        for (boost::tie(edge, end) = boost::edges(m_graph); edge != end; ++edge)
        {
            const size_t source = boost::source(*edge, m_graph);
            const size_t target = boost::target(*edge, m_graph);
            if (source < m_vertices.size() && target < m_vertices.size())
                Logger::logMessage(0, "%s => %s", vertexText(source), vertexText(target));
        }
    }

    bool hasCycle() const
    {
        bool found = false;
        CycleFinder finder(found);
        boost::depth_first_search(m_graph, boost::visitor(finder));
        return found;
    }

    size_t vertexCount() const { return m_vertices.size(); }

private:
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS>;

    class CycleFinder : public boost::default_dfs_visitor
    {
    public:
        explicit CycleFinder(bool& found) : m_found(&found) {}
        void back_edge(typename boost::graph_traits<Graph>::edge_descriptor, const Graph&) const { *m_found = true; }

    private:
        bool* m_found;
    };

    int indexOf(const Vertex* vertex) const
    {
        const auto found = std::find(m_vertices.begin(), m_vertices.end(), vertex);
        return found == m_vertices.end() ? -1 : int(found - m_vertices.begin());
    }

    wxString vertexText(size_t index) const
    {
        const wxString text(*m_vertices[index]);
        return text.empty() ? wxString::Format("%d", int(index)) : text;
    }

    std::vector<Vertex*> m_vertices;
    Graph m_graph;
    bool m_dirty = true;
    std::vector<unsigned> m_levels;
};
