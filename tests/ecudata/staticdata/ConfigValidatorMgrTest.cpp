#include "ecudata/staticdata/ConfigValidatorMgr.h"

#include "MessageListViewer.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/config/Symbol.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/VariableDataDH.h"
#include "ecudata/staticdata/MenuLinkHelper.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const wxString kRules = wxString(TestPaths::dataDir()) + "/staticdata/validator/rules.xml";

class ConfigValidatorMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_rules.loadFile(kRules));
        m_description.addSymbol(Symbol::newConstant("b", 1, 4));
        m_description.addSymbolDialog("injChars", "b");
        m_description.setMenuPath("injChars", "Fuel:Injector");
        m_values.setValue("a", 3);
        m_values.setValue("b", 1);
        m_values.setValue("c", 2);
        m_values.setValue("t3", 150);
    }

    std::vector<const QuorMessage*> named(const wxString& name) const
    {
        std::vector<const QuorMessage*> out;
        for (const QuorMessage& m : m_viewer.messages)
            if (m.getName() == name)
                out.push_back(&m);
        return out;
    }

    ConfigCriteriaData m_rules;
    MTConfigData m_description;
    VariableDataDH m_values;
    MessageListViewer m_viewer;
    LogCapture m_log;
};
} // namespace

TEST_F(ConfigValidatorMgrTest, ResultMapNamesEveryConcernedValue)
{
    ConfigValidatorMgr manager(&m_rules, &m_description);
    manager.getVariables().setValue("a", 3);
    manager.getVariables().setValue("b", 1);
    manager.getVariables().setValue("c", 2);
    manager.getVariables().setValue("t3", 150);
    wxStringToStringHashMap results;
    results["old"] = "kept";
    manager.validateRules(results);

    const std::pair<const char*, const char*> expected[] = {
        // Names taken from the deciding expression: the derived variable and b.
        {"twiceA", "Warning: Mixture x < y & $1 is high. $MENU_LINK see above"},
        // A later rule overwrites the entry of an earlier one.
        {"b", "Error: Several: b set"},
        {"c", "Warning: "},
        {"t3", "Error: cell detail"},
        {"a", "Error: Several: a set"},
        {"cc", "Error: Several: c set"},
        {"old", "kept"},
    };
    EXPECT_EQ(results.size(), sizeof(expected) / sizeof(expected[0]));
    for (const auto& e : expected)
    {
        ASSERT_EQ(results.count(e.first), 1u) << e.first;
        EXPECT_EQ(results[e.first], e.second) << e.first;
    }
    EXPECT_EQ(manager.getErrorCount(), 0);
    EXPECT_EQ(manager.getWarningCount(), 0);
}

