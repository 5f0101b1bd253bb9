#include "foundation/common/Graph.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Nodes by name, so each case reads like the dependency picture it stands for.
class GraphTest : public ::testing::Test
{
protected:
    GraphNode* node(const wxString& name)
    {
        GraphNode& n = m_nodes[name];
        n.m_name = name;
        return &n;
    }

    void depends(const wxString& from, std::initializer_list<const char*> on)
    {
        for (const char* to : on)
            node(from)->addDependency(node(to));
    }

    int level(const wxString& name) { return node(name)->getLevel(); }

    std::map<wxString, GraphNode> m_nodes;
    Graph m_graph;
};
}

TEST_F(GraphTest, ChainLevelsAreTheLongestChainBelowWhateverTheOrder)
{
    depends("a", {"b"});
    depends("b", {"c"});
    for (const char* name : {"c", "b", "a"})
        m_graph.addNode(node(name));
    EXPECT_EQ(m_graph.computeLevels(), 0u);
    EXPECT_EQ(level("c"), 0);
    EXPECT_EQ(level("b"), 1);
    EXPECT_EQ(level("a"), 2);

    Graph reversed;
    for (const char* name : {"a", "b", "c"})
        reversed.addNode(node(name));
    reversed.computeLevels();
    EXPECT_EQ(level("a"), 2);
}

TEST_F(GraphTest, DiamondAndUnevenDependencies)
{
    depends("d", {"b", "c"});
    depends("b", {"a"});
    depends("c", {"a"});
    depends("e", {"a", "x3"});
    depends("x3", {"x2"});
    depends("x2", {"x1"});
    depends("x1", {"a"});
    for (const char* name : {"d", "e", "x3", "c", "x2", "b", "x1", "a"})
        m_graph.addNode(node(name));
    m_graph.computeLevels();
    EXPECT_EQ(level("a"), 0);
    EXPECT_EQ(level("b"), 1);
    EXPECT_EQ(level("c"), 1);
    EXPECT_EQ(level("d"), 2);
    EXPECT_EQ(level("x3"), 3);
    EXPECT_EQ(level("e"), 4);
}

TEST_F(GraphTest, CycleEndsTheLevellingAndIsReported)
{
    depends("self", {"self"});
    depends("p", {"q"});
    depends("q", {"p"});
    depends("user", {"p", "free"});
    for (const char* name : {"self", "p", "q", "user", "free"})
        m_graph.addNode(node(name));
    LogCapture log;
    EXPECT_EQ(m_graph.computeLevels(), 4u);
    EXPECT_EQ(level("free"), 0);
    for (const char* name : {"self", "p", "q", "user"})
    {
        EXPECT_EQ(level(name), -1) << name;
        EXPECT_EQ(log.count(wxString("Graph::computeLevels() no level, a dependency cycle or a node outside the graph: ") + name), 1u) << name;
    }
    EXPECT_EQ(Graph::collectByLevel({node("user"), node("free")}).size(), 1u) << "unlevelled nodes have no group";
}

TEST_F(GraphTest, NodesAndDependenciesStandOnce)
{
    EXPECT_FALSE(node("a")->hasDependencies());
    EXPECT_TRUE(node("a")->dependenciesBelow(1));
    depends("b", {"a", "a"});
    EXPECT_EQ(node("b")->getDependencies().size(), 1u);
    m_graph.addNode(node("b"));
    m_graph.addNode(node("a"));
    m_graph.addNode(node("b"));
    m_graph.computeLevels();
    EXPECT_EQ(level("b"), 1);
    m_graph.removeNode(node("b"));
    EXPECT_EQ(m_graph.getNodes().size(), 1u);
    m_graph.clear();
    EXPECT_TRUE(m_graph.getNodes().empty());
    EXPECT_EQ(level("b"), 1) << "clearing leaves the nodes alone";
}

TEST_F(GraphTest, CollectByLevelGathersEverythingBelowGrouped)
{
    EXPECT_EQ(Graph::collectByLevel({}), std::vector<GraphNodeSet>(1));

    depends("d", {"b", "c"});
    depends("b", {"a"});
    depends("c", {"a"});
    for (const char* name : {"a", "b", "c", "d"})
        m_graph.addNode(node(name));
    m_graph.computeLevels();
    const std::vector<GraphNodeSet> levels = Graph::collectByLevel({node("d")});
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0], GraphNodeSet({node("a")}));
    EXPECT_EQ(levels[1], GraphNodeSet({node("b"), node("c")}));
    EXPECT_EQ(levels[2], GraphNodeSet({node("d")}));

    int maxLevel = 1;
    Graph::getMaxLevel({node("a"), node("d")}, maxLevel);
    EXPECT_EQ(maxLevel, 2);

    LogCapture log;
    Graph::printDepending(levels);
    EXPECT_TRUE(log.contains("Graph::printDepending() idx: 0 size: 1"));
    EXPECT_TRUE(log.contains("Graph::printDepending() idx: 1 size: 2"));
    EXPECT_TRUE(log.contains("Graph::printDepending() idx: 2 size: 1"));
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_EQ(log.count(wxString("--> name=") + name), 1u);
    ASSERT_EQ(log.lines().size(), 7u);
    EXPECT_EQ(log.lines()[6].text, "--> name=d");
}
