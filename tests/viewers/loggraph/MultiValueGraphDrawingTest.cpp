/*
 * Checks what a MultiValueGraph draws around its curves: the backdrop with its titles, the value
 * and time boxes, the status line, the tool tip, the summary bar and the time ruler. The plain
 * tests run tables of cases through the graph's static helpers for text and position. The fixture
 * tests show a graph, set its members directly, call a drawing method and read the outcome back
 * from a layer, a box or the status line. Where a picture may be kept instead of drawn again, the
 * tests compare bitmaps by address, by shared data or pixel by pixel, since a kept and a redrawn
 * picture can look the same.
 */
#include "MultiValueGraphFixture.h"

#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/AggToolTip.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/drawing/ColourContrast.h"
#include "foundation/events/GeneralEvent.h"
#include "viewers/loggraph/NumValueBoxes.h"

#include "support/LogCapture.h"
#include "support/UserLogLines.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
const wxColour kDrawnRed(255, 0, 0);
const wxColour kDrawnBlue(0, 0, 255);

wxVariant colourVariant(const wxColour& colour)
{
    wxVariant value;
    value << colour;
    return value;
}

// The graph's drawing read back from its layers and members.
class GraphDrawingTest : public MultiValueGraphFixture
{
protected:
    // Columns at the given x positions for the given record indexes, without records.
    static void placeColumns(MultiValueGraph* graph, const std::vector<std::pair<int, int>>& xAndIndex)
    {
        // The graph owns its columns through raw pointers, so they are deleted before the vector
        // is cleared.
        for (GraphColumn* column : graph->m_columns)
            delete column;
        graph->m_columns.clear();
        // An entry is x first and record index second, while the constructor takes the index, the
        // width of 8 and then x. The columns get no record, which is enough for the lookups by
        // position and index.
        for (const auto& entry : xAndIndex)
            graph->m_columns.push_back(new GraphColumn(nullptr, entry.second, 8, entry.first));
    }

    // A layer that does not exist gives an invalid image, so callers check IsOk before they read
    // pixels. The image is a copy and keeps its content when the layer is drawn again.
    static wxImage layer(MultiValueGraph* graph, int id)
    {
        wxBitmap* bitmap = graph->getLayerBitmap(id);
        return bitmap != nullptr ? bitmap->ConvertToImage() : wxImage();
    }

    static wxImage boxImage(MultiValueGraph* graph, const char* name)
    {
        // Looked up with find, because operator[] would insert an empty entry under an unknown
        // name.
        const auto found = graph->m_valueBoxes.find(name);
        if (found == graph->m_valueBoxes.end() || found->second->getBitmap() == nullptr)
            return wxImage();
        return found->second->getBitmap()->ConvertToImage();
    }

    // Two invalid images count as different, so a picture that was never drawn cannot pass as
    // unchanged.
    static bool samePixels(const wxImage& a, const wxImage& b)
    {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
            return false;
        const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
        // The colours take three bytes per pixel. Alpha is compared if the first image has it, and
        // the second then has to have it too.
        return std::equal(a.GetData(), a.GetData() + 3 * n, b.GetData()) &&
               (!a.HasAlpha() || std::equal(a.GetAlpha(), a.GetAlpha() + n, b.GetAlpha()));
    }
};
} // namespace

// 75500 ms is 1 minute, 15 seconds and 500 ms. Seconds are padded to two digits behind minutes
// that are not zero (1:01.005) and left as they are behind a zero (0:5.250). With the second
// argument set, zero minutes and zero milliseconds drop out: 5000 gives "5", 60000 gives "1:00".
TEST(GraphTimeText, MinutesSecondsAndMillisWithOrWithoutZeroParts)
{
    struct Case
    {
        int ms;
        bool omit;
        const char* text;
    } cases[] = {{75500, false, "1:15.500"}, {5250, false, "0:5.250"}, {61005, false, "1:01.005"},
                 {5000, true, "5"},          {60000, true, "1:00"},    {0, true, "0"},
                 {1250, true, "1.250"},      {65000, true, "1:05"},    {0, false, "0:0.000"}};
    for (const Case& c : cases)
        EXPECT_EQ(MultiValueGraph::formatTime(c.ms, c.omit), c.text) << c.ms << " " << c.omit;

    DoubleHash record;
    EXPECT_EQ(MultiValueGraph::recordTimeMs(nullptr), 0);
    EXPECT_EQ(MultiValueGraph::recordTimeMs(&record), 0);
    // Asked after recordTimeMs has looked for the same key, so it also shows that the lookup did
    // not add an entry to the record.
    EXPECT_FALSE(MultiValueGraph::hasValue(record, "time"));
    record["time"] = 12.3456;
    // The time is in seconds: 12.3456 s are 12345.6 ms, and the fraction is cut off, not rounded.
    EXPECT_EQ(MultiValueGraph::recordTimeMs(&record), 12345);
    EXPECT_TRUE(MultiValueGraph::hasValue(record, "time"));
}

