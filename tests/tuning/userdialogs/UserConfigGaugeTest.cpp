/*
 * Builds gauges through the factory on a real carrier frame and checks what reaches the window,
 * the gauge record, the carrier and the log. A record goes by reference into CreateWidget, which
 * writes the window id and sometimes the style back into it, so the tests read the record again
 * after the call. The managers are found by name through the shared context, and leaving one out
 * makes the call return null. The last tests drive a finished gauge with group commands and repeat
 * the build through a carrier panel.
 */
#include "tuning/userdialogs/UserConfigGauge.h"
#include "tuning/userdialogs/UserConfigGaugeFactory.h"

#include "foundation/common/QuorContext.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "support/LogCapture.h"
#include "tuning/tables/TableEditorProbes.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace
{
// The factory over a registry with the group and live-data managers, building on a shown
// carrier frame.
class UserConfigGaugeTest : public ::testing::Test
{
protected:
    // The factory member already holds the address of context before this body registers the
    // managers. That works because the managers are looked up when a gauge is created, not when
    // the factory is built.
    UserConfigGaugeTest()
    {
        context.setObject("GaugeGroupManager", &groups);
        context.setObject("RTDataMgrBase", &live);
        carrierFrame = new wxFrame(nullptr, wxID_ANY, "carrier", wxPoint(30, 30), wxSize(500, 400),
                                    wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
        carrierFrame->Show();
        carrier.m_carrierWindow = carrierFrame;
        carrier.m_parentWindow = carrierFrame;
    }
    // Gauges leave the group manager before the frame takes its child windows down, so the manager
    // is not left with pointers to deleted gauges. Destroy only schedules a top-level window for
    // deletion. The pump lets it happen while groups, live and context still exist, since members
    // are destroyed after this body.
    ~UserConfigGaugeTest() override
    {
        for (const auto& entry : carrier.m_widgets)
            groups.removeGroupMember(entry.second);
        carrierFrame->Destroy();
        EventPump::forMs(10);
    }

    // Type 14 is the one this factory accepts, and a test passes another number to be refused. The
    // position, size, hotkey and group set here are the values the tests look for on the finished
    // gauge. windowId is left alone, so a later value shows what creation did.
    static GaugeProperties gaugeRecord(int type = 14)
    {
        GaugeProperties properties;
        properties.type = type;
        properties.id = 7;
        properties.groupName = "Main";
        properties.hotkey = "Ctrl+F5";
        properties.x = 20;
        properties.y = 30;
        properties.width = 120;
        properties.height = 90;
        return properties;
    }

    // Declared ahead of factory, which is initialised with its address and must be destroyed
    // first.
    QuorContext context;
    RecordingGroupManager groups;
    RTDataMgrFacade live;
    UserConfigGaugeFactory factory{&context};
    // A raw pointer because the toolkit owns windows: the frame is released with Destroy, not
    // delete.
    wxFrame* carrierFrame = nullptr;
    GaugeCarrierBaseDesc carrier;
};
} // namespace

// A showBorder of false wins over a stored window style and is written back into the record as
// wxBORDER_NONE. In the second row wxBORDER_SIMPLE goes in, and both the window and the record end
// with wxBORDER_NONE. A showBorder of true adds no flag and leaves no windowStyle key behind.
TEST_F(UserConfigGaugeTest, StyleFollowsShowBorderAndTheRecordsWindowStyleKeepingItsKeys)
{
    struct Case
    {
        const char* what;
        int showBorder; // -1 absent
        long windowStyle; // -1 absent
        // Zero stands for no border flag at all, and sends the check to a reference panel.
        long style;
        long storedStyle; // -1 absent afterwards
    };
    const Case cases[] = {
        {"border off", 0, -1, wxBORDER_NONE, wxBORDER_NONE},
        {"border off over a stored style", 0, wxBORDER_SIMPLE, wxBORDER_NONE, wxBORDER_NONE},
        {"record's style", -1, wxBORDER_SIMPLE, wxBORDER_SIMPLE, wxBORDER_SIMPLE},
        {"border on", 1, -1, 0, -1},
        {"nothing said", -1, -1, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GaugeProperties properties = gaugeRecord();
        // The key is left out for -1, because an absent key and a stored false lead to different
        // styles.
        if (c.showBorder >= 0)
            properties.properties["showBorder"] = c.showBorder == 1;
        if (c.windowStyle >= 0)
            properties.properties["windowStyle"] = c.windowStyle;
        auto* gauge = dynamic_cast<UserConfigGauge*>(factory.CreateWidget(properties, &carrier));
        ASSERT_NE(gauge, nullptr);
        // Without border flags the panel takes the toolkit's default border.
        long expected = c.style | wxWANTS_CHARS;
        if (c.style == 0)
        {
            // The default border depends on the platform, so it is measured on a panel with the
            // same parent and no border flag instead of being written down. The panel lives on the
            // stack and leaves the carrier at the end of this block.
            wxPanel reference(carrierFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
            expected = reference.GetWindowStyleFlag() & (wxBORDER_MASK | wxWANTS_CHARS);
        }
        // Other flags that the panel may carry are masked out, so only the border and the key
        // handling are compared.
        EXPECT_EQ(gauge->GetWindowStyleFlag() & (wxBORDER_MASK | wxWANTS_CHARS), expected);
        // Absence is asked with count, as operator[] on a map would insert the missing key.
        if (c.storedStyle < 0)
            EXPECT_EQ(properties.properties.count("windowStyle"), 0u);
        else
            EXPECT_EQ(properties.properties["windowStyle"].GetLong(), c.storedStyle);
    }
}

// The order of the factory's steps shows in the record. A wrong type is refused after the id and
// style were written, while a missing manager is noticed before an id is given.
TEST_F(UserConfigGaugeTest, WrongTypeOrMissingManagersBuildNothing)
{
    // Taken before the attempts, to be compared with the count after them.
    const size_t windows = carrierFrame->GetChildren().GetCount();
    {
        // Each block has its own capture, so a count of one belongs to that block's single call.
        LogCapture log;
        GaugeProperties properties = gaugeRecord(5);
        properties.properties["showBorder"] = false;
        EXPECT_EQ(factory.CreateWidget(properties, &carrier), nullptr);
        EXPECT_EQ(log.count("UserConfigGaugeFactory::CreateWidget wrong gaugetype!"), 1u);
        // The id and the style were already taken.
        EXPECT_GT(properties.windowId, 0);
        EXPECT_EQ(properties.properties["windowStyle"].GetLong(), long(wxBORDER_NONE));
    }
    {
        QuorContext withoutGroups;
        withoutGroups.setObject("RTDataMgrBase", &live);
        UserConfigGaugeFactory lonely(&withoutGroups);
        LogCapture log;
        GaugeProperties properties = gaugeRecord();
        EXPECT_EQ(lonely.CreateWidget(properties, &carrier), nullptr);
        EXPECT_EQ(log.count("GaugeCarrierBase::AddGauge groupMgr is NULL!!"), 1u);
        // Still unset, unlike the positive id in the block above: the managers are checked before
        // an id is handed out.
        EXPECT_EQ(properties.windowId, -1);
    }
    {
        // An object of another class under the name counts as none.
        QuorContext withoutLive;
        withoutLive.setObject("GaugeGroupManager", &groups);
        withoutLive.setObject("RTDataMgrBase", &groups);
        UserConfigGaugeFactory lonely(&withoutLive);
        LogCapture log;
        GaugeProperties properties = gaugeRecord();
        EXPECT_EQ(lonely.CreateWidget(properties, &carrier), nullptr);
        // The entry trace is the only line, so a missing live-data manager is refused without a
        // message of its own. The assertion also guards the index below.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(LogCapture::withAnyLine(log.lines()[0].text),
                  "virtual QuorControlBase* UserConfigGaugeFactory::CreateWidget() in line:# ");
        EXPECT_EQ(properties.windowId, -1);
    }
    EXPECT_TRUE(carrier.m_widgets.empty());
    // Gives windows waiting for deletion time to go before the children are counted.
    EventPump::forMs(10);
    EXPECT_EQ(carrierFrame->GetChildren().GetCount(), windows) << "a window was left on the carrier";
}

// Compares the whole log as an ordered list, so an extra, missing or moved trace line fails the
// test as surely as a changed text.
TEST_F(UserConfigGaugeTest, CreationPlacesTheGaugeOnTheCarrierAndLeavesItsTraceLines)
{
    LogCapture log;
    GaugeProperties properties = gaugeRecord();
    QuorControlBase* gauge = factory.CreateWidget(properties, &carrier);
    ASSERT_NE(gauge, nullptr);
    // Where the record puts it, under the id it was given.
    EXPECT_EQ(gauge->GetParent(), carrierFrame);
    EXPECT_EQ(gauge->GetPosition(), wxPoint(20, 30));
    EXPECT_EQ(gauge->GetSize(), wxSize(120, 90));
    EXPECT_GT(properties.windowId, 0);
    EXPECT_EQ(gauge->GetId(), properties.windowId);
    EXPECT_EQ(carrier.m_widgets[properties.windowId], gauge);
    // Ends without a blank because each suffix below brings its own, including the bare lines that
    // consist of the prefix and one blank.
    const wxString create = "void UserConfigGauge::CreateWidget() in line:#";
    const std::vector<wxString> expected{
        "virtual QuorControlBase* UserConfigGaugeFactory::CreateWidget() in line:# ",
        create + " ",
        create + wxString::Format(" parent: %p", static_cast<void*>(carrierFrame)),
        create + wxString::Format(" id: %d", properties.windowId),
        create + " x: 20, y: 30",
        create + " w: 120, h: 90",
        create + " ",
        "virtual wxRegion UserConfigGauge::GetShape() in line:# ",
    };
    // withAnyLine takes the source line number out of each text, so edits that move the traced
    // code do not break the comparison.
    std::vector<wxString> texts;
    for (const LogCapture::Line& line : log.lines())
        texts.push_back(LogCapture::withAnyLine(line.text));
    EXPECT_EQ(texts, expected);
    // GetBorderRegion writes a trace line itself. It is called only after the texts were compared,
    // and its line is then the last one captured.
    EXPECT_TRUE(gauge->GetBorderRegion().IsEmpty());
    EXPECT_EQ(LogCapture::withAnyLine(log.lines().back().text),
              "virtual wxRegion UserConfigGauge::GetBorderRegion() in line:# ");
}

// Either flag alone is enough to show the gauge, and with neither it is created hidden. Two gauges
// are built from equal records in each round, so their separate window ids cannot come from the
// record's own id of 7.
TEST_F(UserConfigGaugeTest, ShownOnlyWhenACarrierFlagAsksAndEnteredUnderItsOwnId)
{
    struct Case
    {
        bool single;
        bool showOnCreation;
        bool shown;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}})
    {
        SCOPED_TRACE(std::to_string(c.single) + std::to_string(c.showOnCreation));
        carrier.m_singleWidget = c.single;
        carrier.m_showOnCreation = c.showOnCreation;
        GaugeProperties first = gaugeRecord();
        GaugeProperties second = gaugeRecord();
        auto* one = dynamic_cast<UserConfigGauge*>(factory.CreateWidget(first, &carrier));
        auto* two = dynamic_cast<UserConfigGauge*>(factory.CreateWidget(second, &carrier));
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(one->IsShown(), c.shown);
        EXPECT_NE(first.windowId, second.windowId);
        EXPECT_EQ(one->GetId(), first.windowId);
        EXPECT_EQ(carrier.m_widgets[first.windowId], one);
        EXPECT_EQ(carrier.m_widgets[second.windowId], two);
        EXPECT_EQ(carrier.m_gaugeType, 14);
        EXPECT_EQ(one->GetParent(), carrierFrame);
        // The record's hotkey is what arrives in m_memberName.
        EXPECT_EQ(one->m_memberName, "Ctrl+F5");
        EXPECT_EQ(one->m_groupMgr, &groups);
        EXPECT_EQ(one->getGroupProperties().id, 7);
        EXPECT_EQ(one->getGroupProperties().groupName, "Main");
        // No shape of its own: the carrier's stays empty.
        EXPECT_TRUE(carrier.m_shape.IsEmpty());
        // A child window is deleted at once by Destroy. The map is cleared with it, because the
        // next round and the fixture's destructor would otherwise meet pointers to deleted gauges.
        one->Destroy();
        two->Destroy();
        carrier.m_widgets.clear();
    }
}

