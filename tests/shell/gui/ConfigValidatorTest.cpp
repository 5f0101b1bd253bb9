#include "shell/gui/ConfigValidator.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "formats/description/CriteriaRule.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/ConfigValidatorViewerBase.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/CanvasDialogSupport.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <memory>
#include <vector>

namespace
{
// The message boxes draw with the program's theme.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

const char* kK5Rules = R"(<?xml version="1.0" encoding="UTF-8"?>
<ConfigCriteria>
  <Validate>
    <Rule key="k5High" var="a" errorMsg="a too high" warningMsg="w">
      <ErrorDetail>a is high</ErrorDetail>
      <Item type="error">a &gt; 5</Item>
      <Item type="ok">1</Item>
    </Rule>
  </Validate>
</ConfigCriteria>)";

const char* kOrbelRules = R"(<?xml version="1.0" encoding="UTF-8"?>
<ConfigCriteria>
  <Validate>
    <Rule key="orbelLow" var="a" errorMsg="e" warningMsg="a low">
      <Item type="warning">a &lt; 100</Item>
    </Rule>
  </Validate>
</ConfigCriteria>)";

class RecordingViewer : public ConfigValidatorViewerBase
{
public:
    void onValidate(const wxStringToStringHashMap& results) override { calls.push_back(results); }
    std::vector<wxStringToStringHashMap> calls;
};

std::vector<QuorMsgListCtrl*> sanityWindows()
{
    std::vector<QuorMsgListCtrl*> found;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == "Config Sanity check" && !wxPendingDelete.Member(w))
            if (auto* window = dynamic_cast<QuorMsgListCtrl*>(w))
                found.push_back(window);
    return found;
}

void closeAll()
{
    for (QuorMsgListCtrl* w : sanityWindows())
        w->Destroy();
    wxYield();
}

// A global description with one header byte "a" at page 5, offset 0, and a bit field that
// can be made INVALID; the rule files in the config directory.
class ConfigValidatorTest : public ::testing::Test
{
protected:
    ConfigValidatorTest()
    {
        TempDir::writeText(SettingsDir::configDir() + "ConfigCriteria.xml", kK5Rules);
        TempDir::writeText(SettingsDir::configDir() + "Orbel-ConfigCriteria.xml", kOrbelRules);
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        QuorContextHelper::setObject("FirmwareInfo", &info);
        info.setDevice(1);
        info.setVersionString("1.2.3");
        description = MTConfigData::createGlobal();
        description->getSymbolMgr().m_headerSymbols["a"] = Symbol::newConstant("a", 5, 0);
        Symbol* bits = Symbol::newConstant("mode", 1, 0);
        wxArrayString names;
        names.Add("A");
        names.Add("INVALID");
        bits->setBits(0, 0, 0, names);
        description->addSymbol(bits);
        model = std::make_unique<STDataModelSerial>(description->getSymbolMgr().getSymbols(), nullptr);
    }
    ~ConfigValidatorTest() override
    {
        closeAll();
        model.reset();
        for (auto& entry : description->getSymbolMgr().m_headerSymbols)
            delete entry.second;
        description->getSymbolMgr().m_headerSymbols.clear();
        MTConfigData::destroyGlobal();
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
    }

    void setA(int value) { model->setByte(static_cast<uint8_t>(value), 5, 0, STDataModelBase::USER_FORCE_WRITE); }
    void setMode(int value) { model->setByte(static_cast<uint8_t>(value), 1, 0, STDataModelBase::USER_FORCE_WRITE); }

    std::vector<wxString> names(const QuorMsgListCtrl& window) const
    {
        std::vector<wxString> out;
        for (const QuorMessage& m : window.getMessages())
            out.push_back(m.getName());
        return out;
    }

    SettingsDir settings;
    FirmwareInfo info;
    MTConfigData* description = nullptr;
    std::unique_ptr<STDataModelSerial> model;
    LogCapture log;
};
} // namespace

