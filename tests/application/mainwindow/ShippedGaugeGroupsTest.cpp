// The gauge groups the program ships, as a new user meets them: on a fresh writable tree the
// running window against the simulated K5 shows the start-up group, lists the shipped groups,
// adds and removes gauges through the edit-mode menu, opens the group editor and shows an
// opened log in the log graph of the shipped layout. Every gauge, graph track and log column
// names a channel of the sample on a scale that holds it, the arc bars fill on screen, and a
// log recorded from the window holds the temperatures the ECU sent.
#include "application/app/FilePlayCommander.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/ColourContrast.h"
#include "formats/filereaders/DatalogEntry.h"
#include "viewers/gauges/ArcBarGauge.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbGaugeGroup.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeGroupEditor.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/QUORGaugeDesc.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/ButtonsShownWhole.h"
#include "support/GroupPagesK5Window.h"
#include "support/LogCapture.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"

#include <wx/arrstr.h>
#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Fixture for a window on a fresh configuration tree talking to the simulated ECU. A test either
// calls startOnline(), which pins the engine to fixed bytes first, or calls holdEngineAt() and
// startedOnline() itself when it needs the simulator's own drive. Most checks look both at the
// live widgets and, through store(), at what the program has written to disk.
class ShippedGaugeGroupsTest : public GroupPagesK5Window
{
protected:
    // One real-time answer over and over, so that the gauges settle on known values.
    void freezeEngine()
    {
        // All channels start at raw zero, so one that is not put below reads whatever zero means
        // on its scale. The length must be the one the real-time source hands out; later tests cut
        // realtimeAnswer() back to this same length before they change a byte.
        SampleFirmwareEcu::Bytes data(SampleFirmwareEcu::kRealtimeLength - 2, 0);
        // Writes a raw value, high byte first when it takes two: 3120 is 0x0C30 and goes in as
        // 0x0C, 0x30. An unknown channel makes the assertion leave this lambda only, so the
        // failure is recorded while the remaining channels are still written.
        const auto put = [&](const char* name, int value, int size) {
            const int at = firmware.channelOffset(name);
            ASSERT_GE(at, 0) << name;
            if (size == 2)
            {
                data[at] = static_cast<uint8_t>(value >> 8);
                data[at + 1] = static_cast<uint8_t>(value & 0xFF);
            }
            else
                data[at] = static_cast<uint8_t>(value);
        };
        put("rpm", 3120, 2);
        // Pressure goes through putChannel(), which is handed the value in kPa and reports whether
        // it could place it. The other lines give the raw byte themselves: 120 for 80 C is an
        // offset of 40, 85 for 42.5 % is half a percent a step, 132 for 13.2 is a tenth a step.
        ASSERT_TRUE(firmware.putChannel(data, "map", 96)); // kPa
        put("clt", 120, 1);     // 80 C
        put("tps", 85, 1);      // 42.5 %
        put("afr", 132, 1);     // 13.2
        put("mat", 70, 1);      // 30 C
        put("batt", 138, 1);    // 13.8 V
        put("warmCorr", 104, 1);
        put("egoCorr", 97, 1);
        // The lambda holds its own copy of the bytes, so they outlive this method, and it ignores
        // its argument: each request gets the same answer until a test installs another source.
        persona->megatune().setRealtimeSource([data](uint32_t) { return data; });
    }

    // The name is appended with no separator, so this relies on the directory coming back with a
    // trailing one.
    wxString configFile(const wxString& name) const { return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + name; }
    GaugeGroupManagerSQL* manager() const { return frame->getGaugeGroupManager(); }

    // The frames of a floating group.
    std::vector<GaugeCarrierFrame*> framesOf(const wxString& group) const
    {
        // A group without carriers gives an empty list, and carriers that are not floating frames
        // are left out. The order of the manager's list is kept; the floating tests count on it
        // when they take the first frame, the third one or the last.
        std::vector<GaugeCarrierFrame*> found;
        if (const std::vector<GaugeCarrierBase*>* carriers = manager()->getGroupCarriers(group))
            for (GaugeCarrierBase* carrier : *carriers)
                if (auto* one = dynamic_cast<GaugeCarrierFrame*>(carrier))
                    found.push_back(one);
        return found;
    }
    std::vector<wxString> groupItems() const
    {
        // Only checkable entries stand for groups here, which leaves out any plain command in the
        // same menu. A label is cut at its tab so that a shortcut text does not take part in the
        // comparison; a label without a tab stays whole.
        std::vector<wxString> names;
        if (wxMenu* menu = manager()->getGroupMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->IsCheckable())
                    names.push_back(item->GetItemLabel().BeforeFirst('\t'));
        return names;
    }
    // The shipped "Warm-up" group floating from the View menu, a frame for each of its gauges.
    ::testing::AssertionResult warmUpFloats()
    {
        // The floating mode has to be chosen before the group, since it decides what the choice
        // opens: with it a frame for each gauge, without it a page of the main window.
        command(MF_GAUGE_GROUPS_FLOATING);
        if (!chooseGroup("Warm-up"))
            return ::testing::AssertionFailure() << "no \"Warm-up\" item in the group menu";
        // Frames appear while events are pumped, so their number is waited for. Five is one for
        // each channel of the group: clt, mat, warmCorr, egoCorr and batt.
        if (!EventPump::until([&] { return framesOf("Warm-up").size() == 5; }, 5000))
            return ::testing::AssertionFailure() << "not a frame per gauge: " << framesOf("Warm-up").size();
        return ::testing::AssertionSuccess();
    }
    // Queries the database file itself and not the running window, so a result proves that a
    // change was written. The answer is the shell's text: columns parted by '|' and a newline
    // after each row, which is why expected values read like "7\n".
    std::string store(const std::string& sql) const { return sqliteShell(files, configFile("gauges-1280x1024.db"), sql); }
    // The group's page with its gauges, chosen from View > Group unless it is there already;
    // brought to the front of the tabbed area when asked.
    void openGroupPage(const char* group, bool toFront)
    {
        if (page(group) == nullptr)
        {
            // Groups shown in quick succession are refused for half a second.
            EventPump::forMs(600);
            ASSERT_TRUE(chooseGroup(group));
        }
        // A page can exist before its gauges do. Waiting for both lets callers walk gaugesOf()
        // straight away without passing an empty loop. A failed assertion leaves only this helper,
        // hence the ASSERT_NO_FATAL_FAILURE around its calls.
        ASSERT_TRUE(EventPump::until([&] { return page(group) != nullptr && !gaugesOf(group).empty(); }, 5000));
        // Only the selected page of the notebook is visible. Tests that read pixels from the
        // screen need this; those that render a gauge into a bitmap can leave the page where it
        // is.
        if (toFront)
            frame->GetNotebook()->SetSelection(static_cast<size_t>(frame->GetNotebook()->GetPageIndex(page(group))));
    }
    // Started against the frozen engine and online, with the start-up group shown.
    void startOnline()
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        // The engine is frozen before the window connects, so the first reading the gauges get is
        // already the fixed one. A test that wants a moving engine must not come through here.
        freezeEngine();
        ASSERT_TRUE(startedOnline());
        ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000))
            << "the start-up group as a page of the main window";
    }

    // Scratch space of the fixture, apart from the program's own writable tree: the database shell
    // works with it and the logs to be opened are copied into it.
    TempDir files;
};
} // namespace

