#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTDataStatTable.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "foundation/common/ObserverBase.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>


namespace ba = boost::accumulators;

namespace
{
struct Told
{
    int code;
    long value;
    bool operator==(const Told& o) const { return code == o.code && value == o.value; }
};

std::ostream& operator<<(std::ostream& out, const Told& t)
{
    return out << "(" << t.code << ", " << t.value << ")";
}

// Everything the grid tells its window; a sender notification records the sender's address.
struct Listener : ObserverBase
{
    void notify(int code, int value) override { told.push_back({code, value}); }
    void notify(int code, void* sender) override { told.push_back({code, reinterpret_cast<long>(sender)}); }
    std::vector<Told> told;
};

// The context menu never opens: each one is recorded and answered with the chosen entry, sent
// the way a chosen popup entry is (to the menu, then to the window).
class ProbedTable : public RTDataStatTable
{
public:
    using RTDataStatTable::RTDataStatTable;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        RTDataStatTable::Refresh(eraseBackground, rect);
    }

    std::vector<std::vector<wxString>> menus;
    wxString choose;
    int refreshes = 0;

protected:
    void showMenu(wxMenu* menu, const wxPoint&) override
    {
        std::vector<wxString> labels;
        for (const wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->GetItemLabelText());
        menus.push_back(labels);
        if (choose.empty())
            return;
        const int id = menu->FindItem(choose);
        ASSERT_NE(id, wxNOT_FOUND) << choose;
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(menu);
        if (!menu->ProcessEvent(event))
            GetEventHandler()->ProcessEvent(event);
    }
};

wxArrayString labels(int n, int first, int step)
{
    wxArrayString out;
    for (int i = 0; i < n; ++i)
        out.Add(wxString::Format("%d", first + i * step));
    return out;
}

// The screen under the window in one read: the pixels as X has them (no compositor).
wxImage grab(wxWindow* window)
{
    return CanvasProbes::screenImage(window);
}

wxColour pixel(const wxImage& image, const wxPoint& p)
{
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

// The darkest pixel inside a rectangle (by its brightest channel): black text, grey text or
// none at all.
int darkest(const wxImage& image, const wxRect& r)
{
    int dark = 255;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            dark = std::min(dark, std::max({int(image.GetRed(x, y)), int(image.GetGreen(x, y)),
                                            int(image.GetBlue(x, y))}));
    return dark;
}

enum class Text
{
    none,
    black,
    grey
};

Text textIn(const wxImage& image, const wxRect& cell)
{
    const int dark = darkest(image, wxRect(cell).Deflate(2));
    if (dark >= 250)
        return Text::none;
    if (dark < 100)
        return Text::black;
    return dark >= 150 && dark <= 170 ? Text::grey : Text::none;
}

void add(RTCellStatGrid& grid, int row, int column, std::vector<double> values)
{
    for (double v : values)
        (*grid.getCell(row, column))(v, ba::weight = 1.0);
}

// A shown 10 x 8 grid of 500 x 300 at a fixed place, on a display of its own.
class StatTableWindow : public ::testing::Test
{
protected:
    void open(bool fixMode)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "statistics grid", wxPoint(0, 0), wxSize(520, 320));
        // On a panel of its own: a frame's only child would be stretched over the frame.
        auto* owner = new wxPanel(m_frame);
        m_table = new ProbedTable(owner, wxSize(500, 300), labels(10, 500, 500), labels(8, 160, -20), "veTable",
                                  fixMode);
        m_table->SetPosition(wxPoint(0, 0));
        m_table->m_formatOverride = "%.1f";
        m_table->addObserver(&m_listener);
        m_table->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
            m_passedOn.push_back(e.GetKeyCode());
            e.Skip();
        });
        m_frame->Show();
        ASSERT_TRUE(EventPump::until([this] { return m_table->IsShownOnScreen(); }, 3000));
        // Mapped by X a moment after wx counts it shown; focusing before that fails.
        EventPump::forMs(100);
        ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
        m_table->SetFocus();
        ASSERT_TRUE(EventPump::until([this] { return wxWindow::FindFocus() == m_table; }, 2000));
        EventPump::forMs(100);
    }
    void TearDown() override
    {
        if (m_frame != nullptr)
            m_frame->Destroy();
        EventPump::forMs(20);
    }
    wxImage shown()
    {
        m_table->Update();
        EventPump::forMs(150);
        return grab(m_table);
    }
    wxPoint cell(int row, int column) const
    {
        const wxRect r = m_table->cellRect(row, column);
        return r.GetPosition() + r.GetSize() / 2;
    }
    // The pointer moves there first; a pause after, so the next click is not a double click.
    void mouse(const wxPoint& at, const std::string& what)
    {
        moveTo(at);
        ASSERT_TRUE(CanvasProbes::xdotool(what));
        EventPump::forMs(400);
    }
    // A synced move onto the pointer's own place would wait for a motion that never comes.
    void moveTo(const wxPoint& at)
    {
        if (at != m_pointer)
        {
            ASSERT_TRUE(CanvasProbes::pointTo(m_table, at));
        }
        m_pointer = at;
    }
    void key(const std::string& name)
    {
        ASSERT_TRUE(CanvasProbes::key(name));
        EventPump::forMs(100);
    }
    std::vector<Told> takeTold() { return std::exchange(m_listener.told, {}); }

    CanvasProbes::PointerLock m_lock;
    ModalRecorder m_modals{wxID_OK};
    Listener m_listener;
    std::vector<int> m_passedOn;
    wxFrame* m_frame = nullptr;
    ProbedTable* m_table = nullptr;
    wxPoint m_pointer{-1, -1};
};
} // namespace