TEST_F(ConfigValidatorTest, RulesLoadOncePerKindAndFollowAKindChange)
{
    ConfigValidator validator;
    EXPECT_EQ(validator.getLoadedKind(), 1);
    ASSERT_EQ(validator.getRules().m_rules.size(), 1u);
    EXPECT_EQ(validator.getRules().m_rules[0]->m_key, "k5High");

    // The file changes on disk but the kind does not: nothing is read again.
    TempDir::writeText(SettingsDir::configDir() + "ConfigCriteria.xml", kOrbelRules);
    validator.validateModel(model.get());
    validator.validateModel(model.get());
    ASSERT_EQ(validator.getRules().m_rules.size(), 1u);
    EXPECT_EQ(validator.getRules().m_rules[0]->m_key, "k5High");

    info.setDevice(2);
    validator.validateModel(model.get());
    EXPECT_EQ(validator.getLoadedKind(), 2);
    ASSERT_EQ(validator.getRules().m_rules.size(), 1u);
    EXPECT_EQ(validator.getRules().m_rules[0]->m_key, "orbelLow");

    info.setDevice(3);
    validator.loadCriteria();
    EXPECT_TRUE(validator.getRules().m_rules.empty());
}

TEST_F(ConfigValidatorTest, ViewersGetOneMapEachWithBitRangesOverRules)
{
    setA(9);
    setMode(1);
    ConfigValidator validator;
    RecordingViewer first;
    RecordingViewer second;
    validator.addViewer(&first);
    validator.addViewer(&first);
    validator.addViewer(&second);
    validator.validateModel(model.get());
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(first.calls[0]["a"], "Error: a is high");
    EXPECT_EQ(first.calls[0]["mode"], "Error: INVALID value");

    validator.removeViewer(&first);
    validator.removeViewer(&first);
    validator.validateModel(model.get());
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 2u);
}

TEST_F(ConfigValidatorTest, SanityCheckListsMessagesInOrderAndShowsByMode)
{
    setA(9);
    setMode(1);
    struct Row
    {
        int mode;
        bool open;
        bool shown;
    };
    // No channel problems here, so mode 1 destroys the window like mode 2.
    for (const Row row : {Row{0, true, true}, Row{1, false, false}, Row{2, false, false}, Row{7, true, false}})
    {
        closeAll();
        const int state = ConfigValidatorBase::validate(&info, model.get(), nullptr, row.mode);
        EXPECT_EQ(state, ConfigValidatorMgr::SEVERAL_ERRORS) << row.mode;
        const auto windows = sanityWindows();
        ASSERT_EQ(windows.size(), row.open ? 1u : 0u) << row.mode;
        if (!row.open)
            continue;
        EXPECT_EQ(windows[0]->IsShown(), row.shown) << row.mode;
        EXPECT_EQ(windows[0]->GetTitle(), "Config Sanity check");
        EXPECT_EQ(names(*windows[0]),
                  std::vector<wxString>({"k5High", "Validation summary", "Invalid values"}));
        EXPECT_EQ(windows[0]->getList()->GetItemCount(), 3);
        EXPECT_EQ(windows[0]->getList()->GetItemText(1, 1), "Validation summary");
    }
}

TEST_F(ConfigValidatorTest, SecondCheckReplacesTheFirstWindow)
{
    setA(1);
    EXPECT_EQ(ConfigValidatorBase::validate(&info, model.get(), nullptr, 0), ConfigValidatorMgr::PASSED);
    ASSERT_EQ(sanityWindows().size(), 1u);
    QuorMsgListCtrl* first = sanityWindows()[0];
    setA(9);
    EXPECT_EQ(ConfigValidatorBase::validate(&info, model.get(), nullptr, 0), ConfigValidatorMgr::ONE_ERROR);
    const auto windows = sanityWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NE(windows[0], first);
    EXPECT_TRUE(log.contains("QuorMsgListCtrl:findAndShow Destroy old one"));
}

