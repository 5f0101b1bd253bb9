/*
 * Drives the table mapper dialog from a description text through to the configuration image. The
 * first fixture reads an ini with two axes and several tables, fills the image with values that
 * make interpolated results easy to predict, and puts a mapper into a visible frame. Tests type
 * new bins into the axis panels' fields, call remap() and then read the image back, along with the
 * manager's changed cells and the recorded message boxes. Later tests open the mapper through the
 * dialog factory and the menu. The last one uses a second fixture with longer axes to check
 * scrolling and layout.
 */
#include "tuning/tables/TableMapper.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/TblMapDesc.h"
#include "tuning/editors/StaticControlPanel.h"
#include "shell/gui/UserDialogManager.h"
#include "tuning/tables/STArrayViewerPanel.h"
#include "tuning/tables/STMapperViewer.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "DescriptionsMenu.h"
#include "tuning/editors/ConfigImageFixture.h"
#include "tuning/editors/DescriptionText.h"
#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <set>

namespace
{
// Three 4 x 3 tables, a scalar and a 2 x 2 array on one page over a 4-bin rpm axis and a
// 3-bin load axis, and the mapper of the three tables as the description's reader makes it.
constexpr const char* kMapperIni =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [4], \"rpm\", 100, 0, 0, 25500, 0\n"
    "mapBins = array, U08, 4, [3], \"kPa\", 1, 0, 0, 255, 0\n"
    "fuel = array, U08, 10, [4x3], \"%\", 1, 0, 0, 255, 0\n"
    "spark = array, U08, 30, [4x3], \"deg\", 1, 0, 0, 255, 0\n"
    "trim = array, U08, 50, [4x3], \"%\", 1, 0, 0, 255, 0\n"
    "reqFuel = scalar, U08, 70, \"ms\", 1, 0, 0, 255, 0\n"
    "square = array, U08, 80, [2x2], \"\", 1, 0, 0, 255, 0\n"
    "\n"
    "[Menu]\n"
    "menu = Tuning\n"
    "subMenu = veMapper, \"Fuel bins\", 0\n"
    "\n"
    "[TableMapper]\n"
    "name = veMapper\n"
    "yBins = mapBins, \"Load\"\n"
    "xBins = rpmBins, \"Speed\"\n"
    "zBins = fuel, spark, trim\n";

// Cells are addressed as (row, column) with the load axis giving the rows, so the description's
// [4x3] reads as four columns by three rows.
constexpr int kColumns = 4;
constexpr int kRows = 3;

class TableMapperTest : public ConfigImageFixture
{
protected:
    TableMapperTest()
    {
        // The description comes first, because the writes below address their symbols by the names
        // it declares.
        DescriptionText::read(data, "mapper.ini", kMapperIni);
        makeImage();
        // 1000 to 4000 rpm are whole multiples of the axis scale of 100, so a U08 cell holds them
        // without rounding.
        for (int c = 0; c < kColumns; ++c)
            both("rpmBins", 0, c, 1000.0 * (c + 1));
        const double loads[kRows] = {20, 60, 100};
        for (int r = 0; r < kRows; ++r)
            both("mapBins", 0, r, loads[r]);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                // The tables are linear along the rows but with different slopes: fuel rises by 10
                // a row, spark by 20, and trim falls by 10. An interpolated row is therefore
                // simple to predict, and a result stored into the wrong table shows up.
                both("fuel", r, c, 10 * r + c);
                both("spark", r, c, 100 + 20 * r + 2 * c);
                both("trim", r, c, 50 - 10 * r + c);
            }
        frame = new wxFrame(nullptr, wxID_ANY, "mapper", wxPoint(30, 30), wxSize(600, 500));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
    }
    ~TableMapperTest() override
    {
        // Destroy() only schedules the deletion of a top-level window. Pumping events lets the
        // frame and any mapper still in it go now, while the manager in the base fixture still
        // exists.
        frame->Destroy();
        EventPump::forMs(10);
    }

    // Refers to the description's own object, so a test that wants other tables or axes changes a
    // copy. A missing name makes at() throw.
    TblMapDesc& described() { return *data.m_tableMapperDescs.at("veMapper"); }

