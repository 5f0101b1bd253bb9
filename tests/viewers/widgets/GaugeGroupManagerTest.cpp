/*
 * Exercises the gauge-group manager without a database: groups are shown, hidden, restored,
 * focused and commanded through MemoryStore, whose layouts map stands for the stored groups. A
 * test lists ProbeCarrier panels under a group name, calls showGroup so they get appended, then
 * reads back the counters and vectors the probes filled. The fixture owns the frame, the view menu
 * and a RecordingSender, and the manager works against these, so it has to go before the frame
 * does. Tests that build gauges also publish WindowFactory objects through a QuorContext, and
 * those keep the GaugeProperties they were asked for.
 */
#include "viewers/widgets/GaugeGroupManager.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "ecu/eculink/SendObjectBase.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "viewers/widgets/GaugeCarrierBase.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/GroupMemberObject.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "CatalogueMessage.h"
#include "PlainControl.h"
#include "RecordingSender.h"
#include "support/EventPump.h"
#include "support/RecordingUserLogWindow.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// A carrier that records what the manager asks of it; closing only counts, the window goes
// with the test's frame.
class ProbeCarrier : public wxPanel, public GaugeCarrierBase
{
public:
    // The two flags steer the manager: single goes to setGroupStored and controlPanel to
    // setCarrierOptionA, which the tests use to have a carrier closed on its own or left out of
    // edit mode. The panel belongs to the parent window, so tests never delete it.
    ProbeCarrier(wxWindow* parent, bool single, bool controlPanel) : wxPanel(parent), GaugeCarrierBase(nullptr)
    {
        setPanel(this);
        setGroupStored(single);
        setCarrierOptionA(controlPanel);
    }
    void connectKeys(wxWindow*) override {}
    wxString getThemeName() override { return wxString(); }
    void showCarrier(bool) override {}
    // Counts without destroying the window, so a probe can still be inspected after its group is
    // hidden.
    void CloseCarrier() override { ++closes; }
    void CloseGauge(int, bool) override {}
    void resetPeaks() override { ++peakResets; }
    void setFocusGauge(int windowId) override { focused.push_back(windowId); }
    void setEditMode(bool on) override { editModes.push_back(on); }
    // Keeps just the "cmd" entry; the group name a command was addressed to is not recorded.
    void onGroupCommand(wxVariantHash& command) override { commands.push_back(command["cmd"].GetString()); }
    // Cycling passes over carriers without widgets.
    void holdWidget() { m_widgets[1] = nullptr; }

    int closes = 0;
    int peakResets = 0;
    std::vector<int> focused;
    std::vector<bool> editModes;
    std::vector<wxString> commands;
};

// The manager with a store in memory: each shown group gets the carriers the test listed for
// it, the first becoming the focus carrier; writes are recorded.
class MemoryStore : public GaugeGroupManager
{
public:
    MemoryStore(wxWindow* parent, wxMenu* view, MTConfigData* description) : GaugeGroupManager(parent, view, description)
    {
    }
    // Records the name before answering, so a refused write is seen too: for a group that is not
    // shown the name lands in saved and the result is false.
    bool saveGroup(const wxString& name) override
    {
        saved.push_back(name);
        return isGroupShown(name);
    }
    // The base call comes first because carriers are appended only when it answers 1. A group
    // without a layout gets an empty entry from operator[] and is shown with no carriers. The
    // layout stays after hiding, so showing the group again appends the same pointers.
    int showGroup(const wxString& name, bool throttled) override
    {
        const int result = GaugeGroupManager::showGroup(name, throttled);
        if (result == 1)
            for (ProbeCarrier* carrier : layouts[name])
            {
                appendCarrier(name, carrier);
                if (m_focusCarrier == nullptr)
                    m_focusCarrier = carrier;
            }
        return result;
    }
    // Presence of the key decides; the stored bool is not looked at.
    bool isFloated(const wxString& name) override { return floating.count(name) != 0; }
    // Fills the protected hot key map directly, in place of keys read from a store.
    void bindKey(const wxString& key, const wxString& group) { m_hotKeys[key] = group; }

