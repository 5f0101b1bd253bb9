/*
 * Drives the table editor through its tools: the menu that switches tables, file dialogs and
 * dropped files, the linked 3D and mapper windows, and importing a table from a configuration
 * file. The ToolsTest cases alter the shared table descriptions, make an editor, call it or send
 * it events directly, then look at the windows and values that result. The ImportTest cases first
 * write a firmware description and real input files, then import them and compare the arrays with
 * a known file table. Switches and grid updates can arrive later, so those checks pump events
 * until the expected state shows. Editors are deleted before the fixture goes, since their windows
 * and the registered firmware object belong to one test.
 */
#include "tuning/tables/TableEditor.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/K5iniParser.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "foundation/events/TableEditorEvent.h"
#include "ecudata/staticdata/STDataIOMSQ.h"
#include "ecudata/staticdata/STDataIOQuorCfg.h"
#include "tuning/tables/STArrayViewerPanel.h"
#include "tuning/tables/STViewerTable.h"
#include "tuning/tables/TableEditor3D.h"
#include "tuning/tables/TableMapper.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "TableEditorProbes.h"
#include "tuning/editors/ConfigImageFixture.h"
#include "support/ButtonsShownWhole.h"
#include "support/LogCapture.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace TableEditorDescription;

namespace
{
// Flattens a menu to plain labels so that one comparison checks both content and order.
// GetItemLabelText drops mnemonics and accelerators, and a separator becomes "---" so that its
// position is checked too.
std::vector<wxString> itemLabels(const wxMenu& menu)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
        labels.push_back(item->IsSeparator() ? wxString("---") : item->GetItemLabelText());
    return labels;
}

// The top-level windows the editor opened, newest last.
std::vector<UserDialogFrameBase*> toolWindows(wxWindow* editor)
{
    std::vector<UserDialogFrameBase*> frames;
    // Two filters matter here: the parent test leaves out windows opened by other editors, and
    // IsBeingDeleted leaves out frames whose Destroy was called but which stay in
    // wxTopLevelWindows until they are really deleted.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<UserDialogFrameBase*>(window))
            if (frame->GetParent() == editor && !frame->IsBeingDeleted())
                frames.push_back(frame);
    return frames;
}

// Looks at direct children only and returns the first editor found, or null when the frame holds
// none, so callers assert on the result before using it.
TableEditor* editorIn(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* editor = dynamic_cast<TableEditor*>(child))
            return editor;
    return nullptr;
}

// Adds look-alike tables to the fixture's description. They must be added before the editor's menu
// is filled, because the menu's entries come from the table descriptions.
class ToolsTest : public TableEditorFixture
{
protected:
    // The group items' "add" menu names the gauge types, as at the program's start.
    ToolsTest() { GaugeSetIO::registerGaugeTypes(); }

    // A second 3D table titled like the fuel twin, before it in the map, and a 2D title in
    // lower case.
    void addLookAlikes()
    {
        // Copying the existing description keeps its kind, so the twin counts as 3D without
        // setting anything else. Only the key and name differ, which is what makes the two titles
        // collide.
        auto* twin = new QuorTableDesc(*data.m_tableDescs.at("fuelMap"));
        twin->name = "aTwinMap";
        data.m_tableDescs["aTwinMap"] = twin;
        auto* lower = new QuorTableDesc(*data.m_tableDescs.at("fuelTbl"));
        lower->name = "lowerTbl";
        // The lower-case first letter is the point of this entry: it shows whether the title sort
        // tells upper from lower case.
        lower->title = "fuel lower";
        data.m_tableDescs["lowerTbl"] = lower;
    }
};
} // namespace