TEST_F(StatTableWindow, WithoutAGridOnlyTheHeadersAreDrawnOverAWhiteCellArea)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    const wxImage image = shown();
    const int w = m_table->getCellWidth();
    const int h = m_table->getCellHeight();
    // The labels of the first column and the first row, dark on their boxes.
    EXPECT_EQ(textIn(image, wxRect(w + 2, 0, w + 2, h + 2)), Text::black);
    EXPECT_EQ(textIn(image, wxRect(0, h + 2, w + 2, h + 2)), Text::black);
    for (const auto& [row, column] : {std::pair{0, 0}, {3, 4}, {7, 9}})
    {
        SCOPED_TRACE(testing::Message() << "cell " << row << "," << column);
        const wxRect r = m_table->cellRect(row, column);
        EXPECT_EQ(textIn(image, r), Text::none);
        EXPECT_EQ(pixel(image, r.GetTopLeft() + wxPoint(2, 2)), *wxWHITE);
    }
}

TEST_F(StatTableWindow, CellsShowTheirStatisticColourAndValidityMarks)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    RTCellStatGrid grid(8, 10);
    add(grid, 0, 0, {10, 20, 30, 40, 50, 60});
    add(grid, 0, 1, {90, 100, 110, 120, 130, 140});
    add(grid, 1, 1, {50, 50, 50});
    m_table->setStatGrid(&grid);

    struct Case
    {
        const char* name;
        int statistic;
        int minCount;
        int row, column;
        Text text;
        wxColour fill;
    };
    const wxColour white = *wxWHITE;
    const Case cases[] = {
        {"count of an empty cell", STAT_COUNT, 0, 5, 5, Text::black, white},
        {"count of an empty cell below the minimum", STAT_COUNT, 1, 5, 5, Text::grey, white},
        {"mean of an empty cell", STAT_MEAN, 0, 5, 5, Text::grey, white},
        {"lowest mean", STAT_MEAN, 0, 0, 0, Text::black, wxColour(32, 64, 255)},
        {"highest mean", STAT_MEAN, 0, 0, 1, Text::black, wxColour(224, 128, 64)},
        {"3 samples under a minimum of 5", STAT_MEAN, 5, 1, 1, Text::grey, white},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_table->setStatistic(c.statistic);
        m_table->setMinCount(c.minCount, true);
        const wxImage image = shown();
        const wxRect r = m_table->cellRect(c.row, c.column);
        EXPECT_EQ(textIn(image, r), c.text);
        EXPECT_EQ(pixel(image, r.GetTopLeft() + wxPoint(2, 2)), c.fill);
    }
}