    // The mapper is a child of the frame and is deleted with it unless a test deletes it earlier.
    // Layout() gives it its real size and position at once, which the position checks rely on.
    TableMapper* makeMapper(const TblMapDesc& descriptor)
    {
        auto* mapper = new TableMapper(frame, descriptor, &manager, &data.getSymbolMgr());
        frame->GetSizer()->Add(mapper, 1, wxEXPAND);
        frame->Layout();
        return mapper;
    }
    static void typeNew(STArrayViewerPanel* panel, int index, const wxString& text)
    {
        // ChangeValue() sends no text event, so the new bin just sits in the field until remap()
        // takes it from there.
        panel->getNewFields().at(size_t(index))->ChangeValue(text);
    }
    // Flattens a 4 x 3 table row by row, cell (r, c) landing at 4 * r + c, so that a whole table
    // can be compared before and after a remap.
    std::vector<double> tableOf(const char* name)
    {
        std::vector<double> cells;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                cells.push_back(value(name, r, c));
        return cells;
    }

    wxFrame* frame = nullptr;
};

// Looks at direct children only and wants the exact label. The result is null when there is no
// such box.
wxStaticBox* findBox(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            if (box->GetLabel() == label)
                return box;
    return nullptr;
}
} // namespace

TEST_F(TableMapperTest, ThreeTablesShowTheAxesSideBySideAndTheirNamesInABoldBox)
{
    // Capturing starts before the mapper is made, since the line counted further down is written
    // while it builds its controls.
    LogCapture log;
    TableMapper* mapper = makeMapper(described());
    EventPump::forMs(20);
    STArrayViewerPanel* y = mapper->getRowAxisPanel();
    STArrayViewerPanel* x = mapper->getColumnAxisPanel();
    ASSERT_TRUE(y && x);
    EXPECT_LT(y->GetScreenPosition().x, x->GetScreenPosition().x) << "Y left, X right";
    EXPECT_NE(findBox(y, "Load"), nullptr);
    EXPECT_NE(findBox(x, "Speed"), nullptr);
    ASSERT_EQ(y->getNewFields().size(), size_t(kRows));
    ASSERT_EQ(x->getNewFields().size(), size_t(kColumns));
    EXPECT_EQ(y->getCurrentFields()[1]->GetValue(), "60");
    // The new fields start out with the current bins, so a remap without typing asks for the axes
    // as they already are.
    EXPECT_EQ(x->getNewFields()[3]->GetValue(), "4000");

    wxStaticBox* tables = findBox(mapper, "Tables");
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The loop keeps the last static text among the mapper's direct children, which is expected to
    // be the list of table names.
    wxStaticText* names = nullptr;
    for (wxWindow* child : mapper->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            names = text;
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetLabel(), "fuel\nspark\ntrim");
    EXPECT_EQ(names->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The sum less one is the last pixel row of the axis panel, so the box may start directly
    // under it but not overlap it.
    EXPECT_GT(tables->GetScreenPosition().y, y->GetScreenPosition().y + y->GetSize().y - 1) << "below the axes";

    // Both panels, then one viewer per table, all at the manager.
    ASSERT_EQ(mapper->getViewers().size(), 5u);
    // The cast turns the panel pointer into its viewer base, the type the mapper's list holds.
    EXPECT_EQ(mapper->getViewers()[0], static_cast<STDataViewerBase*>(y));
    EXPECT_EQ(mapper->getViewers()[1], static_cast<STDataViewerBase*>(x));
    EXPECT_EQ(mapper->getTableViewers().size(), 3u);
    EXPECT_EQ(manager.getViewers().size(), 5u);
    EXPECT_EQ(log.count("TableMapper::buildGUI() - spark\n row = 3; col = 4"), 1u);
    // Refresh on a connected ECU reads the page every one of them is on.
    for (STDataViewerBase* viewer : mapper->getViewers())
        viewer->requestRead();
    EXPECT_EQ(manager.getPagesToRead(), std::set<int>{1});
    EXPECT_TRUE(modals.shown.empty());

    // The frame's destruction takes every viewer off the manager.
    frame->GetSizer()->Detach(mapper);
    // Deletion is immediate, so the manager's list can be checked on the next line without pumping
    // events.
    delete mapper;
    EXPECT_TRUE(manager.getViewers().empty());
}

// Used as a printf format, this name would make %s and %n look for arguments that were not passed.
// It has to appear in the log literally, and just once, although no symbol is found for it.
TEST_F(TableMapperTest, NameWithFormatCharactersIsLoggedAsItStands)
{
    TblMapDesc odd;
    odd.ySymbol = "mapBins";
    odd.xSymbol = "rpmBins";
    odd.tables.push_back("%s%n");
    LogCapture log;
    TableMapper* mapper = makeMapper(odd);
    EXPECT_TRUE(mapper->getTableViewers().empty()) << "no such symbol: no viewer";
    EXPECT_EQ(log.countContaining("%s%n"), 1u);
}

TEST_F(TableMapperTest, EqualAxesLeaveEveryTableAsItWas)
{
    TableMapper* mapper = makeMapper(described());
    const std::vector<double> fuel = tableOf("fuel");
    const std::vector<double> spark = tableOf("spark");
    const std::vector<double> trim = tableOf("trim");
    // Nothing was typed, so the new bins equal the old ones. Beyond equal values the test wants no
    // changed cells, as there would otherwise be something to send after a remap that did nothing.
    mapper->remap();
    EventPump::forMs(20);
    EXPECT_EQ(tableOf("fuel"), fuel);
    EXPECT_EQ(tableOf("spark"), spark);
    EXPECT_EQ(tableOf("trim"), trim);
    EXPECT_TRUE(manager.getChangedCells().empty());
    EXPECT_TRUE(modals.shown.empty());
}

// The load bins go from 20, 60, 100 to 20, 80, 100. Since 80 lies midway between the old 60 and
// 100, row 1 becomes the mean of old rows 1 and 2; in column 2 fuel gets (12 + 22) / 2 = 17 and
// trim (42 + 32) / 2 = 37. Rows 0 and 2 keep their bins and so their values.
TEST_F(TableMapperTest, InnerLoadBinMovedHalfWayMakesItsRowTheMeanOfItAndTheNext)
{
    TableMapper* mapper = makeMapper(described());
    typeNew(mapper->getRowAxisPanel(), 1, "80");
    mapper->remap();
    for (int c = 0; c < kColumns; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(value("fuel", 0, c), c);
        EXPECT_DOUBLE_EQ(value("fuel", 1, c), ((10 + c) + (20 + c)) / 2.0);
        EXPECT_DOUBLE_EQ(value("fuel", 2, c), 20 + c);
        EXPECT_DOUBLE_EQ(value("spark", 1, c), ((120 + 2 * c) + (140 + 2 * c)) / 2.0);
        EXPECT_DOUBLE_EQ(value("trim", 1, c), ((40 + c) + (30 + c)) / 2.0);
    }
    EXPECT_DOUBLE_EQ(value("mapBins", 0, 1), 80);
    // The axis nobody typed into keeps its bins.
    EXPECT_DOUBLE_EQ(value("rpmBins", 0, 2), 3000);
    // The refresh after it shows the new axis as the current one too.
    ASSERT_TRUE(EventPump::until([&] { return mapper->getRowAxisPanel()->getCurrentFields()[1]->GetValue() == "80"; },
                                 3000));
    EXPECT_TRUE(receiver.taken.empty()) << "nothing goes to the ECU before Send";
}

// A remap is all or nothing: both axes have to pass before anything is stored. The cases break one
// rule each, namely the lower end, the upper end and the rising order, and expect a single message
// naming the value and the limit it missed.
TEST_F(TableMapperTest, RefusedNewAxisChangesNoAxisAndNoTable)
{
    struct Case
    {
        const char* what;
        bool rowAxis;
        int index;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"first X below the first", false, 0, "900", "Value( 900 ) is lesser than minimum( 1000 )!!!"},
        {"last Y above the last", true, 2, "120", "Value( 120 ) is greater than maximum( 100 )!!!"},
        {"X falls", false, 1, "3500", "Value( 3500 ) is greater than next( 3000 )!!!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The recorder lives through the whole loop, so it is emptied for the count of one message
        // to hold per case.
        modals.shown.clear();
        TableMapper* mapper = makeMapper(described());
        const std::vector<double> fuel = tableOf("fuel");
        // A valid change on the other axis must not get through either.
        typeNew(c.rowAxis ? mapper->getColumnAxisPanel() : mapper->getRowAxisPanel(), 1, c.rowAxis ? "2500" : "50");
        // The bad value goes to the axis the case names; the other axis has just received 2500 or
        // 50, both of which lie between their neighbours.
        typeNew(c.rowAxis ? mapper->getRowAxisPanel() : mapper->getColumnAxisPanel(), c.index, c.typed);
        mapper->remap();
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].caption, "TableMapper Error");
        EXPECT_EQ(modals.shown[0].message, c.message);
        EXPECT_EQ(tableOf("fuel"), fuel);
        // These are the bins the cases tried to change, the valid ones on the other axis included.
        EXPECT_DOUBLE_EQ(value("rpmBins", 0, 0), 1000);
        EXPECT_DOUBLE_EQ(value("rpmBins", 0, 1), 2000);
        EXPECT_DOUBLE_EQ(value("mapBins", 0, 1), 60);
        EXPECT_DOUBLE_EQ(value("mapBins", 0, 2), 100);
        EXPECT_TRUE(manager.getChangedCells().empty());
        // The mapper goes before the next case makes its own, so that two of them do not share the
        // frame and the manager.
        frame->GetSizer()->Detach(mapper);
        delete mapper;
    }
}