// Two rounds: first the widgets must settle on the frozen values, then a changed answer must reach
// them. The second round shows that the gauges follow the link and do not just keep what they were
// given at the start.
TEST_F(ShippedGaugeGroupsTest, TheStartupGroupShowsTheSimulatorsValuesOnNeedleBarAndDigitalGauges)
{
    // The hook stands before the window is started, here and in the other window tests, so it also
    // covers the start-up itself. What it did not expect collects in its list, and the last check
    // of the test fails on it.
    SaveTheLayoutHook dialogs;
    startOnline();
    // Lambda is not among the channels freezeEngine() writes. The program derives it from the
    // mixture reading, so the expected value is 13.2 over 14.7, about 0.898.
    const double lambda = 13.2 / 14.7;
    const struct
    {
        const char* kind;
        const char* symbol;
        double value;
    } expected[] = {
        {"needle", "rpm", 3120}, {"needle", "map", 96},        {"bar", "clt", 80},
        {"bar", "tps", 42.5},    {"digital", "lambda", lambda}, {"digital", "map", 96},
    };
    // The kind is part of the match because a channel can appear twice: "map" has a needle and a
    // digital gauge on this page. Widgets of another class, such as the log graph, become "other"
    // and match no expected row.
    const auto kindOf = [](QuorWidgetBase* gauge) -> std::string {
        if (dynamic_cast<QuorGaugeAgg*>(gauge))
            return "needle";
        if (dynamic_cast<ArcBarGauge*>(gauge))
            return "bar";
        if (dynamic_cast<QuorGaugeDigital*>(gauge))
            return "digital";
        return "other";
    };
    for (const auto& gauge : expected)
    {
        SCOPED_TRACE(std::string(gauge.kind) + " " + gauge.symbol);
        QuorWidgetBase* shown = nullptr;
        // The allowed difference is a ten-thousandth of the value plus a tiny fixed part: about
        // 0.3 at 3120 rpm and 0.0001 at lambda 0.898. The pointer is set inside the condition, so
        // it stays null when no gauge ever matched.
        const bool settled = EventPump::until(
            [&] {
                for (QuorWidgetBase* one : gaugesOf("Engine"))
                    if (kindOf(one) == gauge.kind && symbolOf(one) == gauge.symbol &&
                        std::fabs(one->getValue() - gauge.value) < 1e-6 + std::fabs(gauge.value) * 1e-4)
                        shown = one;
                return shown != nullptr;
            },
            10000);
        // An expectation and not an assertion, so one gauge that does not settle does not hide the
        // result of the rows after it.
        EXPECT_TRUE(settled);
        if (shown)
        {
            EXPECT_TRUE(shown->IsShownOnScreen());
        }
    }
    EXPECT_NE(WindowLookup::childOf<MultiValueGraph>(page("Engine")), nullptr) << "the log graph of the layout";

    // The engine speeds up: the engine-speed needle and the pressure digits follow.
    SampleFirmwareEcu::Bytes faster = persona->megatune().realtimeAnswer(0);
    // Starts from the answer now being given, so that only engine speed and pressure change, and
    // brings it to the length the source has to return.
    faster.resize(SampleFirmwareEcu::kRealtimeLength - 2);
    const int rpmAt = firmware.channelOffset("rpm");
    // 4500 is 0x1194, sent as 0x11 and then 0x94, the same byte order freezeEngine() uses.
    faster[rpmAt] = 4500 >> 8;
    faster[rpmAt + 1] = 4500 & 0xFF;
    ASSERT_TRUE(firmware.putChannel(faster, "map", 120));
    persona->megatune().setRealtimeSource([faster](uint32_t) { return faster; });
    // Both flags start false on each poll, so the needle and the digits must show the new values
    // in one and the same pass.
    EXPECT_TRUE(EventPump::until(
        [&] {
            bool needle = false;
            bool digits = false;
            for (QuorWidgetBase* one : gaugesOf("Engine"))
            {
                needle |= kindOf(one) == "needle" && symbolOf(one) == "rpm" && std::fabs(one->getValue() - 4500) < 1e-6;
                digits |= kindOf(one) == "digital" && symbolOf(one) == "map" && std::fabs(one->getValue() - 120) < 1e-6;
            }
            return needle && digits;
        },
        10000));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, ViewGroupListsTheShippedGroupsAndChoosingOneShowsIt)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    // Compares a vector and not a set, so the order in the menu and the absence of a further group
    // are checked along with the names.
    EXPECT_EQ(groupItems(), (std::vector<wxString>{"Engine", "Log review", "Warm-up"}));
    ASSERT_TRUE(chooseGroup("Warm-up"));
    ASSERT_TRUE(EventPump::until([&] { return page("Warm-up") != nullptr; }, 5000));
    EXPECT_EQ(manager()->getCurrentGroup(), "Warm-up");
    // A set tells which channels the group shows, not how many gauges show them; two gauges on one
    // channel would count once here.
    std::set<wxString> symbols;
    for (QuorWidgetBase* gauge : gaugesOf("Warm-up"))
        symbols.insert(symbolOf(gauge));
    EXPECT_EQ(symbols, (std::set<wxString>{"clt", "mat", "warmCorr", "egoCorr", "batt"}));
    // The coolant needle of that group follows the engine too.
    EXPECT_TRUE(EventPump::until(
        [&] {
            for (QuorWidgetBase* gauge : gaugesOf("Warm-up"))
                if (symbolOf(gauge) == "clt" && std::fabs(gauge->getValue() - 80) < 1e-6)
                    return true;
            return false;
        },
        10000));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, TheGaugeGroupsToolBarIconsStandForTheShippedGroupsAndShowThem)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    // The icons are found by the group they carry. Those without a group name are skipped, so
    // after this exactly three may remain, and each name is then looked up by itself.
    std::map<wxString, TbTbGaugeGroup*> icons;
    for (QuorToolBarToolBase* tool : frame->getFrameLayoutHandler()->getTools())
        if (auto* icon = dynamic_cast<TbTbGaugeGroup*>(tool))
            if (!icon->getGroupDesc().getName().empty())
                icons[icon->getGroupDesc().getName()] = icon;
    ASSERT_EQ(icons.size(), 3u);
    for (const char* name : {"Engine", "Log review", "Warm-up"})
    {
        ASSERT_EQ(icons.count(name), 1u) << name;
        EXPECT_EQ(icons[name]->getShortHelp(), wxString(name) + "\nHotkey: None");
    }
    // A click on the icon shows its group; with its page in front, the next one hides it.
    EventPump::forMs(600);
    wxCommandEvent click(wxEVT_MENU);
    // The handler is called directly with a hand-made menu event. The pause before it, like the
    // one before the second click, is longer than the half second in which a further group change
    // is refused; without it the click could be dropped and the wait below would run out.
    icons["Warm-up"]->OnTool(click);
    ASSERT_TRUE(EventPump::until([&] { return page("Warm-up") != nullptr; }, 5000));
    wxAuiNotebook* notebook = frame->GetNotebook();
    // The page is selected explicitly because the icon hides a group only when its page is in
    // front; showing the group alone does not guarantee that.
    notebook->SetSelection(static_cast<size_t>(notebook->GetPageIndex(page("Warm-up"))));
    EventPump::forMs(600);
    icons["Warm-up"]->OnTool(click);
    EXPECT_TRUE(EventPump::until([&] { return page("Warm-up") == nullptr; }, 5000));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// Each round adds one gauge, checks the widget and its row, then removes it again. As every round
// has to end with the row count it began with, a type that leaves something behind is caught in
// its own round and does not disturb the next.
TEST_F(ShippedGaugeGroupsTest, TheEditModeMenuAddsAndRemovesAGaugeOfEveryType)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->buildContextMenu(wxPoint(5, 5)), nullptr) << "no menu outside edit mode";
    toggleEditMode();
    ASSERT_TRUE(manager()->isEditMode());

    // Kept as the shell's text and compared as text further down, so no parsing is needed.
    const std::string rowsBefore = store("SELECT count(*) FROM gauges;");
    // The entries of the menu's "Add new gauge" submenu; only those of the menu built last can
    // be chosen, as only one menu is open at a time.
    std::unique_ptr<wxMenu> menu;
    // Rebuilds the menu and returns label and id of each entry. Replacing the held menu destroys
    // the one before it, so ids from an earlier call must not be used; only labels are good across
    // calls. A carrier that returns no menu yields an empty list, which the count of sixteen then
    // rejects.
    const auto addEntries = [&] {
        menu.reset(carrier->buildContextMenu(wxPoint(40, 600)));
        std::vector<std::pair<wxString, int>> entries;
        for (wxMenuItem* item : menu ? menu->GetMenuItems() : wxMenuItemList())
            if (item->GetItemLabelText() == "Add new gauge")
                for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
                    entries.emplace_back(entry->GetItemLabelText(), entry->GetId());
        return entries;
    };
    const std::vector<std::pair<wxString, int>> entries = addEntries();
    // Sixteen is also the number of rows in the table below, so each label of the menu has a
    // stored type to be compared with.
    ASSERT_EQ(entries.size(), 16u);

    // The stored type of each entry; a 3D table is stored as a table.
    const std::map<wxString, wxString> storedType = {
        {"QuorGauge", "QuorGauge"}, {"Digital", "Digital"},       {"Text", "Text"},
        {"Flag", "Flag"},           {"Graph", "Graph"},           {"Graph (GL)", "GraphHWA"},
        {"ArcBar", "ArcBar"},       {"Differ", "Differ"},         {"ColumnsGauge", "ColumnsGauge"},
        {"Multi Graph", "MultiGraph"}, {"Table", "table"},        {"Table 3D", "table"},
        {"Expression Grid", "ExpressionGrid"}, {"GPS Compass", "Compass"}, {"GPS route", "GPS route"},
        {"Custom expression", "CustomValue"},
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.first.ToStdString());
        const size_t before = carrier->getIDtoControls().size();
        int id = wxNOT_FOUND;
        // The list being looped over was read from an older menu. Its label is therefore looked up
        // in a freshly built one to get an id that is valid now.
        for (const auto& shown : addEntries())
            if (shown.first == entry.first)
                id = shown.second;
        ASSERT_NE(id, wxNOT_FOUND);
        wxCommandEvent choice(wxEVT_MENU, id);
        choice.SetEventObject(carrier);
        carrier->GetEventHandler()->ProcessEvent(choice);
        // This has to stop the test: the steps below delete the gauge with the highest id, and if
        // nothing had been added that would be one of the shipped gauges.
        ASSERT_EQ(carrier->getIDtoControls().size(), before + 1) << "a widget in the page";
        // The highest id is the row just inserted. The label and the stored type can differ:
        // "Graph (GL)" must give "GraphHWA", and both "Table" and "Table 3D" give "table". A label
        // that is not in the map throws and fails the test.
        EXPECT_EQ(store("SELECT type FROM gauges ORDER BY id DESC LIMIT 1;"), storedType.at(entry.first) + "\n");

        // The new gauge selected and deleted through the menu, without the question.
        int newest = -1;
        for (const auto& held : carrier->getIDtoControls())
            newest = std::max(newest, held.first);
        // Selects the gauge by the same kind of message the group's members exchange: the group's
        // name, the command and the id, which has to be wrapped as a long.
        wxVariantHash select;
        select["groupname"] = wxVariant(wxString("Engine"));
        select["cmd"] = wxVariant(wxString("gauge_select"));
        select["target_id"] = wxVariant(static_cast<long>(newest));
        carrier->onGroupCommand(select);
        // Built after the selection, because the check below reads whether the delete entry is
        // enabled and that state belongs to the moment the menu was made.
        std::unique_ptr<wxMenu> again(carrier->buildContextMenu(wxPoint(40, 600)));
        ASSERT_NE(again, nullptr);
        wxMenuItem* remove = again->FindItem(GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_DELETE_SELECTED_NO_ASK);
        ASSERT_NE(remove, nullptr);
        ASSERT_TRUE(remove->IsEnabled()) << "the new gauge is selected";
        wxCommandEvent removal(wxEVT_MENU, GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_DELETE_SELECTED_NO_ASK);
        carrier->GetEventHandler()->ProcessEvent(removal);
        // The widget goes while events run, so its departure is waited for before the rows are
        // counted.
        EXPECT_TRUE(EventPump::until([&] { return carrier->getIDtoControls().size() == before; }, 3000));
        EXPECT_EQ(store("SELECT count(*) FROM gauges;"), rowsBefore);
    }
    toggleEditMode();
    EXPECT_FALSE(manager()->isEditMode());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The added gauges stay on the page here, as each check reads just the newest row. An expected