TEST_F(StatTableWindow, FixedCellsShowOkOnGreenOrTheSelectionAndANewGridClearsThem)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    RTCellStatGrid grid(8, 10);
    add(grid, 2, 2, {5, 6});
    add(grid, 2, 3, {7, 8});
    add(grid, 4, 4, {9});
    m_table->setStatGrid(&grid);
    m_table->markCellFixed(2, 2);
    m_table->markCellFixed(4, 4);
    const int refreshes = m_table->refreshes;
    m_table->markCellFixed(-1, 0);
    m_table->markCellFixed(0, m_table->getColumns());
    m_table->markCellFixed(m_table->getRows(), 0);
    EXPECT_EQ(m_table->refreshes, refreshes);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(m_table->isCellFixed(r, c), (r == 2 && c == 2) || (r == 4 && c == 4)) << r << "," << c;
    EXPECT_FALSE(m_table->isCellFixed(-1, 0));
    EXPECT_FALSE(m_table->isCellFixed(0, 10));

    // A rectangle over one fixed cell and one plain one.
    m_table->setSelection(2, 2, 3, 3);
    wxImage image = shown();
    const wxColour green(0, 128, 0);
    const wxColour selected(128, 128, 255);
    EXPECT_EQ(pixel(image, m_table->cellRect(4, 4).GetTopLeft() + wxPoint(2, 2)), green);
    EXPECT_EQ(textIn(image, m_table->cellRect(4, 4)), Text::black);
    EXPECT_EQ(pixel(image, m_table->cellRect(2, 2).GetTopLeft() + wxPoint(2, 2)), selected);
    EXPECT_EQ(pixel(image, m_table->cellRect(2, 3).GetTopLeft() + wxPoint(2, 2)), selected);
    // An empty cell in the rectangle too.
    EXPECT_EQ(pixel(image, m_table->cellRect(3, 3).GetTopLeft() + wxPoint(2, 2)), selected);

    RTCellStatGrid next(8, 10);
    add(next, 4, 4, {9});
    m_table->setStatGrid(&next);
    EXPECT_FALSE(m_table->isCellFixed(2, 2));
    EXPECT_FALSE(m_table->isCellFixed(4, 4));
    image = shown();
    EXPECT_NE(pixel(image, m_table->cellRect(4, 4).GetTopLeft() + wxPoint(2, 2)), green);
}

TEST_F(StatTableWindow, ClicksAndDragsSelectCellsAndRectangles)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    mouse(cell(2, 5), "click 1");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{21, 25}}));
    EXPECT_EQ(m_table->getCursorRow(), 2);
    EXPECT_EQ(m_table->getCursorColumn(), 5);

    moveTo(cell(1, 1));
    ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
    EventPump::forMs(150);
    moveTo(cell(2, 3));
    ASSERT_TRUE(CanvasProbes::xdotool("mouseup 1"));
    EventPump::forMs(300);
    const std::vector<Told> told = takeTold();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front(), (Told{21, 11}));
    EXPECT_EQ(told.back(), (Told{31, 903}));
    wxPoint first;
    wxPoint last;
    m_table->getSelection(first, last);
    EXPECT_EQ(first, wxPoint(1, 1));
    EXPECT_EQ(last, wxPoint(2, 3));
    EXPECT_TRUE(m_table->isInSelection(2, 2));
    EXPECT_FALSE(m_table->isInSelection(0, 0));

    // Outside the cells (past the last column) nothing is selected.
    mouse(wxPoint(498, 100), "click 1");
    EXPECT_TRUE(takeTold().empty());
}

TEST_F(StatTableWindow, KeysMoveAndSpanTheSelectionOnceACellIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    // Before any cell is chosen the keys pass on and nothing is told.
    key("Left");
    key("ctrl+a");
    EXPECT_TRUE(takeTold().empty());
    EXPECT_FALSE(m_passedOn.empty());

    mouse(cell(3, 0), "click 1");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{21, 30}}));

    // Against the border: the selection becomes a range but nothing moved, nothing is told.
    const int refreshes = m_table->refreshes;
    key("shift+Left");
    EXPECT_TRUE(takeTold().empty());
    EXPECT_TRUE(m_table->isRangeMode());
    EXPECT_EQ(m_table->refreshes, refreshes);

    key("ctrl+a");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{31, 79}}));
    key("ctrl+a");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{21, 30}}));
    EXPECT_FALSE(m_table->isRangeMode());

    struct Step
    {
        const char* key;
        std::vector<Told> told;
    };
    const Step steps[] = {
        {"Right", {{21, 31}}},
        {"shift+Down", {{31, 31 * 80 + 41}}},
        {"shift+End", {{31, 31 * 80 + 79}}},
        {"Home", {{21, 0}}},
        {"Up", {}},
        {"End", {{21, 79}}},
        {"Down", {}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.key);
        key(s.key);
        EXPECT_EQ(takeTold(), s.told);
    }

    // From outside, as the configuration manager moves it.
    m_table->moveCursorToPosition(5, 2);
    m_table->moveCursorToPosition(10, 2);
    m_table->moveCursorToPosition(5, -1);
    EXPECT_EQ(takeTold(), (std::vector<Told>{{21, 25}}));
}