// Selecting by the gauge's own id gives it a selection shape, and a click whose target is not that
// id takes the selection away again.
TEST_F(UserConfigGaugeTest, GroupCommandsSelectFrameAndReleaseTheGaugeItself)
{
    GaugeProperties properties = gaugeRecord();
    auto* gauge = dynamic_cast<UserConfigGauge*>(factory.CreateWidget(properties, &carrier));
    ASSERT_NE(gauge, nullptr);
    // The test enters the gauge in the group itself, since the commands are sent by group name.
    // The fixture's destructor takes it out again.
    groups.addGroupMember("Main", gauge);
    wxVariantHash select;
    select["groupname"] = wxString("Main");
    select["cmd"] = wxString("gauge_select");
    select["sender_id"] = 1L;
    // wxVariant stores integers as long, hence the cast.
    select["target_id"] = long(gauge->GetId());
    groups.sendGroupCommand(select);
    EXPECT_TRUE(gauge->isSelected());
    EXPECT_NE(gauge->getSelectionShape(), nullptr);
    wxVariantHash click;
    click["groupname"] = wxString("Main");
    click["cmd"] = wxString("gauge_click");
    click["sender_id"] = 1L;
    // The target comes as text here and as a number in the command above, and the gauge has to
    // cope with both forms.
    click["target_id"] = wxString("0");
    groups.sendGroupCommand(click);
    EXPECT_FALSE(gauge->isSelected());
}