// text is name, descriptor, width and height: "rpm|defaultdesc|300|100" means an arc bar on engine
// speed, 300 wide and 100 high.
TEST_F(ShippedGaugeGroupsTest, AGaugeAddedFromTheEditModeMenuTakesItsTypesSymbolDescriptorAndSize)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    toggleEditMode();
    const struct
    {
        const char* entry;
        const char* stored;
    } cases[] = {
        {"QuorGauge", "rpm|defaultdesc|200|200\n"},      {"Flag", "isRunning|defaultdesc|200|50\n"},
        {"Differ", "lambda|1|200|50\n"},                 {"ArcBar", "rpm|defaultdesc|300|100\n"},
        {"ColumnsGauge", "rpm|1|50|400\n"},              {"Multi Graph", "rpm|1|700|550\n"},
        {"Expression Grid", "BoostTarget|defaultdesc|200|200\n"}, {"GPS Compass", "course|defaultdesc|200|200\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        std::unique_ptr<wxMenu> menu(carrier->buildContextMenu(wxPoint(40, 600)));
        ASSERT_NE(menu, nullptr);
        // Stays wxNOT_FOUND when the submenu or the entry is missing, so the assertion below
        // reports a renamed label in place of sending an unknown command.
        int id = wxNOT_FOUND;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == "Add new gauge")
                for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
                    if (entry->GetItemLabelText() == c.entry)
                        id = entry->GetId();
        ASSERT_NE(id, wxNOT_FOUND);
        wxCommandEvent choice(wxEVT_MENU, id);
        choice.SetEventObject(carrier);
        carrier->GetEventHandler()->ProcessEvent(choice);
        EXPECT_EQ(store("SELECT name, descriptor, width, height FROM gauges ORDER BY id DESC LIMIT 1;"), c.stored);
    }
    toggleEditMode();
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, TheStartupGroupsPageScrollsOverItsGaugesInStepsOfTenPixels)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    // A window smaller than the group's layout, in edit mode, where the page shows the layout
    // in its own size rather than scaled to the page.
    GaugeCarrierAuiMDIChildFrame* carrier = enginePageAt(wxSize(520, 420));
    ASSERT_NE(carrier, nullptr);
    ASSERT_NO_FATAL_FAILURE(enterEditMode());
    wxScrolledWindow* area = carrier->getScrollArea();
    // Both directions must have something to scroll. If the whole layout fitted into the page, the
    // steps below would move nothing and the test would say nothing about scrolling.
    ASSERT_GT(area->GetScrollLines(wxVERTICAL), 0) << "the gauges reach below the page";
    ASSERT_GT(area->GetScrollLines(wxHORIZONTAL), 0) << "and beyond its right edge";
    const std::vector<QuorWidgetBase*> gauges = gaugesOf("Engine");
    ASSERT_FALSE(gauges.empty());
    // The positions are those inside the scrolled window, so they change with scrolling while the
    // stored layout does not.
    std::vector<wxPoint> before;
    for (QuorWidgetBase* gauge : gauges)
        before.push_back(gauge->GetPosition());

    // A step down and one to the right by the scroll bars move every gauge by ten pixels.
    for (const int orientation : {wxVERTICAL, wxHORIZONTAL})
    {
        // The line-down event type serves both directions; for the horizontal bar it means one
        // step to the right.
        wxScrollWinEvent step(wxEVT_SCROLLWIN_LINEDOWN, 0, orientation);
        step.SetEventObject(area);
        area->GetEventHandler()->ProcessEvent(step);
    }
    EXPECT_EQ(area->GetViewStart(), wxPoint(1, 1));
    // Scrolling forward moves the contents up and left: a gauge at (50, 80) has to stand at (40,
    // 70) after one step each way.
    for (size_t i = 0; i < gauges.size(); ++i)
        EXPECT_EQ(gauges[i]->GetPosition(), before[i] - wxPoint(10, 10)) << symbolOf(gauges[i]);

    // The layout written back is the unscrolled one.
    const std::string stored = store("SELECT x, y FROM gauges WHERE group_id = 1 ORDER BY id;");
    // Saved on purpose while the page is still scrolled. The gauge now standing at 40 must be
    // stored at 50; if the scroll offset were not added back, each save of a scrolled page would
    // shift the whole group by ten pixels.
    ASSERT_TRUE(manager()->saveGroup("Engine"));
    EXPECT_EQ(store("SELECT x, y FROM gauges WHERE group_id = 1 ORDER BY id;"), stored);
    toggleEditMode();
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, TheGroupEditorListsTheShippedGroupsAndEscapeClosesIt)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    // The editor's entry has no fixed command id known to the test, so the way to it goes through
    // the menu by label: the submenu first, then the entry in it.
    const int item = menuItem("View", "Editors");
    ASSERT_NE(item, wxNOT_FOUND);
    wxMenuItem* editors = frame->GetMenuBar()->FindItem(item);
    ASSERT_NE(editors, nullptr);
    ASSERT_NE(editors->GetSubMenu(), nullptr);
    int open = wxNOT_FOUND;
    for (wxMenuItem* entry : editors->GetSubMenu()->GetMenuItems())
        if (entry->GetItemLabelText() == "Gauge Groups Editor")
            open = entry->GetId();
    ASSERT_NE(open, wxNOT_FOUND);
    command(open);
    GaugeGroupEditor* editor = nullptr;
    // The condition also assigns the pointer, so it holds the window as soon as the wait ends. The
    // cast keeps a window that merely has the same title from being accepted.
    ASSERT_TRUE(EventPump::until(
        [&] { return (editor = dynamic_cast<GaugeGroupEditor*>(windowTitled("GaugeGroups Editor"))) != nullptr; },
        5000));
    ASSERT_NE(editor->getGroupList(), nullptr);
    std::vector<wxString> names;
    for (unsigned i = 0; i < editor->getGroupList()->GetCount(); ++i)
        names.push_back(editor->getGroupList()->GetString(i));
    EXPECT_EQ(names, (std::vector<wxString>{"Engine", "Log review", "Warm-up"}));

    // The editor destroys itself, after which the plain pointer dangles. The weak reference turns
    // null at that moment and is the only one that may be asked afterwards.
    wxWeakRef<wxWindow> alive(editor);
    // The event goes to the editor but names the list as its source, as it would be with the
    // keyboard focus in the list.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(editor->getGroupList());
    editor->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 3000)) << "Escape closes the editor";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, AnExampleLogOpenedInTheWindowShowsInTheLogGraphAndDrivesTheGauges)
{
    // A different hook from the one in the other tests, because this one opens a log while the
    // window is connected.
    OpenLogWhileOnlineHook dialogs;
    startOnline();
    const wxString log = files.file("example.quorlog");
    // Works on a copy, so whatever the program does to the opened log leaves the example itself as
    // it was.
    ASSERT_TRUE(wxCopyFile(exampleLog(), log));
    frame->openLog(log);
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000))
        << "the log is the input";
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            // The page is looked up again on each poll, and the graph with it, as opening a log
            // may rebuild what the window shows. The threshold on the records makes sure the log
            // is in the graph and not just a few live readings.
            graph = page("Engine") ? WindowLookup::childOf<MultiValueGraph>(page("Engine")) : nullptr;
            return graph != nullptr && graph->isInitialized() && graph->recordCount() >= 500;
        },
        10000))
        << "the log in the graph of the shipped layout";
    EXPECT_FALSE(graph->getColumns().empty());
    EXPECT_TRUE(graph->IsShownOnScreen());

    // Played back, the log moves the engine-speed needle through values the frozen engine never had.
    FilePlayCommander* player = frame->getController()->getFilePlayCommander();
    ASSERT_NE(player, nullptr);
    player->play();
    // The needle may still hold the ECU's last value until the first played record.
    std::set<long> seen;
    // Speeds are rounded to whole numbers and gathered in a set, so a needle that stands still
    // counts once. Three different ones besides 3120 prove movement. The result of the wait is not
    // used because the size of the set is checked afterwards.
    EventPump::until(
        [&] {
            for (QuorWidgetBase* gauge : gaugesOf("Engine"))
                if (dynamic_cast<QuorGaugeAgg*>(gauge) && symbolOf(gauge) == "rpm" &&
                    std::lround(gauge->getValue()) != 3120)
                    seen.insert(std::lround(gauge->getValue()));
            return seen.size() >= 3;
        },
        10000);
    player->stop();
    EXPECT_GE(seen.size(), 3u) << "the needle moved with the played log";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The same writable tree is used for two runs. The first must create the databases, the second
