// The tables' 3D views in the running main window against the simulated K5 of the shipped
// sample firmware: reached from the Tuning menu and with G from the grid, they show and draw
// the ECU's table; their keys, typed through X, step cells that are stored, sent and burned
// like the grid's, show the key card, and turn the picture for the next time.
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/STViewerTable.h"
#include "tuning/tables/STViewerTableColHeader.h"
#include "tuning/tables/STViewerTableRowHeader.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/tables/TableEditor3D.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/SampleK5Window.h"
#include "support/XWindowOf.h"

#include <wx/bitmap.h>

// Last: its macros (None, Bool, Status) would spoil the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using TableSurfaceEcuTest = SampleK5Window;

// The table editor of the window itself, not of a window it owns.
TableEditor* editorIn(wxWindow* window)
{
    std::vector<TableEditor*> editors;
    if (window != nullptr)
        WindowLookup::collect(window, editors);
    for (TableEditor* editor : editors)
        if (wxGetTopLevelParent(editor) == window)
            return editor;
    return nullptr;
}

// The shown top-level window whose table editor has the table of that name in a control of
// the kind; the grid and the 3D view of a table carry the same title.
template <class Control>
wxTopLevelWindow* windowHolding(const wxString& table)
{
    for (wxWindow* w : wxTopLevelWindows)
    {
        auto* window = dynamic_cast<wxTopLevelWindow*>(w);
        if (window == nullptr || !window->IsShown())
            continue;
        if (TableEditor* editor = editorIn(window))
            if (editor->getTableName() == table && dynamic_cast<Control*>(editor->getTableControl()) != nullptr)
                return window;
    }
    return nullptr;
}

template <class Control>
Control* controlIn(wxWindow* window)
{
    TableEditor* editor = editorIn(window);
    return editor ? dynamic_cast<Control*>(editor->getTableControl()) : nullptr;
}

// The keyboard to the window, as a window manager gives it on a click on the title bar; the
// table control of the window must then have it without being clicked.
bool focusOn(wxTopLevelWindow* window, wxWindow* control)
{
    window->Raise();
    // By its X window: the two windows of one table share a title.
    const unsigned long id = xWindowOf(window);
    if (id == 0 || !CanvasProbes::xdotool("windowfocus --sync " + std::to_string(id)))
        return false;
    return EventPump::until([&] { return control->HasFocus(); }, 2000);
}

// How many of the control's pixels on the screen are brighter than the view's black ground,
// read from the X server itself (the toolkit's screen copy can lag behind). The window must
// be on top.
int litPixels(wxWindow* control)
{
    int lit = 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return lit;
    // Clipped to the screen: X refuses a rectangle reaching beyond it.
    const wxRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)));
    const wxRect area = wxRect(control->ClientToScreen(wxPoint(0, 0)), control->GetClientSize()).Intersect(screen);
    XImage* image = area.IsEmpty() ? nullptr
                                   : XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                                               unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
    if (image != nullptr)
    {
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
                if (r + g + b > 30)
                    ++lit;
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return lit;
}