// The span divided by the divisions is rounded to one significant digit: 60000 / 5 = 12000 becomes
// 10000, 85000 / 5 = 17000 becomes 20000. A span of 4 gives a step of 0, and so do an empty and a
// negative span, so callers must be ready for a step of 0.
TEST(GraphTimeRuler, TickStepHasOneSignificantDigitAndABadDivisionCountsAsFive)
{
    struct Case
    {
        int span;
        long divisions;
        int step;
    } cases[] = {{60000, 5, 10000}, {85000, 5, 20000}, {35, 5, 7},   {4, 5, 0},
                 {60000, 0, 10000}, {60000, -3, 10000}, {0, 5, 0}, {-500, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MultiValueGraph::timeRulerStep(c.span, c.divisions), c.step) << c.span << "/" << c.divisions;
}

TEST(GraphTimeRuler, FirstTickIsTheNextMultipleOrZeroWhenTheFirstColumnStandsRightOfZero)
{
    // The arguments are the first time, the last time, the step and whether the first column
    // stands right of zero. With that flag 2500 yields 0 instead of 5000, while 10000, a multiple
    // of the step already, is kept.
    EXPECT_EQ(MultiValueGraph::firstTimeRulerTick(2500, 60000, 5000, false), 5000);
    EXPECT_EQ(MultiValueGraph::firstTimeRulerTick(2500, 60000, 5000, true), 0);
    EXPECT_EQ(MultiValueGraph::firstTimeRulerTick(10000, 60000, 5000, true), 10000);
    EXPECT_EQ(MultiValueGraph::firstTimeRulerTick(0, 60000, 5000, false), 0);
    // Past the last time the count stops: no tick is below the last time.
    EXPECT_GE(MultiValueGraph::firstTimeRulerTick(2500, 3000, 5000, false), 3000);
}

// A percentage is held between 1 and 100 before it is taken of the 400 px: 25% gives 100, 150%
// gives 400 and 0% gives 4. A plain number is pixels, and a negative one becomes 0. Other text is
// refused.
TEST(GraphTimeRuler, VerticalLinesHeightInPixelsOrPercentOfTheLanes)
{
    struct Case
    {
        const char* setting;
        bool parses;
        int extra;
    } cases[] = {{"25%", true, 100}, {"150%", true, 400}, {"0%", true, 4}, {"20", true, 20},
                 {"-20", true, 0},   {"20px", false, 0},  {"", false, 0},  {"%", false, 0}};
    for (const Case& c : cases)
    {
        // Starts at -1 so that a refused setting has to write the 0 itself; callers may use the
        // height without looking at the result.
        int extra = -1;
        EXPECT_EQ(MultiValueGraph::verticalLinesHeight(c.setting, 400, extra), c.parses) << c.setting;
        EXPECT_EQ(extra, c.extra) << c.setting;
    }
}

TEST(GraphTimeRuler, LabelsStayInsideTheWindow)
{
    // The label is centred on its tick: 300 - 40 / 2 = 280. At 590 it would run from 570 to 610,
    // so it is moved back to 600 - 40 = 560.
    EXPECT_DOUBLE_EQ(MultiValueGraph::timeRulerLabelX(300, 40, 600), 280);
    // Near the right edge the label ends at it, near the left it starts at 1.
    EXPECT_DOUBLE_EQ(MultiValueGraph::timeRulerLabelX(590, 40, 600), 560);
    EXPECT_DOUBLE_EQ(MultiValueGraph::timeRulerLabelX(5, 40, 600), 1.0);
}

TEST(GraphValueBox, TextCarriesUnitScaleAndShift)
{
    struct Case
    {
        // 0 means that the symbol gets no scale key. A scale of 1.005 is too close to 1 to be
        // mentioned while 1.02 is, though it prints as x1.0.
        double scale;
        // The text shows the shift with its sign turned round. A positive shift moves the curve
        // down the window, so 12 reads as -12px and -12 as +12px.
        int shift;
        const char* text;
    } cases[] = {{0, 0, "(12.5 rpm)"},         {1.005, 0, "(12.5 rpm)"},  {1.02, 0, "(12.5 rpm)x1.0"},
                 {2.0, 0, "(12.5 rpm)x2.0"},   {0, 12, "(12.5 rpm)-12px"}, {0, -12, "(12.5 rpm)+12px"},
                 {2.0, -3, "(12.5 rpm)x2.0+3px"}};
    for (const Case& c : cases)
    {
        wxVariantHash symbol;
        if (c.scale != 0)
            symbol["scale"] = c.scale;
        EXPECT_EQ(MultiValueGraph::valueBoxText("12.5", "rpm", symbol, c.shift), c.text) << c.scale << " " << c.shift;
    }
}

TEST(GraphValueBox, StoredNumberFormatsPassTheOneFormatCheck)
{
    // An empty format gives an empty text; it does not fall back to the plain number that the
    // refused formats below get.
    EXPECT_EQ(MultiValueGraph::formatNumber("%.2f", 1.5), "1.50");
    EXPECT_EQ(MultiValueGraph::formatNumber("", 1.5), "");
    // A format that would read a pointer or write memory prints as a plain number.
    EXPECT_EQ(MultiValueGraph::formatNumber("%s", 12.7), "13");
    EXPECT_EQ(MultiValueGraph::formatNumber("%n%f", 12.7), "13");
}

TEST(GraphToolTip, PointerMovesTowardsAMarkerNearTheRightEdge)
{
    // Centred on 790, the tip of 120 px would reach to 850. It is moved left to start at 800 - 120
    // = 680, and the pointer then sits at (790 - 680) / 120 = 0.9167 of its width. Without a
    // marker, or with room on both sides, it stays in the middle.
    EXPECT_NEAR(MultiValueGraph::toolTipPointerPosition(790, 120, 800), 0.9167, 1e-4);
    EXPECT_DOUBLE_EQ(MultiValueGraph::toolTipPointerPosition(100, 120, 800), 0.5);
    EXPECT_DOUBLE_EQ(MultiValueGraph::toolTipPointerPosition(MultiValueGraph::kNoMarkerX, 120, 800), 0.5);
}

TEST_F(GraphDrawingTest, ColumnLookupsByPixelAndByRecordIndex)
{
    MultiValueGraph* graph = makeShownGraph();
    placeColumns(graph, {{0, 0}, {8, 10}, {16, 20}, {24, 30}});
    // A column's point stands at its right edge, so the column at 8 has its point by 16, nearer to
    // 17 than that of the column at 16.
    EXPECT_EQ(graph->nearestColumnToX(17)->x, 8);
    // Left of every point, the first column's is the nearest: a click at the left edge took the
    // second column.
    EXPECT_EQ(graph->nearestColumnToX(1)->x, 0);
    EXPECT_EQ(graph->nearestColumnToX(-5)->x, 0);
    // The pixel at 16 still belongs to the column that starts at 8: the right edge is part of a
    // column, the left edge is not.
    EXPECT_EQ(graph->columnAtX(16)->x, 8);
    EXPECT_EQ(graph->columnAtIndex(20)->recordIndex, 20);
    // An index that no column has falls back to the first column, not to the closest one; for that
    // there is nearestColumnToIndex.
    EXPECT_EQ(graph->columnAtIndex(15)->recordIndex, 0);
    // 15 is equally far from 10 and 20, and the earlier column wins.
    EXPECT_EQ(graph->nearestColumnToIndex(15)->recordIndex, 10);
    EXPECT_EQ(graph->nearestColumnToIndex(16)->recordIndex, 20);
    // The cursor snaps onto a shown column only inside the shown range.
    graph->m_cursorIdx = 27;
    ASSERT_NE(graph->snapCursorToColumn(), nullptr);
    EXPECT_EQ(graph->m_cursorIdx, 30);
    // One past the last shown index of 30 is outside the range: the answer is null and the cursor
    // keeps its place.
    graph->m_cursorIdx = 31;
    EXPECT_EQ(graph->snapCursorToColumn(), nullptr);
    EXPECT_EQ(graph->m_cursorIdx, 31);
    placeColumns(graph, {});
    EXPECT_EQ(graph->nearestColumnToX(17), nullptr);
    EXPECT_EQ(graph->columnAtX(16), nullptr);
    EXPECT_EQ(graph->columnAtIndex(15), nullptr);
}

TEST_F(GraphDrawingTest, BackdropLanesTitlesRegionsAndTheSelectedUnderline)
{
    wxVariantHash rpm = valueSymbol("rpm", kDrawnRed);
    rpm["customtitle"] = wxString("Engine");
    // More symbols than the four quarters of a lane's width.
    std::vector<wxVariantHash> five;
    for (const char* name : {"a", "b", "c", "d", "e"})
    {
        wxVariantHash symbol = valueSymbol(name, kDrawnBlue);
        symbol["customtitle"] = wxString(name);
        five.push_back(symbol);
    }
    setLanes({{rpm}, five});
    theme()->values["fgcolor"] = colourVariant(wxColour(0, 200, 0));
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop("rpm");
    const wxImage backdrop = layer(graph, MultiValueGraph::LAYER_BACKDROP);
    ASSERT_TRUE(backdrop.IsOk());
    EXPECT_EQ(backdrop.GetSize(), graph->GetClientSize());
    const int top = graph->topReserve();
    // Green 200 without red can only come from the fgcolor set above, which draws the line at the
    // top of the lanes.
    EXPECT_EQ(backdrop.GetGreen(300, top), 200);
    EXPECT_EQ(backdrop.GetRed(300, top), 0);

    const wxRect title = graph->m_symbolTitleRegions["rpm"].GetBox();
    EXPECT_EQ(title.x, 5);
    EXPECT_GT(title.width, 0);
    // The underline of the selected title, 5 px below its baseline, in its colour.
    // A line on a whole row covers the two rows around it by half.
    const int underline = top + 20 + 5;
    // Half coverage leaves about 127 of a full 255, so a threshold of 100 catches both rows. The
    // count has to exceed the title's width, which a single row of that width could not do.
    int red = 0;
    for (int x = title.x; x < title.x + title.width; ++x)
        for (int y : {underline - 1, underline})
            red += backdrop.GetRed(x, y) > 100 && backdrop.GetGreen(x, y) < 60 ? 1 : 0;
    EXPECT_GT(red, title.width);
    // The other titles stay without a line.
    const wxRect other = graph->m_symbolTitleRegions["b"].GetBox();
    // Two lanes share the graph rectangle, so the second lane's titles stand half its height
    // further down.
    const int otherUnderline = top + graph->getGraphRect().height / 2 + 20 + 5;
    int blue = 0;
    for (int x = other.x; x < other.x + other.width; ++x)
        for (int y : {otherUnderline - 1, otherUnderline})
            blue += backdrop.GetBlue(x, y) > 100 && backdrop.GetRed(x, y) < 60 ? 1 : 0;
    EXPECT_GT(other.width, 0);
    EXPECT_EQ(blue, 0);
    // Each symbol of a lane starts in its quarter of the width.
    EXPECT_EQ(graph->m_symbolTitleRegions["d"].GetBox().x, (3 * m_width) / 4 + 5);
    // drawBackdrop takes its argument over as the selected symbol, and an empty name ends the
    // selection.
    EXPECT_EQ(graph->m_selectedSymbol, "rpm");
    graph->drawBackdrop(wxString());
    EXPECT_TRUE(graph->m_selectedSymbol.empty());
}

TEST_F(GraphDrawingTest, ValueBoxesRenderOnChangeOrWhenForcedAndLogMissingSymbols)
{
    std::vector<wxVariantHash> lane;
    for (const char* name : {"rpm", "a", "b", "c", "e"})
        lane.push_back(valueSymbol(name, kDrawnRed));
    // The store does not know this symbol; it has to be logged and must not stop the boxes of the
    // others.
    lane.push_back(valueSymbol("missing", kDrawnRed));
    setLanes({lane});
    // Set before the graph is shown. The format of a would read a pointer, and the extras checked
    // below must hold its replacement.
    m_store->fields[{"rpm", "numformat"}] = wxString("%.3f");
    m_store->fields[{"rpm", "unit"}] = wxString("rpm");
    m_store->fields[{"a", "numformat"}] = wxString("%s");
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop(wxString());
    DoubleHash record = values({{"rpm", 0.0}, {"a", 1}, {"b", 2}, {"c", 3}, {"e", 4}, {"time", 75.5}}, 7);
    graph->m_cursorIdx = 7;
    {
        LogCapture log;
        // The second argument moves the boxes without rendering them, the third forces a pass over
        // their pictures.
        graph->updateValueBoxes(&record, false, false);
        EXPECT_EQ(log.countContaining("not registered: missing"), 1u);
    }
    const wxImage first = boxImage(graph, "rpm");
    ASSERT_TRUE(first.IsOk());
    // The checked format is what the cache keeps.
    EXPECT_EQ(graph->m_symbolExtras[2]["e_numformat"].GetString(), "%.0f");
    // The extras are numbered from 1 in the order of the lane's symbols, so rpm is 1, a is 2 and e
    // is 5.
    EXPECT_EQ(graph->m_symbolExtras[1]["e_numformat"].GetString(), "%.3f");
    EXPECT_EQ(graph->m_symbolExtras[1]["e_symbolunit"].GetString(), "rpm");
    const double titleWidth = graph->m_symbolExtras[5]["e_titlewidths"].GetDouble();
    // Slots are a quarter of the width each, so the fifth starts at 4 * m_width / 4, which is the
    // window's right edge. The box follows its title with a gap of 9 px.
    EXPECT_DOUBLE_EQ(graph->m_valueBoxes["e"]->x, m_width + 9 + titleWidth);

    // Would change the printed text from 0.000 to 0.001, yet an unforced pass takes so small a
    // change as none and keeps the picture.
    record["rpm"] = 0.001;
    graph->updateValueBoxes(&record, false, false);
    EXPECT_TRUE(samePixels(boxImage(graph, "rpm"), first));
    graph->updateValueBoxes(&record, false, true);
    EXPECT_FALSE(samePixels(boxImage(graph, "rpm"), first));

    // Statistics put the "Max:" and "Min:" lines beside the value.
    const int plain = boxImage(graph, "rpm").GetWidth();
    // The statistics are put into the member directly, so the pass has to be forced for them to
    // show.
    graph->m_symbolStats["rpm"]["max"] = 99.5;
    graph->m_symbolStats["rpm"]["min"] = 1.25;
    graph->updateValueBoxes(&record, false, true);
    EXPECT_GT(boxImage(graph, "rpm").GetWidth(), plain + 10);

    // Positions only: the boxes move, nothing is rendered.
    const wxImage before = boxImage(graph, "rpm");
    record["rpm"] = 50;
    graph->updateValueBoxes(&record, true, false);
    EXPECT_TRUE(samePixels(boxImage(graph, "rpm"), before));

    // The time of 75.5 s is printed in full, followed by the cursor's record index.
    EXPECT_EQ(graph->getTimeBox()->getText(0), "Time: 1:15.500, idx=7");
    EXPECT_EQ(graph->getTimeBox()->getTextItem(0).m_fontFile, "courbd.ttf");
    // The font is looked for in a folder beside the executable, so the test program needs it there
    // just as the application does.
    const wxString shipped = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/fonts/courbd.ttf";
    EXPECT_TRUE(wxFileExists(shipped)) << shipped;
}

TEST_F(GraphDrawingTest, AForcedPassRendersAgainOnlyTheBoxesWhosePictureChanges)
{
    setLanes({{valueSymbol("rpm", kDrawnRed), valueSymbol("a", kDrawnRed)}});
    m_store->fields[{"rpm", "numformat"}] = wxString("%.1f");
    m_store->fields[{"a", "numformat"}] = wxString("%.1f");
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop(wxString());
    DoubleHash record = values({{"rpm", 1000.0}, {"a", 5.0}, {"time", 75.5}}, 7);
    graph->m_cursorIdx = 7;
    graph->updateValueBoxes(&record, false, true);
    // Gives the bitmap's address. An unchanged address means that the box kept its picture.
    auto picture = [&](const char* name) { return graph->m_valueBoxes[name]->getBitmap(); };
    ASSERT_NE(picture("rpm"), nullptr);
    ASSERT_NE(picture("a"), nullptr);

    const struct
    {
        const char* name;
        std::function<void()> change;
        bool rpmAgain;
        bool aAgain;
    } cases[] = {
        {"nothing", [] {}, false, false},
        {"the value of rpm", [&] { record["rpm"] = 1000.5; }, true, false},
        {"a value within the shown digits", [&] { record["a"] = 5.01; }, false, false},
        {"statistics for a", [&] { graph->m_symbolStats["a"]["max"] = 9.0; }, false, true},
        {"the maximum of a", [&] { graph->m_symbolStats["a"]["max"] = 9.5; }, false, true},
    };
    // The changes add up, as all rounds work on the same graph and record. Both values print with
    // one decimal, so 5.01 still reads 5.0 and the picture of a is kept.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxBitmap* rpm = picture("rpm");
        const wxBitmap* a = picture("a");
        const wxImage rpmImage = boxImage(graph, "rpm");
        c.change();
        graph->updateValueBoxes(&record, false, true);
        EXPECT_EQ(picture("rpm") != rpm, c.rpmAgain);
        EXPECT_EQ(picture("a") != a, c.aAgain);
        if (!c.rpmAgain)
        {
            // A kept picture must also have kept its content, in case it was drawn over in place.
            EXPECT_TRUE(samePixels(boxImage(graph, "rpm"), rpmImage));
        }
    }
    // No unit is stored for rpm, and the blank before the bracket remains.
    EXPECT_EQ(graph->m_valueBoxes["rpm"]->text, "(1000.5 )");
}

