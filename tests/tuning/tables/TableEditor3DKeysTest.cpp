/*
 * Sends real X key presses to a shown 3D table editor and checks both the state they leave in the
 * view and the events it posts to its parent panel. The fixture installs a key profile, fills a
 * small table, takes the focus and records the events; each press empties that record first, so a
 * check sees the outcome of one key. A subclass of the editor opens its inherited state, so tests
 * can start from an exact pose, cursor or display range. One test drives the built-in keys instead
 * of the profile, and the last one examines the list of built-in bindings without a window.
 */
#include "tuning/tables/TableEditor3D.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "foundation/common/EditManagerIF.h"
#include "foundation/events/TableEditorEvent.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "TableEditor3DAxes.h"
#include "support/FreshHotKeyTree.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace
{
// Cut to eight decimals. EXPECT_DOUBLE_EQ allows only 4 units in the last place, so the rotation
// checks hold only while the view computes with these same digits; a fuller value here would break
// them.
const double PI = 3.14159265;

// Answers a text-entry dialog with the given text, unseen.
class TextAnswer : public wxModalDialogHook
{
public:
    // Registering puts the hook in front of every modal dialog opened while the object lives. The
    // tests therefore keep it in a narrow block, so that one answer cannot reach the next dialog.
    explicit TextAnswer(const wxString& text) : m_text(text) { Register(); }
    ~TextAnswer() override { Unregister(); }
    std::vector<wxString> captions;

protected:
    // Any result other than wxID_NONE makes ShowModal return it at once without showing the
    // dialog. The text must be set before that, because the caller reads it from the entry as if
    // the user had typed it. The title is recorded for other kinds of dialog too.
    int Enter(wxDialog* dialog) override
    {
        captions.push_back(dialog->GetTitle());
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog))
            entry->SetValue(m_text);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_text;
};

// A switch for the edit mode: the view is given a pointer to it, so a test can flip the flag after
// the view has been built.
class EditMode : public EditManagerIF
{
public:
    bool isEditMode() override { return on; }
    void extendPopupMenu(wxMenu*) override {}
    bool on = false;
};

// Reaches the inherited state of the editor directly. The setters only assign: they repaint
// nothing, post nothing and apply no limits, which is how a test gets a start value such as a zoom
// of 1.45.
class View : public TableEditor3D
{
public:
    View(wxWindow* parent, EditManagerIF* edit)
        : TableEditor3D(parent, edit, nullptr, -1, "keys", wxID_ANY, wxDefaultPosition, wxSize(300, 200))
    {
    }
    void setPose(double rotationY, double zoom)
    {
        m_rotationY = rotationY;
        m_zoom = zoom;
    }
    void setMode(int mode) { m_cursorMovingMode = mode; }
    // The row counts from the other end than table rows do: with three rows, cursor row 0 is table
    // row 2.
    void place(unsigned row, unsigned col)
    {
        m_cursorRow = row;
        m_cursorCol = col;
    }
    // Sets the cell a highlight grows from; the selection test passes -1, -1 before it starts a
    // new highlight.
    void anchor(int row, int col)
    {
        m_anchorRow = row;
        m_anchorCol = col;
    }
    void setDisplay(double low, double high)
    {
        m_displayMin = low;
        m_displayMax = high;
    }
    unsigned row() const { return m_cursorRow; }
    unsigned col() const { return m_cursorCol; }
    double rotationX() const { return m_rotationX; }
    double rotationY() const { return m_rotationY; }
    double cameraX() const { return m_cameraEye.x; }
    double cameraY() const { return m_cameraEye.y; }
    bool axesShown() const { return m_axes.isVisible(); }
    bool helpShown() const { return m_helpShown; }
    bool following() const { return m_autoFollowLoad; }
    double zoom() const { return m_zoom; }
    double displayMax() const { return m_displayMax; }
    bool active() const { return m_selectionActive; }
    // Takes a table row, not a cursor row, so the cells at cursor row 0 of the 3 x 4 table are
    // asked for as row 2.
    unsigned char selected(unsigned tableRow, unsigned col) const { return m_selection.getValue(tableRow, col); }
    // Adds up the flags themselves, so the sum is a count only while a selected cell holds 1 and
    // the others 0.
    int selectedCount() const
    {
        int n = 0;
        for (unsigned r = 0; r < m_rowCount; ++r)
            for (unsigned c = 0; c < m_colCount; ++c)
                n += m_selection.getValue(r, c);
        return n;
    }
};

