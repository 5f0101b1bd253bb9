/*
 * Exercises a docked gauge page in edit mode: selection, deletion, menus, clipboard, themes,
 * export and import. The fixture writes two SQLite files with three gauges in the group Race,
 * opens them through a traced store and shows the group, whose widgets ProbeFactory makes as
 * EditProbe objects. The tests send keys, commands and pointer input, then compare the widgets
 * with the rows that sqliteShell reads from the database. Where a dialog would open,
 * DialogRecorder answers it and keeps its text. After hiding and showing the group, a test fetches
 * the carrier pointer again.
 */
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "toolkit/bitmapcanvas/InfoPanel.h"
#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "DockedStoreTest.h"
#include "SqliteShell.h"
#include "support/EventPump.h"
#include "support/FileCuts.h"
#include "support/ModalRecorder.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// A widget of the real base, so that selection and themes behave as in the program.
class EditProbe : public QuorWidgetBase
{
public:
    EditProbe(wxWindow* parent, GaugeGroupManagerIF* manager, GaugeProperties& record)
        : QuorWidgetBase(parent, wxID_ANY, manager, nullptr, record)
    {
        // The program's factories hand every widget the theme list.
        m_themes = &ThemesHelper::s_themes;
    }
    void SetValue(double value) override { m_value = value; }
    void updateWidget() override {}
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void applyTheme(const WidgetThemeTable* theme) override
    {
        // A null theme is noted as an empty string, so the list has one entry for each call. The
        // base then applies the theme, so the stored record changes as it would with a real gauge.
        applied.push_back(theme != nullptr ? theme->m_name : wxString());
        QuorWidgetBase::applyTheme(theme);
    }
    std::vector<wxString> applied;
};

class ProbeFactory : public WidgetFactoryBase
{
public:
    // The type and the place come from the stored record. The manager pointer has to be set before
    // a group is shown, since each widget gets it in its constructor.
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        types.push_back(properties.type);
        auto* widget = new EditProbe(carrier->m_parentWindow, manager, properties);
        widget->SetSize(properties.x, properties.y, properties.width, properties.height);
        // Shown as the program's factories show theirs: a hidden child of the scrolled page
        // draws toolkit complaints when the page scrolls.
        placeInCarrier(widget, carrier, properties);
        // The carrier files its widgets under their window ids, which differ from the database row
        // ids; the fixture's widgets() translates between the two.
        carrier->m_widgets[widget->GetId()] = widget;
        carrier->m_gaugeType = properties.type;
        return widget;
    }
    GaugeGroupManagerIF* manager = nullptr;
    std::vector<int> types;
};

// The store as the program has it, with the order of its transaction calls written down.
class TracingStore : public GaugeGroupManagerSQL
{
public:
    using GaugeGroupManagerSQL::GaugeGroupManagerSQL;
    // The name is noted before the real call, so the trace shows the order of the calls even if
    // one of them fails.
    void beginTransaction() override
    {
        trace.push_back("begin");
        GaugeGroupManagerSQL::beginTransaction();
    }
    void commitTransaction() override
    {
        trace.push_back("commit");
        GaugeGroupManagerSQL::commitTransaction();
    }
    void DoRemoveGauge(GaugeProperties& properties) override
    {
        // The row id is read before the base call, while the record still describes the stored
        // gauge. Removing row 3 leaves the entry "remove 3".
        trace.push_back("remove " + std::to_string(properties.id));
        GaugeGroupManagerSQL::DoRemoveGauge(properties);
    }
    std::vector<std::string> trace;
};

// Answers file dialogs with Cancel and message boxes with the given answer, keeping what each
// would have shown.
class DialogRecorder : public wxModalDialogHook
{
public:
    // The hook works from construction to destruction, so a recorder is made as a local just
    // before the action whose dialogs it should answer. Without it a modal dialog would wait for a
    // user and the test would hang.
    explicit DialogRecorder(int answer = wxID_YES) : m_answer(answer) { Register(); }
    ~DialogRecorder() override { Unregister(); }
    struct FileDialogSeen
    {
        wxString message, directory, name, wildcard;
        long style;
    };
    std::vector<FileDialogSeen> files;
    std::vector<ModalRecorder::Shown> boxes;

protected:
    // The toolkit calls this before a modal dialog is shown. Any result but wxID_NONE is taken as
    // the dialog's answer and the dialog does not appear.
    int Enter(wxDialog* dialog) override
    {
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog))
        {
            files.push_back({file->GetMessage(), file->GetDirectory(), file->GetFilename(), file->GetWildcard(),
                             file->GetWindowStyle()});
            // File dialogs are cancelled whatever answer the recorder was given, so no path is
            // chosen and no file is touched.
            return wxID_CANCEL;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            boxes.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle(), box->GetExtendedMessage()});
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

// The clipboard through the xclip command, so that what the carrier puts there or reads is
// seen by another program.
void setClipboardWithXclip(const std::string& text)
{
    // The text goes in through the pipe and not on the command line, so quotes and angle brackets
    // in it need no escaping for the shell.
    if (FILE* pipe = popen("xclip -selection clipboard -i 2>/dev/null", "w"))
    {
        std::fwrite(text.data(), 1, text.size(), pipe);
        pclose(pipe);
    }
    // Events are pumped so that the toolkit can notice that the clipboard has a new owner before a
    // test asks what is on it.
    EventPump::forMs(50);
}