    std::map<wxString, std::vector<ProbeCarrier*>> layouts;
    std::map<wxString, bool> floating;
    std::vector<wxString> saved;
};

// Hands out a window of its own for every request and remembers the records.
class WindowFactory : public WidgetFactoryBase
{
public:
    class Control : public PlainControl
    {
    };
    // Follows the factory contract the manager depends on: the control is a child of the carrier's
    // window and is entered in m_widgets under its window id. The record is copied first, so it
    // shows the properties exactly as they were requested.
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        records.push_back(properties);
        auto* control = new Control;
        control->Create(carrier->m_parentWindow, wxID_ANY);
        carrier->m_widgets[control->GetId()] = control;
        return control;
    }
    std::vector<GaugeProperties> records;
};

// Builds a shown frame with a menu bar and a MemoryStore attached to it. Probe carriers made
// through carrier() are children of that frame and live until TearDown.
class GaugeGroupManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Type names have to be registered before typeIdFromName or addGauge can resolve one.
        GaugeSetIO::registerGaugeTypes();
        UserLog::setWindow(&userLog, 1);
        frame = new wxFrame(nullptr, wxID_ANY, "groups", wxPoint(30, 30), wxSize(400, 300));
        view = new wxMenu;
        auto* bar = new wxMenuBar;
        // The menu bar takes ownership of the menu and the frame that of the bar, so view is valid
        // as long as the frame and must not be deleted here.
        bar->Append(view, "&View");
        frame->SetMenuBar(bar);
        frame->Show();
        manager = std::make_unique<MemoryStore>(frame, view, &description);
        manager->setToolbarSender(&sender);
    }
    void TearDown() override
    {
        // The manager goes while its frame and menu still exist. Destroy on a frame merely queues
        // the deletion, so the short pump lets it happen before the log window is detached.
        manager.reset();
        frame->Destroy();
        EventPump::forMs(10);
        UserLog::clearWindow();
    }
    ProbeCarrier* carrier(bool single = false, bool controlPanel = false)
    {
        return new ProbeCarrier(frame, single, controlPanel);
    }

    RecordingUserLogWindow userLog;
    MTConfigData description;
    RecordingSender sender;
    wxFrame* frame = nullptr;
    wxMenu* view = nullptr;
    std::unique_ptr<MemoryStore> manager;
};
} // namespace