TEST_F(ToolsTest, MenuOfA3DTableListsThe3DTitlesSortedThenTheGroupItems)
{
    addLookAlikes();
    auto* editor = makeEditor<TableEditor>("fuelMap");
    wxMenu menu;
    editor->extendPopupMenu(&menu);
    const std::vector<wxString> top = itemLabels(menu);
    // A fatal check, because the lines below index the labels up to position 4.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], "Change Table To");
    EXPECT_EQ(top[1], "---");
    EXPECT_EQ(top[2], "add");
    EXPECT_TRUE(top[3].StartsWith("remove"));
    EXPECT_EQ(top[4], "save gauges layout");
    wxMenu* tables = menu.FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(itemLabels(*tables),
              (std::vector<wxString>{"Broken 3D", "Fuel table 3D", "Fuel table 3D", "No live value 3D"}));
    ASSERT_NE(menu.FindItemByPosition(2)->GetSubMenu(), nullptr);
    EXPECT_EQ(editor->getMenuTables().size(), 4u);

    // Both "Fuel table 3D" entries switch to the first of that title in the map.
    for (size_t position : {size_t(1), size_t(2)})
    {
        SCOPED_TRACE(position);
        // The first pass leaves the editor on "aTwinMap". Without going back to "fuelMap" the wait
        // below would already be satisfied in the second pass and the menu entry would prove
        // nothing.
        if (editor->getTableName() != "fuelMap")
            editor->changeTable("fuelMap");
        // The menu is filled again for the table now shown, so the id sent below belongs to the
        // editor's current entries and not to those of an earlier menu.
        wxMenu again;
        editor->extendPopupMenu(&again);
        const int id = again.FindItemByPosition(0)->GetSubMenu()->FindItemByPosition(position)->GetId();
        // The command goes straight to the editor's handler with the entry's id, so no menu has to
        // be popped up on screen.
        wxCommandEvent chosen(wxEVT_MENU, id);
        editor->GetEventHandler()->ProcessEvent(chosen);
        // The name is polled instead of read once, since the switch may finish after ProcessEvent
        // has returned.
        ASSERT_TRUE(EventPump::until([&] { return editor->getTableName() == "aTwinMap"; }, 3000));
        EXPECT_NE(dynamic_cast<TableEditor3D*>(editor->getTableControl()), nullptr);
    }
    delete editor;
}

TEST_F(ToolsTest, MenuOfA2DTableListsThe2DTitlesCaseSensitively)
{
    addLookAlikes();
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    wxMenu menu;
    editor->extendPopupMenu(&menu);
    wxMenu* tables = menu.FindItemByPosition(0)->GetSubMenu();
    ASSERT_NE(tables, nullptr);
    // Upper-case letters sort before lower-case ones, so "fuel lower" comes after "No live value"
    // and not beside "Fuel table". That puts "No live value" at position 2, the entry chosen
    // below, whose table is "plainTbl".
    EXPECT_EQ(itemLabels(*tables), (std::vector<wxString>{"Broken", "Fuel table", "No live value", "fuel lower"}));
    const int id = tables->FindItemByPosition(2)->GetId();
    wxCommandEvent chosen(wxEVT_MENU, id);
    editor->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_TRUE(EventPump::until([&] { return editor->getTableName() == "plainTbl"; }, 3000));

    // The grid in edit mode asks for the entries; an unbound editor offers no table and adds
    // nothing to the description.
    const size_t tablesBefore = data.m_tableDescs.size();
    auto* empty = makeEditor<TableEditor>("noSuchTable");
    wxMenu none;
    empty->extendPopupMenu(&none);
    EXPECT_EQ(none.FindItemByPosition(0)->GetSubMenu()->GetMenuItemCount(), 0u);
    // Indexing a map with operator[] inserts an entry for a missing key. An editor on
    // "noSuchTable" must look the name up without doing that, or the count would grow by one.
    EXPECT_EQ(data.m_tableDescs.size(), tablesBefore);
    delete empty;
    delete editor;
}

namespace
{
// Answers the next file dialogs, remembering what they were opened with.
class FileDialogRecorder : public wxModalDialogHook
{
public:
    // The strings are copied out while the dialog still exists, since the editor may destroy it as
    // soon as the call returns.
    struct Seen
    {
        wxString message;
        wxString directory;
        wxString wildcard;
        long style;
    };
    // The hook is active for exactly the object's lifetime, so the recorder has to be created
    // before the event that opens the dialog.
    FileDialogRecorder() { Register(); }
    ~FileDialogRecorder() override { Unregister(); }