// The keys of the profile: one plain key per action, typed through X.
const struct
{
    const char* xkey;
    // Spelling for the binding, with Shift+ and capital letters, where press() is given shift+ and
    // small letters.
    const char* keys;
    const char* symbol;
} s_keys[] = {
    {"Left", "Left", "TABLE_EDITOR_3D_KEY_NAVIGATE_LEFT"},
    {"Right", "Right", "TABLE_EDITOR_3D_KEY_NAVIGATE_RIGHT"},
    {"Up", "Up", "TABLE_EDITOR_3D_KEY_NAVIGATE_UP"},
    {"Down", "Down", "TABLE_EDITOR_3D_KEY_NAVIGATE_DOWN"},
    {"shift+Right", "Shift+Right", "TABLE_EDITOR_3D_KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT"},
    {"shift+Up", "Shift+Up", "TABLE_EDITOR_3D_KEY_NAVIGATE_AND_HIGHLIGHT_UP"},
    {"q", "Q", "TABLE_EDITOR_3D_KEY_INC_SMALL"},
    {"w", "W", "TABLE_EDITOR_3D_KEY_INC_LARGE"},
    {"i", "I", "TABLE_EDITOR_3D_KEY_INTERPOLATE_HIGHLITED"},
    {"d", "D", "TABLE_EDITOR_3D_KEY_ROTATE_RIGHT"},
    {"z", "Z", "TABLE_EDITOR_3D_KEY_ZOOM_IN"},
    {"x", "X", "TABLE_EDITOR_3D_KEY_ZOOM_OUT"},
    {"m", "M", "TABLE_EDITOR_3D_KEY_SET_Y_RANGE_MAX"},
    {"u", "U", "TABLE_EDITOR_3D_KEY_UNDO_ALL_CELLS_MODIFICATION"},
    {"F2", "F2", "TABLE_EDITOR_3D_WRITE_FW_CONFIG"},
    {"F3", "F3", "TABLE_EDITOR_3D_BURN_FW_CONFIG"},
    {"F4", "F4", "TABLE_EDITOR_3D_REFRESH_FW_CONFIG"},
    {"s", "S", "TABLE_EDITOR_3D_KEY_SAVE_PARAMS"},
};