// must find them and leave them alone; if the shipped layout were written again, the removed gauge
// would return and the count would be seven instead of six.
TEST_F(ShippedGaugeGroupsTest, AFirstStartCreatesTheStoresAndALaterStartKeepsTheUsersChanges)
{
    SaveTheLayoutHook dialogs;
    EXPECT_FALSE(wxFileExists(configFile("k5groups.db")));
    EXPECT_FALSE(wxFileExists(configFile("gauges-1280x1024.db")));
    startOnline();
    EXPECT_TRUE(wxFileExists(configFile("k5groups.db")));
    EXPECT_TRUE(wxFileExists(configFile("gauges-1280x1024.db")));
    // Seven rows: the six gauges the start-up test lists and the log graph beside them.
    EXPECT_EQ(store("SELECT count(*) FROM gauges WHERE group_id = 1;"), "7\n");

    // The user removes the lambda gauge of the start-up group.
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    toggleEditMode();
    // The removal works by the id under which the carrier holds the widget, so the gauge is
    // searched in that map and not in the plain list of gauges.
    int lambdaId = -1;
    for (const auto& held : carrier->getIDtoControls())
        if (auto* gauge = dynamic_cast<QuorWidgetBase*>(held.second))
            if (symbolOf(gauge) == "lambda")
                lambdaId = held.first;
    ASSERT_NE(lambdaId, -1);
    wxVariantHash select;
    select["groupname"] = wxVariant(wxString("Engine"));
    select["cmd"] = wxVariant(wxString("gauge_select"));
    select["target_id"] = wxVariant(static_cast<long>(lambdaId));
    carrier->onGroupCommand(select);
    // The command is sent straight to the carrier without opening a menu; it acts on the selection
    // made just above.
    wxCommandEvent removal(wxEVT_MENU, GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_DELETE_SELECTED_NO_ASK);
    carrier->GetEventHandler()->ProcessEvent(removal);
    toggleEditMode();
    ASSERT_EQ(store("SELECT count(*) FROM gauges WHERE name = 'lambda' AND group_id = 1;"), "0\n");

    // Started again on the same tree, the group comes back without it.
    closeWindows();
    // From here on the carrier pointer of the first run is dead, and the page has to be looked up
    // anew. The engine is still the frozen one, so startedOnline() is enough.
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    EXPECT_EQ(store("SELECT count(*) FROM gauges WHERE group_id = 1;"), "6\n");
    for (QuorWidgetBase* gauge : gaugesOf("Engine"))
        EXPECT_NE(symbolOf(gauge), "lambda");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, AGroupPageClosedAsTheWindowGoesGoesWithIt)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    // Taken before anything is closed. Both the window and the page are deleted during the test,
    // so their end can only be seen through references that turn null.
    wxWeakRef<wxWindow> carrier(page("Engine"));
    ASSERT_TRUE(carrier);
    // The window is on its way out when the group's page closes: the page then waits for the
    // pending deletions behind the window.
    destroyMainFrame(frame.get());
    // The order is the point of the test: the window's destruction is already under way when the
    // page is asked to close. The yield and the wait after it let the deletions that were put off
    // take place.
    carrier->Close();
    wxTheApp->Yield(true);
    EventPump::until([&] { return !frame && !carrier; }, 3000);
    EXPECT_FALSE(frame);
    EXPECT_FALSE(carrier);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, TheLogGraphsMenuOpensItsProfileEditorOnce)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    auto* graph = WindowLookup::childOf<MultiValueGraph>(page("Engine"));
    ASSERT_NE(graph, nullptr);
    // The menu is filled by the graph but never shown. It has to outlive the entry pointer, which
    // is used again each time the command is chosen below.
    wxMenu menu;
    graph->fillPopupMenu(&menu);
    wxMenuItem* entry = menu.FindItem(MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_PROFILE);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetItemLabelText(), "Open descriptor editor with the current profile");
    // Counts the open editors by the start of their title, as the rest names the profile. A window
    // already marked for deletion stays in the list of top-level windows for a while and must not
    // be counted.
    const auto editors = [] {
        std::vector<wxWindow*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetLabel().StartsWith("Multi Graph Desc editor for profile: ") && !window->IsBeingDeleted())
                found.push_back(window);
        return found;
    };
    const auto choose = [&] {
        wxCommandEvent event(wxEVT_MENU, entry->GetId());
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    };
    choose();
    ASSERT_TRUE(EventPump::until([&] { return editors().size() == 1; }, 5000)) << "the profile editor opened";
    EXPECT_TRUE(editors().front()->IsShown());
    // Asked again, the open editor comes to the front instead of a second one.
    choose();
    // That no second window comes cannot be waited for as a condition, so a fixed time is given
    // for it to appear before counting.
    EventPump::forMs(200);
    EXPECT_EQ(editors().size(), 1u);
    wxWeakRef<wxWindow> editor(editors().front());
    // Closed by force, so the window cannot refuse and be left over for the end of the test.
    editor->Close(true);
    EXPECT_TRUE(EventPump::until([&] { return !editor; }, 3000));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, AChangedDescriptorLaysTheNeedleAndTheBarOutAgain)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    ArcBarGauge* bar = nullptr;
    QuorGaugeAgg* needle = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (QuorWidgetBase* gauge : gaugesOf("Engine"))
            {
                if (symbolOf(gauge) == "clt" && std::fabs(gauge->getValue() - 80) < 1e-6)
                    bar = dynamic_cast<ArcBarGauge*>(gauge);
                if (symbolOf(gauge) == "rpm")
                    needle = dynamic_cast<QuorGaugeAgg*>(gauge);
            }
            // The needle must have painted once. Only then does a dirty background further down
            // prove that descriptorChanged() caused it, and not that the first painting was still
            // to come.
            return bar != nullptr && needle != nullptr && !needle->isBackgroundDirty();
        },
        10000))
        << "the coolant bar at 80 and the painted engine-speed needle";
    QUORGaugeDesc* descriptor = bar->getDescriptor();
    ASSERT_NE(descriptor, nullptr);
    // The gauge reads its format from this descriptor, so the old value is kept to be put back at
    // the end.
    const wxVariant format = descriptor->m_properties["numformat"];

    // What an editor does after a save: the descriptor changes, then the widget hears of it.
    const unsigned layouts = bar->getLayoutCount();
    const wxString before = bar->getValueText();
    descriptor->m_properties["numformat"] = wxVariant(wxString("%.2f"));
    bar->descriptorChanged();
    // Exactly one new layout: none would mean that the change went unheard, two that the work is
    // done twice.
    EXPECT_EQ(bar->getLayoutCount(), layouts + 1);
    EXPECT_EQ(bar->getValueText(), "80.00") << "was " << before;

    needle->descriptorChanged();
    // Checked before events are pumped again, because the next painting clears the flag; the line
    // after waits for just that.
    EXPECT_TRUE(needle->isBackgroundDirty()) << "the needle's geometry taken again";
    EXPECT_TRUE(EventPump::until([&] { return !needle->isBackgroundDirty(); }, 5000)) << "and painted";

    // Restoring the format doubles as a check of the way back: the text has to be the very one the
    // bar showed at first.
    descriptor->m_properties["numformat"] = format;
    bar->descriptorChanged();
    EXPECT_EQ(bar->getValueText(), before);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, AFloatingGroupsFirstFrameTakesTheKeysItsGaugesPassOn)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    ASSERT_TRUE(warmUpFloats());
    const auto frames = [&] { return framesOf("Warm-up"); };
    std::vector<GaugeCarrierFrame*> shown = frames();
    // The group's handler is where its gauges pass on keys they do not use. For a floating group
    // it has to be the event handler of the first frame in the list.
    EXPECT_EQ(manager()->getGroupHandler("Warm-up"), shown[0]->GetEventHandler());

    // In edit mode a key the gauge does not use reaches the group's first frame.
    std::map<GaugeCarrierFrame*, int> heard;
    // Counts the presses of Q for each frame. The map is held by reference and the frame by value,
    // and Skip() lets the frame's own handling go on as if no one listened.
    for (GaugeCarrierFrame* one : shown)
        one->Bind(wxEVT_KEY_DOWN, [&heard, one](wxKeyEvent& event) {
            heard[one] += event.GetKeyCode() == 'Q' ? 1 : 0;
            event.Skip();
        });
    toggleEditMode();
    // Sends the key to the gauge inside the frame and not to the frame, so that what arrives
    // anywhere has been passed on by the gauge.
    const auto pressQ = [](GaugeCarrierFrame* carrier) {
        auto* gauge = dynamic_cast<QuorWidgetBase*>(carrier->getActiveWidget());
        ASSERT_NE(gauge, nullptr);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'Q';
        key.SetEventObject(gauge);
        gauge->GetEventHandler()->ProcessEvent(key);
    };
    // The third frame's gauge is used so that sender and receiver differ. The key must be heard by
    // the first frame and not by the one around the gauge.
    pressQ(shown[2]);
    EXPECT_TRUE(EventPump::until([&] { return heard[shown[0]] == 1; }, 3000));
    EXPECT_EQ(heard[shown[2]], 0);

    // That frame gone, the next one takes its place.
    wxWeakRef<wxWindow> first(shown[0]);
    shown[0]->Destroy();
    ASSERT_TRUE(EventPump::until([&] { return !first; }, 3000));
    // The old list still names the destroyed frame and must be fetched again. The new first frame
    // has heard nothing so far, so its count also has to reach exactly one.
    shown = frames();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(manager()->getGroupHandler("Warm-up"), shown[0]->GetEventHandler());
    pressQ(shown[2]);
    EXPECT_TRUE(EventPump::until([&] { return heard[shown[0]] == 1; }, 3000));
    toggleEditMode();

    // Hidden, the group has no handler left.
    manager()->hideGroup("Warm-up", true);
    EXPECT_EQ(manager()->getGroupHandler("Warm-up"), nullptr);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, ATableAddedToAFloatingGroupGetsACaptionedFrameTitledByTheTable)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    ASSERT_TRUE(warmUpFloats());
    const auto frames = [&] { return framesOf("Warm-up"); };
    // A floating frame holds a single gauge, its active widget, and in this mode the menu for
    // adding comes from that gauge and not from a page.
    auto* gauge = dynamic_cast<QuorWidgetBase*>(frames().front()->getActiveWidget());
    ASSERT_NE(gauge, nullptr);

    // The gauge's own menu in edit mode: add > Table.
    toggleEditMode();
    std::unique_ptr<wxMenu> menu(gauge->createContextMenu());
    ASSERT_NE(menu, nullptr);
    int table = wxNOT_FOUND;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == "add" && item->GetSubMenu() != nullptr)
            for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
                if (entry->GetItemLabelText() == "Table")
                    table = entry->GetId();
    ASSERT_NE(table, wxNOT_FOUND);
    wxCommandEvent choice(wxEVT_MENU, table);
    choice.SetEventObject(gauge);
    TempDir scratch;
    bool framed = false;
    {
        // GTK complains of every button squeezed below what it draws.
        StderrToFile err(scratch.file("stderr.txt"));
        // The output is redirected only within this block, so the file is complete and closed when
        // it is read below. The command is handled while the menu still exists; only then are its
        // ids given back and the menu destroyed.
        gauge->GetEventHandler()->ProcessEvent(choice);
        gauge->releaseMenuIds();
        menu.reset();
        // Six is the five shipped gauges and the table. The short pause afterwards lets the new
        // frame draw itself while complaints are still being caught.
        framed = EventPump::until([&] { return frames().size() == 6; }, 5000);
        EventPump::forMs(50);
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    ASSERT_TRUE(framed) << "a frame of its own";
    // Carriers are listed in the order they were added, so the new frame is the last one.
    GaugeCarrierFrame* added = frames().back();
    EXPECT_EQ(buttonsNotShownWhole(added), "");
    EXPECT_FALSE(added->HasFlag(wxFRAME_SHAPED)) << "a captioned frame";
    EXPECT_EQ(added->m_carrierWindow, added);
    EXPECT_EQ(added->GetTitle(), "Fuel table (VE)");
    EXPECT_TRUE(added->IsShown());
    toggleEditMode();
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// Needs no window: the layout script is run into an empty directory and its output compared with
// the statements in the resources. A change made to only one side, script or SQL, fails here.
TEST(ShippedGaugeLayoutText, TheScriptWritesTheShippedStatementsAgain)
{
    TempDir dir;
    const std::string script = (wxString(TestPaths::dataDir()) + "/../../tools/make_gauge_layout.py").ToStdString();
    // Both paths are quoted, so spaces in them do not split the arguments. It needs a Python
    // interpreter at exactly this place.
    const std::string command = "/usr/bin/python3 '" + script + "' '" + dir.path().ToStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"k5groups.sql", "gauges-1280x1024.sql"})
    {
        SCOPED_TRACE(name);
        const wxString shipped = wxString(TestPaths::dataDir()) + "/../../resources/gaugelayout/" + name;
        ASSERT_TRUE(wxFileExists(shipped));
        // Compared as a plain truth value, so a difference is reported by the file's name and does
        // not print two whole scripts.
        EXPECT_TRUE(TempDir::readText(dir.file(name)) == TempDir::readText(shipped));
    }
}