TEST_F(ConfigValidatorTest, EmptyVersionShowsOnlyTheNotFoundBox)
{
    info.setVersionString("");
    ModalRecorder boxes;
    EXPECT_EQ(ConfigValidatorBase::validate(&info, model.get(), nullptr, 0), ConfigValidatorMgr::NOT_RUN);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(boxes.shown[0].message.empty());
    EXPECT_TRUE(sanityWindows().empty());

    EXPECT_EQ(ConfigValidatorBase::validate(nullptr, model.get(), nullptr, 0), ConfigValidatorMgr::NOT_RUN);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(ConfigValidatorTest, MessageWindowShowsTheDetailOfTheSelectedRow)
{
    QuorMsgListCtrl* window = QuorMsgListCtrl::findAndShow(nullptr, "Config Sanity check");
    window->addMessage(QuorMessage(QuorMessage::MSG_ERROR, "n", "t", "<b>first</b>"));
    window->addMessage(QuorMessage(QuorMessage::MSG_INFO, "m", "u", "second detail"));
    EXPECT_EQ(window->getList()->GetItemText(0, 0), "1");
    EXPECT_EQ(window->getList()->GetItemText(1, 2), "u");
    window->showDetail(1);
    EXPECT_EQ(window->getDetail()->ToText(), "second detail");
    window->showDetail(9);
    EXPECT_EQ(window->getDetail()->ToText(), "second detail");
}

TEST_F(ConfigValidatorTest, ChannelProblemsComeBeforeBitChecksAndOpenTheWindowInModeOne)
{
    // Output types 0 and 2 exist (low nibble of a channel byte); type 5 does not.
    OutputChannelSQL::clearCache();
    {
        wxSQLite3Database db;
        db.Open(OutputChannelSQL::getDatabasePath());
        db.ExecuteUpdate("CREATE TABLE symbols (name TEXT, fullname TEXT, s_order INTEGER)");
        db.ExecuteUpdate("CREATE TABLE output_channels (type_id INTEGER, channel_id INTEGER, name TEXT)");
        db.ExecuteUpdate("CREATE TABLE ignitionmap (dual INTEGER, h2x INTEGER, type_id INTEGER, channel_id INTEGER)");
        for (int type : {0, 2})
            for (int channel = 0; channel < 8; ++channel)
                db.ExecuteUpdate(wxString::Format("INSERT INTO output_channels VALUES (%d, %d, 'out')", type, channel));
        const char* channels[][2] = {{"fan_channel", "Fan"}, {"pump_channel", "Pump"}, {"bad_channel", "Bad"}};
        for (int i = 0; i < 3; ++i)
        {
            db.ExecuteUpdate(wxString::Format("INSERT INTO symbols VALUES ('%s', '%s', %d)", channels[i][0],
                                              channels[i][1], i));
            description->addSymbol(Symbol::newConstant(channels[i][0], 2, i));
        }
        db.Close();
    }
    model->setByte(0x32, 2, 0, STDataModelBase::USER_FORCE_WRITE);
    model->setByte(0x32, 2, 1, STDataModelBase::USER_FORCE_WRITE);
    model->setByte(0x25, 2, 2, STDataModelBase::USER_FORCE_WRITE);
    setA(1);
    setMode(1);

    EXPECT_EQ(ConfigValidatorBase::validate(&info, model.get(), nullptr, 1), ConfigValidatorMgr::SEVERAL_ERRORS);
    const auto windows = sanityWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->IsShown());
    EXPECT_EQ(names(*windows[0]), std::vector<wxString>({"Validation summary", "Channel collisions",
                                                         "Invalid channels", "Invalid values"}));
    SQLiteRegistry::closeAll();
    OutputChannelSQL::clearCache();
}

TEST_F(ConfigValidatorTest, MissingHeaderWarnsAndDoesNotRun)
{
    for (auto& entry : description->getSymbolMgr().m_headerSymbols)
        delete entry.second;
    description->getSymbolMgr().m_headerSymbols.clear();
    ModalRecorder boxes;
    EXPECT_EQ(ConfigValidatorBase::validate(&info, model.get(), nullptr, 0), ConfigValidatorMgr::NOT_RUN);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_TRUE(sanityWindows().empty());
}