// A 3 x 4 table on a shown frame with the keyboard focus; column axis 500..2000, row axis
// 100, 80, 60; values 10 * row + col; the events the view posts recorded.
class TableEditor3DKeysTest : public ::testing::Test
{
protected:
    // The order matters: the profile is in place before the view exists, the panel listens before
    // the view can post, and the keyboard focus is taken only once the frame is on screen.
    void SetUp() override
    {
        std::vector<wxHotKeyManager::Binding> bindings;
        for (const auto& k : s_keys)
            bindings.push_back({k.keys, k.symbol, ""});
        wxHotKeyManager::setProfile("TableEditor3D", bindings);
        m_frame = new wxFrame(nullptr, wxID_ANY, "table3d keys", wxDefaultPosition, wxSize(400, 300));
        m_panel = new wxPanel(m_frame);
        // The event's cell X is stored as the row and its cell Y as the column. Events from
        // filling the table may land here too; press() clears them.
        m_panel->Bind(wxEVT_TABLE_EDITOR, [this](TableEditorEvent& e) {
            m_events.push_back({e.GetId(), e.getCellX(), e.getCellY(), e.getValue()});
        });
        m_view = new View(m_panel, &m_edit);
        m_view->setSurfaceSize(3, 4);
        m_view->setMinValue(0.0);
        m_view->setMaxValue(100.0);
        // Gives the row axis 100 - 20 * i, so 100, 80, 60, and the column axis 500, 1000, 1500,
        // 2000.
        setStepAxes(*m_view, 3, 4, 100.0, 20.0);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m_view->setCellValue(r, c, 10.0 * r + c);
        m_frame->Show();
        EventPump::until([&] { return m_frame->IsShownOnScreen(); }, 3000);
        // The X focus to the frame, as a click would give it.
        EventPump::forMs(100);
        // The name is a regular expression, anchored so that only this frame's title matches;
        // --sync waits until the focus has really moved.
        CanvasProbes::xdotool("search --name '^table3d keys$' windowfocus --sync");
        m_view->SetFocus();
        EventPump::forMs(50);
        // Without the focus the key presses would go elsewhere, so the test stops here rather than
        // fail on each key.
        ASSERT_TRUE(m_view->HasFocus());
        // Mode and pose are fixed last, so each test starts with relative movement, no turn and
        // zoom 1.
        m_view->setMode(RELATIVE);
        m_view->setPose(0.0, 1.0);
    }
    // Destroying a top-level window is deferred to the event loop, so the loop runs before the
    // profiles go. It also lets the view die while m_edit, to which it was given a pointer, still
    // exists.
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(20);
        wxHotKeyManager::clearProfiles();
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this function, not
    // the calling test. Clearing first means that after two presses in a row only the events of
    // the second are left.
    void press(const char* xkey)
    {
        m_events.clear();
        ASSERT_TRUE(CanvasProbes::key(xkey));
    }
    // The codes in the order they were posted, so a comparison with a vector also checks that
    // nothing else came.
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const auto& e : m_events)
            c.push_back(e.code);
        return c;
    }

    struct Posted
    {
        int code;
        int row;
        int col;
        double value;
    };
    // Declared first, so it is set up before the other members and destroyed after them.
    SettingsDir m_dir;
    CanvasProbes::PointerLock m_lock;
    EditMode m_edit;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    View* m_view = nullptr;
    std::vector<Posted> m_events;
};
} // namespace

TEST_F(TableEditor3DKeysTest, RelativeArrowsFollowThePicturesTurn)
{
    press("Right");
    // In the unturned picture Right raises the column, and the move posts code 19 with the new
    // cell. Its row is 2 because the last of three table rows is cursor row 0.
    EXPECT_EQ(m_view->col(), 1u);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 19);
    EXPECT_EQ(m_events[0].row, 2) << "cursor row 0 is the last table row";
    EXPECT_EQ(m_events[0].col, 1);
    press("Up");
    EXPECT_EQ(m_view->row(), 1u);
    press("Left");
    EXPECT_EQ(m_view->col(), 0u);
    press("Down");
    EXPECT_EQ(m_view->row(), 0u);

    // After half a turn the picture is mirrored, so in relative mode Right lowers the column from
    // 2 to 1.
    m_view->setPose(PI, 1.0);
    m_view->place(0, 2);
    press("Right");
    EXPECT_EQ(m_view->col(), 1u) << "turned half round, right goes back";
}

TEST_F(TableEditor3DKeysTest, AKeyAtTheEdgeMovesNothingButDropsTheSelection)
{
    m_view->setMode(ABSOLUTE);
    m_view->place(0, 0);
    // Selects up to cursor row 1, leaving the cursor in column 0, where Left has nowhere to go.
    // The cursor must stay and no event may come, yet the selection has to vanish.
    press("shift+Up");
    ASSERT_TRUE(m_view->active());
    press("Left");
    EXPECT_EQ(m_view->col(), 0u);
    EXPECT_EQ(m_view->row(), 1u);
    EXPECT_TRUE(codes().empty());
    EXPECT_FALSE(m_view->active());
    EXPECT_EQ(m_view->selectedCount(), 0);
}

TEST_F(TableEditor3DKeysTest, AbsoluteHighlightRightTwiceSelectsThreeCellsOfTheRow)
{
    m_view->setMode(ABSOLUTE);
    press("shift+Right");
    press("shift+Right");
    // A highlighting move posts nothing, unlike a plain move with its code 19.
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(m_view->col(), 2u);
    EXPECT_EQ(m_view->selectedCount(), 3);
    // The cells between start and cursor, columns 0 to 2, all in table row 2 because the cursor
    // row is still 0.
    for (unsigned c = 0; c < 3; ++c)
        EXPECT_EQ(m_view->selected(2, c), 1) << c;
}