    std::vector<Seen> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            seen.push_back({files->GetMessage(), files->GetDirectory(), files->GetWildcard(),
                            files->GetWindowStyleFlag()});
        // Any result other than wxID_NONE makes ShowModal return that value at once without
        // showing the dialog. The test therefore never waits for a user, and the editor sees a
        // cancelled choice.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

TEST_F(ToolsTest, ImportNotificationAsksForAFileInTheConfigurationFolder)
{
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    FileDialogRecorder files;
    TableEditorEvent event(17);
    editor->GetEventHandler()->ProcessEvent(event);
    ASSERT_EQ(files.seen.size(), 1u);
    EXPECT_EQ(files.seen[0].message, "Choose a file");
    // Both folders go through wxFileName::DirName, so a trailing separator on one side alone does
    // not make them differ.
    EXPECT_EQ(wxFileName::DirName(files.seen[0].directory).GetFullPath(),
              wxFileName::DirName(DirHelper::getDir(DirHelper::DIR_ECU)).GetFullPath());
    EXPECT_EQ(files.seen[0].wildcard,
              "QuorCfg files (*.quorcfg)|*.quorcfg|MSQ files (*.msq)|*.msq|Any files (*.*)|*.*");
    EXPECT_TRUE(files.seen[0].style & wxFD_OPEN);
    // Cancelled: nothing imported, nothing said.
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_TRUE(manager.getChangedCells().empty());
    delete editor;
}

namespace
{
// An editor that counts its imports instead of reading the files.
class CountingImports : public TableEditor
{
public:
    using TableEditor::TableEditor;
    // openDroppedFile reaches this override through the virtual call, so a drop is recorded
    // without reading the file. That is why the test's files can hold a single meaningless letter.
    void importFromFile(const wxString& path) override { imported.push_back(path); }
    std::vector<wxString> imported;
};
} // namespace

TEST_F(ToolsTest, DropImportsOneExistingFileOfAKnownKind)
{
    TempDir dir;
    for (const char* name : {"a.quorcfg", "b.txt", "c.msq", "d.QUORCFG", "e.ini"})
        TempDir::writeText(dir.file(name), "x");
    // "taken" is the value openDroppedFile returns and "imported" tells whether importFromFile was
    // called. They are separate because an existing file can be accepted without being imported.
    struct Case
    {
        std::vector<const char*> names;
        bool taken;
        bool imported;
    };
    // One existing file is taken whatever its extension, but only the lower-case quorcfg, txt and
    // msq are imported: "d.QUORCFG" and "e.ini" give true with no import. A missing file, two
    // files at once and an empty list are all turned down with false.
    const Case cases[] = {
        {{"a.quorcfg"}, true, true}, {{"b.txt"}, true, true},       {{"c.msq"}, true, true},
        {{"d.QUORCFG"}, true, false}, {{"e.ini"}, true, false},     {{"gone.quorcfg"}, false, false},
        {{"a.quorcfg", "b.txt"}, false, false}, {{}, false, false},
    };
    auto* editor = makeEditor<CountingImports>("fuelTbl");
    for (const Case& c : cases)
    {
        wxArrayString names;
        for (const char* name : c.names)
            names.push_back(dir.file(name));
        SCOPED_TRACE(names.empty() ? wxString("none") : names[0]);
        // One editor serves every case, so the record is emptied to make the count below belong to
        // this drop alone.
        editor->imported.clear();
        EXPECT_EQ(editor->openDroppedFile(names), c.taken);
        EXPECT_EQ(editor->imported.size(), c.imported ? 1u : 0u);
    }
    delete editor;
}

TEST_F(ToolsTest, LinkedWindowOfA2DTableShowsIts3DTwinFixedAtSixHundredCentred)
{
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    TempDir scratch;
    {
        // Its buttons fit the fixed width: GTK complains of every one squeezed.
        StderrToFile err(scratch.file("stderr.txt"));
        // The window is opened and the events pumped inside this scope, because the toolkit writes
        // its complaints while it lays out and draws. Leaving the scope ends the redirection
        // before the file is read.
        editor->openLinkedView();
        EventPump::forMs(50);
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    std::vector<UserDialogFrameBase*> frames = toolWindows(editor);
    ASSERT_EQ(frames.size(), 1u);
    UserDialogFrameBase* frame3d = frames[0];
    EXPECT_TRUE(frame3d->IsShown());
    EXPECT_EQ(buttonsNotShownWhole(frame3d), "");
    EXPECT_EQ(frame3d->GetTitle(), "Fuel table");
    const long style = frame3d->GetWindowStyleFlag();
    EXPECT_EQ(style & (wxRESIZE_BORDER | wxMAXIMIZE_BOX), 0);
    EXPECT_EQ(style & (wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
              long(wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX));
    EventPump::forMs(50);
    EXPECT_EQ(frame3d->GetSize(), wxSize(600, 600));
    const wxRect screen = wxDisplay(frame3d).GetGeometry();
    // The frame is 600 by 600, so its top left corner plus 300 each way is its centre. The
    // screen's own x and y are added below because a display need not start at 0, 0.
    const wxPoint centre = frame3d->GetScreenRect().GetPosition() + wxPoint(300, 300);
    EXPECT_NEAR(centre.x, screen.x + screen.width / 2, 30);
    EXPECT_NEAR(centre.y, screen.y + screen.height / 2, 30);
    TableEditor* twin = editorIn(frame3d);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getTableName(), "fuelMap");
    EXPECT_NE(dynamic_cast<TableEditor3D*>(twin->getTableControl()), nullptr);
    auto* panel = dynamic_cast<StaticControlPanel*>(frame3d->getControlPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindWindow(StaticControlPanel::BUTTON_IMPORT), nullptr) << "3095";
    EXPECT_NE(panel->FindWindow(StaticControlPanel::BUTTON_NEXT), nullptr);
    // Without the notice the buttons fit one line, as in any other window.
    panel->showNotice("");
    // Hiding the notice frees space but the buttons move only on a new layout, so it is requested
    // here and given time before positions are read.
    frame3d->Layout();
    EventPump::forMs(20);
    EXPECT_EQ(buttonsNotShownWhole(frame3d), "");
    // The refresh button's y stands for the whole line: each shown child of the panel must have
    // the same y, so a single wrapped button fails the test. Hidden children are skipped, since
    // their position means nothing.
    const int line = panel->FindWindow(StaticControlPanel::BUTTON_REFRESH)->GetPosition().y;
    for (wxWindow* button : panel->GetChildren())
    {
        if (button->IsShown())
        {
            EXPECT_EQ(button->GetPosition().y, line) << button->GetLabel();
        }
    }

    // A 3D table opens nothing.
    twin->openLinkedView();
    EXPECT_TRUE(toolWindows(twin).empty());
    // The tool window is a child of the editor and goes with it. The pump that follows lets events
    // still pending run before the fixture is torn down.
    delete editor;
    EventPump::forMs(20);
}

// The flags are looked up on the linked twin, not on the table whose editor opens the window. The
// first case sets both the mapper flag and 3D and must give the mapper's buttons, which fixes the
// precedence.
TEST_F(ToolsTest, LinkedWindowButtonsFollowTheMapperFlagThenTheKind)
{
    struct Case
    {
        const char* what;
        bool mapper;
        bool threeD;
        int flags;
    };
    const Case cases[] = {{"mapper", true, true, 3255}, {"3D", false, true, 3095}, {"2D", false, false, 3223}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A reference into the shared description, changed in place. The changes must come before
        // openLinkedView, which picks the window's buttons and border from them.
        QuorTableDesc& twin = *data.m_tableDescs.at("fuelMap");
        twin.useTableMapper = c.mapper;
        twin.is3D = c.threeD;
        auto* editor = makeEditor<TableEditor>("fuelTbl");
        editor->openLinkedView();
        std::vector<UserDialogFrameBase*> frames = toolWindows(editor);
        ASSERT_EQ(frames.size(), 1u);
        auto* panel = dynamic_cast<StaticControlPanel*>(frames[0]->getControlPanel());
        ASSERT_NE(panel, nullptr);
        // Each button's window id is its own bit in the flags, so the loop checks both presence
        // and absence. With 3095, bit 16 is set and window 16 must exist, while 3095 & 32 is 0 and
        // window 32 must not.
        for (int bit = 1; bit <= 2048; bit <<= 1)
            EXPECT_EQ(panel->FindWindow(bit) != nullptr, (c.flags & bit) != 0) << bit;
        // The border follows the kind alone: the mapper case is 3D too and stays fixed in size,
        // while the 2D case can be resized.
        EXPECT_EQ(frames[0]->GetWindowStyleFlag() & wxRESIZE_BORDER, c.threeD ? 0 : long(wxRESIZE_BORDER));
        delete editor;
        EventPump::forMs(20);
    }
    // The last case leaves the twin marked as 2D, so both fields are put back to a 3D table
    // without mapper.
    data.m_tableDescs.at("fuelMap")->useTableMapper = false;
    data.m_tableDescs.at("fuelMap")->is3D = true;
}

TEST_F(ToolsTest, MapperWindowCarriesTheTableOverItsTwoAxes)
{
    // Rows alternate between 100 and 110 plus the column, so a value interpolated between two
    // neighbouring rows differs from both. Cells that vary evenly or not at all would show less.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            both(cells(), r, c, 100 + 10 * (r % 2) + c);
    auto* editor = makeEditor<TableEditor>("fuelTbl");
    TableEditorEvent notification(18);
    editor->GetEventHandler()->ProcessEvent(notification);
    std::vector<UserDialogFrameBase*> frames = toolWindows(editor);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetTitle(), "Fuel table mapper");
    auto* mapper = dynamic_cast<TableMapper*>(frames[0]->getViewersController());
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->getTableNamesText(), "fuel");
    auto* panel = dynamic_cast<StaticControlPanel*>(frames[0]->getControlPanel());
    ASSERT_NE(panel, nullptr);
    // 29 is 16 + 8 + 4 + 1, so the windows with ids 1, 4, 8 and 16 must be there and those for the
    // remaining bits up to 2048 must not.
    for (int bit = 1; bit <= 2048; bit <<= 1)
        EXPECT_EQ(panel->FindWindow(bit) != nullptr, (29 & bit) != 0) << bit;
    // Fatal because field 3 is written below; there is one field for each table row.
    ASSERT_EQ(mapper->getRowAxisPanel()->getNewFields().size(), size_t(kRows));
    EXPECT_EQ(mapper->getColumnAxisPanel()->getNewFields()[1]->GetValue(), "1000");

