#include "foundation/common/XmlHelper.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace
{
class XmlHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_doc.Load(TestPaths::data("/common/xml/toolbars.xml")));
        m_root = m_doc.GetRoot();
        ASSERT_NE(m_root, nullptr);
    }

    wxXmlNode* byId(const wxString& id) { return XmlFindNodeByProperty(m_root, "id", id); }

    wxXmlDocument m_doc;
    wxXmlNode* m_root = nullptr;
};

wxString idOf(const wxXmlNode* node)
{
    return node ? node->GetAttribute("id", "<no id>") : wxString("<null>");
}
}

TEST_F(XmlHelperTest, FindChildLooksAtDirectChildrenOnlyAndTakesTheFirstOfAName)
{
    const struct
    {
        const char* name;
        const char* id;
    } cases[] = {
        {"toolbar", "tb1"},   // two toolbars: the first
        {"Toolbar", "<null>"}, // case counts
        {"tool", "<null>"},   // grandchildren are not looked at
        {"toolba", "<null>"}, // the whole name
        {"empty", "<no id>"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(idOf(XmlFindChild(c.name, m_root)), c.id) << c.name;
        EXPECT_EQ(XmlHasChild(c.name, m_root), wxString(c.id) != "<null>") << c.name;
    }
    wxXmlNode* empty = XmlFindChild("empty", m_root);
    EXPECT_EQ(XmlFindChild("tool", empty), nullptr);
    EXPECT_FALSE(XmlHasChild("tool", empty));
    EXPECT_EQ(idOf(XmlFindChild("group", byId("tb1"))), "<no id>");
}

TEST_F(XmlHelperTest, LastChildIsTheLastInDocumentOrder)
{
    EXPECT_EQ(XmlGetLastChild(m_root)->GetName(), "empty");
    EXPECT_EQ(XmlGetLastChild(byId("tb1"))->GetName(), "group");
    EXPECT_EQ(idOf(XmlGetLastChild(byId("tb3"))), "t5");
    EXPECT_EQ(XmlGetLastChild(XmlFindChild("empty", m_root)), nullptr);
    EXPECT_EQ(XmlGetLastChild(byId("tb2")), nullptr);
}

TEST_F(XmlHelperTest, FindNodeByPropertyWalksDescendantsDepthFirstInDocumentOrder)
{
    const struct
    {
        const char* start;
        const char* name;
        const char* value;
        const char* found;
    } cases[] = {
        {nullptr, "name", "record", "t4"},  // inside the group, before the later toolbar's tool
        {nullptr, "name", "connect", "t1"},
        {nullptr, "name", "Connect", "t2"},
        {nullptr, "name", "conn", "<null>"},
        {nullptr, "file", "plug.png", "<no id>"},
        {nullptr, "name", "main", "tb1"},
        {"tb1", "id", "tb1", "<null>"},     // never the starting node
        {"tb1", "name", "main", "<null>"},  // a sibling is no descendant
        {"tb1", "name", "record", "t4"},
        {"tb3", "name", "record", "t5"},
        {"tb2", "name", "main", "<null>"},  // no children at all
        {nullptr, "missing", "x", "<null>"},
    };
    for (const auto& c : cases)
    {
        wxXmlNode* start = c.start ? byId(c.start) : m_root;
        ASSERT_NE(start, nullptr) << c.start;
        EXPECT_EQ(idOf(XmlFindNodeByProperty(start, c.name, c.value)), c.found)
            << c.name << "=" << c.value << " from " << (c.start ? c.start : "root");
    }
}

TEST_F(XmlHelperTest, AnEmptyValueFindsTheFirstDescendantWithoutTheProperty)
{
    // tb1, t1 and t2 have names; t2's icon comes before t3 in pre-order.
    wxXmlNode* found = XmlFindNodeByProperty(m_root, "name", "");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), "icon");
    EXPECT_EQ(idOf(XmlFindNodeByProperty(byId("tb1"), "id", "")), "<no id>");
    EXPECT_EQ(XmlFindNodeByProperty(byId("tb1"), "id", "")->GetName(), "icon");
}

TEST_F(XmlHelperTest, SetPropertyChangesAnExistingOneAndAddsOnlyWhenAsked)
{
    wxXmlNode* tool = byId("t1");
    EXPECT_TRUE(XmlSetProperty(tool, "name", "disconnect", false));
    EXPECT_EQ(tool->GetAttribute("name"), "disconnect");

    EXPECT_FALSE(XmlSetProperty(tool, "hint", "Connect to the ECU", false));
    EXPECT_FALSE(tool->HasAttribute("hint"));

    EXPECT_FALSE(XmlSetProperty(tool, "hint", "Connect to the ECU", true));
    EXPECT_EQ(tool->GetAttribute("hint"), "Connect to the ECU");
    // Now present: changed in place, not added twice.
    EXPECT_TRUE(XmlSetProperty(tool, "hint", "Connect", true));
    int hints = 0;
    for (wxXmlAttribute* a = tool->GetAttributes(); a; a = a->GetNext())
        hints += a->GetName() == "hint";
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(tool->GetAttribute("hint"), "Connect");
    EXPECT_FALSE(XmlSetProperty(tool, "Hint", "x", false)); // case counts
}

TEST_F(XmlHelperTest, SetPropertyChangesTheFirstOfTwoOfTheSameName)
{
    wxXmlNode node(wxXML_ELEMENT_NODE, "tool");
    node.AddAttribute("name", "a");
    node.AddAttribute("name", "b");
    EXPECT_TRUE(XmlSetProperty(&node, "name", "c", false));
    wxXmlAttribute* first = node.GetAttributes();
    EXPECT_EQ(first->GetValue(), "c");
    EXPECT_EQ(first->GetNext()->GetValue(), "b");
}

TEST_F(XmlHelperTest, ChangedPropertiesAreWrittenWithTheDocument)
{
    XmlSetProperty(byId("t3"), "name", "a \"quoted\" <name> & more", true);
    wxStringOutputStream out;
    ASSERT_TRUE(m_doc.Save(out));
    wxXmlDocument again;
    wxStringInputStream in(out.GetString());
    ASSERT_TRUE(again.Load(in));
    EXPECT_EQ(idOf(XmlFindNodeByProperty(again.GetRoot(), "name", "a \"quoted\" <name> & more")), "t3");
}
