#include "ecudata/staticdata/ConfigValidatorMgr.h"

#include "MessageListViewer.h"
#include "OutputChannelsDatabase.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
// Bit values the real image cannot hold (beyond the field's width), for the range test.
class OverrideModel : public STDataModelSerial
{
public:
    using STDataModelSerial::STDataModelSerial;
    using STDataModelSerial::getValue;
    double getValue(const Symbol& symbol, int cellIndex) override
    {
        const auto found = forced.find(symbol.m_name);
        return found != forced.end() ? found->second : STDataModelSerial::getValue(symbol, cellIndex);
    }
    std::map<wxString, double> forced;
};

wxArrayString names(std::initializer_list<const char*> list)
{
    wxArrayString out;
    for (const char* n : list)
        out.Add(n);
    return out;
}

class ConfigValidatorChecksTest : public ::testing::Test
{
protected:
    ConfigValidatorChecksTest()
    {
        model = std::make_unique<OverrideModel>(description.getSymbolMgr().getSymbols(), nullptr);
    }

    // A field of bits lo..hi at page 1; the whole byte holds value << lo.
    Symbol& field(const wxString& name, int lo, int hi, const wxArrayString& values, int value,
                  const wxString& dialog = wxString())
    {
        Symbol* symbol = Symbol::newConstant(name, 1, next);
        symbol->setBits(lo, hi, 0, values);
        description.addSymbol(symbol);
        model->setByte(static_cast<uint8_t>(value << lo), 1, next, STDataModelBase::USER_FORCE_WRITE);
        ++next;
        if (!dialog.empty())
        {
            description.addSymbolDialog(dialog, name);
            description.setMenuPath(dialog, "Menu:" + dialog);
        }
        return *symbol;
    }

    std::vector<QuorMessage> run()
    {
        ConfigValidatorMgr manager(nullptr, &description);
        manager.addViewer(&viewer);
        manager.checkInvalidBits(model.get());
        errors = manager.getErrorCount();
        return viewer.messages;
    }

    MTConfigData description;
    std::unique_ptr<OverrideModel> model;
    MessageListViewer viewer;
    LogCapture log;
    int next = 0;
    int errors = 0;
};

const wxString kInvalidHead = "<font size='+2'><b>Following symbols have invalid values</b></font><br><br>";
const wxString kUnusedHead =
    "<font size='+2'><b>None of the following symbols are used in any dialog</b></font><br><br>";
const wxString kIniHead = "<font size='+2'><b>Check INI file</b></font><br><br>";
} // namespace

TEST_F(ConfigValidatorChecksTest, InvalidNamedValueIsOneErrorWithItsDialogLinks)
{
    field("mode", 0, 1, names({"A", "B", "INVALID"}), 2, "engineDlg");
    const auto messages = run();
    EXPECT_EQ(errors, 1);
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages[0].getType(), QuorMessage::MSG_ERROR);
    EXPECT_EQ(messages[0].getName(), "Invalid values");
    EXPECT_EQ(messages[0].getMessage(), "Invalid values");
    EXPECT_EQ(messages[0].getContent(), kInvalidHead + "<b>mode</b> has INVALID value (2) <br>"
                                                       "Following dialogs are usings this symbol: "
                                                       "<a href=\"engineDlg\" target=\"mode\">Menu:engineDlg</a>"
                                                       "<br><br>");
    // The short list (3 of 4) is also noted for the description's author.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].getName(), "Symbol bits check");
    EXPECT_EQ(messages[1].getContent(),
              kIniHead +
                  "Some possible values of the <b>mode</b> symbol are not enumerated in the INI file"
                  "<br>It should contain 4 values but contains only 3<br><br><br><br>");
}

TEST_F(ConfigValidatorChecksTest, PaddedPositionIsAValidValue)
{
    field("mode", 0, 1, names({"A", "B", "INVALID"}), 3, "engineDlg");
    const auto messages = run();
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].getContent().Contains("Check INI file"));
}

TEST_F(ConfigValidatorChecksTest, InvalidValueWithoutDialogSaysSoAndNamesAreEscaped)
{
    field("a<b>", 0, 1, names({"INVALID", "B", "C", "D"}), 0);
    const auto messages = run();
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getContent(), kInvalidHead + "<b>a&lt;b&gt;</b> has INVALID value (0) <br>"
                                                       "This symbol is not used by any dialog<br><br>");
}