TEST_F(TableEditor3DKeysTest, ZoomAndRotationStopAndWrap)
{
    // Zooming in lowers the value by 0.1: 0.6 becomes 0.5, the lower stop, and a second press
    // leaves it there.
    m_view->setPose(0.0, 0.6);
    press("z");
    EXPECT_DOUBLE_EQ(m_view->zoom(), 0.5);
    press("z");
    EXPECT_DOUBLE_EQ(m_view->zoom(), 0.5);
    // 1.45 + 0.1 would be 1.55, so the result is held at the upper stop of 1.5.
    m_view->setPose(0.0, 1.45);
    press("x");
    EXPECT_DOUBLE_EQ(m_view->zoom(), 1.5);
    m_view->setPose(0.0, 1.0);
    press("d");
    // One degree below zero wraps to 359 degrees instead of turning negative.
    EXPECT_DOUBLE_EQ(m_view->rotationY(), 2 * PI - PI / 180);
}

TEST_F(TableEditor3DKeysTest, AStepStopsAtTheDisplayMaximumAndReportsTheCell)
{
    m_view->setDisplay(0.0, 25.0);
    // Cursor row 0, column 3 is table cell (2, 3), which holds 23; a large step of 10 would take
    // it to 33.
    m_view->place(0, 3);
    press("w");
    press("w");
    // The first press already reaches 25. The single event is that of the second press, so a step
    // that can no longer raise the value is still reported.
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 0);
    EXPECT_EQ(m_events[0].row, 2);
    EXPECT_EQ(m_events[0].col, 3);
    EXPECT_DOUBLE_EQ(m_events[0].value, 25.0) << "the display maximum, not the value maximum of 100";
    EXPECT_DOUBLE_EQ(m_view->getCellValue(2, 3), 25.0);
}

TEST_F(TableEditor3DKeysTest, StepsAndInterpolationOfTheSelectionPostThirteen)
{
    m_view->setMode(ABSOLUTE);
    press("shift+Right");
    press("q");
    // One event stands for the whole selection, where a step on a single cell posts code 0.
    EXPECT_EQ(codes(), std::vector<int>{13});
    // The small step of 1 raises the two selected cells, 20 to 21 and 21 to 22; the neighbour at
    // column 2 keeps its 22.
    EXPECT_DOUBLE_EQ(m_view->getCellValue(2, 0), 21.0);
    EXPECT_DOUBLE_EQ(m_view->getCellValue(2, 1), 22.0);
    EXPECT_DOUBLE_EQ(m_view->getCellValue(2, 2), 22.0);

    // Corners of the whole table: 0, 3, 20, 23 with the cell (1, 1) spoiled.
    m_view->setCellValue(2, 0, 20.0);
    // Takes back the step made above, so that the table is again 10 * row + col before one cell is
    // spoiled.
    m_view->setCellValue(2, 1, 21.0);
    m_view->setCellValue(1, 1, 99.0);
    // Cursor and highlight start are reset, or the new selection would grow from the old one. Two
    // steps up and three to the right then cover all twelve cells.
    m_view->place(0, 0);
    m_view->anchor(-1, -1);
    press("shift+Up");
    press("shift+Up");
    press("shift+Right");
    press("shift+Right");
    press("shift+Right");
    press("i");
    EXPECT_EQ(codes(), std::vector<int>{13});
    // Bilinear over the axes: the column 1000 of 500..2000 is a third, the row 80 halfway.
    EXPECT_NEAR(m_view->getCellValue(1, 1), 11.0, 1e-9);
}