    // Row axis 20, 30, ...: bin 3 (50) moved to 55 takes the mean of table rows 3 and 4.
    mapper->getRowAxisPanel()->getNewFields()[3]->ChangeValue("55");
    // ChangeValue sends no text event, so the new bin takes effect through this call and not while
    // it is typed.
    mapper->remap();
    // In column 2, row 3 held 100 + 10 + 2 = 112 and row 4 held 102. The new bin 55 lies halfway
    // between 50 and 60, which gives (112 + 102) / 2 = 107.
    EXPECT_DOUBLE_EQ(value(cells(), 3, 2), 107);
    // Bins are counted upwards from the lowest, but the grid puts the last table row on top. Bin 3
    // is therefore looked for in grid row kRows - 1 - 3 below.
    EXPECT_DOUBLE_EQ(value(rowAxis(), 0, 3), 55);
    // The editor's grid follows.
    ASSERT_TRUE(EventPump::until([&] { return editor->getTableControl()->getRowValue(kRows - 1 - 3) == 55; }, 3000));
    delete editor;
    EventPump::forMs(20);
    EXPECT_TRUE(modals.shown.empty());
}

namespace
{
// Firmware 1.2.3 in the program tree: two tables, one over axes of its own ("j" over "j_r" and
// "j_k"), one over shared axes ("n" over "r" and "k"), as the description's aliases name them.
constexpr const char* kAliasedIni =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [16], \"rpm\", 100, 0, 500, 9000, 0\n"
    "mapBins = array, U08, 16, [12], \"kPa\", 1, 0, 10, 250, 0\n"
    "sharedRpm = array, U08, 28, [16], \"rpm\", 100, 0, 500, 9000, 0\n"
    "sharedMap = array, U08, 44, [12], \"kPa\", 1, 0, 10, 250, 0\n"
    "page = 3\n"
    "fuel = array, U08, 0, [16x12], \"%\", 1, 0, 0, 200, 0\n"
    "spark = array, U08, 192, [16x12], \"deg\", 1, 0, 0, 200, 0\n"
    "\n"
    "[SymbolAlias]\n"
    "fuel = j\n"
    "rpmBins = j_r\n"
    "mapBins = j_k\n"
    "spark = n\n"
    "sharedRpm = r\n"
    "sharedMap = k\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "\n"
    "[TableEditor]\n"
    "table = fuelTbl, fuelMap, \"Fuel table\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = fuel\n"
    "table = sparkTbl, sparkMap, \"Spark table\"\n"
    "xBins = sharedRpm, rpm\n"
    "yBins = sharedMap, map\n"
    "zBins = spark\n";

// What a file holds: its cells by table row and column, its axes as physical values.
struct FileTable
{
    // Called with the table row first, then the column. The result is stored in one byte, so it
    // has to stay within 0 to 255.
    std::function<int(int, int)> cell;
    std::vector<double> rpm;
    std::vector<double> load;
};

// Plain bilinear interpolation over ascending axes, the ends held outside them.
double bilinear(const FileTable& file, double x, double y)
{
    // Finds the interval that holds v and how far into it v lies, from 0 to 1. The axis needs at
    // least two entries in strictly ascending order, or the division fails.
    const auto bracket = [](const std::vector<double>& axis, double v, size_t& low, double& t) {
        // Holding the ends means no extrapolation: with a file axis from 700 to 6700, a query at
        // 500 reads the value at 700 and one at 8000 the value at 6700.
        v = std::min(std::max(v, axis.front()), axis.back());
        low = 0;
        // Stopping at the last but one entry keeps low + 1 a valid index. For v equal to the last
        // of 16 entries low ends at 14 and t is 1, which still yields the end value exactly.
        while (low + 2 < axis.size() && axis[low + 1] <= v)
            ++low;
        t = (v - axis[low]) / (axis[low + 1] - axis[low]);
    };
    size_t c = 0;
    size_t r = 0;
    double tx = 0;
    double ty = 0;
    bracket(file.rpm, x, c, tx);
    bracket(file.load, y, r, ty);
    const double f00 = file.cell(int(r), int(c));
    const double f01 = file.cell(int(r), int(c) + 1);
    const double f10 = file.cell(int(r) + 1, int(c));
    const double f11 = file.cell(int(r) + 1, int(c) + 1);
    // With fileTable(), x = 1000 lies between 700 and 1100, so tx = 0.75, and y = 20 lies between
    // 15 and 27, so ty = 5/12. The corners 1, 3, 4 and 6 give 1 + 2 * 0.75 + 3 * 5/12 = 3.75.
    return (1 - tx) * (1 - ty) * f00 + tx * (1 - ty) * f01 + (1 - tx) * ty * f10 + tx * ty * f11;
}

// Sets up the target side of an import: a parsed description, an image with known values, and
// firmware details that the files must match. The helpers below build the other side, the files
// themselves.
class ImportTest : public ConfigImageFixture
{
protected:
    ImportTest()
    {
        // The file name carries the version 1.2.3, which the target and the header of the written
        // .quorcfg files carry too. The three have to change together.
        const wxString ini = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini";
        DirHelper::makePath(wxFileName(ini).GetPath());
        TempDir::writeText(ini, kAliasedIni);
        K5iniParser reader(&data, nullptr);
        reader.parseFile(ini, true);
        // Comes after the parsing and before the values, because the arrays written by name below
        // are the ones the description has just declared.
        makeImage();
        // Cells hold 10 * r + c, at most 125 for row 11 and column 15, inside the description's
        // limit of 200. expectUntouched repeats these formulas, so the two must stay in step.
        for (const char* table : {"fuel", "spark"})
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    both(table, r, c, 10 * r + c);
        for (int i = 0; i < kColumns; ++i)
        {
            both("rpmBins", 0, i, 500.0 * (i + 1));
            both("sharedRpm", 0, i, 500.0 * (i + 1));
        }
        for (int i = 0; i < kRows; ++i)
        {
            both("mapBins", 0, i, 20.0 + 10 * i);
            both("sharedMap", 0, i, 20.0 + 10 * i);
        }
        // The context is a single shared instance that an earlier test may already have created,
        // so it is made only when there is none.
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        target.setVersionString("1.2.3");
        target.setSerialNumber("v1.2_0042");
        // The address of a member is registered, not a copy, so the destructor has to clear the
        // entry before the member goes.
        QuorContextHelper::setObject("FirmwareInfo", &target);
        frame = new wxFrame(nullptr, wxID_ANY, "import", wxPoint(20, 20), wxSize(700, 500));
        frame->Show();
    }
    ~ImportTest() override
    {
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
        // Destroy on a frame only schedules the deletion, so events are pumped afterwards to let
        // it happen within this test.
        frame->Destroy();
        EventPump::forMs(10);
    }