// Read in the background while events are pumped: the clipboard's owner may be this program.
std::string clipboardByXclip(const TempDir& dir)
{
    const std::string out(dir.file("clipboard.txt").utf8_str());
    const std::string done(dir.file("clipboard.done").utf8_str());
    // A marker left by an earlier call would end the wait at once, before the new text has been
    // written.
    wxRemoveFile(done);
    // The marker is touched after xclip has finished, so once it exists the output file is
    // complete. The whole group runs in the background, because xclip may have to ask this very
    // process for the text, and a blocked process could not answer.
    const std::string command =
        "(xclip -selection clipboard -o > '" + out + "' 2>/dev/null; touch '" + done + "') &";
    // Zero only says that the background job was started; whether xclip got anything shows in the
    // output file.
    if (std::system(command.c_str()) != 0)
        return std::string();
    EventPump::until([&] { return wxFileExists(done); }, 5000);
    return TempDir::readText(out);
}

class DockedCarrierEditModeTest : public DockedStoreTest
{
protected:
    void SetUp() override
    {
        sqliteShell(dir, gauges,
                    DockedStoreSetUp::gaugesTable() +
                    "INSERT INTO gauges (id, name, type, x, y, width, height, theme, group_id) VALUES "
                    "(1, 'rpm', 'Digital', 0, 0, 100, 60, 'Dark', 1),"
                    "(2, 'map', 'Digital', 200, 0, 100, 60, 'Dark', 1),"
                    "(3, 'tps', 'Text', 0, 150, 100, 60, 'Dark', 1);");
        // The first row of the new table gets id 1, the group_id that the three gauges carry. That
        // link is what places them on the Race page.
        sqliteShell(dir, groups,
                    "CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey "
                    "VARCHAR(16));"
                    "INSERT INTO groups (name, hotkey) VALUES ('Race', '');");
        showDocking(factory, wxSize(900, 700));
        store = attach(new TracingStore(docking, view, &description, nullptr));
        // This has to come before showGroup, which makes the widgets through the factory; they
        // would otherwise be built with a null manager.
        factory.manager = store;
        ASSERT_TRUE(store->openDatabase(gauges, groups));
        ASSERT_EQ(store->showGroup("Race"), 1);
        // The store hands out a general carrier. The cast fails with null if the group was not
        // shown as a docked page, and the next assertion stops the setup there.
        carrier = dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(store->findGroupCarrier("Race"));
        ASSERT_NE(carrier, nullptr);
        EventPump::forMs(50);
    }
    void TearDown() override
    {
        // The clock is static and would carry over into the next test; an empty function takes the
        // test's own one away.
        GaugeCarrierAuiMDIChildFrame::setClock({});
        // store is still null if SetUp stopped early. Edit mode is left before the release takes
        // the store, the view and the docking window down.
        if (store != nullptr)
            store->setEditMode(false);
        DockedStoreSetUp::release(store, view, docking);
    }

    // The carrier's widgets by stored row id.
    std::map<int, QuorControlBase*> widgets() const
    {
        // Being a sorted map, it lists the widgets by ascending row id. The tests rely on that
        // when they compare id lists and when they take the last entry as the newest gauge.
        std::map<int, QuorControlBase*> found;
        for (const auto& entry : carrier->getIDtoControls())
            found[entry.second->getGroupProperties().id] = entry.second;
        return found;
    }
    std::vector<int> selectedIds() const
    {
        std::vector<int> ids;
        for (const auto& entry : widgets())
            if (entry.second->isSelected())
                ids.push_back(entry.first);
        return ids;
    }
    // The shell separates columns with a bar and ends each row with a line break, so a row of x
    // 250 and y 40 reads "250|40\n".
    std::string rows(const std::string& sql) const { return sqliteShell(dir, gauges, sql); }
    // A press and release of the left button at two points of the scrolled area, the pointer
    // really there (the lasso reads it).
    void drag(const wxPoint& from, const wxPoint& to, bool shift)
    {
        wxWindow* area = carrier->getScrollArea();
        wxUIActionSimulator pointer;
        pointer.MouseMove(area->ClientToScreen(from));
        // The simulated move reaches the display with a delay, so the press waits until the
        // pointer has really arrived. Otherwise the lasso would start from an old place.
        EventPump::until([&] { return wxGetMousePosition() == area->ClientToScreen(from); }, 1000);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(from);
        down.m_shiftDown = shift;
        down.m_leftDown = true;
        // The handlers are called directly. Shift is set on the press alone, so that is where the
        // carrier has to decide whether the old selection is kept.
        carrier->OnLeftDown(down);
        pointer.MouseMove(area->ClientToScreen(to));
        EventPump::until([&] { return wxGetMousePosition() == area->ClientToScreen(to); }, 1000);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(to);
        carrier->OnLeftUp(up);
    }
    void key(int code, bool ctrl = false, bool shift = false)
    {
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = code;
        press.m_controlDown = ctrl;
        press.m_shiftDown = shift;
        press.SetEventObject(carrier->getScrollArea());
        // Sent through the scrolled area's handler chain, as a key press with the focus there
        // would be, so the carrier's own key binding is tested too.
        carrier->getScrollArea()->GetEventHandler()->ProcessEvent(press);
    }
    void select(const std::vector<int>& ids)
    {
        // Starts from nothing, so afterwards exactly the given rows are selected; an empty list
        // just clears.
        carrier->deselectAll();
        const std::map<int, QuorControlBase*> all = widgets();
        for (int id : ids)
        {
            wxVariantHash command;
            command["groupname"] = wxString("Race");
            command["cmd"] = wxString("gauge_select");
            // The target is the window id of the widget, not the row id. at() throws if a test
            // names a row that has no widget.
            command["target_id"] = static_cast<long>(all.at(id)->GetId());
            all.at(id)->onGroupCommand(command);
        }
    }
    // The label is compared whole, with the tab and the shortcut behind it: "Copy" alone does not
    // find "Copy\tCtrl+C". The result is null if no entry matches.
    static wxMenuItem* item(wxMenu* menu, const wxString& label)
    {
        for (wxMenuItem* entry : menu->GetMenuItems())
            if (entry->GetItemLabel() == label)
                return entry;
        return nullptr;
    }
    void command(int id, wxObject* sender = nullptr)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // Most commands need no sender; the theme entries are sent with their submenu as the
        // sender.
        event.SetEventObject(sender);
        carrier->GetEventHandler()->ProcessEvent(event);
    }

    ProbeFactory factory;
    TracingStore* store = nullptr;
    GaugeCarrierAuiMDIChildFrame* carrier = nullptr;
};
} // namespace

