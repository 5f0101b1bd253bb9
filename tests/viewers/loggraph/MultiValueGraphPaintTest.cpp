#include "MultiValueGraphFixture.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/NumValueBoxes.h"
#include "support/PixelColour.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace
{
const wxColour kRed(255, 0, 0);

wxVariant colourVariant(const wxColour& colour)
{
    wxVariant value;
    value << colour;
    return value;
}

bool near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 40)
{
    return pixelNear(image, x, y, colour, tolerance);
}

// The graph window as the X server shows it, taken from the screen with ImageMagick.
class GraphPaintTest : public MultiValueGraphFixture
{
protected:
    const wxColour kBackground{255, 255, 255};
    const wxColour kLanes{0, 200, 0};
    const wxColour kCursor{0, 0, 255};
    const wxColour kMarker{255, 0, 255};
    const wxColour kSelection{255, 255, 0};

    void SetUp() override
    {
        MultiValueGraphFixture::SetUp();
        theme()->values["bgcolor"] = colourVariant(kBackground);
        theme()->values["fgcolor"] = colourVariant(kLanes);
        theme()->values["cursorcolor"] = colourVariant(kCursor);
        theme()->values["summarybar_usermarker_color"] = colourVariant(kMarker);
        theme()->values["selectcolor"] = colourVariant(kSelection);
        theme()->values["cursorwidth"] = 4.0;
    }

    wxImage shoot(MultiValueGraph* graph)
    {
        // Widgets start hidden until their carrier shows them.
        graph->Show();
        EventPump::forMs(300);
        graph->Refresh(false);
        graph->Update();
        EventPump::forMs(300);
        const std::string path = m_tmp.file("shot.png").ToStdString();
        const std::string command = "timeout 20 import -window root '" + path + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return wxImage();
        wxImage shot(path, wxBITMAP_TYPE_PNG);
        const wxRect area = graph->GetScreenRect();
        if (!shot.IsOk() || !wxRect(shot.GetSize()).Contains(area))
            return wxImage();
        return shot.GetSubImage(area);
    }

    // The live history holds `records` now, as the graph learns from the next live values.
    bool grow(MultiValueGraph* graph, int records)
    {
        m_log.fill(records);
        DoubleHash pushed;
        pushed["rpm"] = 1.0;
        return EventPump::until(
            [&] {
                graph->refresh(&pushed);
                return graph->recordCount() == records;
            },
            5000);
    }

    // Rows of the lanes below the titles.
    wxRect curveArea(MultiValueGraph* graph) const
    {
        const wxRect lanes = graph->getGraphRect();
        return wxRect(0, lanes.y + 30, lanes.width, lanes.height - 30);
    }
};
} // namespace

TEST_F(GraphPaintTest, WindowComposesLanesTitlesCurvesCursorSummaryBarAndSelection)
{
    // A titled symbol: an untitled one has nothing to underline.
    wxVariantHash rpm = valueSymbol("rpm", kRed);
    rpm["customtitle"] = "Engine speed";
    setLanes({{rpm}});
    MultiValueGraph* graph = makeShownGraph();
    ASSERT_TRUE(graph->isInitialized());
    // Shown and laid out first: a relayout draws the backdrop again without a selection.
    graph->Show();
    EventPump::forMs(300);
    graph->m_markerRecords[1] = wxArrayInt();
    graph->m_markerRecords[1].Add(50);
    graph->drawBackdrop("rpm");
    const GraphColumn* column = graph->m_columns[graph->m_columns.size() / 2];
    graph->m_cursorIdx = column->recordIndex;
    graph->makeCursorBitmap();
    graph->drawSummaryBar(-1);
    const wxImage shot = shoot(graph);
    ASSERT_TRUE(shot.IsOk());

    const int top = graph->topReserve();
    EXPECT_TRUE(near(shot, 300, top, kLanes)) << shot.GetRed(300, top) << "," << shot.GetGreen(300, top);
    // The selected title is underlined in its colour.
    const wxRect title = graph->m_symbolTitleRegions["rpm"].GetBox();
    ASSERT_GT(title.width, 10);
    // Five pixels under the title's baseline, the bottom of its region: a one-pixel line on a
    // whole row shows as two half-tone rows of its colour over the white lane.
    int tinted = 0;
    for (int x = title.x; x < title.x + title.width; ++x)
        for (int y = title.GetBottom() + 1; y < title.GetBottom() + 11; ++y)
            tinted += shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 200 && shot.GetBlue(x, y) < 200 ? 1 : 0;
    EXPECT_GT(tinted, title.width);
    EXPECT_GT(countNear(shot, curveArea(graph), kRed), 30);
    // The cursor bar right of its column, over the lanes.
    const int barX = column->x + graph->columnWidth();
    const int laneMiddle = graph->getGraphRect().y + graph->getGraphRect().height / 2;
    EXPECT_GT(countNear(shot, wxRect(barX, laneMiddle, graph->m_cursorWidth, 1), kCursor), 0);
    // The summary bar: its frame and the marker at a quarter of the log.
    const int barTop = m_height - graph->bottomReserve();
    const int barMiddle = barTop + graph->m_summaryBarSize / 2;
    EXPECT_GT(countNear(shot, wxRect(100, barTop, 200, 1), kLanes), 150);
    EXPECT_GT(countNear(shot, wxRect(m_width / 4 - 3, barMiddle, 5, 1), kMarker), 0);
    EXPECT_EQ(countNear(shot, wxRect(m_width / 8, barMiddle, 20, 1), kMarker), 0);

    // A selection that starts left of the view is shown from the left edge to its end.
    const int selectionEnd = column->recordIndex;
    graph->m_selectionIdx = 0;
    graph->buildSelectionBand();
    const wxImage selected = shoot(graph);
    ASSERT_TRUE(selected.IsOk());
    EXPECT_TRUE(near(selected, 2, laneMiddle, kSelection));
    GraphColumn* end = graph->columnAtIndex(selectionEnd);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(near(selected, end->x + graph->columnWidth() + 10, laneMiddle, kSelection));
}