    // Construction alone binds no table; init does that by name, with the fixture's data and
    // manager. The caller owns the editor and deletes it while the parent frame still exists.
    TableEditor* makeEditor(const wxString& table)
    {
        GaugeProperties properties;
        properties.name = table;
        auto* editor = new TableEditor(frame, wxID_ANY, nullptr, nullptr, properties);
        editor->init(table, &manager, nullptr, &data);
        return editor;
    }

    // The file's side: the arrays under the names the file gives them, with the file's bytes.
    struct FileImage
    {
        // Declared before the model, so it is destroyed after the model that was built from its
        // symbols.
        SymbolMgr symbols;
        std::unique_ptr<STDataModelSerial> model;
    };
    // Puts the cells at the start of the given page and the axes on page 1, rpm from byte 0 and
    // load from byte 16. With the default page 3 the cells and axes do not overlap; page 1 needs
    // the new offsets that writeMsq sets.
    static void fill(FileImage& image, const wxString& cells, const wxString& rpm, const wxString& load,
                     const FileTable& file, int page = 3)
    {
        image.symbols.addSymbol(Symbol::newArray(cells, kColumns, kRows, page, 0));
        Symbol* rpmAxis = Symbol::newArray(rpm, kColumns, 1, 1, 0);
        // The axis is stored in hundreds: a raw byte of 7 reads as 700, and the largest byte, 255,
        // gives the upper limit 25500.
        rpmAxis->setScaling(100, 0, 0, 25500, 0);
        image.symbols.addSymbol(rpmAxis);
        image.symbols.addSymbol(Symbol::newArray(load, kRows, 1, 1, 16));
        image.model = std::make_unique<STDataModelSerial>(image.symbols.getSymbols(), nullptr);
        // Cells are stored row by row, so row 2, column 3 goes to byte 2 * 16 + 3 = 35.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                image.model->getPage(page)[r * kColumns + c] = uint8_t(file.cell(r, c));
        for (int i = 0; i < kColumns; ++i)
            image.model->getPage(1)[i] = uint8_t(file.rpm[size_t(i)] / 100);
        for (int i = 0; i < kRows; ++i)
            image.model->getPage(1)[16 + i] = uint8_t(file.load[size_t(i)]);
    }
    // A .quorcfg of this firmware written by the program's own writer.
    wxString writeQuorCfg(const wxString& name, const wxString& cells, const wxString& rpm, const wxString& load,
                          const FileTable& file, const wxString& serial = "v1.2_0042")
    {
        FileImage image;
        fill(image, cells, rpm, load, file);
        STDataIOQuorCfg writer(*image.model);
        const wxString path = dir.file(name);
        // The serial number goes into the header text, which lets a test write a file of another
        // device. EXPECT is used because a function that returns a value cannot contain a fatal
        // gtest check.
        EXPECT_TRUE(writer.saveTo("#Version:1.2.3\n#SerialNumber:" + serial, SymbolArray(), image.symbols,
                                  path, true));
        return path;
    }
    // An MSQ file written by the program's own exporter.
    wxString writeMsq(const wxString& name, const FileTable& file)
    {
        FileImage image;
        fill(image, "veTable", "rpmBinsVE", "mapBinsVE", file, 1);
        // The exporter takes the axes after the table, page by page.
        image.symbols.find("veTable")->m_offset = 0;
        // The cells fill 16 * 12 = 192 bytes of page 1, so offsets 200 and 216 place both axes
        // clear of them and of each other.
        image.symbols.find("rpmBinsVE")->m_offset = 200;
        image.symbols.find("mapBinsVE")->m_offset = 216;
        // Moving the symbols does not move the bytes fill wrote, so a new model is built from the
        // changed symbols and all three arrays are written again at their new places.
        image.model = std::make_unique<STDataModelSerial>(image.symbols.getSymbols(), nullptr);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                image.model->getPage(1)[r * kColumns + c] = uint8_t(file.cell(r, c));
        for (int i = 0; i < kColumns; ++i)
            image.model->getPage(1)[200 + i] = uint8_t(file.rpm[size_t(i)] / 100);
        for (int i = 0; i < kRows; ++i)
            image.model->getPage(1)[216 + i] = uint8_t(file.load[size_t(i)]);
        const std::vector<int> pages{1};
        const wxString path = dir.file(name);
        // The exporter is given pointers to the symbols and the page list, both of which are
        // locals that live until the writing is done. Page 1 alone is listed because all three
        // arrays lie there.
        STDataIOMSQ exporter(&image.symbols, &pages, wxArrayString(1, &path));
        exporter.setModel(image.model.get());
        EXPECT_TRUE(exporter.writeAllData());
        return path;
    }