TEST_F(TableEditor3DKeysTest, MaximumDialogRefusesValuesBelowTheMinimumAndCapsAtTheValueMaximum)
{
    // The display range lies inside the value range of 0 to 100, so the test can tell which of the
    // two limits an answer.
    m_view->setDisplay(10.0, 50.0);
    {
        // An answer equal to the display minimum is refused as well, so the maximum stays at 50.
        TextAnswer answer("10");
        press("m");
        ASSERT_EQ(answer.captions.size(), 1u);
        // The caption shows the current display range, minimum first, with six decimals.
        EXPECT_EQ(answer.captions[0], "Set y-axis max value( 10.000000, 50.000000 )");
    }
    EXPECT_DOUBLE_EQ(m_view->displayMax(), 50.0);
    {
        // Above the value maximum the answer is not refused but cut to 100.
        TextAnswer answer("500");
        press("m");
    }
    EXPECT_DOUBLE_EQ(m_view->displayMax(), 100.0);
    {
        // Text that is no number leaves the maximum as it was.
        TextAnswer answer("abc");
        press("m");
    }
    EXPECT_DOUBLE_EQ(m_view->displayMax(), 100.0);
    {
        TextAnswer answer("30");
        press("m");
    }
    EXPECT_DOUBLE_EQ(m_view->displayMax(), 30.0);
}

TEST_F(TableEditor3DKeysTest, RequestsAndUndoPostTheirCodes)
{
    // Each key posts exactly one event with its own code and, for these four, the code is all that
    // is checked.
    const struct
    {
        const char* key;
        int code;
    } rows[] = {{"F2", 14}, {"F3", 15}, {"F4", 16}, {"u", 10}};
    // Must exist before the keys are pressed, as the undo message is looked for after the loop.
    LogCapture log;
    for (const auto& row : rows)
    {
        press(row.key);
        EXPECT_EQ(codes(), std::vector<int>{row.code}) << row.key;
    }
    EXPECT_TRUE(log.contains("TableEditor3D::OnKeyDown() - TABLE_EDITOR_3D_KEY_UNDO_ALL_CELLS_MODIFICATION"));

    for (int id : {2011, 2012})
    {
        // Cleared by hand, because the menu events do not go through press().
        m_events.clear();
        wxCommandEvent menu(wxEVT_MENU, id);
        m_view->GetEventHandler()->ProcessEvent(menu);
        // ProcessEvent runs the handler at once, but what the view posts arrives only when the
        // event loop runs.
        EventPump::forMs(20);
        EXPECT_EQ(codes(), std::vector<int>{id == 2011 ? 17 : 18});
    }
    // This menu entry turns the view like the rotate-right key: from 0 back by one degree, wrapped
    // to 359. The rotation is read from the view itself, so no event loop is needed.
    wxCommandEvent turn(wxEVT_MENU, 2005);
    m_view->GetEventHandler()->ProcessEvent(turn);
    EXPECT_DOUBLE_EQ(m_view->rotationY(), 2 * PI - PI / 180);
}

TEST_F(TableEditor3DKeysTest, UnboundKeysAreConsumedAndEditModeSkipsEveryKey)
{
    // Counts the panel's key-down and the view's char events together; either one shows that the
    // view let a key pass. Both handlers skip, so they only watch and do not alter the handling.
    int reachedPanel = 0;
    m_panel->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        ++reachedPanel;
        e.Skip();
    });
    // The view's key events go up to the panel only when skipped.
    m_view->Bind(wxEVT_CHAR, [&](wxKeyEvent& e) {
        ++reachedPanel;
        e.Skip();
    });
    // The profile has no binding for this key, yet the view must swallow it: no char event follows
    // and nothing is posted.
    press("k");
    EXPECT_EQ(reachedPanel, 0);
    EXPECT_TRUE(codes().empty());
    // From here on the view asks the same object and gets true, so even the bound Right must move
    // nothing.
    m_edit.on = true;
    press("Right");
    EXPECT_EQ(m_view->col(), 0u);
    EXPECT_GT(reachedPanel, 0) << "a skipped key goes on to its char event";
}