TEST_F(GraphPaintTest, ACursorOutsideTheViewDrawsNoBar)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    MultiValueGraph* graph = makeShownGraph();
    graph->m_cursorIdx = graph->m_columns.back()->recordIndex + 50;
    graph->makeCursorBitmap();
    const wxImage shot = shoot(graph);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(countNear(shot, graph->getGraphRect(), kCursor, 60), 0);
    EXPECT_EQ(graph->m_cursorIdx, graph->m_columns.back()->recordIndex + 50);
}

TEST_F(GraphPaintTest, WithThreeRecordsOnlyTheBackdropAndItsErrorShow)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    m_log.fill(3);
    MultiValueGraph* graph = makeShownGraph();
    EXPECT_FALSE(graph->isInitialized());
    const wxImage shot = shoot(graph);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GT(countNear(shot, wxRect(0, m_height / 2 - 14, m_width, 17), kRed, 60), 50);
    EXPECT_EQ(countNear(shot, wxRect(0, m_height / 2 + 20, m_width, 40), kRed, 60), 0);
    // No summary bar, no status line: the footer is the backdrop's own colour.
    const int footer = m_height - graph->bottomReserve() + graph->m_summaryBarSize / 2;
    EXPECT_EQ(countNear(shot, wxRect(20, footer, m_width - 40, 1), kBackground, 10), m_width - 40);
}

// The curve layer is drawn again in place as the view moves: the window shows the new curve
// and nothing of the old one.
TEST_F(GraphPaintTest, ARedrawnCurveLayerShowsOnlyTheNewCurve)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    MultiValueGraph* graph = makeShownGraph();
    graph->m_magnifyRatio = 10;
    const double laneBottom = graph->getGraphRect().height - graph->m_cellSeparator - 1;
    const int width = graph->GetClientSize().GetWidth();
    // Screen rows of a flat curve at the value.
    const auto rows = [&](double value) {
        const int y = graph->topReserve() + graph->m_cellSeparator + static_cast<int>(laneBottom * (1.0 - value / 100.0));
        return wxRect(width - 30, y - 2, 30, 5);
    };
    std::vector<DoubleHash> low;
    std::vector<DoubleHash> high;
    for (int i = 0; i < 4; ++i)
    {
        low.push_back(values({{"rpm", 20}}, 10 + i));
        high.push_back(values({{"rpm", 80}}, 10 + i));
    }
    // Shown and laid out first: a relayout renders the columns from the log again.
    ASSERT_TRUE(shoot(graph).IsOk());
    renderPairs(graph, low);
    const wxImage before = shoot(graph);
    ASSERT_TRUE(before.IsOk());
    EXPECT_GT(countNear(before, rows(20), kRed), 20);
    renderPairs(graph, high);
    const wxImage after = shoot(graph);
    ASSERT_TRUE(after.IsOk());
    EXPECT_GT(countNear(after, rows(80), kRed), 20);
    EXPECT_EQ(countNear(after, rows(20), kRed), 0);
}