    // Axes from 700 to 6700 and from 15 to 147 differ from the image's 500 to 8000 and 20 to 130,
    // so kept and replaced axes can be told apart. The rpm values are multiples of 100, which
    // survive being stored as one byte.
    static FileTable fileTable()
    {
        FileTable file;
        file.cell = [](int r, int c) { return 3 * r + 2 * c + 1; };
        for (int i = 0; i < kColumns; ++i)
            file.rpm.push_back(700.0 + 400 * i);
        for (int i = 0; i < kRows; ++i)
            file.load.push_back(15.0 + 12 * i);
        return file;
    }

    // Compares with the constructor's formulas, so it holds only in tests that have not refilled
    // the arrays. A failed ASSERT leaves this helper but not the test that called it.
    void expectUntouched(const char* table, const char* rpm, const char* load)
    {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                ASSERT_DOUBLE_EQ(value(table, r, c), 10 * r + c) << r << "," << c;
        for (int i = 0; i < kColumns; ++i)
            ASSERT_DOUBLE_EQ(value(rpm, 0, i), 500.0 * (i + 1));
        for (int i = 0; i < kRows; ++i)
            ASSERT_DOUBLE_EQ(value(load, 0, i), 20.0 + 10 * i);
    }

    TempDir dir;
    FirmwareInfo target;
    wxFrame* frame = nullptr;
};
} // namespace

// Each file is imported into the 2D and the 3D editor, and both formats must lead to the same
// result although the MSQ file calls its arrays by other names.
TEST_F(ImportTest, OwnColumnAxisReplacesCellsRowsReversedAndBothAxes)
{
    const FileTable file = fileTable();
    for (const char* name : {"own.quorcfg", "own.msq"})
    {
        SCOPED_TRACE(name);
        const wxString path = wxString(name).EndsWith(".msq") ? writeMsq(name, file)
                                                              : writeQuorCfg(name, "j", "j_r", "j_k", file);
        for (const char* kind : {"fuelTbl", "fuelMap"})
        {
            SCOPED_TRACE(kind);
            // The previous pass has already imported the same values, so the arrays are set back
            // first; otherwise an import that did nothing would pass.
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    both("fuel", r, c, 10 * r + c);
            for (int i = 0; i < kColumns; ++i)
                both("rpmBins", 0, i, 500.0 * (i + 1));
            for (int i = 0; i < kRows; ++i)
                both("mapBins", 0, i, 20.0 + 10 * i);
            TableEditor* editor = makeEditor(kind);
            ASSERT_NE(editor->getTableControl(), nullptr);
            editor->importFromFile(path);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    ASSERT_DOUBLE_EQ(value("fuel", r, c), file.cell(r, c)) << r << "," << c;
            for (int i = 0; i < kColumns; ++i)
                EXPECT_DOUBLE_EQ(value("rpmBins", 0, i), file.rpm[size_t(i)]);
            for (int i = 0; i < kRows; ++i)
                EXPECT_DOUBLE_EQ(value("mapBins", 0, i), file.load[size_t(i)]);
            // The grid shows the table's last row at the top.
            ASSERT_TRUE(EventPump::until(
                [&] { return editor->getTableControl()->getCellValue(0, 1) == file.cell(kRows - 1, 1); }, 3000));
            // Grid row 0 is table row 11, whose load is 15 + 12 * 11 = 147. The cell awaited just
            // above is 3 * 11 + 2 * 1 + 1 = 36.
            EXPECT_EQ(editor->getTableControl()->getRowValue(0), int(file.load.back()));
            EXPECT_TRUE(modals.shown.empty());
            delete editor;
        }
    }
    EXPECT_TRUE(receiver.taken.empty()) << "offline: nothing sent";
}

TEST_F(ImportTest, SharedColumnAxisKeepsTheAxesAndResamplesTheCellsOntoThem)
{
    const FileTable file = fileTable();
    const wxString path = writeQuorCfg("shared.quorcfg", "n", "r", "k", file);
    for (const char* kind : {"sparkTbl", "sparkMap"})
    {
        SCOPED_TRACE(kind);
        // Only the cells are set back for each kind. The axes are left alone on purpose, since the
        // import must not have touched them.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                both("spark", r, c, 10 * r + c);
        TableEditor* editor = makeEditor(kind);
        LogCapture log;
        editor->importFromFile(path);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                // The query points are the table's own axis values, not the file's. For row 0,
                // column 1 that is 1000 and 20, expected 3.75, so a stored 4 passes; the small
                // extra tolerance covers exact halves.
                const double expected = bilinear(file, 500.0 * (c + 1), 20.0 + 10 * r);
                // The cells keep the table's digits: whole numbers.
                ASSERT_NEAR(value("spark", r, c), expected, 0.5 + 1e-9) << r << "," << c;
            }
        for (int i = 0; i < kColumns; ++i)
            EXPECT_DOUBLE_EQ(value("sharedRpm", 0, i), 500.0 * (i + 1));
        for (int i = 0; i < kRows; ++i)
            EXPECT_DOUBLE_EQ(value("sharedMap", 0, i), 20.0 + 10 * i);
        // The 3D view's own axes are copied: they still show.
        EXPECT_EQ(editor->getTableControl()->getColumnValue(3), 2000);
        // Grid row 0 is the last table row again: 20 + 10 * 11 = 130. Column 3 above is 500 * 4 =
        // 2000.
        EXPECT_EQ(editor->getTableControl()->getRowValue(0), 130);
        EXPECT_TRUE(modals.shown.empty());
        delete editor;
    }
}