// The widgets take no frames while the layout is edited: the page says so for as long as edit
// mode lasts, above its gauges, also a page shown again while it lasts.
TEST_F(DockedCarrierEditModeTest, ThePageSaysItsGaugesAreHeldForAsLongAsEditModeLasts)
{
    // Takes the page as an argument because the carrier is fetched anew in the middle of the test.
    // A page without a notice window counts as not showing one.
    const auto noticeShown = [](GaugeCarrierAuiMDIChildFrame* page) {
        wxWindow* notice = page->getHeldValuesNotice();
        return notice != nullptr && notice->IsShown();
    };
    EXPECT_FALSE(noticeShown(carrier)) << "outside edit mode";
    store->setEditMode(true);
    ASSERT_TRUE(noticeShown(carrier));
    wxWindow* notice = carrier->getHeldValuesNotice();
    std::vector<wxStaticText*> texts;
    WindowLookup::collect(notice, texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->GetLabel(), GaugeCarrierAuiMDIChildFrame::kHeldValuesText);
    // Beside the scrolled area, not on it: scrolling the gauges leaves it where it is.
    EXPECT_EQ(notice->GetParent(), static_cast<wxWindow*>(carrier));
    const wxRect page(carrier->GetClientSize());
    EXPECT_TRUE(page.Contains(notice->GetRect()));

    // Hidden and shown again while the layout is edited.
    store->hideGroup("Race", false);
    EventPump::forMs(20);
    ASSERT_EQ(store->showGroup("Race"), 1);
    // The old pointer must not be used after the group was hidden, so the carrier is looked up
    // again.
    carrier = dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(store->findGroupCarrier("Race"));
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(noticeShown(carrier)) << "a page shown in edit mode";

    store->setEditMode(false);
    EXPECT_FALSE(noticeShown(carrier));
}

TEST_F(DockedCarrierEditModeTest, LassoAddsWithShiftAndAClickWithoutDragClears)
{
    store->setEditMode(true);
    ASSERT_EQ(widgets().size(), 3u);
    // Widgets: 1 at (0, 0), 2 at (200, 0), 3 at (0, 150), each 100 by 60.
    drag(wxPoint(50, 30), wxPoint(120, 80), false);
    // The lasso spans x 50 to 120 and y 30 to 80. It covers just a part of gauge 1, which is
    // enough, and ends before gauge 2 at x 200 and gauge 3 at y 150.
    EXPECT_EQ(selectedIds(), (std::vector<int>{1}));

    // Drawn up and to the left: the corners have to be put in order, giving x 180 to 250 and y 40
    // to 100, which overlaps gauge 2 but not gauge 1.
    drag(wxPoint(250, 100), wxPoint(180, 40), true);
    EXPECT_EQ(selectedIds(), (std::vector<int>{1, 2})) << "Shift keeps the selection, the lasso adds";

    // A vertical line at x 50 straight through gauge 3, which reaches from y 150 to 210. With no
    // width the rectangle is empty, and Shift keeps the two gauges selected before.
    drag(wxPoint(50, 170), wxPoint(50, 300), true);
    EXPECT_EQ(selectedIds(), (std::vector<int>{1, 2})) << "a lasso of no width selects nothing";

    // Pressed and released on gauge 3 itself, so the check also shows that a click on the area
    // does not select the gauge under it.
    drag(wxPoint(60, 180), wxPoint(60, 180), false);
    EXPECT_TRUE(selectedIds().empty()) << "a click without drag clears and selects nothing";
    EXPECT_EQ(carrier->getLassoStart(), wxDefaultPosition);
}

