#include "formats/description/ConfigCriteriaData.h"

#include "foundation/config/Symbol.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <cstdlib>
#include <string>

namespace
{
const wxString kDir = wxString(TestPaths::dataDir()) + "/parsers/criteria/";

wxArrayString list(std::initializer_list<const char*> names)
{
    wxArrayString out;
    for (const char* name : names)
        out.push_back(name);
    return out;
}
} // namespace

TEST(ConfigCriteriaDataTest, RuleFileGivesRulesItemsVariablesAndReplaceRules)
{
    ConfigCriteriaData data;
    ASSERT_TRUE(data.loadFile(kDir + "ConfigCriteria.xml"));

    EXPECT_EQ(data.m_variableKeys, list({"reqFuel", "nCyl", "reqFuel"}));
    ASSERT_EQ(data.m_variables.size(), 2u);
    EXPECT_EQ(data.m_variables.at("reqFuel")->m_expr, "reqFuel * 20");
    EXPECT_EQ(data.m_variables.at("reqFuel")->m_name, "reqFuel");
    EXPECT_EQ(data.m_replaceRuleKeys, list({"old", "empty"}));
    EXPECT_EQ(data.m_replaceRules.at("old")->m_expr, "new");
    EXPECT_EQ(data.m_replaceRules.at("empty")->m_expr, "");

    ASSERT_EQ(data.m_rules.size(), 2u);
    const CriteriaRule& first = *data.m_rules[0];
    EXPECT_EQ(first.m_key, "r1");
    EXPECT_EQ(first.m_errorMessage, "Bad fuel");
    EXPECT_EQ(first.m_warningMessage, "Check fuel");
    EXPECT_EQ(first.m_errorDetail, "second");
    EXPECT_TRUE(first.m_allError);
    EXPECT_EQ(first.getMatchedItem(), -1);
    EXPECT_EQ(first.m_variables, list({"a", "b", "c"}));
    ASSERT_EQ(first.m_items.size(), 3u);
    EXPECT_EQ(first.m_items[0]->m_level, 0);
    EXPECT_EQ(first.m_items[0]->m_text, "a < 10");
    EXPECT_EQ(first.m_items[0]->m_message, "fine");
    EXPECT_EQ(first.m_items[0]->m_variables, list({"a", "b", "c"}));
    EXPECT_EQ(first.m_items[1]->m_level, 1);
    EXPECT_EQ(first.m_items[1]->m_variables, list({"d"}));
    EXPECT_EQ(first.m_items[2]->m_level, 2);
    EXPECT_EQ(first.m_items[2]->m_variables, list({"a", "b", "c"}));

    // An unknown item type (here "Error") ends the rule's items.
    const CriteriaRule& second = *data.m_rules[1];
    EXPECT_FALSE(second.m_allError);
    EXPECT_TRUE(second.m_variables.empty());
    EXPECT_TRUE(second.m_warningMessage.empty());
    ASSERT_EQ(second.m_items.size(), 1u);
    EXPECT_EQ(second.m_items[0]->m_message, "m1");
}

TEST(ConfigCriteriaDataTest, SecondLoadAppendsToTheRecord)
{
    ConfigCriteriaData data;
    ASSERT_TRUE(data.loadFile(kDir + "ConfigCriteria.xml"));
    ASSERT_TRUE(data.loadFile(kDir + "ConfigCriteria.xml"));
    EXPECT_EQ(data.m_rules.size(), 4u);
    EXPECT_EQ(data.m_variableKeys.size(), 6u);
}

TEST(ConfigCriteriaDataTest, NoRuleFileGivesFalseAndLeavesTheRecord)
{
    wxLogNull quiet;
    for (const char* name : {"wrong-root.xml", "broken.xml", "absent.xml"})
    {
        ConfigCriteriaData data;
        EXPECT_FALSE(data.loadFile(kDir + name)) << name;
        EXPECT_TRUE(data.m_rules.empty()) << name;
    }
}

TEST(ConfigCriteriaDataTest, OnlyExactAllErrorAndBlankFreeNameLists)
{
    ConfigCriteriaData data;
    ASSERT_TRUE(data.loadFile(kDir + "types.xml"));
    const std::pair<const char*, bool> kinds[] = {{"exact", true},  {"lower", false}, {"mixed", false},
                                                  {"blank", false}, {"none", false},  {"names", false}};
    for (size_t i = 0; i < sizeof(kinds) / sizeof(kinds[0]); ++i)
    {
        const CriteriaRule& rule = *data.getRules()[i];
        EXPECT_EQ(rule.getKey(), kinds[i].first);
        EXPECT_EQ(rule.isAllError(), kinds[i].second) << kinds[i].first;
    }

    const CriteriaRule& names = *data.getRules()[5];
    EXPECT_EQ(names.getVars(), list({"one", "two", "three"}));
    // "Warning" is no item type: the rule ends there, the ok item after it is not read.
    ASSERT_EQ(names.getItems().size(), 2u);
    EXPECT_EQ(names.getItems()[0]->getVars(), list({"one", "two", "three"}));
    EXPECT_EQ(names.getItems()[1]->getVars(), list({"x", "y"}));

    const CriteriaRule& empty = *data.getRules()[6];
    ASSERT_EQ(empty.getItems().size(), 1u);
    EXPECT_TRUE(empty.getItems()[0]->getVars().empty());
}

TEST(ConfigCriteriaDataTest, ErrorMessageTakesTheDecidingItemsMsg)
{
    ConfigCriteriaData data;
    ASSERT_TRUE(data.loadFile(kDir + "types.xml"));
    CriteriaRule& rule = *data.m_rules[5];
    EXPECT_EQ(rule.getErrorMessage(), "E") << "no item decided";
    rule.setMatchedItem(1);
    EXPECT_EQ(rule.getErrorMessage(), "Em2");
    rule.setMatchedItem(7);
    EXPECT_EQ(rule.getErrorMessage(), "E") << "an index outside the items is none";
    CriteriaRule bare("k", "", "", false, wxArrayString());
    EXPECT_EQ(bare.getErrorMessage(), "");
    bare.setErrorDetail("d");
    EXPECT_EQ(bare.getErrorDetail(), "d");
}

// The rule files of the tests are well-formed XML, so their cases test the reader, not the
// XML parser; broken.xml is broken on purpose.
TEST(ConfigCriteriaDataTest, RuleFixturesAreWellFormed)
{
    if (std::system("command -v xmllint > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    const wxString files[] = {kDir + "ConfigCriteria.xml", kDir + "types.xml",
                              wxString(TestPaths::dataDir()) + "/staticdata/validator/rules.xml"};
    for (const wxString& file : files)
    {
        const std::string command = "xmllint --noout '" + file.ToStdString() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << file;
    }
    const std::string broken = "xmllint --noout '" + (kDir + "broken.xml").ToStdString() + "' 2> /dev/null";
    EXPECT_NE(std::system(broken.c_str()), 0);
}
