#include "ecudata/staticdata/ConfigReplacerMgr.h"

#include "MessageListViewer.h"
#include "foundation/common/QuorMessage.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The file holds a = 10 and a 2 x 12 table t whose cell k is k; the variable "half" is a / 2.
class ConfigReplacerMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.setScalar("a", 10, -1);
        std::vector<unsigned char> cells;
        for (unsigned char k = 0; k < 24; ++k)
            cells.push_back(k);
        config.addTable("t", cells, 2, 12);
    }

    void rules(const std::string& replaceItems)
    {
        const wxString path = dir.file("rules.xml");
        TempDir::writeText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConfigCriteria>"
                                 "<Variables><Item key=\"half\">a / 2</Item></Variables>"
                                 "<ReplaceRules>" +
                                     replaceItems + "</ReplaceRules></ConfigCriteria>");
        ASSERT_TRUE(criteria.loadFile(path));
    }

    wxArrayString run(std::initializer_list<const char*> missing)
    {
        for (const char* key : missing)
            check.missingScalars.Add(key);
        wxArrayString names = check.missingScalars;
        ConfigReplacerMgr manager(&criteria);
        manager.addViewer(&viewer);
        manager.show(config, check, names);
        return names;
    }

    int32_t scalar(const wxString& name) const
    {
        int32_t value = -99;
        return config.getScalar(name, value) ? value : -99;
    }

    TempDir dir;
    ConfigCriteriaData criteria;
    FirmwareConfigData config;
    FirmwareConfigDiff check;
    MessageListViewer viewer;
    LogCapture log;
};
} // namespace

TEST_F(ConfigReplacerMgrTest, WritesWholeBytesAndListsTheRest)
{
    rules("<Item key=\"k1\">255.9</Item><Item key=\"k2\">256</Item><Item key=\"k3\">0 - 0.5</Item>"
          "<Item key=\"k4\">0 - 1.0</Item><Item key=\"k5\">t[12] + half</Item><Item key=\"k6\">nosuch + 1</Item>"
          "<Item key=\"k7\">k1 + 1</Item>");
    const wxArrayString left = run({"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8"});

    EXPECT_EQ(scalar("k1"), 255);
    EXPECT_EQ(scalar("k2"), -99);
    EXPECT_EQ(scalar("k3"), 0);
    EXPECT_EQ(scalar("k4"), -99);
    // Row 1, column 0 of a 12-column table, plus the derived variable.
    EXPECT_EQ(scalar("k5"), 17);
    EXPECT_EQ(scalar("k6"), -99);
    // A key filled in the same run is not a variable of the run.
    EXPECT_EQ(scalar("k7"), -99);
    EXPECT_EQ(std::vector<wxString>(left.begin(), left.end()),
              std::vector<wxString>({"k2", "k4", "k6", "k7", "k8"}));

    EXPECT_TRUE(log.contains("ConfigReplacerMgr::show(): errorCount:3"));
    ASSERT_EQ(viewer.messages.size(), 1u);
    const QuorMessage& m = viewer.messages[0];
    EXPECT_EQ(m.getType(), QuorMessage::MSG_INFO);
    EXPECT_EQ(m.getName(), "Config replace summary<br>");
    EXPECT_EQ(m.getMessage(), "Number of calculated variables: :3<br>"
                              "Number of missing calculation rules:1<br>"
                              "Number of ignored calculations:4<br>");
    EXPECT_EQ(m.getContent(), "Config replace summary<br>"
                              "Missing keys that there are calculations:<br>"
                              "k1: 255 (255.9)<br>k3: 0 (0 - 0.5)<br>k5: 17 (t[12] + half)<br>"
                              "Missing keys that there are calculations but ignored (out of range):<br>"
                              "k2: 256 (256)<br>k4: -1 (0 - 1.0)<br>k6: -1 (nosuch + 1)<br>k7: -1 (k1 + 1)<br>"
                              "Missing keys that there are no calculations:<br>k8<br>");
}

TEST_F(ConfigReplacerMgrTest, TwoCalculatedOneIgnoredHasNoMissingRuleLine)
{
    rules("<Item key=\"x\">1</Item><Item key=\"y\">2</Item><Item key=\"z\">300</Item>");
    run({"x", "y", "z"});
    ASSERT_EQ(viewer.messages.size(), 1u);
    EXPECT_EQ(viewer.messages[0].getMessage(),
              "Number of calculated variables: :2<br>Number of ignored calculations:1<br>");
}

TEST_F(ConfigReplacerMgrTest, NothingCalculatedSendsNoMessage)
{
    rules("<Item key=\"z\">300</Item>");
    const wxArrayString left = run({"z", "w"});
    EXPECT_TRUE(viewer.messages.empty());
    EXPECT_EQ(left.size(), 2u);
    EXPECT_TRUE(log.contains("ConfigReplacerMgr::show(): errorCount:0"));
}

TEST_F(ConfigReplacerMgrTest, NoMissingKeysDoesNothingAtAll)
{
    rules("<Item key=\"z\">1</Item>");
    run({});
    EXPECT_TRUE(viewer.messages.empty());
    EXPECT_EQ(log.countContaining("ConfigReplacerMgr::show()"), 0u);
}

TEST_F(ConfigReplacerMgrTest, KeysAndExpressionsAreEscapedInTheDetail)
{
    rules("<Item key=\"a&lt;b\">1 &lt; 2</Item>");
    run({"a<b"});
    ASSERT_EQ(viewer.messages.size(), 1u);
    EXPECT_TRUE(viewer.messages[0].getContent().Contains("a&lt;b: 1 (1 &lt; 2)<br>"));
    EXPECT_EQ(scalar("a<b"), 1);
}