TEST_F(DockedCarrierEditModeTest, DeleteAsksByCountAndRemovesTheRowsInOneTransaction)
{
    store->setEditMode(true);
    // The cases run in order on one store, and left is what remains after each. The last one is
    // told No but deletes all the same, because Shift skips the question; a box would have kept
    // gauge 2.
    const struct
    {
        std::vector<int> selected;
        bool shift;
        int answer;
        const char* question;
        std::vector<int> left;
    } cases[] = {
        {{}, false, wxID_YES, nullptr, {1, 2, 3}},
        {{2}, false, wxID_NO, "Do you really want to delete the selected gauge?", {1, 2, 3}},
        {{2}, true, wxID_NO, nullptr, {1, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected.size());
        store->trace.clear();
        select(c.selected);
        DialogRecorder boxes(c.answer);
        key(WXK_DELETE, false, c.shift);
        if (c.question == nullptr)
            EXPECT_TRUE(boxes.boxes.empty());
        else
        {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].message, c.question);
            EXPECT_EQ(boxes.boxes[0].caption, "Confirm");
            // Tested as single bits, since the style holds other flags besides.
            EXPECT_TRUE(boxes.boxes[0].style & wxICON_QUESTION);
            EXPECT_TRUE(boxes.boxes[0].style & wxYES_NO);
        }
        std::vector<int> left;
        for (const auto& entry : widgets())
            left.push_back(entry.first);
        EXPECT_EQ(left, c.left);
    }
    EXPECT_EQ(rows("SELECT id FROM gauges ORDER BY id;"), "1\n3\n");

    // Three gauges: the count in the question, then every row in one transaction.
    sqliteShell(dir, gauges, "INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                             "(7, 'clt', 'Digital', 300, 150, 50, 50, 1);");
    // The new row was written past the store, so the open page does not know it. Hiding and
    // showing the group reads the rows again.
    store->hideGroup("Race", true);
    ASSERT_EQ(store->showGroup("Race"), 1);
    carrier = dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(store->findGroupCarrier("Race"));
    ASSERT_NE(carrier, nullptr);
    store->setEditMode(true);
    key('A', true);
    ASSERT_EQ(selectedIds(), (std::vector<int>{1, 3, 7}));
    store->trace.clear();
    DialogRecorder yes(wxID_YES);
    key(WXK_DELETE);
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].message, "Do you really want to delete the selected 3 gauges?");
    // One begin, three removes and one commit. Two transactions, or a remove outside the pair,
    // would give another count or another first or last entry.
    ASSERT_EQ(store->trace.size(), 5u);
    EXPECT_EQ(store->trace.front(), "begin");
    EXPECT_EQ(store->trace.back(), "commit");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "0\n");
    EXPECT_TRUE(widgets().empty());
    EXPECT_EQ(store->findGroupCarrier("Race"), carrier) << "the carrier stays";
}

TEST_F(DockedCarrierEditModeTest, MenuOnlyInEditModeWithSelectionEntriesDisabledWithoutSelection)
{
    EXPECT_EQ(carrier->buildContextMenu(wxPoint(10, 10)), nullptr) << "no menu outside edit mode";
    store->setEditMode(true);
    // Put there first because Paste depends on the clipboard, which might still hold a gauge set
    // from an earlier test.
    setClipboardWithXclip("plain text");
    for (bool selection : {false, true})
    {
        SCOPED_TRACE(selection);
        select(selection ? std::vector<int>{1} : std::vector<int>{});
        // The caller owns the menu that is built, so it goes into a unique_ptr and is freed at the
        // end of each round.
        std::unique_ptr<wxMenu> menu(carrier->buildContextMenu(wxPoint(10, 10)));
        ASSERT_NE(menu, nullptr);
        std::vector<wxString> labels;
        for (wxMenuItem* entry : menu->GetMenuItems())
            labels.push_back(entry->IsSeparator() ? wxString("-") : entry->GetItemLabel());
        const std::vector<wxString> expected = {"Add new gauge",
                                                "-",
                                                "Select all\tCtrl+A",
                                                "Delete selected\tDelete",
                                                "Delete selected (no ask)\tShift+Delete",
                                                "-",
                                                "Export gauges to file",
                                                "Import gauges from file",
                                                "-",
                                                "Copy\tCtrl+C",
                                                "Paste\tCtrl+V",
                                                "-",
                                                "Set theme for selected gauge",
                                                "Set theme for all gauge in group",
                                                "-",
                                                "Save gauges layout\tCtrl+S"};
        EXPECT_EQ(labels, expected);
        // These four act on the selection and are enabled just when there is one; the entries in
        // the next list do not depend on it.
        for (const char* label : {"Delete selected\tDelete", "Delete selected (no ask)\tShift+Delete", "Copy\tCtrl+C",
                                  "Set theme for selected gauge"})
            EXPECT_EQ(item(menu.get(), label)->IsEnabled(), selection) << label;
        for (const char* label : {"Select all\tCtrl+A", "Import gauges from file", "Set theme for all gauge in group",
                                  "Save gauges layout\tCtrl+S", "Export gauges to file"})
            EXPECT_TRUE(item(menu.get(), label)->IsEnabled()) << label;
        EXPECT_FALSE(item(menu.get(), "Paste\tCtrl+V")->IsEnabled()) << "no gauge set on the clipboard";
        wxMenu* exports = item(menu.get(), "Export gauges to file")->GetSubMenu();
        ASSERT_NE(exports, nullptr);
        ASSERT_EQ(exports->GetMenuItemCount(), 2u);
        EXPECT_TRUE(item(exports, "All")->IsEnabled());
        EXPECT_EQ(item(exports, "Selected only")->IsEnabled(), selection);
    }
}