// New live records, taken in about once a second, draw again only what hangs on the record
// count: the picture is the one a full reset of the view draws, without that reset. A hovered
// or selected symbol still goes with a full reset, as before.
TEST_F(GraphPaintTest, GrowingLiveRecordsShowWhatAFullResetShowsWithoutOne)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    m_log.fileName.clear();
    struct Case
    {
        const char* what;
        int records;
        int grown;
        std::function<void(MultiValueGraph*)> view;
        bool followed;
    };
    const auto followedAtACoarserZoom = [](MultiValueGraph* graph) {
        graph->setMagnifyZoom(2, 3, true);
        // A jump moves the view by the cursor's move: the second reaches the end.
        graph->jumpCursorTo(1999);
        graph->jumpCursorTo(1999);
        ASSERT_EQ(graph->lastVisibleIndex(), 1999);
    };
    const Case cases[] = {
        {"a short session shown whole", 200, 230, [](MultiValueGraph*) {}, false},
        {"a long session followed at its end", 2000, 2030,
         [](MultiValueGraph* graph) {
             graph->setMagnifyZoom(2, 1, true);
             graph->jumpCursorTo(1999);
         },
         true},
        // The view moves on by whole steps of its zoom, or off them.
        {"a long session followed at a coarser zoom", 2000, 2030, followedAtACoarserZoom, true},
        {"a long session followed at a coarser zoom, off its steps", 2000, 2031, followedAtACoarserZoom, true},
        {"a view the user took back", 2000, 2030,
         [](MultiValueGraph* graph) {
             graph->setMagnifyZoom(2, 1, true);
             graph->jumpCursorTo(600);
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_log.fill(c.records);
        MultiValueGraph* graph = makeShownGraph();
        ASSERT_TRUE(graph->isInitialized());
        c.view(graph);
        const int first = graph->firstVisibleIndex();
        const int cursor = graph->m_cursorIdx;
        const unsigned resets = graph->getViewResets();
        const wxImage before = shoot(graph);
        ASSERT_TRUE(grow(graph, c.grown));
        EXPECT_EQ(graph->getViewResets(), resets);
        if (c.records < 1000)
            EXPECT_EQ(graph->lastVisibleIndex(), c.grown - 1);
        else if (c.followed)
            EXPECT_GT(graph->m_cursorIdx, 2020);
        else
        {
            EXPECT_EQ(graph->firstVisibleIndex(), first);
            EXPECT_EQ(graph->m_cursorIdx, cursor);
        }
        const wxImage taken = shoot(graph);
        graph->resetView();
        const wxImage reset = shoot(graph);
        ASSERT_TRUE(taken.IsOk());
        ASSERT_TRUE(reset.IsOk());
        ASSERT_EQ(taken.GetSize(), reset.GetSize());
        const size_t bytes = static_cast<size_t>(taken.GetWidth()) * taken.GetHeight() * 3;
        EXPECT_EQ(0, std::memcmp(taken.GetData(), reset.GetData(), bytes));
        // The new records show.
        ASSERT_EQ(before.GetSize(), taken.GetSize());
        EXPECT_NE(0, std::memcmp(before.GetData(), taken.GetData(), bytes));
        graph->Destroy();
        EventPump::forMs(20);
    }

    m_log.fill(200);
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop("rpm");
    const unsigned resets = graph->getViewResets();
    ASSERT_TRUE(grow(graph, 230));
    EXPECT_EQ(graph->getViewResets(), resets + 1);
    EXPECT_TRUE(graph->m_selectedSymbol.empty());
}

// The tool bar is a window over the graph that draws its own controls: the graph's redraws,
// which new live records bring every second, leave them alone; their own changes draw them, and
// the graph paints where a hidden tool bar was.
TEST_F(GraphPaintTest, RedrawsOfTheGraphLeaveTheToolBarsControlsAlone)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    m_log.fileName.clear();
    MultiValueGraph* graph = makeShownGraph();
    ASSERT_TRUE(graph->isInitialized());
    graph->Show();
    MVG_ToolbarPanel* toolbar = graph->getToolbar();
    ASSERT_TRUE(toolbar->IsShown());
    EventPump::forMs(300);
    const wxRect bar = toolbar->GetRect();
    int buttonDraws = 0;
    const auto drawn = [](GtkWidget*, cairo_t*, gpointer counter) -> gboolean {
        ++*static_cast<int*>(counter);
        return FALSE;
    };
    GtkWidget* button = toolbar->getZoomInButton()->GetHandle();
    const gulong handler = g_signal_connect(button, "draw", G_CALLBACK(+drawn), &buttonDraws);
    wxRegion painted;
    graph->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted.Union(graph->GetUpdateRegion());
        event.Skip();
    });
    const wxRect below(0, bar.GetBottom() + 1, graph->GetClientSize().GetWidth(), 40);
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool buttonsDrawn;
        bool barAreaPainted;
    };
    const Case cases[] = {
        {"new live records", [&] { ASSERT_TRUE(grow(graph, 230)); }, false, false},
        {"a tool disabled", [&] { toolbar->getZoomInButton()->Enable(false); }, true, false},
        {"new live records again", [&] { ASSERT_TRUE(grow(graph, 260)); }, false, false},
        {"the tool bar hidden", [&] { graph->toggleToolbar(); }, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        buttonDraws = 0;
        painted.Clear();
        c.change();
        EventPump::forMs(150);
        EXPECT_EQ(buttonDraws > 0, c.buttonsDrawn);
        if (c.barAreaPainted)
        {
            EXPECT_EQ(painted.Contains(bar), wxInRegion);
        }
        if (!c.buttonsDrawn)
        {
            EXPECT_EQ(painted.Contains(below), wxInRegion) << "the lanes under the tool bar";
        }
        // A control's change may be drawn over a few frames.
        EventPump::forMs(400);
    }
    g_signal_handler_disconnect(button, handler);
}