TEST_F(GaugeGroupManagerTest, HideGroupAnswersByNameAndWritesTheLayoutFirst)
{
    ProbeCarrier* docked = carrier();
    ProbeCarrier* single = carrier(true);
    manager->layouts["Race"] = {docked, single};
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // Showing the group has already sent a message of its own (16, "Race"); clearing leaves just
    // what hiding sends.
    sender.sent.clear();

    const struct
    {
        // The rows run in order and build on each other. An empty name is turned down with -2
        // before any write; an unknown name is still offered to saveGroup and then gives -1.
        // "Race" gives 1 once, and the repeat gives -1 because the first call already took it
        // down.
        const char* name;
        int result;
        std::vector<wxString> saved;
    } cases[] = {
        {"", -2, {}},
        {"Never shown", -1, {"Never shown"}},
        {"Race", 1, {"Race"}},
        {"Race", -1, {"Race"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager->saved.clear();
        EXPECT_EQ(manager->hideGroup(c.name, false), c.result);
        EXPECT_EQ(manager->saved, c.saved);
    }
    // Still one close each after two calls for "Race": the second found no carriers to close.
    EXPECT_EQ(docked->closes, 1);
    EXPECT_EQ(single->closes, 1);
    EXPECT_FALSE(manager->isGroupShown("Race"));
    // One message for four calls, so the failing ones told the tool bar nothing.
    EXPECT_EQ(sender.sent, (std::vector<std::pair<int, wxString>>{{17, "Race"}}));
    EXPECT_EQ(manager->getOpenGroups(), std::vector<wxString>{"Race"}) << "hidden without forget";
}

TEST_F(GaugeGroupManagerTest, RestoreBringsBackWhatWasHiddenWithoutForget)
{
    for (const char* name : {"Kept", "Forgotten", "Shown"})
        ASSERT_EQ(manager->showGroup(name, false), 1) << name;
    // The second argument is the forget flag. False keeps the name in the open list, which is what
    // restoreGroups works from; true removes it.
    manager->hideGroup("Kept", false);
    manager->hideGroup("Forgotten", true);
    EXPECT_EQ(manager->getOpenGroups(), (std::vector<wxString>{"Kept", "Shown"}));

    manager->restoreGroups();
    EXPECT_TRUE(manager->isGroupShown("Kept"));
    EXPECT_FALSE(manager->isGroupShown("Forgotten"));
    EXPECT_TRUE(manager->isGroupShown("Shown")) << "a restore does not close what is shown";

    // Hiding everything leaves the open list alone, so the next restore brings both groups back.
    // closeAllGroups below empties the list as well, and a restore after it has nothing to show.
    manager->hideAllGroups();
    EXPECT_FALSE(manager->isGroupShown("Kept"));
    EXPECT_EQ(manager->getOpenGroups(), (std::vector<wxString>{"Kept", "Shown"})) << "the open list stays";
    manager->restoreGroups();
    EXPECT_TRUE(manager->isGroupShown("Kept"));
    EXPECT_TRUE(manager->isGroupShown("Shown"));

    manager->closeAllGroups();
    EXPECT_TRUE(manager->getOpenGroups().empty());
    manager->restoreGroups();
    EXPECT_FALSE(manager->isGroupShown("Kept"));
}

TEST_F(GaugeGroupManagerTest, ClosingACarrierClosesItAloneOrItsWholeGroup)
{
    const struct
    {
        // The whole group goes only when a tool bar sender is set and the carrier has no control
        // panel. If either condition fails, the closed carrier leaves the group and the rest stays
        // shown.
        const char* name;
        bool withSender;
        bool controlPanel;
        bool wholeGroup;
    } cases[] = {
        {"tool bar listening, plain carrier", true, false, true},
        {"carrier with a control panel", true, true, false},
        {"no tool bar", false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round starts from an empty manager with new probes, since the old ones keep their
        // counts and remain children of the frame.
        manager->closeAllGroups();
        manager->setToolbarSender(c.withSender ? &sender : nullptr);
        ProbeCarrier* first = carrier();
        ProbeCarrier* closing = carrier(true, c.controlPanel);
        manager->layouts["Race"] = {first, closing};
        ASSERT_EQ(manager->showGroup("Race", false), 1);
        // The GroupMemberObject travels as the handler's user data and tells OnFrameClose which
        // carrier and group are meant. The toolkit owns it from here and deletes it with the
        // connection.
        closing->Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(GaugeGroupManagerIF::OnFrameClose),
                         new GroupMemberObject(closing, "Race", wxEmptyString, 3, closing->GetId()), manager.get());
        closing->Close();
        // One close in both outcomes: a whole-group hide must not close the carrier a second time.
        EXPECT_EQ(closing->closes, 1);
        EXPECT_EQ(first->closes, c.wholeGroup ? 1 : 0);
        EXPECT_EQ(manager->isGroupShown("Race"), !c.wholeGroup);
        EXPECT_EQ(manager->getOpenGroups().empty(), c.wholeGroup) << "hidden with forget";
        if (!c.wholeGroup)
        {
            // The closed carrier must be gone from the list while its neighbour stays, otherwise a
            // later hide would close it again.
            const std::vector<GaugeCarrierBase*> rest = {first};
            EXPECT_EQ(*manager->getGroupCarriers("Race"), rest);
        }
    }

    // A close without the manager's record is left to the window.
    manager->closeAllGroups();
    ProbeCarrier* other = carrier();
    manager->layouts["Other"] = {other};
    manager->showGroup("Other", false);
    other->Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(GaugeGroupManagerIF::OnFrameClose), nullptr,
                   manager.get());
    // The event is sent by hand because ProcessEvent's result is the point: it returns false when
    // the handler skipped the event, leaving the window's own close handling to run.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, other->GetId());
    close.SetEventObject(other);
    close.SetCanVeto(true);
    EXPECT_FALSE(other->GetEventHandler()->ProcessEvent(close)) << "skipped on";
    EXPECT_EQ(other->closes, 0);
    EXPECT_TRUE(manager->isGroupShown("Other"));
}

TEST_F(GaugeGroupManagerTest, FloatingGaugesGetFramesStyledByTheirType)
{
    QuorContext context;
    // Three separate factories, so the one whose records grow shows where a type was routed.
    WindowFactory gauges;
    WindowFactory tables;
    WindowFactory tablesGL;
    WidgetFactoryManager factories;
    factories.registerFactory("QuorWidgetBaseFactory", &gauges);
    factories.registerFactory("TableEditorFactory", &tables);
    factories.registerFactory("TableEditorGL_Factory", &tablesGL);
    factories.publish(&context);
    manager->setContext(&context);
    // Marks the group as floating, which makes addGauge build a frame for each gauge instead of
    // looking for a docked carrier.
    manager->floating["Float"] = true;
    ASSERT_EQ(manager->showGroup("Float", false), 1);

    const long captioned = wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX | wxMINIMIZE_BOX | wxSYSTEM_MENU;
    const struct
    {
        // Each row pairs a type with its factory, the name expected in the record and the style
        // bits to find or miss. "rpm" is requested throughout, yet the table types come out with a
        // table's name: "table3d" yields veTableMap, the other two veTableTbl. The GL table is
        // shaped and borderless like a gauge, while the plain tables get a captioned, resizable
        // frame.
        const char* type;
        WindowFactory* factory;
        const char* name;
        long present;
        long absent;
    } cases[] = {
        {"table3dhwa", &tablesGL, "veTableTbl", wxFRAME_SHAPED | wxFRAME_NO_TASKBAR, wxCAPTION | wxRESIZE_BORDER},
        {"table", &tables, "veTableTbl", captioned, wxMAXIMIZE_BOX | wxFRAME_SHAPED},
        {"table3d", &tables, "veTableMap", captioned, wxMAXIMIZE_BOX | wxFRAME_SHAPED},
        {"QuorGauge", &gauges, "rpm", wxFRAME_SHAPED | wxFRAME_NO_TASKBAR, wxCAPTION},
    };
    int gaugeId = 20;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Read anew each round, so the count is right whether or not the frame destroyed in the
        // previous round has left the list yet.
        const size_t before = manager->getGroupCarriers("Float")->size();
        GaugeCarrierBase* made = manager->addGauge(wxNewId(), "Float", c.type, "rpm", wxPoint(40, 50), wxSize(120, 90),
                                                   "Gold", "defaultdesc", ++gaugeId);
        auto* frameCarrier = dynamic_cast<GaugeCarrierFrame*>(made);
        ASSERT_NE(frameCarrier, nullptr);
        EXPECT_EQ(manager->getGroupCarriers("Float")->size(), before + 1);
        EXPECT_TRUE(frameCarrier->isGroupStored());
        // All the wanted bits must be set, hence the comparison with the mask itself; the next
        // check requires that none of the unwanted ones is.
        EXPECT_EQ(frameCarrier->GetWindowStyleFlag() & c.present, c.present);
        EXPECT_EQ(frameCarrier->GetWindowStyleFlag() & c.absent, 0);
        // The frame keeps the requested name even where the record's name was replaced by a
        // table's.
        EXPECT_EQ(frameCarrier->GetName(), "rpm");
        ASSERT_FALSE(c.factory->records.empty());
        const GaugeProperties& record = c.factory->records.back();
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.id, gaugeId);
        EXPECT_EQ(record.groupName, "Float");
        // The widget's position is relative to its own frame, so the requested (40, 50) does not
        // reach the record.
        EXPECT_EQ(wxPoint(record.x, record.y), wxPoint(0, 0));
        EXPECT_EQ(record.type, GaugeSetIO::typeIdFromName(c.type));
        frameCarrier->Destroy();
    }

    // A group that does not float and has no carrier of its own gets nothing.
    ASSERT_EQ(manager->showGroup("Docked", false), 1);
    // Remembering the count shows that the request is refused before a factory is asked, not after
    // a widget was built.
    const size_t asked = gauges.records.size();
    EXPECT_EQ(manager->addGauge(wxNewId(), "Docked", "QuorGauge", "rpm", wxPoint(0, 0), wxSize(50, 50), "", "", 1),
              nullptr);
    EXPECT_EQ(gauges.records.size(), asked);
    EXPECT_TRUE(manager->getGroupCarriers("Docked")->empty());
}