TEST_F(GraphDrawingTest, TheTimeBoxIsDrawnAgainOnlyForAnotherText)
{
    setLanes({{valueSymbol("rpm", kDrawnRed)}});
    MultiValueGraph* graph = makeShownGraph();
    DoubleHash record = values({{"rpm", 1000.0}, {"time", 75.5}}, 7);
    graph->m_cursorIdx = 7;
    graph->updateTimeBox(record);
    ASSERT_NE(graph->getTimeBox()->getBitmap(true), nullptr);
    // A copy keeps the drawn picture's data alive, so a new drawing cannot take its place.
    wxBitmap drawn = *graph->getTimeBox()->getBitmap(true);
    const struct
    {
        const char* name;
        double time;
        int cursor;
        bool again;
    } cases[] = {
        {"the same record", 75.5, 7, false},
        {"another time", 76.0, 7, true},
        {"another cursor", 76.0, 8, true},
        {"the same again", 76.0, 8, false},
    };
    // Each round starts from what the one before it left, so the last case repeats the third and
    // must find its picture still there.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        record["time"] = c.time;
        graph->m_cursorIdx = c.cursor;
        graph->updateTimeBox(record);
        const wxBitmap* now = graph->getTimeBox()->getBitmap(true);
        ASSERT_NE(now, nullptr);
        // wxBitmap shares its data between copies, so equal data pointers mean the same drawing.
        EXPECT_EQ(now->GetRefData() != drawn.GetRefData(), c.again);
        drawn = *now;
    }
    EXPECT_EQ(graph->getTimeBox()->getText(0), "Time: 1:16.000, idx=8");
}