TEST_F(TableEditor3DKeysTest, TheSaveKeyAndTheDestructionWriteThePose)
{
    // Values unlike the fixture's pose of 0 and 1, so a load that returned the start pose would
    // fail.
    m_view->setPose(1.25, 0.8);
    press("s");
    // The config files are dropped and registered again before the load, so that the check does
    // not rest on the settings objects used for saving.
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    View3DSettings saved;
    loadViewSettings("keys", saved);
    EXPECT_DOUBLE_EQ(saved.rotationY, 1.25);
    EXPECT_DOUBLE_EQ(saved.zoom, 0.8);

    // A new pose without the save key: only the destruction can have written the 2.5 found below.
    m_view->setPose(2.5, 0.9);
    // The view is gone after this and m_view dangles; TearDown touches only the frame, so that
    // does no harm.
    m_view->Destroy();
    EventPump::forMs(20);
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    // A new object, so that the 1.25 loaded earlier cannot be mistaken for a result.
    View3DSettings after;
    loadViewSettings("keys", after);
    EXPECT_DOUBLE_EQ(after.rotationY, 2.5);
}

// What a key can change of a view, read before and after it.
struct ViewState
{
    unsigned row, col;
    double rotationX, rotationY, zoom, cameraX, cameraY;
    bool axes, help, following, selecting;
    int selected;
    double cell;

    // Fills the fields by position, so the values must stay in the order of the declarations;
    // swapping two doubles would still compile. The 2 in the cell lookup fits a table of three
    // rows only, turning cursor row 0 into table row 2. The cast is there because getCellValue is
    // not const.
    static ViewState of(const View& v)
    {
        return {v.row(), v.col(), v.rotationX(), v.rotationY(), v.zoom(), v.cameraX(), v.cameraY(), v.axesShown(),
                v.helpShown(), v.following(), v.active(), v.selectedCount(),
                // The cell under the cursor, in table rows.
                const_cast<View&>(v).getCellValue(2 - int(v.row()), int(v.col()))};
    }
};