// Both viewers must re-sample the old values. Were the second to start from the first one's
// result, cell (1, 2) would come out as (17 + 22) / 2 = 19.5 instead of (12 + 22) / 2 = 17.
TEST_F(TableMapperTest, TableListedTwiceGetsTwoViewersThatStoreTheSameResult)
{
    TblMapDesc twice = described();
    twice.tables.clear();
    twice.tables.push_back("fuel");
    twice.tables.push_back("fuel");
    TableMapper* mapper = makeMapper(twice);
    ASSERT_EQ(mapper->getTableViewers().size(), 2u);
    EXPECT_EQ(mapper->getTableNamesText(), "fuel\nfuel");
    typeNew(mapper->getRowAxisPanel(), 1, "80");
    mapper->remap();
    EXPECT_EQ(mapper->getTableViewers()[0]->getValues().getValue(1, 2),
              mapper->getTableViewers()[1]->getValues().getValue(1, 2));
    EXPECT_DOUBLE_EQ(value("fuel", 1, 2), 17);
}

TEST_F(TableMapperTest, MissingNamesUnusableAxesAndScalarsChangeNothingOutsideTheirSymbols)
{
    // A table the description lacks is left out; the scalar is carried but never re-sampled.
    TblMapDesc mixed = described();
    mixed.tables.clear();
    // One usable table, one unknown name, a scalar, and an array whose 2 x 2 shape does not fit
    // the 3 x 4 axes.
    for (const char* name : {"fuel", "noSuchTable", "reqFuel", "square"})
        mixed.tables.push_back(name);
    both("reqFuel", 0, 0, 9);
    for (int i = 0; i < 4; ++i)
        both("square", i / 2, i % 2, 200 + i);
    TableMapper* mapper = makeMapper(mixed);
    // The unknown name is missing from the shown list as well, while the scalar and the small
    // array are listed.
    EXPECT_EQ(mapper->getTableNamesText(), "fuel\nreqFuel\nsquare");
    typeNew(mapper->getRowAxisPanel(), 1, "80");
    mapper->remap();
    // Row 1 now stands for a load of 80, so the cell is (10 + 20) / 2; the odd entries in the list
    // do not keep fuel from being re-sampled.
    EXPECT_DOUBLE_EQ(value("fuel", 1, 0), 15);
    EXPECT_DOUBLE_EQ(value("reqFuel", 0, 0), 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(value("square", i / 2, i % 2), 200 + i) << "not laid out on these axes";
    // The bytes after the scalar and around the small array stay as they were.
    EXPECT_EQ(working->getRawData(1, 71), 0);
    EXPECT_EQ(working->getRawData(1, 84), 0);
    frame->GetSizer()->Detach(mapper);
    delete mapper;

    // An axis that is no one-row array (or no symbol at all) re-samples nothing.
    for (const char* axis : {"square", "noSuchAxis"})
    {
        SCOPED_TRACE(axis);
        TblMapDesc flat = described();
        flat.ySymbol = axis;
        TableMapper* broken = makeMapper(flat);
        // The first half has already re-sampled fuel, so the reference is read anew here rather
        // than computed from the fixture's formula.
        const std::vector<double> fuel = tableOf("fuel");
        // 2500 would be a valid bin on the intact speed axis. With the other axis unusable it must
        // not be stored either.
        typeNew(broken->getColumnAxisPanel(), 1, "2500");
        broken->remap();
        EXPECT_EQ(tableOf("fuel"), fuel);
        EXPECT_DOUBLE_EQ(value("rpmBins", 0, 1), 2000);
        frame->GetSizer()->Detach(broken);
        delete broken;
    }
    // Missing names and unusable axes are passed over without a message box, unlike the refused
    // bins.
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(TableMapperTest, DescriptionsMapperOpensInAFrameWithItsRemapButton)
{
    UserDialogFrameFactory factory(TempDir().file("layout.db"));
    UserDialogFrameServices services;
    services.description = &data;
    services.dataMgr = &manager;
    UserDialogFrameIF* made = factory.createDialogFrame(&described(), services);
    // This local hides the fixture's frame of the same name, which the fixture still destroys by
    // itself.
    auto* frame = dynamic_cast<UserDialogFrame*>(made);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "veMapper");
    EXPECT_TRUE(frame->IsShown());
    auto* mapper = dynamic_cast<TableMapper*>(frame->getViewersController());
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->m_dialogName, "veMapper");
    EXPECT_EQ(mapper->GetParent(), frame);
    auto* panel = dynamic_cast<StaticControlPanel*>(frame->getControlPanel());
    ASSERT_NE(panel, nullptr);
    for (int id : {1, 2, 4, 8, 16, 1024, 2048})
        EXPECT_NE(panel->FindWindow(id), nullptr) << id;
    for (int id : {32, 64, 128})
        EXPECT_EQ(panel->FindWindow(id), nullptr) << id;
    EXPECT_EQ(mapper->getRowAxisPanel()->getNewFields()[2]->GetValue(), "100");

    // The panel's Remap reaches the mapper.
    typeNew(mapper->getRowAxisPanel(), 1, "80");
    // The event is processed synchronously through the button's own handler, so the re-sampled
    // cell can be checked directly afterwards.
    wxCommandEvent press(wxEVT_BUTTON, StaticControlPanel::BUTTON_REMAP);
    panel->FindWindow(StaticControlPanel::BUTTON_REMAP)->GetEventHandler()->ProcessEvent(press);
    EXPECT_DOUBLE_EQ(value("fuel", 1, 0), 15);
    // The viewers leave the manager when the frame is really deleted, which happens while the
    // events are pumped.
    frame->Destroy();
    EventPump::forMs(20);
    EXPECT_TRUE(manager.getViewers().empty());
}