TEST_F(GaugeGroupManagerTest, MissingTablesAreReportedAndMissingSymbolsStillGetTheirGauge)
{
    installCatalogue();
    // One known table and one known symbol, so the missing names below are looked up in a
    // description that is not empty.
    description.m_tableDescs["veTableTbl"] = new QuorTableDesc;
    description.addSymbol(Symbol::newConstant("rpm", 0, 0));
    QuorContext context;
    WindowFactory gauges;
    WindowFactory tables;
    WidgetFactoryManager factories;
    factories.registerFactory("QuorWidgetBaseFactory", &gauges);
    factories.registerFactory("TableEditorFactory", &tables);
    factories.publish(&context);
    manager->setContext(&context);
    ProbeCarrier* docked = carrier();
    docked->setContext(&context);
    manager->layouts["Race"] = {docked};
    ASSERT_EQ(manager->showGroup("Race", false), 1);

    for (bool floated : {false, true})
    {
        SCOPED_TRACE(floated);
        GaugeProperties table;
        // Type 6 is routed to the table factory and type 1, used further down, to the gauge
        // factory.
        table.type = 6;
        table.name = "noSuchTable";
        table.groupName = "Race";
        // The log keeps its lines across rounds, so the check is for one more line than before: 1
        // after the docked round, 2 after the floated one.
        const size_t lines = userLog.countContaining("Table has not been found: noSuchTable");
        EXPECT_EQ(manager->insertGauge(table, docked, floated, nullptr, nullptr), -1);
        EXPECT_EQ(userLog.countContaining("Table has not been found: noSuchTable"), lines + 1);
        // The size stays at 1, the docked probe, which shows that the table lookup fails before a
        // frame is made even when floating is asked for.
        EXPECT_EQ(manager->getGroupCarriers("Race")->size(), 1u) << "no frame for it";
        EXPECT_TRUE(tables.records.empty());
    }

    GaugeProperties known;
    known.type = 6;
    known.name = "veTableTbl";
    known.groupName = "Race";
    EXPECT_NE(manager->insertGauge(known, docked, false, nullptr, nullptr), -1);
    ASSERT_EQ(tables.records.size(), 1u);
    EXPECT_FALSE(tables.records[0].properties["hasControlPanel"].GetBool());

    GaugeProperties gauge;
    gauge.type = 1;
    gauge.name = "noSuchSymbol";
    gauge.groupName = "Race";
    gauge.width = 80;
    gauge.height = 60;
    GaugeCarrierFrame* gaugeFrame = nullptr;
    // No carrier is passed, since a floated gauge gets a new frame, handed back through the
    // pointer argument. Unlike a missing table, a missing symbol logs its line and the call still
    // returns a window id.
    const int windowId = manager->insertGauge(gauge, nullptr, true, &gaugeFrame, nullptr);
    EXPECT_EQ(userLog.countContaining("symbol_not_found_1: noSuchSymbol"), 1u);
    ASSERT_NE(gaugeFrame, nullptr);
    EXPECT_NE(windowId, -1) << "the gauge is made all the same";
    ASSERT_EQ(gauges.records.size(), 1u);
    EXPECT_EQ(gauges.records[0].name, "noSuchSymbol");
    EXPECT_FALSE(gauges.records[0].properties["showBorder"].GetBool());
    EXPECT_EQ(wxPoint(gauges.records[0].x, gauges.records[0].y), wxPoint(0, 0));
    // The new frame is appended after the docked probe, so it is the last of the group's carriers.
    EXPECT_EQ(manager->getGroupCarriers("Race")->back(), static_cast<GaugeCarrierBase*>(gaugeFrame));
}

