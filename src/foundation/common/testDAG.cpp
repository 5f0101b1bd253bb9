/*
 * Builds a binary tree in a DAG, logs its edges and levels, and asks whether it has a cycle.
 */
#include "foundation/common/testDAG.h"

#include "foundation/common/DAG.h"
#include "foundation/common/Logger.h"

#include <wx/string.h>

#include <vector>

void testDAG()
{
    const int count = 511;
    std::vector<wxString> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts.push_back(wxString::Format("%d", i));

    // The graph is given addresses of the texts, so the vector is filled completely before the
    // first edge.
    DAG<wxString> graph;
    // The parents are 0 to 254; the last one links to 509 and 510.
    for (int j = 0; j < count / 2; ++j)
    {
        graph.addEdge(&texts[size_t(j)], &texts[size_t(2 * j + 1)]);
        graph.addEdge(&texts[size_t(j)], &texts[size_t(2 * j + 2)]);
    }
    graph.dumpEdges();
    try
    {
        for (int j = 0; j < count; ++j)
            Logger::logMessage(0, "%s level = %d", texts[size_t(j)], int(graph.getLevel(&texts[size_t(j)])));
    }
    catch (const boost::not_a_dag&)
    {
        Logger::logMessage(0, "testDAG: the graph has a cycle");
    }
    Logger::logMessage(0, "Hascycle=%d", graph.hasCycle() ? 1 : 0);
}