TEST_F(TableEditor3DKeysTest, BuiltInKeysRunTheirCommandsWhereNoProfileIsLoaded)
{
    // Made before the new view, so that the profile SetUp installed does not apply to it. The keys
    // show the difference: w lowers the cell by 1 here, while the profile uses it for the large
    // step up.
    FreshHotKeyTree hotKeyTree;
    // A second view on the same panel: its events reach the same record, and it goes away with the
    // frame.
    auto* view = new View(m_panel, &m_edit);
    view->setSurfaceSize(3, 4);
    view->setMinValue(0.0);
    view->setMaxValue(100.0);
    // The axes are taken over from the fixture's view, which has had them since SetUp.
    view->setColAxisValues(*m_view->getColAxisValues());
    view->setRowAxisValues(*m_view->getRowAxisValues());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            view->setCellValue(r, c, 10.0 * r + c);
    view->setMode(ABSOLUTE);
    // Takes the focus from the fixture's view, as the keys go to whichever window holds it.
    view->SetFocus();
    EventPump::forMs(50);
    ASSERT_TRUE(view->HasFocus());

    using Check = std::function<bool(const ViewState& before, const ViewState& after)>;
    // One degree. The rotation checks compare plain differences, so they hold only while a turn
    // does not cross the wrap at a full circle.
    const double step = PI / 180;
    // The order is part of the test, since each case starts where the one before ended. The four
    // arrows return the cursor to its start, the steps take the cell through 20, 21, 31, 30, 20,
    // and the highlights grow to 2 and 4 cells, then shrink to 2 and 1. Interpolation needs the
    // selection that ctrl+a left, and space drops it. Keys with an always-true check are judged by
    // their event code alone.
    const struct
    {
        const char* xkey;
        Check changed;
        int code; // the event posted, -1 for none
    } cases[] = {
        {"Right", [](const ViewState& b, const ViewState& a) { return a.col == b.col + 1; }, 19},
        {"Up", [](const ViewState& b, const ViewState& a) { return a.row == b.row + 1; }, 19},
        {"Down", [](const ViewState& b, const ViewState& a) { return a.row + 1 == b.row; }, 19},
        {"Left", [](const ViewState& b, const ViewState& a) { return a.col + 1 == b.col; }, 19},
        {"e", [](const ViewState& b, const ViewState& a) { return a.cell == b.cell + 1.0; }, 0},
        {"r", [](const ViewState& b, const ViewState& a) { return a.cell == b.cell + 10.0; }, 0},
        {"w", [](const ViewState& b, const ViewState& a) { return a.cell == b.cell - 1.0; }, 0},
        {"q", [](const ViewState& b, const ViewState& a) { return a.cell == b.cell - 10.0; }, 0},
        {"ctrl+Right", [](const ViewState&, const ViewState& a) { return a.selecting && a.selected == 2; }, -1},
        {"ctrl+Up", [](const ViewState&, const ViewState& a) { return a.selecting && a.selected == 4; }, -1},
        {"ctrl+Left", [](const ViewState&, const ViewState& a) { return a.selecting && a.selected == 2; }, -1},
        {"ctrl+Down", [](const ViewState&, const ViewState& a) { return a.selecting && a.selected == 1; }, -1},
        {"ctrl+a", [](const ViewState&, const ViewState& a) { return a.selected == 12 && a.col == 3 && a.row == 2; },
         -1},
        {"i", [](const ViewState& b, const ViewState& a) { return a.selected == b.selected; }, 13},
        {"shift+Left", [&](const ViewState& b, const ViewState& a) { return std::fabs(a.rotationY - b.rotationY - step) < 1e-9; }, -1},
        {"shift+Right", [&](const ViewState& b, const ViewState& a) { return std::fabs(a.rotationY - b.rotationY + step) < 1e-9; }, -1},
        {"shift+Up", [&](const ViewState& b, const ViewState& a) { return std::fabs(a.rotationX - b.rotationX - step) < 1e-9; }, -1},
        {"shift+Down", [&](const ViewState& b, const ViewState& a) { return std::fabs(a.rotationX - b.rotationX + step) < 1e-9; }, -1},
        {"z", [](const ViewState& b, const ViewState& a) { return std::fabs(a.zoom - b.zoom + 0.1) < 1e-9; }, -1},
        {"shift+z", [](const ViewState& b, const ViewState& a) { return std::fabs(a.zoom - b.zoom - 0.1) < 1e-9; }, -1},
        {"KP_Add", [](const ViewState& b, const ViewState& a) { return std::fabs(a.zoom - b.zoom + 0.1) < 1e-9; }, -1},
        {"KP_Subtract", [](const ViewState& b, const ViewState& a) { return std::fabs(a.zoom - b.zoom - 0.1) < 1e-9; }, -1},
        {"alt+Left", [](const ViewState& b, const ViewState& a) { return std::fabs(a.cameraX - b.cameraX + 0.1) < 1e-9; }, -1},
        {"alt+Right", [](const ViewState& b, const ViewState& a) { return std::fabs(a.cameraX - b.cameraX - 0.1) < 1e-9; }, -1},
        {"alt+Up", [](const ViewState& b, const ViewState& a) { return std::fabs(a.cameraY - b.cameraY - 0.1) < 1e-9; }, -1},
        {"alt+Down", [](const ViewState& b, const ViewState& a) { return std::fabs(a.cameraY - b.cameraY + 0.1) < 1e-9; }, -1},
        {"Home", [](const ViewState&, const ViewState& a) { return a.cameraX == 0.0 && a.cameraY == 0.0 && a.zoom == 1.0; }, -1},
        {"x", [](const ViewState& b, const ViewState& a) { return a.axes != b.axes; }, -1},
        {"h", [](const ViewState& b, const ViewState& a) { return a.help != b.help; }, -1},
        {"h", [](const ViewState& b, const ViewState& a) { return a.help != b.help; }, -1},
        {"f", [](const ViewState& b, const ViewState& a) { return a.following != b.following; }, -1},
        {"space", [](const ViewState&, const ViewState& a) { return !a.selecting && a.selected == 0; }, -1},
        {"ctrl+u", [](const ViewState&, const ViewState&) { return true; }, 10},
        {"alt+w", [](const ViewState&, const ViewState&) { return true; }, 14},
        {"alt+b", [](const ViewState&, const ViewState&) { return true; }, 15},
        {"alt+r", [](const ViewState&, const ViewState&) { return true; }, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xkey);
        // Read before the press, as most checks compare against it.
        const ViewState before = ViewState::of(*view);
        press(c.xkey);
        EXPECT_TRUE(c.changed(before, ViewState::of(*view)));
        // A negative code means that the key must post nothing at all.
        EXPECT_EQ(codes(), c.code < 0 ? std::vector<int>() : std::vector<int>{c.code});
    }

    // The range dialogs and the save key.
    {
        // One answer serves both dialogs, and the two captions show which key opened which.
        TextAnswer answer("50");
        press("m");
        press("n");
        ASSERT_EQ(answer.captions.size(), 2u);
        // The first 20 characters are the fixed words; the numbers that follow depend on the
        // current range.
        EXPECT_EQ(answer.captions[0].substr(0, 20), "Set y-axis max value");
        EXPECT_EQ(answer.captions[1].substr(0, 20), "Set y-axis min value");
    }
    // Both views are named "keys" and share one settings entry; 1.75 differs from the fixture
    // view's rotation of 0, so it can only come from this one.
    view->setPose(1.75, 1.0);
    press("ctrl+s");
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    View3DSettings saved;
    loadViewSettings("keys", saved);
    EXPECT_DOUBLE_EQ(saved.rotationY, 1.75);
}