namespace
{
// Rows of a region holding pixels near a colour: the height its text takes there.
struct InkRows
{
    // The value -1 means that no pixel was found. The height counts both end rows: ink from row 10
    // to row 18 is 9 high, while a region without ink has height 0 and so fails any demand for
    // legible text.
    int first = -1;
    int last = -1;
    int left = -1;
    int height() const { return first < 0 ? 0 : last - first + 1; }
};

// A pixel counts as ink when its differences in red, green and blue add up to no more than the
// tolerance: against white, (235, 235, 235) is 60 away and counts at 70 but not at 40. The region
// is first cut to the picture, so callers may pass one that reaches over its edge. Rows between
// the first and the last need not hold ink.
InkRows inkIn(const wxImage& image, wxRect region, const wxColour& ink, int tolerance = 70)
{
    region.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    InkRows rows;
    for (int y = region.GetTop(); y <= region.GetBottom(); ++y)
        for (int x = region.GetLeft(); x <= region.GetRight(); ++x)
            if (std::abs(image.GetRed(x, y) - ink.Red()) + std::abs(image.GetGreen(x, y) - ink.Green()) +
                    std::abs(image.GetBlue(x, y) - ink.Blue()) <=
                tolerance)
            {
                if (rows.first < 0)
                    rows.first = y;
                rows.last = y;
                // Rows are visited from top to bottom, so the first and last need no comparison,
                // but each row starts again at the left and the leftmost column has to be kept as
                // a minimum.
                if (rows.left < 0 || x < rows.left)
                    rows.left = x;
            }
    return rows;
}

// Draws the gauge into a bitmap of its own size, without the screen, so it works for a page that
// is covered. It is a template because render() is called on the concrete gauge class. The bitmap
// has to be taken out of the device context before it can be converted.
template <class Gauge>
wxImage pictureOf(Gauge* gauge)
{
    wxBitmap bitmap(gauge->GetSize());
    wxMemoryDC dc(bitmap);
    gauge->render(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Smallest height a text of a gauge may have to be read from the chair.
constexpr int kLegible = 9;
} // namespace

TEST_F(ShippedGaugeGroupsTest, EveryShippedGaugeShowsItsTitleScaleValueAndUnitLegiblyWithoutOverlap)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    std::map<std::string, int> kinds;
    for (const char* group : {"Engine", "Log review", "Warm-up"})
    {
        SCOPED_TRACE(group);
        ASSERT_NO_FATAL_FAILURE(openGroupPage(group, true));
        // Leaves the page time to lay out its gauges at their final size, since the rectangles and
        // pictures below depend on it.
        EventPump::forMs(300);
        const std::vector<QuorWidgetBase*> gauges = gaugesOf(group);
        // No gauge reaches into another.
        for (size_t i = 0; i < gauges.size(); ++i)
            for (size_t j = i + 1; j < gauges.size(); ++j)
                EXPECT_FALSE(gauges[i]->GetRect().Intersects(gauges[j]->GetRect()))
                    << symbolOf(gauges[i]) << " and " << symbolOf(gauges[j]);
        for (QuorWidgetBase* gauge : gauges)
        {
            const std::string symbol = symbolOf(gauge).ToStdString();
            // The colours to look for come from the theme the gauge itself uses, so the test holds
            // no colour values for its texts apart from the white title of the digital gauges.
            const WidgetThemeTable* look = gauge->getTheme(gauge->getThemeName());
            ASSERT_NE(look, nullptr);
            const wxSize size = gauge->GetSize();
            if (auto* dial = dynamic_cast<QuorGaugeAgg*>(gauge))
            {
                SCOPED_TRACE("needle " + symbol);
                ++kinds["needle"];
                const wxImage picture = pictureOf(dial);
                // The places of a dial's texts are given as fractions of this radius, so they hold
                // for needles of different size. A side of 200 gives 98, and a box from -0.45 to
                // 0.45 then reaches 44 pixels to either side of the centre.
                const double r = dial->getSide() / 2 - 2.0;
                const int cx = dial->getCentreX();
                const int cy = dial->getCentreX();
                const auto box = [&](double left, double top, double right, double bottom) {
                    return wxRect(wxPoint(cx + static_cast<int>(left * r), cy + static_cast<int>(top * r)),
                                  wxPoint(cx + static_cast<int>(right * r), cy + static_cast<int>(bottom * r)));
                };
                EXPECT_GE(inkIn(picture, box(-0.45, -0.55, 0.45, -0.15), look->m_textTitle).height(), kLegible) << "title";
                EXPECT_GE(inkIn(picture, box(-0.35, 0.22, 0.35, 0.52), look->m_textValue).height(), kLegible) << "value";
                EXPECT_GE(inkIn(picture, box(-0.3, 0.54, 0.3, 0.8), look->m_textSuffix).height(), kLegible) << "unit";
                // The first and the middle numbers of the scale: at the lower left and at the top.
                const double c = std::cos(135 * M_PI / 180) * 0.6;
                // The cosine of 135 degrees times 0.6 is about -0.42, so the box lies around 0.42
                // of the radius to the left and as much below the centre, as y grows downwards.
                // That is where the scale's first number stands.
                EXPECT_GE(inkIn(picture, box(c - 0.14, -c - 0.12, c + 0.14, -c + 0.12), look->m_textDiv).height(),
                          kLegible)
                    << "first scale number";
                EXPECT_GE(inkIn(picture, box(-0.2, -0.72, 0.2, -0.5), look->m_textDiv).height(), kLegible)
                    << "scale number at the top";
            }
            else if (auto* bar = dynamic_cast<ArcBarGauge*>(gauge))
            {
                SCOPED_TRACE("bar " + symbol);
                ++kinds["bar"];
                const wxImage picture = pictureOf(bar);
                // The bar reports where it put its texts, so no fractions are needed. Each
                // rectangle is used twice: to look for ink in it, and to check that the texts stay
                // inside the gauge and off each other.
                const wxRect title = bar->getTitleRect();
                const wxRect unit = bar->getUnitRect();
                const wxRect value = bar->getValueTextRect();
                EXPECT_GE(inkIn(picture, title, look->m_textTitle).height(), kLegible) << "title";
                EXPECT_GE(inkIn(picture, unit, look->m_textSuffix).height(), kLegible) << "unit";
                EXPECT_GE(inkIn(picture, value, look->m_textValue).height(), kLegible) << "value";
                ASSERT_FALSE(bar->getLabelPlacements().empty());
                for (const ArcBarGauge::LabelPlacement& label : bar->getLabelPlacements())
                {
                    // A placement gives only the upper left corner of a label, so the search
                    // covers a fixed area of 30 by 20 pixels from there.
                    const wxRect at(label.topLeft, picture.GetWidth() > 0 ? wxSize(30, 20) : wxSize());
                    EXPECT_GE(inkIn(picture, at, look->m_textDiv).height(), kLegible) << "label " << label.text;
                    // For the overlap just the label's left edge is taken, one pixel wide and 12
                    // high, because its real width is not known here and the search area would be
                    // too generous.
                    EXPECT_FALSE(wxRect(label.topLeft, wxSize(1, 12)).Intersects(value)) << "label " << label.text;
                }
                for (const wxRect& text : {title, unit, value})
                    EXPECT_TRUE(wxRect(size).Contains(text)) << "inside the gauge";
                EXPECT_FALSE(title.Intersects(value));
                EXPECT_FALSE(title.Intersects(unit));
            }
            else if (auto* digits = dynamic_cast<QuorGaugeDigital*>(gauge))
            {
                SCOPED_TRACE("digital " + symbol);
                ++kinds["digital"];
                const wxImage picture = pictureOf(digits);
                // The coloured band parts the digital gauge: the title stands on it or above it,
                // the value and unit below. Three pixels are added so that the edge of the band
                // falls to the title's side and is not taken for digits.
                const wxRect band = digits->getBarRect();
                const int u = static_cast<int>(digits->getBorderUnit());
                EXPECT_GE(inkIn(picture, wxRect(0, 0, size.GetWidth(), band.GetBottom() + 3), *wxWHITE).height(),
                          kLegible)
                    << "title";
                const wxRect lower(0, band.GetBottom() + 3, size.GetWidth(), size.GetHeight() - band.GetBottom() - 3);
                // The tolerance is narrower than for the other texts, so that fewer shades between
                // text and ground are counted as digits. That matters for the left edge checked
                // next: a digit cut off by the frame would begin at the border unit or before it,
                // and a value not found at all gives -1 and fails too.
                const InkRows value = inkIn(picture, lower, look->m_textValue, 40);
                EXPECT_GE(value.height(), kLegible) << "value";
                // The digits start inside the frame: the first one is whole.
                EXPECT_GT(value.left, u) << "value";
                // The unit is looked for in the right quarter of the lower half: for a gauge of
                // 200 by 100, from x 150 and y 50 on.
                const wxRect corner(size.GetWidth() * 3 / 4, size.GetHeight() / 2, size.GetWidth() / 4,
                                    size.GetHeight() / 2);
                EXPECT_GE(inkIn(picture, corner, look->m_textSuffix, 40).height(), kLegible) << "unit";
            }
        }
    }
    // The totals guard against gauges that fall through all three branches: four needles, four
    // bars and seven digital gauges are fifteen, the number the scale test below expects as well.
    // The log graph belongs to none of the kinds.
    EXPECT_EQ(kinds["needle"], 4);
    EXPECT_EQ(kinds["bar"], 4);
    EXPECT_EQ(kinds["digital"], 7);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The manifold air temperature's title ran into the numbers of its scale, and the peak
// needles carried nothing to read them by.
TEST_F(ShippedGaugeGroupsTest, EveryShippedNeedleKeepsItsTitleOffItsScaleAndLabelsItsPeaks)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    std::set<std::string> seen;
    for (const char* group : {"Engine", "Warm-up"})
    {
        SCOPED_TRACE(group);
        // The page need not be in front, because the dials are drawn into bitmaps.
        ASSERT_NO_FATAL_FAILURE(openGroupPage(group, false));
        for (QuorWidgetBase* gauge : gaugesOf(group))
        {
            auto* dial = dynamic_cast<QuorGaugeAgg*>(gauge);
            if (dial == nullptr)
                continue;
            const std::string symbol = symbolOf(gauge).ToStdString();
            SCOPED_TRACE(symbol);
            seen.insert(symbol);
            // Waits for the ECU's own reading first, so the values set below are put on a gauge
            // that is already live.
            ASSERT_TRUE(EventPump::until([&] { return dial->isValueValid(); }, 10000)) << "a live reading";
            QUORGaugeDesc* descriptor = dial->getDescriptor();
            ASSERT_NE(descriptor, nullptr);
            // From a reset, a low and a high reading a quarter of the scale in from its ends,
            // then one between, as they come from the ECU: beside each marker, off the path
            // the needle took between them, lies room for its label.
            const double lo = descriptor->getLo() + (descriptor->getHi() - descriptor->getLo()) / 4;
            const double hi = descriptor->getHi() - (descriptor->getHi() - descriptor->getLo()) / 4;
            // The order matters: the reset comes while the needle stands at the low value, so both
            // peaks start there. The high value then moves only the upper peak, and the middle one
            // moves neither. On a scale of 0 to 8000 that is 2000, 6000 and 4000. No events are
            // pumped in between.
            dial->SetValue(lo);
            dial->resetPeaks();
            dial->SetValue(hi);
            dial->SetValue((lo + hi) / 2);
            // The picture is thrown away; the call is made because painting fills the record read
            // on the next line.
            pictureOf(dial);
            const QuorGaugeAgg::PaintRecord& drawn = dial->getLastPaint();
            ASSERT_TRUE(drawn.title);
            ASSERT_FALSE(drawn.titleRect.IsEmpty());
            ASSERT_GT(drawn.labels, 2);
            for (const wxRect& label : drawn.labelRects)
                EXPECT_FALSE(label.Intersects(drawn.titleRect))
                    << "title " << drawn.titleText << " over a scale number at " << label.x << "," << label.y;
            // Off the ring of ticks: a corner of the title that reaches it lies in the gap at the
            // scale's foot, where there are no ticks.
            const double ticks = dial->getSide() / 2.0 * 0.9 * 0.83;
            const double start = descriptor->getStartAngle();
            const double sweep = descriptor->getSweepAngle();
            const wxRect& t = drawn.titleRect;
            for (const wxPoint& corner : {t.GetTopLeft(), t.GetTopRight(), t.GetBottomLeft(), t.GetBottomRight()})
            {
                const double dx = corner.x - dial->getCentreX();
                const double dy = corner.y - dial->getCentreY();
                // Turns the corner into an angle from the start of the scale, running clockwise as
                // y grows downwards; adding 720 keeps it positive before the remainder is taken.
                // With a start of 135 and a sweep of 270, a corner straight below the centre is at
                // 90 - 135 + 720 = 675, so 315, beyond the sweep and in the gap. One straight
                // above gives 135 and lies on the scale.
                const double degrees = std::fmod(std::atan2(dy, dx) * 180.0 / M_PI - start + 720.0, 360.0);
                EXPECT_TRUE(std::hypot(dx, dy) < ticks || degrees > sweep)
                    << "title corner at " << corner.x << "," << corner.y << " on the ticks";
            }
            // The high peak is listed before the low one, and both are written in the descriptor's
            // own number format.
            EXPECT_EQ(drawn.peakLabels, (std::vector<wxString>{descriptor->formatValue(hi), descriptor->formatValue(lo)}))
                << "scale " << descriptor->getLo() << " .. " << descriptor->getHi();
            for (const wxRect& peak : drawn.peakLabelRects)
                EXPECT_TRUE(wxRect(dial->GetSize()).Contains(peak));
        }
    }
    // Makes sure the loop met all four needles; without this a group holding no needle would pass
    // unnoticed.
    EXPECT_EQ(seen, (std::set<std::string>{"rpm", "map", "clt", "mat"}));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

namespace
{
// The window's pixels as the X server holds them.
wxImage screenOf(wxWindow* window)
{
    // Refresh() only marks the window, Update() paints it at once, and the pause gives the pixels
    // time to arrive. Copying earlier could catch the picture from before the change.
    window->Refresh(false);
    window->Update();
    EventPump::forMs(50);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        // Both device contexts end with this block, which releases the bitmap before it is
        // converted.
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// Pixels above the row that differ from the same place of the other picture.
int changedAbove(const wxImage& image, const wxImage& empty, int bottom)
{
    // The row named by the caller is not counted itself. Both pictures must have the same size, as
    // the second is read at the coordinates of the first. A pixel has changed when its three
    // colour differences add up to more than 60, so slight shifts in shade do not count.
    int changed = 0;
    for (int y = 0; y < std::min(bottom, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int apart = std::abs(image.GetRed(x, y) - empty.GetRed(x, y)) +
                              std::abs(image.GetGreen(x, y) - empty.GetGreen(x, y)) +
                              std::abs(image.GetBlue(x, y) - empty.GetBlue(x, y));
            changed += apart > 60 ? 1 : 0;
        }
    return changed;
}
} // namespace

TEST_F(ShippedGaugeGroupsTest, EveryShippedGaugeGraphTrackAndLogColumnIsAChannelOfTheSampleOnAScaleThatCoversIt)
{
    SaveTheLayoutHook dialogs;
    ASSERT_TRUE(loaded) << firmware.error();
    // The simulator plays its drive from a cold start, held at a few moments below.
    firmware.holdEngineAt(0);
    // Connects without startOnline(), which would replace the simulator's drive with the frozen
    // answer and leave no range to measure.
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    MTConfigData* description = MTConfigData::getGlobal();
    ASSERT_NE(description, nullptr);
    // Gives null both for an unknown name and for a constant of the description: a constant has a
    // value but does not come from the ECU, so a gauge on it would stand still.
    const auto channel = [&](const wxString& name) -> Symbol* {
        Symbol* symbol = description->getSymbol(name);
        return symbol != nullptr && !symbol->m_isConst ? symbol : nullptr;
    };

    // Every group member of the gauges store the first start made, and every track of the
    // graph profiles and every column of the description's log.
    const wxArrayString members = wxSplit(store("SELECT name || '|' || type FROM gauges;"), '\n');
    // Splitting text that ends in a newline leaves an empty last element. More than one element
    // therefore means at least one row, and the loops skip the empty one.
    ASSERT_GT(members.size(), 1u);
    for (const wxString& row : members)
    {
        // The row of a log graph is left out here; what a graph shows is kept as tracks in a
        // database of its own and is checked right after.
        if (!row.empty() && row.AfterFirst('|') != "MultiGraph")
        {
            EXPECT_NE(channel(row.BeforeFirst('|')), nullptr) << "group member " << row;
        }
    }
    const std::string tracks = sqliteShell(files, configFile("MultiGraphDesc.db"), "SELECT name FROM symbols;");
    ASSERT_FALSE(tracks.empty());
    for (const wxString& name : wxSplit(tracks, '\n'))
    {
        if (!name.empty())
        {
            EXPECT_NE(channel(name), nullptr) << "graph track " << name;
        }
    }
    ASSERT_FALSE(description->m_datalogEntries.empty());
    for (const DatalogEntry& column : description->m_datalogEntries)
        EXPECT_NE(channel(column.name), nullptr) << "log column " << column.name;

    // Each gauge's scale holds its channel's range as the description gives it, and what the
    // simulator plays from a cold idle to a warm pull.
    std::map<QuorWidgetBase*, std::pair<double, double>> played;
    // Lowest and highest value each gauge has shown, keyed by the widget. The pages opened for the
    // first groups stay open while the later ones are visited, so the keys remain valid until the
    // comparison.
    for (const char* group : {"Engine", "Log review", "Warm-up"})
    {
        SCOPED_TRACE(group);
        ASSERT_NO_FATAL_FAILURE(openGroupPage(group, true));
        for (double moment : {0.0, 5.0, 15.0, 35.0, 60.0, 200.0})
        {
            firmware.holdEngineAt(moment);
            // Time for the held moment to travel from the simulator to the gauges. Without it the
            // values read would still belong to the moment before.
            EventPump::forMs(500);
            for (QuorWidgetBase* gauge : gaugesOf(group))
            {
                if (dynamic_cast<MultiValueGraph*>(gauge) != nullptr)
                    continue;
                // The first visit stores the current value as both ends. On later visits emplace()
                // leaves the entry alone and returns it, and the two lines below widen it: 20,
                // then 80, then 50 end as 20 to 80.
                auto seen = played.emplace(gauge, std::make_pair(gauge->getValue(), gauge->getValue())).first;
                seen->second.first = std::min(seen->second.first, gauge->getValue());
                seen->second.second = std::max(seen->second.second, gauge->getValue());
            }
        }
    }
    ASSERT_EQ(played.size(), 15u);
    for (const auto& [gauge, range] : played)
    {
        const wxString name = symbolOf(gauge);
        SCOPED_TRACE(name.ToStdString());
        QUORGaugeDesc* descriptor = gauge->getDescriptor();
        ASSERT_NE(descriptor, nullptr);
        // The descriptor the layout names, not one taken in its place.
        const int id = dynamic_cast<GroupMember*>(gauge)->getGroupProperties().id;
        // The name in the stored row is compared with that of the descriptor in use, so a gauge
        // that fell back to another descriptor is found even if its scale happens to fit.
        EXPECT_EQ(store(wxString::Format("SELECT descriptor FROM gauges WHERE id = %d;", id).ToStdString()),
                  descriptor->getName().ToStdString() + "\n");
        const double lo = descriptor->getLo();
        const double hi = descriptor->getHi();
        Symbol* symbol = channel(name);
        ASSERT_NE(symbol, nullptr);
        // The limits of the description are compared only for channels without an expression. For
        // a computed one just the values seen during the drive have to fit.
        if (symbol->m_expr.empty())
        {
            EXPECT_LE(lo, symbol->m_lo) << descriptor->getName();
            EXPECT_GE(hi, symbol->m_hi) << descriptor->getName();
        }
        EXPECT_LE(lo, range.first) << descriptor->getName();
        EXPECT_GE(hi, range.second) << descriptor->getName();
        // Strictly less: a channel that did not move would fit almost any scale, and the two
        // checks above would prove little.
        EXPECT_LT(range.first, range.second) << "the simulator moves it";
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

namespace
{
} // namespace

// The log graph's times were dark on the dark theme and 8 px high.
TEST_F(ShippedGaugeGroupsTest, TheLogGraphsTimeRulerReadsOverTheShippedThemeWithALogOpen)
{
    OpenLogWhileOnlineHook dialogs;
    startOnline();
    const wxString log = files.file("example.quorlog");
    ASSERT_TRUE(wxCopyFile(exampleLog(), log));
    frame->openLog(log);
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            graph = page("Engine") ? WindowLookup::childOf<MultiValueGraph>(page("Engine")) : nullptr;
            return graph != nullptr && graph->isInitialized() && graph->recordCount() >= 500 &&
                   graph->getColumns().size() >= 2;
        },
        15000));
    EventPump::forMs(300);
    // Taken from the screen and not drawn into a bitmap, so the ruler is judged as the user sees
    // it.
    const wxImage shot = screenOf(graph);
    ASSERT_TRUE(shot.IsOk());
    // The band of the labels: from the ruler's top to where its ticks start.
    const int top = graph->topReserve() - graph->m_timeRulerBarSize;
    const wxRect band(0, top, shot.GetWidth(), 13);
    // Counts each colour in the band, packed into one number with red on top: (32, 48, 64) becomes
    // 0x203040. The most frequent one is taken as the background, which holds as long as the
    // labels cover less of the band than the ground between them.
    std::map<unsigned long, int> counts;
    for (int y = band.y; y < band.GetBottom() + 1; ++y)
        for (int x = 0; x < band.width; ++x)
            ++counts[static_cast<unsigned long>(shot.GetRed(x, y)) << 16 |
                     static_cast<unsigned long>(shot.GetGreen(x, y)) << 8 | shot.GetBlue(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const wxColour background((most->first >> 16) & 255, (most->first >> 8) & 255, most->first & 255);
    int first = -1;
    int last = -1;
    int readable = 0;
    for (int y = band.y; y < band.GetBottom() + 1; ++y)
        for (int x = 0; x < band.width; ++x)
        {
            const wxColour pixel(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
            // Pixels with a contrast under 1.5 are the ground or barely differ from it. The others
            // give the height of the labels, and those of 4.5 and more count as readable, so faint
            // edges add to the height but not to the legibility.
            if (ColourContrast::ratio(pixel, background) < 1.5)
                continue;
            first = first < 0 ? y : first;
            last = y;
            readable += ColourContrast::ratio(pixel, background) >= 4.5 ? 1 : 0;
        }
    // Without a single pixel that stands out there is no height to measure, so the test stops here
    // and names the ground it saw.
    ASSERT_GE(first, 0) << "no time label over " << background.GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_GE(last - first + 1, 9) << "label height";
    EXPECT_GT(readable, 40) << "pixels of the labels that stand out from " << background.GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, TheShippedArcBarsFillOnScreenAsTheirValuesRise)
{
    SaveTheLayoutHook dialogs;
    startOnline();
    // Each row runs from the bottom of a bar's scale to its top. The two lists belong together by
    // position: coolant is shown as raw minus 40, so 110 gives 70; throttle as half the raw value,
    // so 100 gives 50; the two corrections as they are sent.
    const struct
    {
        const char* group;
        const char* symbol;
        std::vector<int> raw;      // as the ECU sends them, rising
        std::vector<double> shown; // the same as the gauge shows them
    } bars[] = {
        {"Engine", "clt", {40, 70, 110, 150, 180}, {0, 30, 70, 110, 140}},
        {"Engine", "tps", {0, 40, 100, 160, 200}, {0, 20, 50, 80, 100}},
        {"Warm-up", "warmCorr", {100, 110, 140, 170, 200}, {100, 110, 140, 170, 200}},
        {"Warm-up", "egoCorr", {70, 85, 100, 115, 130}, {70, 85, 100, 115, 130}},
    };
    for (const auto& bar : bars)
    {
        SCOPED_TRACE(bar.symbol);
        ASSERT_NO_FATAL_FAILURE(openGroupPage(bar.group, true));
        ArcBarGauge* gauge = nullptr;
        // The class is checked along with the channel, as coolant has a bar in one group and a
        // needle in another.
        for (QuorWidgetBase* one : gaugesOf(bar.group))
            if (symbolOf(one) == bar.symbol && dynamic_cast<ArcBarGauge*>(one) != nullptr)
                gauge = dynamic_cast<ArcBarGauge*>(one);
        ASSERT_NE(gauge, nullptr);
        // Takes the present answer as the base, so only the byte of the channel under test changes
        // in the steps below.
        SampleFirmwareEcu::Bytes data = persona->megatune().realtimeAnswer(0);
        data.resize(SampleFirmwareEcu::kRealtimeLength - 2);
        const int at = firmware.channelOffset(bar.symbol);
        ASSERT_GE(at, 0);
        wxImage empty;
        int before = 0;
        for (size_t i = 0; i < bar.raw.size(); ++i)
        {
            data[static_cast<size_t>(at)] = static_cast<uint8_t>(bar.raw[i]);
            persona->megatune().setRealtimeSource([data](uint32_t) { return data; });
            ASSERT_TRUE(EventPump::until([&] { return std::fabs(gauge->getValue() - bar.shown[i]) < 1e-6; }, 5000))
                << "at " << bar.shown[i] << ", shows " << gauge->getValue();
            EXPECT_TRUE(gauge->IsShownOnScreen());
            // The digits below the arc change with every value: only the arc is counted.
            const int arcBottom = gauge->getValueTextRect().GetTop();
            // The first value is the bottom of the scale, where no segment may be lit. Its picture
            // is the reference for all later steps, so it is taken after a pause; a half-painted
            // reference would count as filling later.
            if (i == 0)
            {
                // The first picture once the gauge has painted what it holds.
                EventPump::forMs(300);
                empty = screenOf(gauge);
                EXPECT_EQ(gauge->getLitCount(), 0);
                continue;
            }
            // The value is the gauge's at once; the screen shows it once the repaint lands,
            // which a slow tree can take a while to do.
            int filled = 0;
            EventPump::until(
                [&] {
                    // Each picture is compared with the empty bar and not with the step before, so
                    // the number stands for the whole filled part and has to grow from value to
                    // value.
                    filled = changedAbove(screenOf(gauge), empty, arcBottom);
                    return filled > before;
                },
                3000);
            EXPECT_GT(filled, before) << "at " << bar.shown[i] << " lit " << gauge->getLitCount();
            before = filled;
        }
        // At the top of its scale all but the left end of the arc are lit.
        EXPECT_EQ(gauge->getLitCount(), gauge->getSegmentCount() - 1);
        // More than two full rows of the gauge's width must have changed; for a bar 300 wide that
        // is over 600 pixels.
        EXPECT_GT(before, gauge->GetSize().GetWidth() * 2) << "a bar the eye sees";
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, AConnectedRunWithTheShippedLayoutFindsEveryChannelItAsksFor)
{
    SaveTheLayoutHook dialogs;
    // Must exist before the window starts, since a channel that is missing may be reported while
    // the layout is being loaded.
    LogCapture log;
    ASSERT_TRUE(loaded) << firmware.error();
    firmware.holdEngineAt(30);
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            // Live records in the graph show that data is flowing through the layout. Only after
            // that, and a little more running time, does the absence of the message mean anything.
            graph = WindowLookup::childOf<MultiValueGraph>(page("Engine"));
            return graph != nullptr && graph->recordCount() >= 20;
        },
        15000))
        << "the live data in the log graph";
    EventPump::forMs(1500);
    EXPECT_EQ(log.countContaining("not registered"), 0u);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(ShippedGaugeGroupsTest, ALogRecordedFromTheWindowHoldsTheCoolantAndAirTemperaturesTheEcuSent)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_TRUE(loaded) << firmware.error();
    // 50 s after a cold start: coolant 20 + 0.6 x 50 = 50 C, air 18 + 0.1 x 50 = 23 C.
    firmware.holdEngineAt(50);
    // Started without the frozen engine, so the values come from the held moment of the simulated
    // drive and can be worked out from its formula.
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    const wxString folder = DirHelper::getEcuSaveDir();
    wxArrayString before;
    // The folder may not exist before the first recording; the list then stays empty and any log
    // found later is new.
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &before, "*.quorlog", wxDIR_FILES);
    // The same command starts and stops the recording, so the state is checked after each use; a
    // call that did nothing would otherwise turn the meaning of the next one round.
    command(MF_TOGGLE_LOGGING);
    ASSERT_TRUE(frame->getController()->isLogging());
    EventPump::forMs(1500);
    command(MF_TOGGLE_LOGGING);
    ASSERT_FALSE(frame->getController()->isLogging());
    wxArrayString after;
    wxDir::GetAllFiles(folder, &after, "*.quorlog", wxDIR_FILES);
    wxString recorded;
    // The new log is the one that was not there before. Its name is not assumed, and if none is
    // found the text stays empty and the assertion below stops the test.
    for (const wxString& one : after)
        if (before.Index(one) == wxNOT_FOUND)
            recorded = one;
    ASSERT_FALSE(recorded.empty()) << "no new log in " << folder;

    frame->openLog(recorded);
    // The log opens in the log graph of the shipped layout, which asks for the channels it shows.
    LogHistoryMgr* history = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            MultiValueGraph* graph = page("Engine") ? WindowLookup::childOf<MultiValueGraph>(page("Engine")) : nullptr;
            history = graph != nullptr ? dynamic_cast<LogHistoryMgr*>(graph->getLogHistory()) : nullptr;
            // The file counts as loaded only when the controller is offline and no longer reading,
            // and the graph shows as many records as the history holds. Reading earlier could
            // return part of the log or records of the live link.
            return frame->getController()->getOfflineState() == 1 && !frame->getController()->isLoadingFile() &&
                   history != nullptr && graph->isInitialized() &&
                   history->getRecordCount(LogHistoryMgr::LHK_REALTIME) >= 5 &&
                   graph->recordCount() == history->getRecordCount(LogHistoryMgr::LHK_REALTIME);
        },
        15000))
        << "the recorded log in the window's log graph";
    const int count = history->getRecordCount(LogHistoryMgr::LHK_REALTIME);
    LogRecordMaps records;
    // Both ends of the range are included, so the last index is one less than the count; for five
    // records it asks for 0 to 4 and must get five back.
    history->getRecordRange(0, count - 1, records);
    ASSERT_EQ(records.size(), static_cast<size_t>(count));
    for (const auto& record : records)
    {
        const auto coolant = record->find("clt");
        const auto air = record->find("mat");
        ASSERT_NE(coolant, record->end()) << "coolant in every record";
        ASSERT_NE(air, record->end()) << "air temperature in every record";
        // Each record can be held to the same figure because the engine stood still at one moment
        // for the whole recording. One record with a missing or different temperature is enough to
        // fail.
        EXPECT_DOUBLE_EQ(coolant->second, 50.0);
        EXPECT_DOUBLE_EQ(air->second, 23.0);
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}