TEST_F(TableMapperTest, DescriptionsMenuEntryOpensTheMapper)
{
    DescriptionsMenu menu(frame, &data, &manager, "1.0");
    ASSERT_TRUE(menu.enabled("veMapper"));
    auto* opened = menu.choose("veMapper");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "veMapper");
    auto* mapper = dynamic_cast<TableMapper*>(opened->getViewersController());
    ASSERT_NE(mapper, nullptr);
    // The mapper works with the menu's own dialog manager, not with one of its own.
    EXPECT_EQ(mapper->getDialogManager(), &menu.dialogs);
    EXPECT_EQ(mapper->getTableNamesText(), "fuel\nspark\ntrim");
    EXPECT_TRUE(modals.shown.empty());
}

namespace
{
// Axes of 40 and 24 bins: more rows than any screen of the tests shows at once.
constexpr const char* kTallMapperIni =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [24], \"rpm\", 100, 0, 0, 25500, 0\n"
    "mapBins = array, U08, 24, [40], \"kPa\", 1, 0, 0, 255, 0\n"
    "fuel = array, U08, 64, [24x40], \"%\", 1, 0, 0, 255, 0\n"
    "\n"
    "[TableMapper]\n"
    "name = tallMapper\n"
    "yBins = mapBins, \"Load\"\n"
    "xBins = rpmBins, \"Speed\"\n"
    "zBins = fuel\n";

// Only the axes get values, because the test looks at layout and not at re-sampling. There is no
// frame here; the test opens one through the factory.
class TallTableMapperTest : public ConfigImageFixture
{
protected:
    TallTableMapperTest()
    {
        DescriptionText::read(data, "tall.ini", kTallMapperIni);
        makeImage();
        // The loads run from 10 to 205 and so stay within a U08 at scale 1.
        for (int r = 0; r < 40; ++r)
            both("mapBins", 0, r, 5 * r + 10);
        for (int c = 0; c < 24; ++c)
            both("rpmBins", 0, c, 250.0 * (c + 2));
        // As a loaded configuration: the frame shows the lists rather than the notice of none.
        manager.setHasConfiguration(true);
    }
};
} // namespace