// Needs no fixture, since the list comes from a static function.
TEST(TableEditor3DBuiltInKeys, EveryCommandHasATitledKeyNoOtherCommandAndNoWindowAroundTakes)
{
    const char* const commands[] = {
        "KEY_INC_SMALL", "KEY_INC_LARGE", "KEY_DEC_SMALL", "KEY_DEC_LARGE", "KEY_NAVIGATE_LEFT",
        "KEY_NAVIGATE_RIGHT", "KEY_NAVIGATE_UP", "KEY_NAVIGATE_DOWN", "KEY_NAVIGATE_AND_HIGHLIGHT_LEFT",
        "KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT", "KEY_NAVIGATE_AND_HIGHLIGHT_UP", "KEY_NAVIGATE_AND_HIGHLIGHT_DOWN",
        "KEY_HIGHLIGHT_ALL", "KEY_INTERPOLATE_HIGHLITED", "KEY_ROTATE_LEFT", "KEY_ROTATE_RIGHT", "KEY_ROTATE_UP",
        "KEY_ROTATE_DOWN", "KEY_SET_Y_RANGE_MIN", "KEY_SET_Y_RANGE_MAX", "KEY_SAVE_PARAMS", "KEY_DISPLAY_HELP",
        "KEY_SHOW_HIDE_AXES", "KEY_SELECT_LOAD", "KEY_UNDO_ALL_CELLS_MODIFICATION", "KEY_ZOOM_IN", "KEY_ZOOM_OUT",
        "WRITE_FW_CONFIG", "BURN_FW_CONFIG", "REFRESH_FW_CONFIG", "MOVE_CAMERA_LEFT", "MOVE_CAMERA_RIGHT",
        "MOVE_CAMERA_UP", "MOVE_CAMERA_DOWN", "RESET_VIEW", "AUTO_FOLLOW_LOAD",
    };
    const std::vector<wxHotKeyManager::Binding> keys = TableEditor3D::defaultHotKeys();
    std::set<wxString> bound;
    for (const auto& binding : keys)
    {
        SCOPED_TRACE(binding.symbol);
        EXPECT_FALSE(binding.title.empty());
        // insert reports false in second when the key is already there, which catches two commands
        // on the same key.
        EXPECT_TRUE(bound.insert(binding.keys).second) << binding.keys << " runs two commands";
        // The user-dialog frame and the gauge carrier act on these before the view sees them.
        for (const char* taken : {"G", "PageUp", "PageDown", "Esc", "F1", "Alt+C"})
            EXPECT_NE(binding.keys, taken);
    }
    for (const char* command : commands)
    {
        // The names above leave out the prefix they share, which is put back for the comparison.
        // Only a missing command fails here; a binding for a command not in the list passes.
        const wxString symbol = wxString("TABLE_EDITOR_3D_") + command;
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const auto& b) { return b.symbol == symbol; }))
            << symbol;
    }
}