// A theme may leave the background unset: the boxes are drawn, and kept, all the same.
TEST_F(GraphDrawingTest, ValueBoxesOnAThemeWithoutABackgroundAreDrawnAndKept)
{
    // Removed before the graph is made, so that no drawing sees a background colour.
    theme()->values.erase("bgcolor");
    setLanes({{valueSymbol("rpm", kDrawnRed)}});
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop(wxString());
    DoubleHash record = values({{"rpm", 1000.0}, {"time", 75.5}}, 7);
    graph->m_cursorIdx = 7;
    graph->updateValueBoxes(&record, false, true);
    const wxBitmap* first = graph->m_valueBoxes["rpm"]->getBitmap();
    ASSERT_NE(first, nullptr);
    // Forced with the same record and settings: the unset colour must not count as a change each
    // time, or the box would never keep its picture.
    graph->updateValueBoxes(&record, false, true);
    EXPECT_EQ(graph->m_valueBoxes["rpm"]->getBitmap(), first);
}

// A box's text and lines come from the value, the statistics, the symbol's shift and scale and
// whether the link went: a change of any of them shows, whatever else stays.
TEST_F(GraphDrawingTest, EachPartABoxTextComesFromRendersItAgainWhenItChanges)
{
    setLanes({{valueSymbol("rpm", kDrawnRed), valueSymbol("a", kDrawnRed)}});
    m_store->fields[{"rpm", "numformat"}] = wxString("%.1f");
    m_store->fields[{"a", "numformat"}] = wxString("%.1f");
    m_log.fileName.clear();
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop(wxString());
    DoubleHash record = values({{"rpm", 1000.0}, {"a", 5.0}, {"time", 75.5}}, 7);
    graph->m_cursorIdx = 7;
    // The minimum and the maximum are there from the start, so the first case changes a number and
    // not the presence of the statistics.
    graph->m_symbolStats["a"]["max"] = 9.0;
    graph->m_symbolStats["a"]["min"] = 1.0;
    graph->updateValueBoxes(&record, false, true);
    auto box = [&](const char* name) { return graph->m_valueBoxes[name]; };
    ASSERT_NE(box("rpm")->getBitmap(), nullptr);
    ASSERT_NE(box("a")->getBitmap(), nullptr);

    const struct
    {
        const char* name;
        std::function<void()> change;
        const char* rpmText;
        const char* aText;
        // Applies to box a. Whether rpm is expected to change follows from its text.
        bool aAgain;
    } cases[] = {
        {"the minimum of a", [&] { graph->m_symbolStats["a"]["min"] = -2.5; }, "(1000.0 )", "(5.0 )", true},
        {"the shift of rpm", [&] { graph->m_symbolShifts["rpm"] = 10; }, "(1000.0 )-10px", "(5.0 )", false},
        {"the scale of a", [&] { (*graph->findProfileSymbol("a"))["scale"] = 2.0; }, "(1000.0 )-10px",
         "(5.0 )x2.0", true},
        {"the link", [&] { graph->withdrawValues(); }, "(N/A )-10px", "(N/A )x2.0", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage rpm = boxImage(graph, "rpm");
        const wxImage a = boxImage(graph, "a");
        // Copied before the change, to compare with the text the case expects afterwards.
        const wxString rpmText = box("rpm")->text;
        c.change();
        graph->updateValueBoxes(&record, false, true);
        EXPECT_EQ(box("rpm")->text, c.rpmText);
        EXPECT_EQ(box("a")->text, c.aText);
        // The picture of rpm has to stay the same exactly when its text does: a shift of 10 adds
        // -10px and so redraws it, while the scale of a leaves it alone.
        EXPECT_EQ(samePixels(boxImage(graph, "rpm"), rpm), rpmText == c.rpmText);
        EXPECT_EQ(samePixels(boxImage(graph, "a"), a), !c.aAgain);
    }
}

TEST_F(GraphDrawingTest, AnEmptyTitleTakesNoWidthAndItsValueBoxStandsInItsSlot)
{
    // The rasterizer measures an empty text as its empty bounds, a width of about -2^32.
    wxVariantHash untitled = valueSymbol("rpm", kDrawnRed);
    untitled["customtitle"] = wxString();
    setLanes({{valueSymbol("a", kDrawnRed), untitled}});
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop(wxString());
    DoubleHash record = values({{"a", 1}, {"rpm", 900}, {"time", 1.0}}, 0);
    graph->m_cursorIdx = 0;
    graph->updateValueBoxes(&record, false, false);
    // Its slot is still counted: the extras of the second symbol exist and hold a width of 0.
    EXPECT_EQ(graph->m_symbolExtras[2]["e_titlewidths"].GetDouble(), 0.0);
    ASSERT_NE(graph->m_valueBoxes["rpm"], nullptr);
    // The second slot starts at a quarter of the window, and with a title width of 0 just the gap
    // of 9 px is added.
    EXPECT_DOUBLE_EQ(graph->m_valueBoxes["rpm"]->x, m_width / 4 + 9);
    EXPECT_TRUE(boxImage(graph, "rpm").IsOk());
    // Painting converts the box's place to int, which the sanitizer tree checks is in range.
    wxBitmap target(m_width, m_height);
    wxMemoryDC dc(target);
    graph->paintValueBoxes(dc);
}

TEST_F(GraphDrawingTest, TooFewRecordsLeaveBoxesAndTimeUnchangedAndTheStatusReadsError)
{
    setLanes({{valueSymbol("rpm")}});
    // Three records are too few for a graph, and even a forced pass must not create boxes then.
    m_log.fill(3);
    MultiValueGraph* graph = makeShownGraph();
    DoubleHash record = values({{"rpm", 5}, {"time", 1.0}}, 1);
    graph->updateValueBoxes(&record, false, true);
    EXPECT_TRUE(graph->m_valueBoxes.empty());
    EXPECT_TRUE(graph->getTimeBox()->getText(0).empty());
    EXPECT_EQ(graph->getStatusBar()->getItemText("time_selected"), "ERROR");
    EXPECT_EQ(graph->getStatusBar()->getItemStyle("time_selected"), "disabled");
    EXPECT_EQ(graph->getStatusBar()->getItemText("magnify"), "ERROR");
    // Only the backdrop exists, with the red text across its middle.
    const wxImage backdrop = layer(graph, MultiValueGraph::LAYER_BACKDROP);
    ASSERT_TRUE(backdrop.IsOk());
    // The rows searched reach from 14 px above the middle of the window to 2 px below it, where
    // the text's letters stand.
    int red = 0;
    for (int y = m_height / 2 - 14; y <= m_height / 2 + 2; ++y)
        for (int x = 0; x < m_width; ++x)
            red += backdrop.GetRed(x, y) > 200 && backdrop.GetGreen(x, y) < 60 && backdrop.GetBlue(x, y) < 60;
    EXPECT_GT(red, 50);
    // The summary bar is not drawn at all, so its layer is absent and not merely empty.
    EXPECT_EQ(graph->getLayerBitmap(MultiValueGraph::LAYER_SUMMARY), nullptr);
}

TEST_F(GraphDrawingTest, SelectionReadOutAndTheHoverTip)
{
    // Differs from the time that the record's place in the log would suggest, so the read-out has
    // to use the record itself.
    m_log.records[4]["time"] = 0.25;
    MultiValueGraph* graph = makeShownGraph();
    AggStatusLine* status = graph->getStatusBar();
    ASSERT_TRUE(status->hasItem("magnify"));
    EXPECT_EQ(status->getRect(), wxRect(0, m_height - graph->m_statusBarSize, m_width, graph->m_statusBarSize));
    // The shipped 20 px line gives up its margin: with one of 2 its items' text stood 7 px high.
    EXPECT_EQ(status->getMargin(), 0);
    EXPECT_EQ(status->getItemText("time_selected"), "No selection");
    struct Case
    {
        int cursor;
        int selection;
        const char* style;
        const char* text;
    } cases[] = {{10, 4, "enabled", "0:0.250 -> 0:1.000 = 0:0.750"},
                 {4, 10, "enabled", "0:0.250 -> 0:1.000 = 0:0.750"},
                 {10, 10, "disabled", "No selection"},
                 {10, -1, "disabled", "No selection"}};
    // Cursor and selection may stand in either order, and the earlier record is named first. A
    // selection on the cursor's own record counts as none, as does -1.
    for (const Case& c : cases)
    {
        graph->m_cursorIdx = c.cursor;
        graph->m_selectionIdx = c.selection;
        graph->updateSelectionInfo();
        EXPECT_EQ(status->getItemText("time_selected"), c.text) << c.cursor << "/" << c.selection;
        EXPECT_EQ(status->getItemStyle("time_selected"), c.style);
    }

    graph->updateHoverToolTip(12);
    // The tip leaves out the zero minutes, unlike the selection's read-out, so 1.2 s reads 1.200.
    EXPECT_EQ(graph->getToolTip()->getPropertyString(AggToolTip::TEXT), "Idx: 12\nTime: 1.200");
    EXPECT_NE(graph->getLayerBitmap(MultiValueGraph::LAYER_TOOL_TIP), nullptr);
    // An index of -1 takes the tip away together with its layer.
    graph->updateHoverToolTip(-1);
    EXPECT_EQ(graph->getLayerBitmap(MultiValueGraph::LAYER_TOOL_TIP), nullptr);
    // A record that is not there changes nothing.
    graph->updateHoverToolTip(100000);
    EXPECT_EQ(graph->getLayerBitmap(MultiValueGraph::LAYER_TOOL_TIP), nullptr);
}

TEST_F(GraphDrawingTest, SummaryBarMarkerRectanglesAndSearchHits)
{
    m_width = 500;
    theme()->values["summarybar_usermarker_width"] = 1.0;
    theme()->values["summarybar_staticmarker_width"] = 3.0;
    MultiValueGraph* graph = makeShownGraph();
    const int yb = graph->getGraphRect().y + graph->getGraphRect().height - 1 + graph->m_cellSeparator;
    // Kind 1 takes the user marker's width and kind 2 the static one's, as the rectangles below
    // show.
    graph->m_markerRecords[1] = wxArrayInt();
    graph->m_markerRecords[1].Add(0);
    graph->m_markerRecords[1].Add(100);
    graph->m_markerRecords[2] = wxArrayInt();
    graph->m_markerRecords[2].Add(100);
    graph->drawSummaryBar(-1);
    // A rectangle starts 1 px left of its marker and is 2 px wider than it. The user marker of 1
    // px at x 0 gives -1 and 3; the static one of 3 px at x 250 gives 249 and 5.
    EXPECT_EQ(graph->m_summaryMarkerRects[0], wxRect(-1, yb, 3, graph->m_summaryBarSize));
    // Both kinds on one record: the static marker, drawn last, keeps its rectangle.
    EXPECT_EQ(graph->m_summaryMarkerRects[100], wxRect(249, yb, 5, graph->m_summaryBarSize));
    // The highlighted marker tells the tool tip where it stands.
    graph->drawSummaryBar(100);
    EXPECT_DOUBLE_EQ(graph->getToolTip()->getPropertyDouble(MultiValueGraph::kToolTipMarkerX), 250.0);

    // One record of 100000 on 500 px is still one pixel wide.
    graph->m_markerRecords.clear();
    graph->m_recordCount = 100000;
    // Puts the cursor at 450 px, well away from the pixels that are checked.
    graph->m_cursorIdx = 90000;
    // Record 20000 of 100000 lands at 500 * 0.2 = 100. Its true width would be 0.005 px, so
    // without a minimum it would vanish.
    graph->m_searchResults.Add(RangeList::Range(20000, 20001));
    graph->drawSummaryBar(-1);
    const wxImage bar = layer(graph, MultiValueGraph::LAYER_SUMMARY);
    ASSERT_TRUE(bar.IsOk());
    ASSERT_EQ(bar.GetWidth(), 500);
    const int mid = bar.GetHeight() / 2;
    // The hit has to fill pixel 100 strongly and leave 99 and 101 untouched, so it may neither
    // spread nor fall between two pixels.
    EXPECT_GT(bar.GetAlpha(100, mid), 150);
    EXPECT_GT(bar.GetRed(100, mid), 150);
    EXPECT_EQ(bar.GetAlpha(99, mid), 0);
    EXPECT_EQ(bar.GetAlpha(101, mid), 0);

    // Without records only the frame is drawn.
    graph->m_recordCount = 0;
    // With no records there is nothing to scale by. The search hit is still stored, but its pixel
    // has to stay empty.
    graph->drawSummaryBar(-1);
    const wxImage frame = layer(graph, MultiValueGraph::LAYER_SUMMARY);
    ASSERT_TRUE(frame.IsOk());
    EXPECT_EQ(frame.GetAlpha(100, mid), 0);
    EXPECT_GT(frame.GetAlpha(0, mid), 0);
}

TEST_F(GraphDrawingTest, TimeRulerTakesTheVerticalLinesHeightOrReportsABadOne)
{
    MultiValueGraph* graph = makeShownGraph();
    // A limit of 0 lets the vertical lines be drawn, and the ruler's layer then grows by their
    // height.
    graph->m_dataWidthLimitForVerticalLines = 0;
    struct Case
    {
        const char* setting;
        int extra;
        bool reported;
    } cases[] = {{"20", 20, false}, {"25%", graph->getGraphRect().height / 4, false}, {"20px", 0, true},
                 {"", 0, true}};
    for (const Case& c : cases)
    {
        theme()->values["verticallines_height"] = wxString(c.setting);
        // Both captures live for one round, so a report from one setting cannot be counted for the
        // next.
        UserLogLines userLog;
        LogCapture log;
        graph->drawTimeRuler();
        const wxImage ruler = layer(graph, MultiValueGraph::LAYER_TIME_RULER);
        ASSERT_TRUE(ruler.IsOk());
        // A refused setting adds no height, and the ruler itself is still drawn.
        EXPECT_EQ(ruler.GetHeight(), graph->m_timeRulerBarSize + c.extra) << c.setting;
        EXPECT_EQ(log.contains("wrong verticallines_height param"), c.reported) << c.setting;
        // The user log escapes the markup; the words reach the user either way.
        const bool told = std::any_of(userLog.lines.begin(), userLog.lines.end(), [](const wxString& line) {
            return line.Contains("MultiValueGraph config error") && line.Contains("Wrong value for") &&
                   line.Contains("verticallines_height");
        });
        EXPECT_EQ(told, c.reported) << c.setting;
    }
    // A division count of 0 counts as 5 and still draws ticks.
    theme()->values["timeruler_majordiv"] = 0.0;
    theme()->values["verticallines_height"] = wxString("10");
    graph->drawTimeRuler();
    const wxImage ruler = layer(graph, MultiValueGraph::LAYER_TIME_RULER);
    int ink = 0;
    // Looks along a row near the lower edge of the bar, where ticks cross, and counts the pixels
    // that carry ink.
    for (int x = 0; x < ruler.GetWidth(); ++x)
        ink += ruler.GetAlpha(x, graph->m_timeRulerBarSize - 2) > 100 ? 1 : 0;
    EXPECT_GE(ink, 3);
}

TEST_F(GraphDrawingTest, ReservesTallerThanTheWindowDrawNoLanesButTheBackdropAndTheCursorBarIsNone)
{
    setLanes({{valueSymbol("rpm", kDrawnRed)}});
    m_height = 60;
    MultiValueGraph* graph = makeShownGraph();
    graph->drawBackdrop("rpm");
    EXPECT_NE(graph->getLayerBitmap(MultiValueGraph::LAYER_BACKDROP), nullptr);
    // Without lanes there are no titles, and so no areas that a click could hit. The cursor bar
    // would have no height and gets no layer.
    EXPECT_TRUE(graph->m_symbolTitleRegions.empty());
    graph->makeCursorBitmap();
    EXPECT_EQ(graph->getLayerBitmap(MultiValueGraph::LAYER_CURSOR), nullptr);
}

TEST_F(GraphDrawingTest, FinishedStatisticsRenderTheBoxesAgainWithTheirMaxAndMin)
{
    setLanes({{valueSymbol("rpm", kDrawnRed)}});
    m_store->fields[{"rpm", "numformat"}] = wxString("%.1f");
    MultiValueGraph* graph = makeShownGraph();
    // A record from the middle of the view, so that the boxes have values to show.
    graph->m_cursorIdx = graph->m_columns[graph->m_columns.size() / 2]->recordIndex;
    graph->refreshValueBoxes(false, true);
    const int plain = boxImage(graph, "rpm").GetWidth();
    ASSERT_GT(plain, 0);
    // Stored before the event is sent, because ProcessEvent runs the handler at once and the boxes
    // are rendered before it returns.
    graph->m_symbolStats["rpm"]["max"] = 199.0;
    graph->m_symbolStats["rpm"]["min"] = 0.0;
    // Cleared so that the last check proves that the event asked for the redraw.
    graph->m_needsRedraw = false;
    GeneralEvent done(MultiValueGraph::EVENT_STATISTICS_DONE);
    graph->GetEventHandler()->ProcessEvent(done);
    EXPECT_GT(boxImage(graph, "rpm").GetWidth(), plain + 10);
    EXPECT_TRUE(graph->needsRedraw());
}

namespace
{
// The ink of a picture in an area: the rows it spans and its mean colour where it is dense,
// taken over the background for a picture with alpha.
struct Ink
{
    // -1 stands for no ink at all, which height() turns into 0.
    int top = -1;
    int bottom = -1;
    // Stays invalid when no pixel is dense enough, so callers check IsOk before they measure its
    // contrast.
    wxColour colour;
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

Ink inkOf(const wxImage& image, const wxRect& area, const wxColour& background)
{
    Ink ink;
    long red = 0;
    long green = 0;
    long blue = 0;
    long dense = 0;
    // The area may reach beyond the picture; only the common part is read.
    const wxRect within = area.Intersect(wxRect(image.GetSize()));
    // GetBottom is the last row inside the rectangle, hence the + 1.
    for (int y = within.y; y < within.GetBottom() + 1; ++y)
        for (int x = within.x; x < within.GetRight() + 1; ++x)
        {
            // Mixes the pixel with the background as the window would show it: white at alpha 128
            // over black comes out as a grey of 128.
            const double alpha = image.HasAlpha() ? image.GetAlpha(x, y) / 255.0 : 1.0;
            const wxColour shown(static_cast<unsigned char>(image.GetRed(x, y) * alpha + background.Red() * (1 - alpha)),
                                 static_cast<unsigned char>(image.GetGreen(x, y) * alpha + background.Green() * (1 - alpha)),
                                 static_cast<unsigned char>(image.GetBlue(x, y) * alpha + background.Blue() * (1 - alpha)));
            // Two thresholds: a contrast of 1.5 is enough to count towards the rows, but the
            // colour takes 3.0, so that soft edges do not pull the mean towards the background.
            if (ColourContrast::ratio(shown, background) < 1.5)
                continue;
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
            if (ColourContrast::ratio(shown, background) < 3.0)
                continue;
            red += shown.Red();
            green += shown.Green();
            blue += shown.Blue();
            ++dense;
        }
    if (dense > 0)
        ink.colour = wxColour(static_cast<unsigned char>(red / dense), static_cast<unsigned char>(green / dense),
                              static_cast<unsigned char>(blue / dense));
    return ink;
}
} // namespace

// The ruler's times and the caption were black at 11 px: on the dark theme nobody read them.
TEST_F(GraphDrawingTest, TimeRulerAndCaptionTextStandOverNinePixelsAndReadOnTheThemesBackground)
{
    // The third theme's own text colour reaches only about 1.6 to 1 on black by the WCAG formula.
    // It can pass the 4.5 below only if the graph draws with a more readable colour.
    const struct
    {
        const char* what;
        wxColour background;
        wxColour text;
    } themes[] = {
        {"the shipped dark theme", wxColour(0x10, 0x14, 0x18), wxColour(0xE0, 0xE0, 0xE0)},
        {"the shipped light theme", wxColour(0xFF, 0xFF, 0xFF), wxColour(0x20, 0x20, 0x20)},
        {"dark grey text on black", wxColour(0, 0, 0), wxColour(0x30, 0x30, 0x30)},
    };
    for (const auto& t : themes)
    {
        SCOPED_TRACE(t.what);
        // Both colours are set before the graph is made, and each theme gets a graph of its own.
        theme()->values["bgcolor"] = colourVariant(t.background);
        theme()->values["textcolor"] = colourVariant(t.text);
        MultiValueGraph* graph = makeShownGraph();
        graph->drawTimeRuler();
        const wxImage ruler = layer(graph, MultiValueGraph::LAYER_TIME_RULER);
        ASSERT_TRUE(ruler.IsOk());
        // The labels stand above the ticks, which start 13 px down.
        const Ink times = inkOf(ruler, wxRect(0, 0, ruler.GetWidth(), 13), t.background);
        EXPECT_GE(times.height(), 9);
        ASSERT_TRUE(times.colour.IsOk());
        EXPECT_GE(ColourContrast::ratio(times.colour, t.background), 4.5)
            << times.colour.GetAsString(wxC2S_HTML_SYNTAX) << " on " << t.background.GetAsString(wxC2S_HTML_SYNTAX);

        graph->drawBackdrop("");
        const wxImage backdrop = layer(graph, MultiValueGraph::LAYER_BACKDROP);
        ASSERT_TRUE(backdrop.IsOk());
        // The width measured while drawing the caption bounds the area searched below; at 0 there
        // would be hardly anything to look at.
        ASSERT_GT(graph->m_captionTextWidth, 0);
        const Ink caption =
            inkOf(backdrop, wxRect(0, 0, graph->m_captionTextWidth + 5, graph->m_captionSize), t.background);
        EXPECT_GE(caption.height(), 9);
        ASSERT_TRUE(caption.colour.IsOk());
        EXPECT_GE(ColourContrast::ratio(caption.colour, t.background), 4.5);
        graph->Hide();
    }
}

// The time ruler and the summary bar draw into canvases they keep: drawn again after other
// sizes, markers, hits, a selection and a highlighted marker, each shows what its first
// drawing of the same state showed.
TEST_F(GraphDrawingTest, TheRulerAndTheSummaryBarDrawnAgainShowWhatTheirFirstDrawingShowed)
{
    m_log.fill(600);
    theme()->values["summarybar_usermarker_width"] = 1.0;
    theme()->values["summarybar_staticmarker_width"] = 3.0;
    theme()->values["verticallines_height"] = wxString("10");
    MultiValueGraph* graph = makeShownGraph();
    ASSERT_GE(graph->getColumns().size(), 2u);
    // A limit this high keeps the vertical lines away from the first drawing, so that the first
    // step can bring them in.
    graph->m_dataWidthLimitForVerticalLines = 1000;
    const int barSize = graph->m_summaryBarSize;
    // The selection step goes 50 records to one side of this, choosing the side on which the index
    // cannot turn negative.
    const int cursor = graph->m_cursorIdx;
    // Returns copies of both layers, which later drawings leave as they are.
    const auto draw = [&] {
        graph->drawTimeRuler();
        graph->drawSummaryBar(-1);
        return std::make_pair(layer(graph, MultiValueGraph::LAYER_TIME_RULER),
                              layer(graph, MultiValueGraph::LAYER_SUMMARY));
    };
    const auto first = draw();
    ASSERT_TRUE(first.first.IsOk());
    ASSERT_TRUE(first.second.IsOk());

    const struct
    {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"vertical lines under the ruler", [&] { graph->m_dataWidthLimitForVerticalLines = 0; }},
        {"a taller summary bar", [&] { graph->m_summaryBarSize = barSize + 7; }},
        {"markers, one highlighted",
         [&] {
             graph->m_markerRecords[1] = wxArrayInt();
             graph->m_markerRecords[1].Add(100);
             graph->m_markerRecords[2] = wxArrayInt();
             graph->m_markerRecords[2].Add(300);
             // Draws the highlighted marker within the step, since the common drawing below
             // highlights none.
             graph->drawSummaryBar(300);
         }},
        {"search hits", [&] { graph->m_searchResults.Add(RangeList::Range(200, 260)); }},
        {"a selection", [&] { graph->m_selectionIdx = cursor > 50 ? cursor - 50 : cursor + 50; }},
    };
    // The steps are not undone in between, so the canvases go through taller bars, extra lines and
    // a growing amount of content.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        draw();
    }
    // Every member that the steps changed goes back to its first value; one left out would make
    // the last comparison fail for the wrong reason.
    graph->m_dataWidthLimitForVerticalLines = 1000;
    graph->m_summaryBarSize = barSize;
    graph->m_markerRecords.clear();
    graph->m_searchResults.Empty();
    graph->m_selectionIdx = -1;
    const auto again = draw();
    EXPECT_TRUE(samePixels(again.first, first.first));
    EXPECT_TRUE(samePixels(again.second, first.second));
}