TEST_F(ConfigValidatorChecksTest, ShortListNoteGoesToUnusedAndIniMessages)
{
    field("five", 0, 2, names({"a", "b", "c", "d", "e"}), 1, "dlg");
    OverrideModel& m = *model;
    field("loose", 0, 1, names({"x", "y", "z", "w"}), 0);
    m.forced["loose"] = 7;
    const auto messages = run();
    EXPECT_EQ(errors, 0);
    const wxString note = "Some possible values of the <b>five</b> symbol are not enumerated in the INI file"
                          "<br>It should contain 8 values but contains only 5<br><br>";
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].getType(), QuorMessage::MSG_WARNING);
    EXPECT_EQ(messages[0].getName(), "Symbol bits check");
    EXPECT_EQ(messages[0].getContent(),
              kUnusedHead + "Unused symbol: <b>loose</b>, value of the symbol is 7<br><br>" + note + "<br><br>");
    EXPECT_EQ(messages[1].getContent(), kIniHead + note + "<br><br>");
}

TEST_F(ConfigValidatorChecksTest, OutOfRangeWithDialogIsReportedButNotCounted)
{
    field("r", 0, 1, names({"a", "b", "c", "d"}), 0, "rDlg");
    model->forced["r"] = -1;
    const auto messages = run();
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getContent(), kInvalidHead + "<b>r</b> is not in the allowed range<br>"
                                                       "Current value is -1, allowed range is: 0 - 3 <br>"
                                                       "Following dialogs are usings this symbol: "
                                                       "<a href=\"rDlg\" target=\"r\">Menu:rDlg</a><br><br>");
}

TEST_F(ConfigValidatorChecksTest, LongerListAcceptsValuesUpToItsLength)
{
    field("long", 0, 1, names({"a", "b", "c", "d", "e", "INVALID"}), 0, "d");
    model->forced["long"] = 4;
    EXPECT_TRUE(run().empty());
    viewer.messages.clear();
    model->forced["long"] = 5;
    run();
    EXPECT_EQ(errors, 1);
}

TEST_F(ConfigValidatorChecksTest, DisabledFieldIsLoggedAndSkippedByBothChecks)
{
    Symbol& s = field("off", 0, 1, names({"INVALID", "b", "c", "d"}), 0, "d");
    s.m_bitExpr = "0";
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(log.containsAtAnyLine("void ConfigValidatorMgr::checkInvalidBits() in line:# Symboloff is disabled "
                                      "because of the validation expression"));

    ConfigValidatorMgr manager(nullptr, &description, model.get(), nullptr);
    wxStringToStringHashMap results;
    manager.checkBitRanges(results);
    EXPECT_TRUE(results.empty());
}

TEST_F(ConfigValidatorChecksTest, BitRangesWriteWarningsAndErrorsUnderBareNames)
{
    field("wide", 0, 3, wxArrayString(), 0);
    model->forced["wide"] = 16;
    field("t[2]", 4, 5, names({"a", "INVALID"}), 1);
    field("fine", 0, 1, names({"a", "b"}), 1);
    ConfigValidatorMgr manager(nullptr, &description, model.get(), nullptr);
    wxStringToStringHashMap results;
    manager.checkBitRanges(results);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(results["wide"], "Warning: allowed range is 0 - 15");
    EXPECT_EQ(results["t2"], "Error: INVALID value");
    EXPECT_EQ(manager.getErrorCount(), 1);
    EXPECT_EQ(manager.getWarningCount(), 0);
}

TEST(ConfigValidatorButtonState, FollowsTheCounts)
{
    struct Row
    {
        int errors, warnings;
        ConfigValidatorMgr::ButtonState state;
    };
    const Row rows[] = {
        {0, 0, ConfigValidatorMgr::PASSED},         {0, 1, ConfigValidatorMgr::PASSED},
        {0, 2, ConfigValidatorMgr::PASSED},         {0, 3, ConfigValidatorMgr::THREE_WARNINGS},
        {0, 4, ConfigValidatorMgr::MANY_WARNINGS},  {1, 0, ConfigValidatorMgr::ONE_ERROR},
        {1, 10, ConfigValidatorMgr::ONE_ERROR},     {2, 0, ConfigValidatorMgr::SEVERAL_ERRORS},
        {7, 3, ConfigValidatorMgr::SEVERAL_ERRORS},
    };
    LogCapture log;
    for (const Row& row : rows)
    {
        ConfigValidatorMgr manager(nullptr, nullptr);
        manager.m_errorCount = row.errors;
        manager.m_warningCount = row.warnings;
        EXPECT_EQ(manager.getButtonState(), row.state) << row.errors << "/" << row.warnings;
        EXPECT_TRUE(log.containsAtAnyLine(
            wxString::Format("ConfigValidatorMgr::ButtonState ConfigValidatorMgr::getButtonState() "
                             "const in line:# m_errorCount: %d, m_warningCount: %d",
                             row.errors, row.warnings)));
    }
}