TEST_F(DockedCarrierEditModeTest, AddEntriesStoreTheirTypeAtTheClickAndEarlierMenusAreReleased)
{
    store->setEditMode(true);
    const struct
    {
        const char* label;
        const char* type;
    } cases[] = {{"Graph (GL)", "GraphHWA"}, {"GPS Compass", "Compass"}, {"Custom expression", "CustomValue"}};
    // Each round clicks 50 pixels further right, so the stored x of 300, 350 or 400 shows that the
    // gauge came from this click and not from an earlier one.
    int x = 300;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::unique_ptr<wxMenu> menu(carrier->buildContextMenu(wxPoint(x, 200)));
        wxMenu* add = item(menu.get(), "Add new gauge")->GetSubMenu();
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->GetMenuItemCount(), 16u);
        wxMenuItem* entry = item(add, c.label);
        ASSERT_NE(entry, nullptr);
        command(entry->GetId());
        // The rows of the fixture end at id 3, so the highest id above it is the gauge just added.
        EXPECT_EQ(rows("SELECT type, x, y FROM gauges WHERE id > 3 ORDER BY id DESC LIMIT 1;"),
                  std::string(c.type) + "|" + std::to_string(x) + "|200\n");
        x += 50;
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "6\n");

    // The entries of an earlier menu no longer add anything once a new menu was built.
    std::unique_ptr<wxMenu> first(carrier->buildContextMenu(wxPoint(10, 300)));
    // The id is read while the first menu is still alive; building the second one is what takes
    // its effect away, not the deletion of the menu.
    const int oldId = item(item(first.get(), "Add new gauge")->GetSubMenu(), "Text")->GetId();
    std::unique_ptr<wxMenu> second(carrier->buildContextMenu(wxPoint(20, 300)));
    command(oldId);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "6\n");
    command(item(item(second.get(), "Add new gauge")->GetSubMenu(), "Text")->GetId());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "7\n");
}

// A gauge's own menu names no place: each gauge it adds goes to the highest, then leftmost
// place 10 pixels clear of every gauge, those added before it too, and of the windows over the
// page in edit mode: the help panel over its upper right (270 x 400, from x 628 of the 898 wide
// page) and the notice along its foot. The page's gauges: rpm 0, 0, 100 x 60, map 200, 0,
// 100 x 60, tps 0, 150, 100 x 60.
TEST_F(DockedCarrierEditModeTest, AGaugeAddedFromAGaugesMenuGoesWhereItLiesClearOfEveryOther)
{
    store->setEditMode(true);
    InfoPanel* help = findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsShown());
    wxWindow* notice = carrier->getHeldValuesNotice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->IsShown());
    const struct
    {
        const char* label;
        const char* stored; // type|x|y|width|height
    } cases[] = {
        // Past rpm's right edge (99) and the gap, the 50 wide column ends at 159, clear of map
        // from 190 on.
        {"ColumnsGauge", "ColumnsGauge|110|0|50|400"},
        // Too wide for 110 or 170 before map: past map's right edge (299) and the gap, its
        // right edge (509) 10 short of the help panel and more.
        {"QuorGauge", "QuorGauge|310|0|200|200"},
        // Right of that needle, from 520 on, it would reach under the help panel; below it, past
        // its lower edge (199) and the gap, and right of the column (159) and the gap, it fits.
        {"Flag", "Flag|170|210|200|50"},
        // Right of the flag it would reach under the help panel again; under it, past its lower
        // edge (259) and the gap.
        {"ArcBar", "ArcBar|170|270|300|100"},
    };
    // Fetched once and used in all rounds: adding a gauge leaves the widgets already on the page
    // in place.
    QuorControlBase* rpm = widgets().at(1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::unique_ptr<wxMenu> add(rpm->buildAddGaugeMenu());
        wxMenuItem* entry = item(add.get(), c.label);
        ASSERT_NE(entry, nullptr);
        wxCommandEvent choice(wxEVT_MENU, entry->GetId());
        // The choice goes to the gauge and not to the carrier, so this is the path on which no
        // click position is known and a free place has to be searched.
        choice.SetEventObject(rpm);
        rpm->GetEventHandler()->ProcessEvent(choice);
        EXPECT_EQ(rows("SELECT type, x, y, width, height FROM gauges ORDER BY id DESC LIMIT 1;"),
                  std::string(c.stored) + "\n");
        // The row ids grow with each insert, so the last entry of the sorted map is the gauge just
        // added.
        const auto added = widgets().rbegin()->second;
        const wxRect page(carrier->getScrollArea()->GetClientSize());
        EXPECT_TRUE(page.Contains(added->GetRect())) << "scrolled to show it whole";
        for (const auto& other : widgets())
        {
            if (other.second != added)
            {
                EXPECT_FALSE(added->GetRect().Intersects(other.second->GetRect())) << "row " << other.first;
            }
        }
        // The panel and the notice are not children of the scrolled area, so their client
        // rectangles have another origin. Screen rectangles can be compared.
        EXPECT_FALSE(added->GetScreenRect().Intersects(help->GetScreenRect())) << "under the help panel";
        EXPECT_FALSE(added->GetScreenRect().Intersects(notice->GetScreenRect())) << "under the notice";
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "7\n");
}