// A frame too low for all the bins on the screen: it lies within the work area, the lists
// scroll over every row and show only whole ones, and the tables' names and the buttons below
// them are in view, uncut.
TEST_F(TallTableMapperTest, ListsLongerThanTheScreenScrollWholeRowsWithTheNamesAndButtonsInView)
{
    UserDialogFrameFactory factory(TempDir().file("layout.db"));
    UserDialogFrameServices services;
    services.description = &data;
    services.dataMgr = &manager;
    auto* frame = dynamic_cast<UserDialogFrame*>(
        factory.createDialogFrame(data.m_tableMapperDescs.at("tallMapper"), services));
    ASSERT_NE(frame, nullptr);
    auto* mapper = dynamic_cast<TableMapper*>(frame->getViewersController());
    ASSERT_NE(mapper, nullptr);
    wxScrolledWindow* lists = mapper->getAxesArea();
    ASSERT_NE(lists, nullptr);
    // The client area leaves out what the desktop reserves for panels and task bars.
    const wxRect area = wxDisplay(0u).GetClientArea();
    // The window manager may place and size the frame some time after it is shown, so the
    // condition is polled instead of tested once.
    ASSERT_TRUE(EventPump::until([&] { return area.Contains(frame->GetScreenRect()); }, 3000))
        << frame->GetScreenRect().y << " " << frame->GetScreenRect().height << " on " << area.height;
    EventPump::forMs(100);

    const std::vector<wxTextCtrl*>& rows = mapper->getRowAxisPanel()->getNewFields();
    ASSERT_EQ(rows.size(), 40u);
    // The distance between the tops of two neighbouring fields is the height of one row with its
    // gap.
    const int step = rows[1]->GetScreenPosition().y - rows[0]->GetScreenPosition().y;
    ASSERT_GT(step, 0);
    const int shown = lists->GetClientSize().y;
    EXPECT_LT(shown, lists->GetVirtualSize().y) << "all forty rows on the screen: nothing to check";
    EXPECT_GE(shown / step, 3);
    // Scrolled to the end the last row is reachable and whole.
    lists->Scroll(0, lists->GetVirtualSize().y);
    EventPump::forMs(50);
    // Both rectangles are in screen coordinates, as the field and the scrolled window have
    // different parents.
    const wxRect last(rows.back()->GetScreenPosition(), rows.back()->GetSize());
    const wxRect view(lists->GetScreenPosition(), lists->GetClientSize());
    EXPECT_TRUE(view.Contains(last)) << last.y << "+" << last.height << " in " << view.y << "+" << view.height;

    const wxRect client(frame->GetScreenPosition(), frame->GetClientSize());
    wxStaticBox* tables = findBox(mapper, "Tables");
    ASSERT_NE(tables, nullptr);
    EXPECT_TRUE(client.Contains(wxRect(tables->GetScreenPosition(), tables->GetSize())));
    // A sizer short of room can give a control less than its best size, which would cut the text
    // without moving the box out of view.
    EXPECT_GE(tables->GetSize().y, tables->GetBestSize().y) << "the names' box is cut";
    // The name stands clear of the box's frame, which GTK draws inside the box's edges.
    wxStaticText* names = nullptr;
    for (wxWindow* child : mapper->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            names = text;
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetLabel(), "fuel");
    const wxRect box(tables->GetScreenPosition(), tables->GetSize());
    const wxRect name(names->GetScreenPosition(), names->GetSize());
    EXPECT_GE(names->GetSize().y, names->GetBestSize().y);
    // Keeps at least four pixels between the two bottom edges: a name ending at 100 needs a box
    // reaching 104 or further.
    EXPECT_LE(name.GetBottom() + 4, box.GetBottom()) << name.GetBottom() << " in a box to " << box.GetBottom();
    auto* panel = dynamic_cast<StaticControlPanel*>(frame->getControlPanel());
    ASSERT_NE(panel, nullptr);
    wxWindow* remap = panel->FindWindow(StaticControlPanel::BUTTON_REMAP);
    ASSERT_NE(remap, nullptr);
    EXPECT_TRUE(client.Contains(wxRect(remap->GetScreenPosition(), remap->GetSize())));
    frame->Destroy();
    EventPump::forMs(20);
}