TEST_F(StatTableWindow, TheMenuReportsTheStatisticAndAsksForACellBeforeTheHistogram)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    m_table->choose = "Show Histogram";
    mouse(cell(1, 1), "click 3");
    ASSERT_EQ(m_table->menus.size(), 1u);
    EXPECT_EQ(m_table->menus[0],
              (std::vector<wxString>{"Count", "Min", "Max", "Mean", "Variance", "", "Show Histogram"}));
    ASSERT_EQ(m_modals.shown.size(), 1u);
    EXPECT_EQ(m_modals.shown[0].message, "Select a cell first");
    EXPECT_EQ(m_modals.shown[0].caption, "Error");
    EXPECT_TRUE(takeTold().empty());

    m_table->choose = "Variance";
    mouse(cell(1, 1), "click 3");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{42, 4}}));
    EXPECT_EQ(m_table->getStatistic(), STAT_MEAN);
    m_table->setStatistic(STAT_VARIANCE);
    EXPECT_EQ(m_table->getStatistic(), STAT_VARIANCE);

    mouse(cell(1, 1), "click 1");
    takeTold();
    m_table->choose = "Show Histogram";
    mouse(cell(1, 1), "click 3");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{1, reinterpret_cast<long>(static_cast<void*>(m_table))}}));
    EXPECT_EQ(m_modals.shown.size(), 1u);
}

TEST_F(StatTableWindow, InFixModeTFixesAndTheMenuOpensOnlyOverACell)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    // No cell yet: T passes on.
    key("t");
    EXPECT_TRUE(takeTold().empty());
    const size_t passed = m_passedOn.size();
    EXPECT_GT(passed, 0u);

    mouse(wxPoint(498, 100), "click 3");
    EXPECT_TRUE(m_table->menus.empty());
    EXPECT_TRUE(takeTold().empty());

    // Over a cell with no selection: the cell is chosen before the menu opens.
    m_table->choose = "Fix selected cells";
    mouse(cell(4, 6), "click 3");
    ASSERT_EQ(m_table->menus.size(), 1u);
    EXPECT_EQ(m_table->menus[0], (std::vector<wxString>{"Fix selected cells"}));
    EXPECT_EQ(takeTold(), (std::vector<Told>{{21, 46}, {33, 0}}));

    key("t");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{33, 0}}));
    EXPECT_EQ(m_passedOn.size(), passed);
    EXPECT_TRUE(m_modals.shown.empty());
}

// The real popup menu, answered through X while it runs its own loop: the choice comes back as
// the user's, and a menu nobody answers is closed so that the test cannot hang.
TEST_F(StatTableWindow, ThePopupMenuChosenThroughXReportsTheStatistic)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    auto* plain = new RTDataStatTable(m_table->GetParent(), wxSize(500, 300), labels(10, 500, 500),
                                      labels(8, 160, -20), "veTable", false);
    m_table->Hide();
    plain->SetPosition(wxPoint(0, 0));
    plain->addObserver(&m_listener);
    plain->SetFocus();
    EventPump::forMs(200);
    const wxRect r = plain->cellRect(1, 1);
    ASSERT_TRUE(CanvasProbes::pointTo(plain, r.GetPosition() + r.GetSize() / 2));
    // Down to the fifth entry and choose it; Escape afterwards in case nothing took the keys.
    ASSERT_EQ(std::system("(sleep 0.8; xdotool key Down key Down key Down key Down key Down key Return; "
                          "sleep 1.5; xdotool key Escape) >/dev/null 2>&1 &"),
              0);
    ASSERT_TRUE(CanvasProbes::xdotool("click 3"));
    EventPump::until([this] { return !m_listener.told.empty(); }, 4000);
    EventPump::forMs(2000);
    EXPECT_EQ(takeTold(), (std::vector<Told>{{42, 4}}));
    EXPECT_EQ(plain->getStatistic(), STAT_MEAN);
}

// A cursor placed from outside does not keep the focus: the window that had it gets it back
// once, and the next focus stays.
TEST_F(StatTableWindow, AfterACursorMoveFromOutsideTheFocusGoesBackOnce)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    auto* other = new wxTextCtrl(m_table->GetParent(), wxID_ANY, "", wxPoint(0, 300), wxSize(100, 20));
    other->SetFocus();
    ASSERT_TRUE(EventPump::until([other] { return wxWindow::FindFocus() == other; }, 2000));

    m_table->moveCursorToPosition(3, 1);
    EXPECT_EQ(takeTold(), (std::vector<Told>{{21, 13}}));
    m_table->SetFocus();
    EventPump::forMs(200);
    EXPECT_EQ(wxWindow::FindFocus(), other);

    m_table->SetFocus();
    EXPECT_TRUE(EventPump::until([this] { return wxWindow::FindFocus() == m_table; }, 2000));
    EventPump::forMs(200);
    EXPECT_EQ(wxWindow::FindFocus(), m_table);
}