TEST_F(ImportTest, FileWithoutTheTableOrRefusedChangesNothingAndSaysSo)
{
    const FileTable file = fileTable();
    struct Case
    {
        const char* what;
        wxString path;
        const char* table;
        const char* says;
    };
    // The files are written while this array is being built. The first holds "n" where the fuel
    // table needs "j"; the second holds the cells but names its axes differently, and without them
    // nothing can be resampled; the third has a serial number unlike the target's.
    const Case cases[] = {
        {"other table", writeQuorCfg("other.quorcfg", "n", "r", "k", file), "fuelTbl", "holds no values"},
        {"no axes for the resampling", writeQuorCfg("noaxes.quorcfg", "n", "x_r", "x_k", file), "sparkTbl",
         "holds no values"},
        {"another device's", writeQuorCfg("orbel.quorcfg", "j", "j_r", "j_k", file, "r1_7"), "fuelTbl",
         "could not be imported"},
        {"missing", dir.file("gone.quorcfg"), "fuelTbl", "could not be imported"},
        // Refused or read as holding nothing: either way the user hears of it.
        {"not a configuration", dir.file("junk.msq"), "fuelTbl", ""},
    };
    // The array above took only the path, so the junk file has to be written before the loop
    // reaches its case.
    TempDir::writeText(dir.file("junk.msq"), "\x01\x02 not xml");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Messages add up in the fixture, so the list is emptied to make the count of one below
        // refer to this import.
        modals.shown.clear();
        TableEditor* editor = makeEditor(c.table);
        editor->importFromFile(c.path);
        // Both tables are checked in each case, so a refused import that wrote into the wrong
        // table would be caught as well.
        expectUntouched("fuel", "rpmBins", "mapBins");
        expectUntouched("spark", "sharedRpm", "sharedMap");
        EXPECT_TRUE(manager.getChangedCells().empty());
        // Exactly one message is wanted, and the check is fatal because the lines below read the
        // first entry. The message must also contain the file's path.
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].caption, "Import");
        EXPECT_NE(modals.shown[0].message.Find(c.says), wxNOT_FOUND) << modals.shown[0].message;
        EXPECT_NE(modals.shown[0].message.Find(c.path), wxNOT_FOUND);
        delete editor;
    }
}