TEST_F(DockedCarrierEditModeTest, ClipboardCopiesAsGaugeSetTextAndPastesOnlyALongGaugeSet)
{
    store->setEditMode(true);
    std::string exact = "<GaugeSet></GaugeSet>";
    // The bare tags take 21 characters, so 20 blanks go between them to reach 41. The first case
    // shows that 41 is still too short, the second that one leading blank more, 42, is enough.
    exact.insert(exact.find("</GaugeSet>"), 41 - exact.size(), ' ');
    ASSERT_EQ(exact.size(), 41u);
    const struct
    {
        std::string text;
        bool paste;
    } cases[] = {
        {exact, false},
        {" " + exact, true},
        {"<?xml version=\"1.0\"?><Layout><Gauge type=\"Text\" name=\"x\"/></Layout>", false},
        {"this is not a gauge set and it is longer than forty one characters", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        setClipboardWithXclip(c.text);
        EXPECT_EQ(carrier->canPaste(), c.paste);
        std::unique_ptr<wxMenu> menu(carrier->buildContextMenu(wxPoint(0, 0)));
        EXPECT_EQ(item(menu.get(), "Paste\tCtrl+V")->IsEnabled(), c.paste);
        // The key is sent even where the menu entry is disabled. The refused texts must insert
        // nothing, and the accepted one is a set without gauges.
        key('V', true);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "3\n") << "nothing to insert";
    }

    // Ctrl+C puts the two selected gauges, at their places in the carrier, where another
    // program reads them; Ctrl+V adds them as new gauges beside the old ones, 20 pixels down
    // and to the right, the pair as it was.
    select({1, 3});
    key('C', true);
    // Read by another process, which proves that the text really is on the system clipboard and
    // not just in a variable of this program.
    const std::string copied = clipboardByXclip(dir);
    EXPECT_NE(copied.find("GaugeSet"), std::string::npos) << copied;
    EXPECT_NE(copied.find("name=\"rpm\""), std::string::npos);
    EXPECT_NE(copied.find("name=\"tps\""), std::string::npos);
    EXPECT_EQ(copied.find("name=\"map\""), std::string::npos);
    EXPECT_TRUE(carrier->canPaste());
    key('V', true);
    // Both gauges move by the same 20 pixels: rpm from 0, 0 to 20, 20 and tps from 0, 150 to 20,
    // 170. The order by name makes the comparison independent of the order of the inserts.
    EXPECT_EQ(rows("SELECT name, x, y, width, height FROM gauges WHERE id > 3 ORDER BY name;"),
              "rpm|20|20|100|60\ntps|20|170|100|60\n");
    EXPECT_EQ(widgets().size(), 5u);
}

TEST_F(DockedCarrierEditModeTest, APastedSetMovesBesideItsPlaceAndStaysInsideThePage)
{
    const wxRect page(0, 0, 500, 400);
    // Each axis is decided alone. From x 290 with width 200 a step of 20 would end at 510, past
    // 500, so the shift is -20, while y still has room and gets 20. A set 500 wide has no room
    // either way and gets 0.
    const struct
    {
        const char* what;
        wxRect set;
        int step;
        wxPoint shift;
    } cases[] = {
        {"room down and to the right", {100, 50, 200, 100}, 20, {20, 20}},
        {"at the right and bottom edges: back up and left", {300, 300, 200, 100}, 20, {-20, -20}},
        {"room for part of a step to the right: the other way", {290, 0, 200, 100}, 20, {-20, 20}},
        {"as wide as the page: stays put across", {0, 0, 500, 100}, 20, {0, 20}},
        {"a later paste steps further", {100, 50, 200, 100}, 40, {40, 40}},
        {"partly off the page to the left: a step in", {-10, 50, 200, 100}, 20, {20, 20}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GaugeCarrierAuiMDIChildFrame::pasteShift(c.set, page, c.step), c.shift);
    }
}

TEST_F(DockedCarrierEditModeTest, KeysSelectAllAndSaveOnlyInEditMode)
{
    // The same key as three lines below, so edit mode is the sole difference between the two
    // results.
    key('A', true);
    EXPECT_TRUE(selectedIds().empty()) << "outside edit mode";
    store->setEditMode(true);
    key('A', true);
    EXPECT_EQ(selectedIds(), (std::vector<int>{1, 2, 3}));

    // The widget is moved behind the store's back. The row gets the new place and size when Ctrl+S
    // saves the layout.
    widgets().at(2)->SetSize(250, 40, 120, 70);
    key('S', true);
    EXPECT_EQ(rows("SELECT x, y, width, height FROM gauges WHERE id = 2;"), "250|40|120|70\n");

    // Select all from the menu command as well; leaving edit mode clears the selection.
    carrier->deselectAll();
    // Sent as a command this time, so both ways to the selection are covered.
    command(GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_SELECT_ALL);
    EXPECT_EQ(selectedIds().size(), 3u);
    store->setEditMode(false);
    EXPECT_TRUE(selectedIds().empty());
}

