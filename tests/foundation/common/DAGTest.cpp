/*
 * Checks a graph of vertices given by pointer: its levels, its cycle test and the edge dump
 * written to the log. A level is the length of the longest path from a vertex without parents, and
 * is worked out when asked for, so edges added later must show in the next answer. A graph with a
 * cycle has no levels and answers with an exception. The first test runs the built-in
 * demonstration and reads its results from the captured log.
 */
#include "foundation/common/DAG.h"
#include "foundation/common/testDAG.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
std::vector<wxString> logged(const LogCapture& log)
{
    std::vector<wxString> texts;
    for (const LogCapture::Line& line : log.lines())
        texts.push_back(line.text);
    return texts;
}
}

TEST(DAGTest, TheGraphTestLogsTheTreesEdgesLevelsAndNoCycle)
{
    LogCapture log;
    testDAG();
    const std::vector<wxString> lines = logged(log);
    // A complete binary tree of 511 vertices has 510 edges; after the edge lines come one level
    // line per vertex and the line on cycles.
    ASSERT_EQ(lines.size(), 510u + 511u + 1u);

    for (int j = 0; j < 255; ++j)
    {
        EXPECT_EQ(lines[size_t(2 * j)], wxString::Format("%d => %d", j, 2 * j + 1));
        EXPECT_EQ(lines[size_t(2 * j + 1)], wxString::Format("%d => %d", j, 2 * j + 2));
    }
    std::map<long, int> perLevel;
    for (int j = 0; j < 511; ++j)
    {
        const wxString& line = lines[size_t(510 + j)];
        const wxString prefix = wxString::Format("%d level = ", j);
        ASSERT_TRUE(line.StartsWith(prefix)) << line;
        long level = -1;
        ASSERT_TRUE(line.Mid(prefix.length()).ToLong(&level)) << line;
        // The depth in a complete binary tree numbered from 0 is floor(log2(j + 1)).
        long depth = 0;
        // Halving counts the depth: for j = 4, k goes 5, 2, 1, which makes two steps and so level
        // 2.
        for (int k = j + 1; k > 1; k /= 2)
            ++depth;
        EXPECT_EQ(level, depth) << line;
        ++perLevel[level];
    }
    for (long level = 0; level <= 8; ++level)
        EXPECT_EQ(perLevel[level], 1 << level) << level;
    EXPECT_EQ(lines.back(), "Hascycle=0");
}

TEST(DAGTest, LevelsAreTheLongestPathFromASource)
{
    wxString a("a"), b("b"), c("c"), d("d"), e("e"), f("f"), outside("x");
    DAG<wxString> graph;
    EXPECT_EQ(graph.getLevel(&a), DAG<wxString>::kNoLevel) << "empty graph";

    // a -> b -> c -> d and a -> b -> e; f has the parents b (level 1) and d (level 3).
    graph.addEdge(&a, &b);
    graph.addEdge(&b, &c);
    graph.addEdge(&c, &d);
    graph.addEdge(&b, &e);
    graph.addEdge(&b, &f);
    graph.addEdge(&d, &f);
    EXPECT_EQ(graph.addVertex(&c), -1) << "present already";
    EXPECT_EQ(graph.vertexCount(), 6u);

    struct Case
    {
        wxString* vertex;
        unsigned level;
    } cases[] = {{&a, 0}, {&b, 1}, {&c, 2}, {&d, 3}, {&e, 2}, {&f, 4}, {&outside, DAG<wxString>::kNoLevel}};
    // f gets 1 + max(1, 3) = 4, as the longer way through d decides and not the direct edge from
    // b.
    for (const Case& k : cases)
        EXPECT_EQ(graph.getLevel(k.vertex), k.level) << *k.vertex;
    EXPECT_FALSE(graph.hasCycle());

    // A parallel edge is logged twice and changes no level.
    graph.addEdge(&c, &d);
    LogCapture log;
    graph.dumpEdges();
    EXPECT_EQ(log.count("c => d"), 2u);
    // Six different edges and the repeated one make seven lines.
    EXPECT_EQ(log.lines().size(), 7u);
    for (const Case& k : cases)
        EXPECT_EQ(graph.getLevel(k.vertex), k.level) << *k.vertex;

    // A new vertex after the levels were read gets its own.
    wxString g("g");
    graph.addEdge(&f, &g);
    EXPECT_EQ(graph.getLevel(&g), 5u);
}

TEST(DAGTest, EmptyVertexTextsAreDumpedAsTheirIndex)
{
    wxString named("n"), blank;
    DAG<wxString> graph;
    graph.addEdge(&named, &blank);
    LogCapture log;
    graph.dumpEdges();
    // The blank vertex was added second, so its index is 1.
    EXPECT_TRUE(log.contains("n => 1"));
}

TEST(DAGTest, ACycleIsFoundAndLevelsAreRefusedWithoutChange)
{
    wxString a("a"), b("b"), c("c");
    DAG<wxString> graph;
    graph.addEdge(&a, &b);
    // Reading a level while the graph is still free of cycles makes sure that earlier results do
    // not hide the cycle closed below.
    EXPECT_EQ(graph.getLevel(&b), 1u);
    graph.addEdge(&b, &c);
    graph.addEdge(&c, &a);
    EXPECT_TRUE(graph.hasCycle());

    bool caught = false;
    try
    {
        graph.getLevel(&c);
    }
    catch (const boost::not_a_dag& error)
    {
        caught = true;
        EXPECT_STREQ(error.what(), "The graph must be a DAG.");
    }
    EXPECT_TRUE(caught);
    // Still refused the next time: nothing pretends to be computed.
    EXPECT_THROW(graph.getLevel(&a), boost::not_a_dag);

    DAG<wxString> loop;
    loop.addEdge(&a, &a);
    // An edge from a vertex to itself is already a cycle.
    EXPECT_TRUE(loop.hasCycle());
}
