/*
 * Clicks the config validation tool in a toolbar and checks the mark it shows and the findings
 * window it opens. The fixture writes a rule file and builds a model with the symbol a that the
 * rules test, so a test picks the outcome by writing a. The model, firmware info and dialog object
 * reach the tool through the layout under codes 21, 22 and 23, ahead of the click that uses them.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "shell/gui/UserDialogBase.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "shell/toolbars/TbTbConfigValidate.h"

#include "ToolBarFrame.h"
#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

namespace
{
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Three warnings that come one after the other as "a" grows, and an error beyond them.
const char* kRules = R"(<?xml version="1.0" encoding="UTF-8"?>
<ConfigCriteria>
  <Validate>
    <Rule key="over10" var="a" errorMsg="e" warningMsg="a over 10">
      <Item type="warning">a &gt; 10</Item>
      <Item type="ok">1</Item>
    </Rule>
    <Rule key="over20" var="a" errorMsg="e" warningMsg="a over 20">
      <Item type="warning">a &gt; 20</Item>
      <Item type="ok">1</Item>
    </Rule>
    <Rule key="over30" var="a" errorMsg="e" warningMsg="a over 30">
      <Item type="warning">a &gt; 30</Item>
      <Item type="ok">1</Item>
    </Rule>
    <Rule key="over100" var="a" errorMsg="a over 100" warningMsg="w">
      <Item type="error">a &gt; 100</Item>
      <Item type="ok">1</Item>
    </Rule>
  </Validate>
</ConfigCriteria>)";

class NoDialogs : public wxObject, public UserDialogBase
{
public:
    void openLink(const wxString&, const wxString&) override {}
};

void closeSanityWindows()
{
    // Works on a copy, since destroying windows can change the list itself. Destroy() on a
    // top-level window is deferred, hence the skip of windows already pending and the pumping
    // below, which gives wx the idle time to delete them.
    for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
        if (w->GetName() == "Config Sanity check" && !wxPendingDelete.Member(w))
            w->Destroy();
    EventPump::forMs(10);
}

class ConfigValidateToolTest : public ::testing::Test, protected ToolBarFrame
{
protected:
    void SetUp() override
    {
        copyProgramToolPictures("check-48-*.png");
        TempDir::writeText(SettingsDir::configDir() + "ConfigCriteria.xml", kRules);
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        info.setDevice(1);
        info.setVersionString("1.4.0");
        description = MTConfigData::createGlobal();
        // The map holds a raw pointer that TearDown() deletes. The pair 5, 0 is the one setA()
        // writes to, which ties the symbol to the byte a test sets.
        description->getSymbolMgr().m_headerSymbols["a"] = Symbol::newConstant("a", 5, 0);
        model = std::make_unique<STDataModelSerial>(description->getSymbolMgr().getSymbols(), nullptr);

        openBar("validate tool", wxSize(300, 120), size);
        place();
        frame->Show();
    }
    void TearDown() override
    {
        closeSanityWindows();
        // The layout goes first since it was given the model, and the model goes before the
        // symbols since it was built over their map. Freeing the symbols earlier would leave the
        // model with dead pointers.
        layout.reset();
        frame->Destroy();
        model.reset();
        for (auto& entry : description->getSymbolMgr().m_headerSymbols)
            delete entry.second;
        description->getSymbolMgr().m_headerSymbols.clear();
        MTConfigData::destroyGlobal();
        // The frame's Destroy() is deferred, so events are pumped here to let it finish before the
        // next test.
        EventPump::forMs(20);
    }
    void place()
    {
        tool = dynamic_cast<TbTbConfigValidate*>(layout->createTool(toolBar, "ConfigValidate", "", 8));
        ASSERT_NE(tool, nullptr);
        toolBar->Realize();
    }
    void handOver()
    {
        layout->SendObject(21, model.get(), wxEmptyString);
        layout->SendObject(22, &info, wxEmptyString);
        layout->SendObject(23, &dialogs, wxEmptyString);
    }
    // The value is cut to a byte, so tests must stay within 0 to 255; 150, the largest used, fits.
    void setA(int value) { model->setByte(static_cast<uint8_t>(value), 5, 0, STDataModelBase::USER_FORCE_WRITE); }
    void click()
    {
        // Windows from an earlier click are closed first, so sanityWindows() counts those of this
        // click.
        closeSanityWindows();
        ToolBarFrame::click(tool);
    }
    bool shows(const char* picture) const { return ToolBarFrame::shows(tool, picture, size); }
    int sanityWindows() const
    {
        int count = 0;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->GetName() == "Config Sanity check" && w->IsShown() && !wxPendingDelete.Member(w))
                ++count;
        return count;
    }

    const int size = 48;
    SettingsDir settings;
    FirmwareInfo info;
    NoDialogs dialogs;
    MTConfigData* description = nullptr;
    std::unique_ptr<STDataModelSerial> model;
    TbTbConfigValidate* tool = nullptr;
};
} // namespace

TEST_F(ConfigValidateToolTest, StartsGreyAlsoWhenDisabledAndKeepsItsHelp)
{
    EXPECT_TRUE(shows("check-48-grey.png"));
    EXPECT_TRUE(showsWhenDisabled(tool, "check-48-grey.png", size));
    EXPECT_EQ(toolBar->GetToolShortHelp(tool->getToolId()), "Validate Config");
    EXPECT_EQ(toolBar->GetToolLongHelp(tool->getToolId()), "Validate Config");
    EXPECT_EQ(std::vector<int>(tool->getNeeds().begin(), tool->getNeeds().end()), (std::vector<int>{21, 22, 23}));
}

TEST_F(ConfigValidateToolTest, TheMarkSumsUpTheCheckOfTheConfiguration)
{
    handOver();
    struct Case
    {
        int a;
        const char* picture;
    };
    // Two warnings pass, three are gold, an error is red whatever the warnings.
    const Case cases[] = {{25, "check-48-green.png"}, {35, "check-48-gold.png"}, {150, "check-48-red.png"},
                          {5, "check-48-green.png"}, {15, "check-48-green.png"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a);
        setA(c.a);
        click();
        EXPECT_TRUE(shows(c.picture));
        EXPECT_EQ(sanityWindows(), 1) << "the findings are always shown";
        EXPECT_EQ(toolBar->GetToolShortHelp(tool->getToolId()), "Validate Config");
    }
}

TEST_F(ConfigValidateToolTest, ResultCodesMapToTheirMarks)
{
    struct Case
    {
        int result;
        int state;
    };
    // Codes 2 and 3 share a state, as do 4 and 5; the values tried outside 0 to 5 give -1.
    const Case cases[] = {{0, TbTbConfigValidate::STATE_NOT_RUN},  {1, TbTbConfigValidate::STATE_PASSED},
                          {2, TbTbConfigValidate::STATE_ERRORS},   {3, TbTbConfigValidate::STATE_ERRORS},
                          {4, TbTbConfigValidate::STATE_WARNINGS}, {5, TbTbConfigValidate::STATE_WARNINGS},
                          {6, -1},                                 {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TbTbConfigValidate::stateOfResult(c.result), c.state) << c.result;
}

TEST_F(ConfigValidateToolTest, WithoutAFirmwareVersionTheBoxComesFirstThenTheBrokenMark)
{
    handOver();
    info.setVersionString("");
    // Has to exist before the click, which raises the box while it runs.
    ModalRecorder boxes;
    click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, QuorMessageHashHelper::GetQuorMsg("config_not_found_str").getMessage());
    EXPECT_TRUE(shows("check-48-red-broken.png"));
    EXPECT_EQ(sanityWindows(), 0);
}

TEST_F(ConfigValidateToolTest, TheLastMarkStaysUntilTheToolIsRebuilt)
{
    handOver();
    setA(150);
    click();
    ASSERT_TRUE(shows("check-48-red.png"));
    // A file of the same device kind: objects may come again, the mark stays.
    setA(1);
    // With a at 1 a check would pass, but neither the new value nor a second handover runs one, so
    // the red of 150 remains.
    handOver();
    EXPECT_TRUE(shows("check-48-red.png"));
    // Another kind rebuilds the bars: a new tool, grey.
    layout->Clear();
    newBar(size);
    // Points tool at the newly created one; the checks below would otherwise use the old pointer.
    // The new tool has been handed nothing yet, hence its null model.
    place();
    EXPECT_TRUE(shows("check-48-grey.png"));
    EXPECT_EQ(tool->getModel(), nullptr);
}

TEST_F(ConfigValidateToolTest, ObjectsOfAnotherClassClearTheirMemberAndAreLogged)
{
    handOver();
    LogCapture log;
    wxObject stranger;
    // SendObject() returns true even for an object of the wrong class; the mismatch shows in the
    // log and in the member, which loses the good object it held.
    for (int code : {21, 22, 23})
        EXPECT_TRUE(tool->SendObject(code, &stranger, wxEmptyString));
    EXPECT_EQ(tool->getModel(), nullptr);
    EXPECT_EQ(tool->getFirmwareInfo(), nullptr);
    EXPECT_EQ(tool->getUserDialogManager(), nullptr);
    EXPECT_TRUE(log.countContaining("type check of the object as STDataModelBase failed") > 0);
    EXPECT_TRUE(log.countContaining("type check of the object as FirmwareInfo failed") > 0);
    EXPECT_TRUE(log.countContaining("type check of the object as UserDialogBase failed") > 0);
    // Fills the members again, so that code 24 meets a model it could wrongly clear.
    handOver();
    EXPECT_TRUE(tool->SendObject(24, &stranger, wxEmptyString));
    EXPECT_EQ(tool->getModel(), model.get()) << "other codes change nothing";
}
