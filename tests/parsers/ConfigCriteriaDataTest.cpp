/*
 * Loads small rule files into ConfigCriteriaData and checks the record they leave: rules with
 * their items, variables, and replace rules. Key lists keep the order of the file, and the
 * variable keys keep repeats too, while the maps hold one entry per key. Loading adds to a record
 * instead of clearing it, and a file that cannot be used returns false and adds no rules.
 */
#include "parsers/ConfigCriteriaData.h"

#include "config/Symbol.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/log.h>

namespace
{
// Ends in a slash, because file names are simply appended.
const wxString kDir = wxString(TB_TEST_DATA_DIR) + "/parsers/criteria/";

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

    // "reqFuel" is listed twice but is one entry in the map, hence three keys and two variables.
    EXPECT_EQ(data.m_variableKeys, list({"reqFuel", "nCyl", "reqFuel"}));
    ASSERT_EQ(data.m_variables.size(), 2u);
    EXPECT_EQ(data.m_variables.at("reqFuel")->m_expr, "reqFuel * 20");
    EXPECT_EQ(data.m_variables.at("reqFuel")->m_name, "reqFuel");
    EXPECT_EQ(data.m_replaceRuleKeys, list({"old", "empty"}));
    EXPECT_EQ(data.m_replaceRules.at("old")->m_expr, "new");
    // An empty replacement is a valid rule and stays in the map.
    EXPECT_EQ(data.m_replaceRules.at("empty")->m_expr, "");

    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(data.m_rules.size(), 2u);
    const ConfigCriteriaData::Rule& first = *data.m_rules[0];
    EXPECT_EQ(first.m_key, "r1");
    EXPECT_EQ(first.m_errorMessage, "Bad fuel");
    EXPECT_EQ(first.m_warningMessage, "Check fuel");
    EXPECT_EQ(first.m_errorDetail, "second");
    EXPECT_TRUE(first.m_allError);
    EXPECT_EQ(first.m_index1, -1);
    EXPECT_EQ(first.m_index2, -1);
    EXPECT_EQ(first.m_variables, list({"a", "b", "c"}));
    ASSERT_EQ(first.m_items.size(), 3u);
    EXPECT_EQ(first.m_items[0]->m_level, 0);
    EXPECT_EQ(first.m_items[0]->m_text, "a < 10");
    EXPECT_EQ(first.m_items[0]->m_message, "fine");
    EXPECT_EQ(first.m_items[0]->m_variables, list({"a", "b", "c"}));
    EXPECT_EQ(first.m_items[1]->m_level, 1);
    // This item has a variable of its own, unlike its neighbours, which carry the same list as the
    // rule.
    EXPECT_EQ(first.m_items[1]->m_variables, list({"d"}));
    EXPECT_EQ(first.m_items[2]->m_level, 2);
    EXPECT_EQ(first.m_items[2]->m_variables, list({"a", "b", "c"}));

    // An unknown item type (here "Error") ends the rule's items.
    const ConfigCriteriaData::Rule& second = *data.m_rules[1];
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
    // Two rules per load make four, and the three variable keys become six, with no check for
    // duplicates.
    EXPECT_EQ(data.m_rules.size(), 4u);
    EXPECT_EQ(data.m_variableKeys.size(), 6u);
}

TEST(ConfigCriteriaDataTest, NoRuleFileGivesFalseAndLeavesTheRecord)
{
    // Keeps the expected load errors out of the log output.
    wxLogNull quiet;
    for (const char* name : {"wrong-root.xml", "broken.xml", "absent.xml"})
    {
        // A new record for each name, so rules left by one file cannot be blamed on the next.
        ConfigCriteriaData data;
        EXPECT_FALSE(data.loadFile(kDir + name)) << name;
        EXPECT_TRUE(data.m_rules.empty()) << name;
    }
}