// The boxes are drawn on a canvas the graph keeps with its face: a box drawn after others,
// with and without statistics lines, shows what the first box a fresh graph draws shows.
TEST_F(GraphDrawingTest, ABoxDrawnAfterOthersShowsWhatAFreshGraphsBoxShows)
{
    setLanes({{valueSymbol("rpm", kDrawnRed), valueSymbol("a", kDrawnRed)}});
    m_store->fields[{"rpm", "numformat"}] = wxString("%.1f");
    m_store->fields[{"a", "numformat"}] = wxString("%.1f");
    const auto prepare = [&](MultiValueGraph* graph) {
        graph->drawBackdrop(wxString());
        graph->m_cursorIdx = 7;
    };
    MultiValueGraph* graph = makeShownGraph();
    prepare(graph);
    // The texts grow and then shrink, so a narrow box is drawn where a wide one was and anything
    // left over would show.
    for (const double value : {10.0, 2222.5, 3.0})
    {
        DoubleHash record = values({{"rpm", value}, {"a", value / 2}, {"time", 75.5}}, 7);
        graph->m_symbolStats["a"]["max"] = value;
        graph->m_symbolStats["a"]["min"] = -value;
        graph->updateValueBoxes(&record, false, true);
    }
    // Differs from the last round in values and statistics, so both boxes have to be drawn again
    // on the used canvas.
    DoubleHash last = values({{"rpm", 1000.0}, {"a", 5.0}, {"time", 75.5}}, 7);
    graph->m_symbolStats["a"]["max"] = 9.0;
    graph->m_symbolStats["a"]["min"] = 1.0;
    graph->updateValueBoxes(&last, false, true);

    // Has the same lanes, cursor, statistics and record but has drawn no earlier boxes, which
    // makes it the reference.
    MultiValueGraph* fresh = makeShownGraph();
    prepare(fresh);
    fresh->m_symbolStats["a"]["max"] = 9.0;
    fresh->m_symbolStats["a"]["min"] = 1.0;
    fresh->updateValueBoxes(&last, false, true);
    for (const char* name : {"rpm", "a"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(boxImage(fresh, name).IsOk());
        EXPECT_TRUE(samePixels(boxImage(graph, name), boxImage(fresh, name)));
    }

    // A bolder stroke: the kept face follows it.
    graph->m_numberValueStroke += 1.0;
    // The record is the same as before, so the stroke alone has to cause the new drawing.
    graph->updateValueBoxes(&last, false, true);
    MultiValueGraph* bolder = makeShownGraph();
    prepare(bolder);
    // Gets the bolder stroke before its first box is drawn, so it cannot hold a face made for the
    // thinner one.
    bolder->m_numberValueStroke = graph->m_numberValueStroke;
    bolder->m_symbolStats = graph->m_symbolStats;
    bolder->updateValueBoxes(&last, false, true);
    // Makes sure that the stroke shows in the picture at all; otherwise the equality checked next
    // would prove nothing.
    EXPECT_FALSE(samePixels(boxImage(bolder, "rpm"), boxImage(fresh, "rpm")));
    EXPECT_TRUE(samePixels(boxImage(graph, "rpm"), boxImage(bolder, "rpm")));
}