TEST_F(DockedCarrierEditModeTest, ChosenThemeIsAppliedAndStoredForSelectedOrAllGauges)
{
    store->setEditMode(true);
    select({2});
    // The menu is built after the selection is made, because the submenu for the selected gauge
    // depends on there being one.
    std::unique_ptr<wxMenu> menu(carrier->buildContextMenu(wxPoint(0, 0)));
    wxMenu* selected = item(menu.get(), "Set theme for selected gauge")->GetSubMenu();
    wxMenu* all = item(menu.get(), "Set theme for all gauge in group")->GetSubMenu();
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(all, nullptr);
    for (wxMenuItem* entry : selected->GetMenuItems())
        EXPECT_FALSE(entry->IsChecked()) << "check items, none checked";

    // Both submenus offer the same theme names, so the submenu is passed along as the sender of
    // the event.
    command(item(selected, "Light")->GetId(), selected);
    EXPECT_EQ(rows("SELECT id, theme FROM gauges ORDER BY id;"), "1|Dark\n2|Light\n3|Dark\n");
    EXPECT_EQ(dynamic_cast<EditProbe*>(widgets().at(2))->applied.back(), "Light");
    // Gauge 1 may have been given its own theme when it was made, or none at all; what counts is
    // that Light was not the last one.
    EXPECT_TRUE(dynamic_cast<EditProbe*>(widgets().at(1))->applied.empty() ||
                dynamic_cast<EditProbe*>(widgets().at(1))->applied.back() != "Light");

    command(item(all, "Light")->GetId(), all);
    EXPECT_EQ(rows("SELECT DISTINCT theme FROM gauges;"), "Light\n");
}