// The control shows the ECU's cells, the table's last row first, and its axes.
::testing::AssertionResult showsTheEcu(TableEditorIF* control, STDataMgrFacade* data, const TableEditor* editor)
{
    const Symbol& cells = editor->getTableViewer()->m_symbol;
    const Symbol& rows = editor->getRowHeader()->m_symbol;
    const Symbol& columns = editor->getColHeader()->m_symbol;
    const int rowCount = cells.m_shape[1];
    const int columnCount = cells.m_shape[0];
    if (control->getRowCount() != rowCount || control->getColumnCount() != columnCount)
        return ::testing::AssertionFailure() << control->getRowCount() << " x " << control->getColumnCount();
    for (int r = 0; r < rowCount; ++r)
    {
        if (control->getRowValue(rowCount - 1 - r) != int(std::lround(double(data->getEcuValue(rows, 0, r)))))
            return ::testing::AssertionFailure() << "row axis " << r;
        for (int c = 0; c < columnCount; ++c)
            if (control->getCellValue(rowCount - 1 - r, c) != double(data->getEcuValue(cells, r, c)))
                return ::testing::AssertionFailure() << "cell " << r << ", " << c << ": "
                                                     << control->getCellValue(rowCount - 1 - r, c) << " for "
                                                     << double(data->getEcuValue(cells, r, c));
    }
    for (int c = 0; c < columnCount; ++c)
        if (control->getColumnValue(c) != int(std::lround(double(data->getEcuValue(columns, 0, c)))))
            return ::testing::AssertionFailure() << "column axis " << c;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(TableSurfaceEcuTest, EachSurfaceOfTheMenuShowsItsTableAndItsStepKeysReachTheGridAndTheEcu)
{
    CanvasProbes::PointerLock lock;
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());

    const struct
    {
        const char* grid;
        const char* surface;
        const char* table;
        const char* twin;
        double small;
        double large;
    } tables[] = {
        {"Fuel table (VE)", "Fuel table (VE) 3D", "veTableTbl", "veTableMap", 1.0, 5.0},
        {"Ignition advance", "Ignition advance 3D", "ignTbl", "ignMap", 0.5, 2.0},
    };
    for (const auto& t : tables)
    {
        SCOPED_TRACE(t.surface);
        // The grid first, so that it is open while the 3D view edits.
        int item = wxNOT_FOUND;
        ASSERT_TRUE(EventPump::until([&] { return (item = menuItem("Tuning", t.grid)) != wxNOT_FOUND; }, 10000));
        command(item);
        wxTopLevelWindow* gridWindow = nullptr;
        ASSERT_TRUE(EventPump::until([&] { return (gridWindow = windowHolding<QUORTableEditor>(t.table)) != nullptr; },
                                     10000));
        item = menuItem("Tuning", t.surface);
        ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
        command(item);
        wxTopLevelWindow* window = nullptr;
        ASSERT_TRUE(
            EventPump::until([&] { return (window = windowHolding<TableEditor3D>(t.twin)) != nullptr; }, 10000));
        EXPECT_EQ(window->GetTitle(), t.grid);
        auto* view = controlIn<TableEditor3D>(window);
        auto* grid = controlIn<QUORTableEditor>(gridWindow);
        const TableEditor* editor = editorIn(window);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(grid, nullptr);
        const Symbol& cells = editor->getTableViewer()->m_symbol;
        EXPECT_TRUE(EventPump::until([&] { return bool(showsTheEcu(view, data(), editor)); }, 10000))
            << showsTheEcu(view, data(), editor).message();

        ASSERT_TRUE(focusOn(window, view));
        EventPump::forMs(200);
        EXPECT_GT(litPixels(view), 500) << "the surface is drawn";

        // The cursor starts on the table's first cell: lowest load, lowest speed.
        struct Press
        {
            std::vector<std::string> keys;
            int column;
            double step;
        } presses[] = {{{"e"}, 0, t.small}, {{"Right", "r"}, 1, t.large}, {{"w"}, 1, -t.small}};
        for (const Press& press : presses)
        {
            SCOPED_TRACE(press.keys.back());
            const double before = double(data()->getEcuValue(cells, 0, press.column));
            const size_t writes = persona->megatune().writes().size();
            for (const std::string& key : press.keys)
                ASSERT_TRUE(CanvasProbes::key(key));
            const double wanted = before + press.step;
            EXPECT_TRUE(EventPump::until(
                [&] { return std::fabs(double(data()->getEcuValue(cells, 0, press.column)) - wanted) < 1e-9; }, 5000))
                << double(data()->getEcuValue(cells, 0, press.column)) << " for " << wanted;
            EXPECT_TRUE(EventPump::until([&] { return persona->megatune().writes().size() > writes; }, 5000));
            // Both views of the table follow.
            const int shownRow = view->getRowCount() - 1;
            EXPECT_DOUBLE_EQ(view->getCellValue(shownRow, press.column), wanted);
            EXPECT_TRUE(EventPump::until(
                [&] { return std::fabs(grid->getCellValue(shownRow, press.column) - wanted) < 1e-9; }, 5000))
                << grid->getCellValue(shownRow, press.column);
        }
        EXPECT_TRUE(showsTheEcu(grid, data(), editor));

        // A step of a selected block is stored at once and goes to the ECU with Send.
        const double left = double(data()->getEcuValue(cells, 0, 1));
        const double right = double(data()->getEcuValue(cells, 0, 2));
        ASSERT_TRUE(CanvasProbes::key("ctrl+Right"));
        ASSERT_TRUE(CanvasProbes::key("e"));
        EXPECT_TRUE(EventPump::until(
            [&] {
                return std::fabs(double(data()->getValue(cells, 0, 1)) - (left + t.small)) < 1e-9 &&
                       std::fabs(double(data()->getValue(cells, 0, 2)) - (right + t.small)) < 1e-9;
            },
            5000));
        EXPECT_TRUE(EventPump::until(
            [&] { return std::fabs(grid->getCellValue(view->getRowCount() - 1, 2) - (right + t.small)) < 1e-9; }, 5000));
        EXPECT_EQ(double(data()->getValue(cells, 0, 0)), double(data()->getEcuValue(cells, 0, 0)))
            << "a cell outside the block stays";
        const size_t writes = persona->megatune().writes().size();
        ASSERT_TRUE(CanvasProbes::key("alt+w"));
        EXPECT_TRUE(EventPump::until(
            [&] {
                return std::fabs(double(data()->getEcuValue(cells, 0, 1)) - (left + t.small)) < 1e-9 &&
                       std::fabs(double(data()->getEcuValue(cells, 0, 2)) - (right + t.small)) < 1e-9;
            },
            5000));
        EXPECT_GT(persona->megatune().writes().size(), writes);

        const int burns = persona->megatune().burns();
        ASSERT_TRUE(CanvasProbes::key("alt+b"));
        EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() > burns; }, 10000));
        window->Close();
        gridWindow->Close();
        EventPump::forMs(100);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(TableSurfaceEcuTest, GOnTheGridOpensTheSurfaceOfItsTableWhoseKeysShowHelpAndTurnItForGood)
{
    CanvasProbes::PointerLock lock;
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());
    wxTopLevelWindow* gridWindow = openDialog("Tuning", "Fuel table (VE)");
    ASSERT_NE(gridWindow, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
    auto* grid = controlIn<QUORTableEditor>(gridWindow);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(focusOn(gridWindow, grid));
    ASSERT_TRUE(CanvasProbes::key("g"));
    wxTopLevelWindow* window = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (window = windowHolding<TableEditor3D>("veTableMap")) != nullptr; }, 10000))
        << WindowLookup::windowTitles();
    auto* view = controlIn<TableEditor3D>(window);
    ASSERT_NE(view, nullptr);
    const TableEditor* editor = editorIn(window);
    EXPECT_TRUE(EventPump::until([&] { return bool(showsTheEcu(view, data(), editor)); }, 10000))
        << showsTheEcu(view, data(), editor).message();
    for (int r = 0; r < grid->getRowCount(); ++r)
        for (int c = 0; c < grid->getColumnCount(); ++c)
            ASSERT_EQ(view->getCellValue(r, c), grid->getCellValue(r, c)) << r << ", " << c;

    ASSERT_TRUE(focusOn(window, view));
    EventPump::forMs(200);
    const int plain = litPixels(view);
    EXPECT_GT(plain, 500) << "the surface is drawn";
    // The card of keys lies over the picture, and goes again with the same key.
    ASSERT_TRUE(CanvasProbes::key("h"));
    EventPump::forMs(200);
    const int help = litPixels(view);
    EXPECT_GT(help, plain + 20000) << plain << " before";
    // The card was cut at the view's edges at its default size: now it lies inside.
    const wxBitmap* card = view->getShownHelpCard();
    ASSERT_NE(card, nullptr);
    EXPECT_LE(card->GetWidth(), view->GetClientSize().x);
    EXPECT_LE(card->GetHeight(), view->GetClientSize().y);
    ASSERT_TRUE(CanvasProbes::key("h"));
    EventPump::forMs(200);
    EXPECT_LT(litPixels(view), plain + 2000);

    // Turned three steps to the left, the view keeps its pose in the writable tree's settings
    // when its window closes.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(CanvasProbes::key("shift+Left"));
    wxButton* close = WindowLookup::buttonLabelled(window, "Close");
    ASSERT_NE(close, nullptr);
    WindowLookup::press(close);
    EXPECT_TRUE(EventPump::until([&] { return windowHolding<TableEditor3D>("veTableMap") == nullptr; }, 5000));
    EventPump::forMs(100);
    const std::string settings = TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg");
    const size_t group = settings.find("[table_editor_3d/veTableMap]\n");
    ASSERT_NE(group, std::string::npos) << settings;
    // From the turn of a fresh tree, 5.67232, three steps of pi / 180.
    EXPECT_NE(settings.find("\nRotationY=5.724680\n", group), std::string::npos) << settings;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