TEST_F(GaugeGroupManagerTest, ShiftTabVisitsCarriersWithWidgetsThenTheMainWindow)
{
    class FocusRecorder : public wxPanel
    {
    public:
        explicit FocusRecorder(wxWindow* parent) : wxPanel(parent) {}
        // Counts instead of taking the real focus, so the result does not depend on the desktop's
        // window activation.
        void SetFocus() override { ++focused; }
        int focused = 0;
    };
    auto* mainWindow = new FocusRecorder(frame);
    ProbeCarrier* first = carrier();
    ProbeCarrier* empty = carrier();
    ProbeCarrier* second = carrier(true);
    // The entry added is a null pointer under id 1: it makes the widget map non-empty without a
    // real widget. The carrier named empty gets none and is to be passed over.
    first->holdWidget();
    second->holdWidget();
    manager->layouts["A"] = {first, empty};
    manager->layouts["B"] = {second};
    EXPECT_FALSE(manager->focusNextGroup(mainWindow)) << "nothing shown";
    manager->showGroup("A", false);
    manager->showGroup("B", false);

    // The calls walk a ring: first, second, the main window, then first again. A carrier receives
    // -1 instead of a window id, meaning that no particular gauge is named.
    EXPECT_TRUE(manager->focusNextGroup(mainWindow));
    EXPECT_EQ(first->focused, std::vector<int>{-1});
    EXPECT_TRUE(manager->focusNextGroup(mainWindow));
    EXPECT_EQ(second->focused, std::vector<int>{-1});
    EXPECT_TRUE(manager->focusNextGroup(mainWindow));
    EXPECT_EQ(mainWindow->focused, 1);
    EXPECT_TRUE(manager->focusNextGroup(mainWindow));
    EXPECT_EQ(first->focused, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(empty->focused.empty());
}

TEST_F(GaugeGroupManagerTest, HotKeysAndMenuLabelsNameTheirGroup)
{
    manager->bindKey("Ctrl+1", "name");
    // An unbound key answers false and must not open anything, which the empty open list confirms.
    EXPECT_FALSE(manager->toggleGroupByHotKey("Ctrl+2"));
    EXPECT_TRUE(manager->getOpenGroups().empty());
    EXPECT_TRUE(manager->toggleGroupByHotKey("Ctrl+1"));
    EXPECT_TRUE(manager->isGroupShown("name"));
    // Hidden with forget, so the menu part starts from a group that is neither shown nor in the
    // open list.
    manager->hideGroup("name", true);

    // Text after the tab is the accelerator in a menu label; the handler has to find the group by
    // the part before it, "name".
    wxMenuItem* item = manager->getGroupMenu()->AppendCheckItem(wxID_ANY, "name\tCtrl + 1");
    frame->Bind(wxEVT_MENU, &GaugeGroupManager::OnGroupMenu, static_cast<GaugeGroupManager*>(manager.get()),
                item->GetId());
    // Showing, hiding and showing again proves that the handler follows the item's check state and
    // leaves it as it was set.
    for (bool shown : {true, false, true})
    {
        // The toolkit checks the item before it sends the command.
        item->Check(shown);
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(manager->isGroupShown("name"), shown);
        EXPECT_EQ(item->IsChecked(), shown);
    }
}

TEST_F(GaugeGroupManagerTest, EditModePeaksAndCommandsReachTheShownCarriers)
{
    ProbeCarrier* plain = carrier();
    ProbeCarrier* later = carrier();
    ProbeCarrier* panelled = carrier(false, true);
    ProbeCarrier* hidden = carrier();
    manager->layouts["A"] = {plain, later};
    manager->layouts["B"] = {panelled};
    manager->layouts["C"] = {hidden};
    for (const char* name : {"A", "B", "C"})
        manager->showGroup(name, false);
    // Group C keeps its probe but is no longer shown, so nothing sent below may reach it.
    manager->hideGroup("C", false);

    manager->setEditMode(true);
    EXPECT_TRUE(manager->isEditMode());
    // Edit mode goes to the first carrier of a shown group and is withheld from one with a control
    // panel. Peak resets have neither restriction and reach the second and the panelled carrier
    // too.
    EXPECT_EQ(plain->editModes, std::vector<bool>{true});
    EXPECT_TRUE(later->editModes.empty()) << "only the first carrier";
    EXPECT_TRUE(panelled->editModes.empty()) << "a carrier with a control panel";

    manager->resetAllPeaks();
    EXPECT_EQ(plain->peakResets, 1);
    EXPECT_EQ(later->peakResets, 1);
    EXPECT_EQ(panelled->peakResets, 1);
    EXPECT_EQ(hidden->peakResets, 0);

    wxVariantHash toA;
    // With "groupname" the command goes to that group alone; toAll leaves the entry out and so
    // reaches both A and B.
    toA["groupname"] = wxString("A");
    toA["cmd"] = wxString("gauge_move");
    manager->sendGroupCommand(toA);
    wxVariantHash toAll;
    toAll["cmd"] = wxString("gauge_deselect");
    manager->sendGroupCommand(toAll);
    EXPECT_EQ(plain->commands, (std::vector<wxString>{"gauge_move", "gauge_deselect"}));
    EXPECT_EQ(panelled->commands, std::vector<wxString>{"gauge_deselect"});
    EXPECT_TRUE(hidden->commands.empty());

    // Keys a widget leaves go to its group's window.
    EXPECT_EQ(manager->getGroupWindow("A"), static_cast<wxWindow*>(plain));
    EXPECT_EQ(manager->getGroupHandler("A"), plain->GetEventHandler());
    // A hidden group has no window to take keys, so the answer is null and callers must check for
    // it.
    EXPECT_EQ(manager->getGroupHandler("C"), nullptr);
}

TEST_F(GaugeGroupManagerTest, AShownGroupTellsTheMainWindowAndPlacesTheFocusLater)
{
    std::vector<int> commands;
    frame->Bind(wxEVT_QUOR_GUI_COMMAND, [&](QuorGUICommandEvent& event) { commands.push_back(event.getCommand()); });
    ProbeCarrier* docked = carrier();
    manager->layouts["Race"] = {docked};
    // Set before the group exists on screen: the request is kept and carried out once "Race" has
    // been shown.
    manager->setFocusGauge("Race", 4, 1234);
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // The tool bar hears of the group within showGroup itself, whereas the main window's command
    // event waits for the event loop.
    EXPECT_EQ(sender.sent, (std::vector<std::pair<int, wxString>>{{16, "Race"}}));
    EXPECT_EQ(manager->getCurrentGroup(), "Race");
    EXPECT_TRUE(commands.empty()) << "after the current event";

    // The pump stops once the command arrives, so the checks that follow run while the focus timer
    // is still pending. The 2000 ms is an upper limit, not a fixed wait.
    ASSERT_TRUE(EventPump::until([&] { return !commands.empty(); }, 2000));
    EXPECT_EQ(commands, std::vector<int>{9});
    EXPECT_TRUE(manager->isFocusTimerRunning());
    EXPECT_TRUE(docked->focused.empty()) << "not before 300 ms";
    ASSERT_TRUE(EventPump::until([&] { return !docked->focused.empty(); }, 2000));
    EXPECT_EQ(docked->focused, std::vector<int>{1234});
    EXPECT_FALSE(manager->isFocusTimerRunning()) << "once";
}

TEST_F(GaugeGroupManagerTest, CarriersWhoseWindowsWentAreForgotten)
{
    ProbeCarrier* staying = carrier();
    ProbeCarrier* going = carrier(true);
    going->holdWidget();
    manager->layouts["Race"] = {staying, going};
    manager->showGroup("Race", false);
    // Destroy deletes a child panel at once, unlike a frame, so going must not be touched after
    // this line and the manager must not keep its pointer.
    going->Destroy();
    const std::vector<GaugeCarrierBase*> rest = {staying};
    EXPECT_EQ(*manager->getGroupCarriers("Race"), rest);
    // The destroyed carrier was the one holding a widget; staying has none, so there is no stop
    // left to focus.
    EXPECT_FALSE(manager->focusNextGroup(nullptr));
    // Hiding still succeeds and closes the carrier that remains, without a call through the
    // deleted one.
    EXPECT_EQ(manager->hideGroup("Race", true), 1);
    EXPECT_EQ(staying->closes, 1);
}