namespace
{
// The channels database in a temporary configuration folder (types by the low nibble).
class ConfigValidatorChannelsTest : public ::testing::Test
{
protected:
    ConfigValidatorChannelsTest()
    {
        model = std::make_unique<STDataModelSerial>(description.getSymbolMgr().getSymbols(), nullptr);
    }
    void channel(const wxString& name, const wxString& fullname, int order, int code)
    {
        db.ExecuteUpdate(wxString::Format("INSERT INTO symbols VALUES ('%s', '%s', %d)", name, fullname, order));
        description.addSymbol(Symbol::newConstant(name, 2, next));
        model->setByte(static_cast<uint8_t>(code), 2, next, STDataModelBase::USER_FORCE_WRITE);
        ++next;
    }

    SettingsDir settings;
    OutputChannelsDatabase db;
    MTConfigData description;
    std::unique_ptr<STDataModelSerial> model;
    MessageListViewer viewer;
    LogCapture log;
    int next = 0;
};
} // namespace

TEST_F(ConfigValidatorChannelsTest, CollisionsGiveOneMessageAndOneError)
{
    channel("fan_channel", "Fan output", 7, 0x23);
    channel("pump_channel", "Fuel pump output", 2, 0x23);
    channel("boost_channel", "Boost", 3, 0x33);
    channel("idle_channel", "Idle", 4, 0x33);
    ConfigValidatorMgr manager(nullptr, &description);
    manager.addViewer(&viewer);
    manager.checkChannelCollisions(model.get());
    EXPECT_EQ(manager.m_collisionCount, 2);
    EXPECT_EQ(manager.getErrorCount(), 1);
    ASSERT_EQ(viewer.messages.size(), 1u);
    EXPECT_EQ(viewer.messages[0].getType(), QuorMessage::MSG_ERROR);
    EXPECT_EQ(viewer.messages[0].getName(), "Channel collisions");
    EXPECT_EQ(viewer.messages[0].getMessage(), "2 channels are in conflicting state");
    EXPECT_TRUE(viewer.messages[0].getContent().StartsWith(
        "<font size='+2'><b>Following collisions are found:</b></font><br><br>"));
}

TEST_F(ConfigValidatorChannelsTest, InvalidChannelsListedWithTheirTargets)
{
    channel("bad1", "Bad 1", 1, 0x25);
    channel("bad2", "Bad <2>", 2, 0x25);
    ConfigValidatorMgr manager(nullptr, &description);
    manager.addViewer(&viewer);
    manager.checkInvalidChannels(model.get());
    manager.checkChannelCollisions(model.get());
    EXPECT_EQ(manager.m_invalidChannelCount, 2);
    EXPECT_EQ(manager.m_collisionCount, 0);
    EXPECT_EQ(manager.getErrorCount(), 1);
    ASSERT_EQ(viewer.messages.size(), 1u);
    EXPECT_EQ(viewer.messages[0].getName(), "Invalid channels");
    EXPECT_EQ(viewer.messages[0].getMessage(), "2 channels are not set correctly");
    EXPECT_EQ(viewer.messages[0].getContent(),
              "<font size='+2'><b>Following channels are invalid:</b></font><br><br>"
              "<b>Bad 1</b><br><b>Bad &lt;2&gt;</b><br>"
              "Check <a href='outputChannels' target='bad1,bad2'>Output channels dialog</a><br>");
}

TEST_F(ConfigValidatorChannelsTest, NothingFoundSendsNothing)
{
    channel("off_channel", "Off", 1, 0x0F);
    ConfigValidatorMgr manager(nullptr, &description);
    manager.addViewer(&viewer);
    manager.checkInvalidChannels(model.get());
    manager.checkChannelCollisions(model.get());
    EXPECT_TRUE(viewer.messages.empty());
    EXPECT_EQ(manager.getErrorCount(), 0);
    EXPECT_EQ(manager.getButtonState(), ConfigValidatorMgr::PASSED);
}

TEST_F(ConfigValidatorChecksTest, WideFieldsAndHugeValuesStayInBounds)
{
    field("wide32", 0, 31, names({"a"}), 0, "d");
    model->forced["wide32"] = 4e9;
    const auto messages = run();
    EXPECT_EQ(errors, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].getName(), "Invalid values");
    EXPECT_TRUE(messages[0].getContent().Contains("Current value is 2147483647"));
}