// The panel gets only the context, so the factory must be published there before AddGauge can
// reach it.
TEST_F(UserConfigGaugeTest, CarrierBuildsTypeFourteenThroughItsFactoryAndNeedsTheGroupManager)
{
    WidgetFactoryManager factories;
    factories.registerFactory(&factory);
    factories.publish(&context);
    auto* panel = new GaugeCarrierPanel(carrierFrame, &context, wxID_ANY, "embedded");
    GaugeProperties properties = gaugeRecord();
    QuorControlBase* built = panel->AddGauge(properties);
    EXPECT_NE(dynamic_cast<UserConfigGauge*>(built), nullptr);
    EXPECT_EQ(panel->getIDtoControls().count(properties.windowId), 1u);

    // The second half repeats the build with a context that has live data but no group manager.
    // AddGauge then returns null and logs the message once.
    QuorContext withoutGroups;
    withoutGroups.setObject("RTDataMgrBase", &live);
    UserConfigGaugeFactory lonely(&withoutGroups);
    WidgetFactoryManager lonelyFactories;
    lonelyFactories.registerFactory(&lonely);
    lonelyFactories.publish(&withoutGroups);
    auto* bare = new GaugeCarrierPanel(carrierFrame, &withoutGroups, wxID_ANY, "bare");
    LogCapture log;
    GaugeProperties again = gaugeRecord();
    EXPECT_EQ(bare->AddGauge(again), nullptr);
    EXPECT_EQ(log.count("GaugeCarrierBase::AddGauge groupMgr is NULL!!"), 1u);
    // Both panels go before the test ends, because withoutGroups and the two factory managers are
    // locals that disappear before the fixture destroys the frame.
    panel->Destroy();
    bare->Destroy();
}