TEST_F(DockedCarrierEditModeTest, ProposedExportNamesPadTheClockAndKeepTheGroupName)
{
    // Month, day and time get two digits, so 5 January at 7:03:09 reads 01.05-07.03.09, while the
    // year 999 stays as it is. Slash and backslash would split the path and become underscores;
    // the percent sign must come through unchanged.
    const struct
    {
        const char* group;
        wxSize display;
        wxDateTime when;
        const char* expected;
    } cases[] = {
        {"Race", wxSize(1920, 1080), wxDateTime(17, wxDateTime::Dec, 2026, 9, 5, 7),
         "Gauges-Race-1920x1080-2026.12.17-09.05.07.xml"},
        {"Race", wxSize(1280, 1024), wxDateTime(5, wxDateTime::Jan, 2026, 7, 3, 9),
         "Gauges-Race-1280x1024-2026.01.05-07.03.09.xml"},
        {"50% load", wxSize(800, 600), wxDateTime(31, wxDateTime::Oct, 999, 23, 59, 59),
         "Gauges-50% load-800x600-999.10.31-23.59.59.xml"},
        {"a/b\\c", wxSize(800, 600), wxDateTime(1, wxDateTime::Feb, 2027, 0, 0, 0),
         "Gauges-a_b_c-800x600-2027.02.01-00.00.00.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GaugeCarrierAuiMDIChildFrame::proposedExportName(c.group, c.display, c.when), c.expected);

    // The dialog of the menu command: the clock and the display of the moment, a question
    // before a file is replaced; Cancel writes nothing.
    DisplaySizeProvider::set([] { return wxSize(1920, 1080); });
    // A fixed clock makes the proposed name predictable. TearDown removes it.
    GaugeCarrierAuiMDIChildFrame::setClock([] { return wxDateTime(17, wxDateTime::Dec, 2026, 9, 5, 7); });
    store->setEditMode(true);
    DialogRecorder dialogs;
    command(GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_EXPORT_ALL);
    command(GaugeCarrierAuiMDIChildFrame::CARRIER_CMD_IMPORT);
    // One dialog for each command, in the order sent: first the export, then the import, which
    // proposes no name.
    ASSERT_EQ(dialogs.files.size(), 2u);
    EXPECT_EQ(dialogs.files[0].message, "Save to file");
    EXPECT_EQ(dialogs.files[0].name, "Gauges-Race-1920x1080-2026.12.17-09.05.07.xml");
    EXPECT_EQ(dialogs.files[0].wildcard, "XML files (*.xml)|*.xml");
    EXPECT_TRUE(dialogs.files[0].style & wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(dialogs.files[1].message, "Load from file");
    EXPECT_EQ(dialogs.files[1].name, "");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "3\n");
}

TEST_F(DockedCarrierEditModeTest, ExportHoldsThePlacesAfterScrollingAndImportingItDoublesTheGroup)
{
    store->setEditMode(true);
    // The page and its window become smaller than the gauges need, since without an overflow there
    // would be nothing to scroll.
    carrier->GetParent()->SetSize(wxSize(150, 120));
    docking->SetSize(wxSize(200, 160));
    // The smaller size reaches the scroll area when the toolkit gets to it: scroll until the
    // view has moved; the toolkit has nothing to say of the page's gauges meanwhile.
    TempDir scratch;
    {
        // Catches the toolkit's messages, which go to the error stream. The block ends before the
        // file is read, so the redirection is over by then.
        StderrToFile err(scratch.file("stderr.txt"));
        ASSERT_TRUE(EventPump::until(
            [&] {
                carrier->updateScrollArea();
                carrier->getScrollArea()->Scroll(3, 2);
                return widgets().at(2)->GetPosition() != wxPoint(200, 0);
            },
            10000))
            << "the view scrolled";
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    // A scrolled child window reports its place relative to the visible part, so this differs from
    // the stored 200, 0. The export is expected to hold this place.
    const wxPoint moved = widgets().at(2)->GetPosition();

    const wxString path = dir.file("race.xml");
    ASSERT_TRUE(carrier->exportGauges(path, false));
    // A second parser judges the file, so the check does not depend on the program's own reader
    // accepting what its writer made.
    const std::string check = "xmllint --noout '" + std::string(path.utf8_str()) + "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0);
    std::string text = TempDir::readText(path);
    // The attributes are looked for in the 200 characters after the name, so that a place
    // belonging to an earlier gauge cannot match. substr throws if the name is missing.
    const std::string mapElement = text.substr(text.find("name=\"map\""), 200);
    EXPECT_NE(mapElement.find("x=\"" + std::to_string(moved.x) + "\""), std::string::npos) << text;
    EXPECT_NE(mapElement.find("y=\"" + std::to_string(moved.y) + "\""), std::string::npos) << text;

    // Importing adds and does not replace: the three old gauges stay and three new rows follow,
    // even though the names are the same.
    ASSERT_TRUE(carrier->importGauges(path));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "6\n");
    EXPECT_EQ(rows("SELECT name, x, y FROM gauges WHERE id > 3 AND name = 'map';"),
              "map|" + std::to_string(moved.x) + "|" + std::to_string(moved.y) + "\n");
    EXPECT_EQ(widgets().size(), 6u);

    // Selected only writes the one selected gauge.
    select({3});
    ASSERT_TRUE(carrier->exportGauges(dir.file("one.xml"), true));
    text = TempDir::readText(dir.file("one.xml"));
    EXPECT_NE(text.find("name=\"tps\""), std::string::npos) << text;
    // The first tps name is also the last name attribute of the file, so no gauge comes after it
    // and it has no twin.
    EXPECT_EQ(text.find("name=\"tps\""), text.rfind("name=\"")) << "only that one";
}

TEST_F(DockedCarrierEditModeTest, FailedExportsAndImportsAreShown)
{
    store->setEditMode(true);
    TempDir::writeText(dir.file("notes.xml"), "<?xml version=\"1.0\"?><Notes/>");
    // A folder that does not exist, a file that does not exist, and a file that is sound XML but
    // has another root element.
    const struct
    {
        bool exporting;
        wxString path;
    } cases[] = {
        {true, dir.file("missing/race.xml")},
        {false, dir.file("absent.xml")},
        {false, dir.file("notes.xml")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        DialogRecorder boxes(wxID_OK);
        // The result is false and the user is told as well; the recorder answers the box with OK,
        // so the call returns.
        EXPECT_FALSE(c.exporting ? carrier->exportGauges(c.path, false) : carrier->importGauges(c.path));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].message.Find(c.path), wxNOT_FOUND);
        EXPECT_TRUE(boxes.boxes[0].style & wxICON_ERROR);
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "3\n");
}

// A gauge set the page exported, cut at each line end and at 50 places inside lines, imported
// as the page's menu row imports it: each cut is refused with a box naming the line it ends at,
// and no gauge of it is stored.
TEST_F(DockedCarrierEditModeTest, AGaugeSetCutAnywhereIsRefusedNamingTheLineItEndsAt)
{
    store->setEditMode(true);
    const wxString path = dir.file("race.xml");
    ASSERT_TRUE(carrier->exportGauges(path, false));
    const std::string whole = TempDir::readText(path);
    // Byte counts, each used as the length of the piece that is kept.
    const std::vector<size_t> cuts = FileCuts::textCuts(whole);
    // The 50 cuts inside lines plus at least five line ends. With fewer, the exported text would
    // be too short for the test to mean much.
    ASSERT_GE(cuts.size(), 55u);
    for (size_t cut : cuts)
    {
        const std::string bytes = whole.substr(0, cut);
        // Worked out from the cut text and not from the whole file, because the message has to
        // name the line where the reader ran out of input.
        const size_t last = FileCuts::lastLineOf(bytes);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " (ends at line " << last << ")");
        TempDir::writeText(path, bytes);
        DialogRecorder boxes(wxID_OK);
        EXPECT_FALSE(carrier->importGauges(path));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const wxString told = boxes.boxes[0].message;
        EXPECT_TRUE(told.StartsWith("No gauges could be imported from " + path + ": ")) << told;
        EXPECT_TRUE(FileCuts::namesLine(told, last)) << told;
        // Counted after each cut: gauges that were complete before the cut must not be stored
        // either, so the import takes all or nothing.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "3\n");
        // Stops at the first cut that fails. The later ones would most likely fail in the same way
        // and bury the useful message.
        if (HasFailure())
            return;
    }
    // Whole again, it is taken.
    TempDir::writeText(path, whole);
    EXPECT_TRUE(carrier->importGauges(path));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM gauges;"), "6\n");
}