// The graph paints the whole of itself at every change: a value box whose picture stays is
// drawn from the copy it left on the display, which shows what the picture shows, and only a
// new picture is sent again.
TEST_F(GraphPaintTest, AValueBoxIsSentToTheDisplayOnlyWhenItsPictureChanges)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    m_store->fields[{"rpm", "numformat"}] = wxString("%.1f");
    m_log.fileName.clear();
    m_log.fill(200);
    MultiValueGraph* graph = makeShownGraph();
    const wxImage first = shoot(graph);
    ASSERT_TRUE(first.IsOk());
    const NumValueBoxes* box = graph->m_valueBoxes["rpm"];
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getBitmap(), nullptr);
    const unsigned copies = box->getCopy().copies();
    const unsigned draws = box->getCopy().copyDraws();
    EXPECT_GE(copies, 1u);
    for (int i = 0; i < 3; ++i)
    {
        graph->Refresh(false);
        graph->Update();
        EventPump::forMs(30);
    }
    EXPECT_EQ(box->getCopy().copies(), copies);
    EXPECT_GE(box->getCopy().copyDraws(), draws + 3);
    const wxImage again = shoot(graph);
    ASSERT_EQ(again.GetSize(), first.GetSize());
    const size_t bytes = static_cast<size_t>(first.GetWidth()) * first.GetHeight() * 3;
    EXPECT_EQ(0, std::memcmp(first.GetData(), again.GetData(), bytes));

    // The newest record's value differs.
    const wxString text = box->text;
    ASSERT_TRUE(grow(graph, 230));
    ASSERT_EQ(graph->m_valueBoxes["rpm"], box);
    EXPECT_NE(box->text, text);
    const wxImage grown = shoot(graph);
    EXPECT_EQ(box->getCopy().copies(), copies + 1);
    graph->Destroy();
}

// A second's new live records change the curves, the summary bar, the value boxes, the time
// box and the status line together: the graph shows them in one paint.
TEST_F(GraphPaintTest, NewLiveRecordsArePaintedInOnePass)
{
    setLanes({{valueSymbol("rpm", kRed)}});
    m_log.fileName.clear();
    const struct
    {
        const char* what;
        int records;
        int cursor;
    } cases[] = {
        {"a short session shown whole", 200, -1},
        {"a long session followed at its end", 2000, 1999},
        {"a view the user took back", 2000, 600},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_log.fill(c.records);
        MultiValueGraph* graph = makeShownGraph();
        if (c.cursor >= 0)
        {
            graph->setMagnifyZoom(2, 1, true);
            graph->jumpCursorTo(c.cursor);
        }
        ASSERT_TRUE(shoot(graph).IsOk());
        int paints = 0;
        graph->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        ASSERT_TRUE(grow(graph, c.records + 25));
        EventPump::forMs(300);
        EXPECT_EQ(paints, 1);
        graph->Destroy();
        EventPump::forMs(20);
    }
}