TEST_F(ConfigValidatorMgrTest, ShowSendsOneMessagePerOutcomeAndTheSummary)
{
    ConfigValidatorMgr manager(&m_rules, &m_description);
    manager.addViewer(&m_viewer);
    manager.show(m_values);

    EXPECT_EQ(manager.getPassedCount(), 2);
    EXPECT_EQ(manager.getWarningCount(), 2);
    EXPECT_EQ(manager.getErrorCount(), 4);
    EXPECT_EQ(m_log.count("nothing: matching rule not found!"), 1u);

    // Derived variables reach the caller's values.
    double twice = 0;
    ASSERT_TRUE(m_values.getValue("twiceA", twice));
    EXPECT_EQ(twice, 6);
    EXPECT_EQ(m_log.countContainingAtAnyLine(
                  "void ConfigValidatorMgr::setVariableData() in line:# debugSum 4.000000 | a + b |"),
              1u);

    const auto rich = named("rich");
    ASSERT_EQ(rich.size(), 1u);
    EXPECT_EQ(rich[0]->getType(), QuorMessage::MSG_WARNING);
    EXPECT_EQ(rich[0]->getMessage(), "Check twiceA and b then $1") << "a placeholder at the end stays";
    const wxString links = MenuLinkHelper::showExpressionSymbols(m_description, "twiceA > 4 && b > 0");
    EXPECT_FALSE(links.empty());
    EXPECT_EQ(rich[0]->getContent(), "Mixture x &lt; y &amp; twiceA is high. " + links + " see above");

    // The deciding item's msg completes the error message.
    const auto cell = named("cell");
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0]->getType(), QuorMessage::MSG_ERROR);
    EXPECT_EQ(cell[0]->getMessage(), "Cell bad: above 100");
    EXPECT_EQ(cell[0]->getContent(), "cell detail");

    const auto several = named("several");
    ASSERT_EQ(several.size(), 3u);
    EXPECT_EQ(several[0]->getMessage(), "Several: a set");
    EXPECT_EQ(several[1]->getMessage(), "Several: b set");
    EXPECT_EQ(several[2]->getMessage(), "Several: c set");
    EXPECT_TRUE(named("okFirst").empty()) << "an ok item that holds first reports nothing";

    ASSERT_FALSE(m_viewer.messages.empty());
    const QuorMessage& summary = m_viewer.messages.back();
    EXPECT_EQ(summary.getType(), QuorMessage::MSG_INFO);
    EXPECT_EQ(summary.getName(), "Validation summary");
    EXPECT_EQ(summary.getMessage(),
              "Number of rules: 8, Number of passed rules: 2, Number of warning: 2, Number of error: 4");
    EXPECT_EQ(summary.getContent(), "<table border=\"1px\"><tr><td>Number of rules: </td><td>8</td></tr>"
                                    "<tr><td>Number of passed rules: </td><td>2</td></tr>"
                                    "<tr><td>Number of warning: </td><td>2</td></tr>"
                                    "<tr><td>Number of error: </td><td>4</td></tr></table>");
    EXPECT_EQ(m_viewer.messages.size(), 7u);
}

TEST_F(ConfigValidatorMgrTest, EmptyRuleSetGivesFourZeros)
{
    ConfigCriteriaData none;
    ConfigValidatorMgr manager(&none, &m_description);
    manager.addViewer(&m_viewer);
    manager.show(m_values);
    ASSERT_EQ(m_viewer.messages.size(), 1u);
    EXPECT_EQ(m_viewer.messages[0].getMessage(),
              "Number of rules: 0, Number of passed rules: 0, Number of warning: 0, Number of error: 0");
}

TEST_F(ConfigValidatorMgrTest, DerivedVariablesStopAtAMissingName)
{
    Symbol first;
    first.setExpression("d1", "a + 1");
    Symbol third;
    third.setExpression("d3", "a + 3");
    SymbolTable table{{"d1", &first}, {"d3", &third}};
    wxArrayString names;
    for (const char* name : {"d1", "gone", "d3"})
        names.push_back(name);
    ConfigValidatorMgr manager(&m_rules, &m_description);
    VariableDataDH values;
    values.setValue("a", 3);
    values.setValue("d3", -7);
    // The manager's parser reads the values given to show.
    manager.show(values);
    manager.setVariableData(values, table, names);
    double d1 = 0;
    double d3 = 0;
    ASSERT_TRUE(values.getValue("d1", d1));
    ASSERT_TRUE(values.getValue("d3", d3));
    EXPECT_EQ(d1, 4);
    EXPECT_EQ(d3, -7) << "computed after the missing name: keeps its earlier value";
}

TEST_F(ConfigValidatorMgrTest, ModelBytesOfTheHeaderSymbolsAreTheVariables)
{
    Symbol* header = Symbol::newConstant("hdr", 5, 3);
    m_description.getSymbolMgr().m_headerSymbols["hdr"] = header;
    SymbolTable none;
    STDataModelSerial image(none, nullptr);
    image.setByte(42, 5, 3, STDataModelBase::ECU);
    ConfigValidatorMgr manager(&m_rules, &m_description, &image, nullptr);
    double value = 0;
    ASSERT_TRUE(manager.getVariables().getValue("hdr", value));
    EXPECT_EQ(value, 42);
    m_description.getSymbolMgr().m_headerSymbols.erase("hdr");
    delete header;
}
