/*
 * Tests how pairs of neighbouring log records become columns of a MultiValueGraph and how the
 * strips in those columns end up on layer 8. A typical test sets up lanes, shows a graph, hands
 * records to renderPairs, which gives one column fewer than there are records, and then reads the
 * column's strips or the pixels of the layer. Expected rows come from laneY, which works the lane
 * formula out a second time, so a change to the graph's lane layout has to be repeated there. The
 * painted helper boils a picture down to colour counts and bounds. The later tests compare strips
 * or layers pixel by pixel, to show that reused drawing gives the same picture as drawing from
 * nothing.
 */
#include "MultiValueGraphFixture.h"

#include "toolkit/drawing/wxAgg.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Pure primaries: their red and blue channels differ by 255, far beyond the margin of 60 by which
// painted tells the two apart.
const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);

// A single lane with "rpm" (range 0..100) and its columns 10 px wide.
class GraphColumnsTest : public MultiValueGraphFixture
{
protected:
    // The 0.25 is the height of the flags' base line as a fraction of the lane. The ratio is
    // written to the member after the graph is shown, so tests that count on columns 10 px wide
    // call renderPairs afterwards.
    MultiValueGraph* laneGraph(const wxVariantHash& symbol)
    {
        setLanes({{symbol}}, 0.25);
        MultiValueGraph* graph = makeShownGraph();
        graph->m_magnifyRatio = 10;
        return graph;
    }

    // Lane coordinates of a value, and the row of layer 8 it lands on.
    static double laneY(MultiValueGraph* graph, double value, double minValue = 0.0, double maxValue = 100.0)
    {
        // The one lane takes the whole graph rectangle, so its height can be used undivided. With
        // a lane bottom of 200 and the range 0..100, the value 25 gives 200 - 200 * 25 / 100 = 150
        // and the value 100 gives 0, the lane top. The result is relative to the lane; callers add
        // m_cellSeparator to get a row of the layer.
        const double laneBottom = graph->getGraphRect().height - graph->m_cellSeparator - 1;
        return laneBottom - laneBottom * (value - minValue) / (maxValue - minValue);
    }

    // A limit of NaN and a scale of 1 leave their keys out of the symbol altogether, so that "no
    // limit" stays different from a limit of 0.
    static wxVariantHash limited(double limitMin, double limitMax, double scale = 1.0)
    {
        wxVariantHash symbol = valueSymbol("rpm", kRed);
        // A wxColour goes into a wxVariant through the stream operator, hence the extra variable.
        wxVariant over;
        over << kBlue;
        symbol["overlimitcolor"] = over;
        // NaN compares unequal even to itself, so the test has to be isnan and not a comparison
        // with kNaN.
        if (!std::isnan(limitMin))
            symbol["limit_min"] = limitMin;
        if (!std::isnan(limitMax))
            symbol["limit_max"] = limitMax;
        if (scale != 1.0)
            symbol["scale"] = scale;
        return symbol;
    }
};

// The bounds start out inverted, the minima huge and the maxima at -1. A picture without a painted
// pixel keeps them so, and a maxRow of -1 is how the tests see that nothing was drawn.
struct Painted
{
    int red = 0;
    int blue = 0;
    int minRow = 1 << 30;
    int maxRow = -1;
    int minX = 1 << 30;
    int maxX = -1;
};

// Opaque pixels of the rows, told apart by their dominant colour.
Painted painted(const wxImage& image, int fromRow = 0, int toRow = 1 << 30)
{
    Painted p;
    // fromRow is included and toRow is not. Both are clamped to the picture, so the defaults cover
    // the whole of it and callers may pass rows beyond its edges.
    for (int y = std::max(0, fromRow); y < std::min(image.GetHeight(), toRow); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (image.GetAlpha(x, y) == 0)
                continue;
            // The bounds take in even the faintest antialiased pixel, while the colour counts
            // below want an alpha of at least 100.
            p.minRow = std::min(p.minRow, y);
            p.maxRow = std::max(p.maxRow, y);
            p.minX = std::min(p.minX, x);
            p.maxX = std::max(p.maxX, x);
            if (image.GetAlpha(x, y) < 100)
                continue;
            // A pixel whose red and blue lie within 60 of each other counts for neither colour,
            // which keeps blended pixels out of both counts.
            if (image.GetRed(x, y) > image.GetBlue(x, y) + 60)
                ++p.red;
            if (image.GetBlue(x, y) > image.GetRed(x, y) + 60)
                ++p.blue;
        }
    }
    return p;
}

// Marks an absent limit in the table of limit cases.
const double kNaN = std::nan("");
} // namespace

TEST_F(GraphColumnsTest, ValuesMapLinearlyIntoTheLane)
{
    // Two equal values draw a level line, so the painted rows can be held against the single row
    // that laneY gives for the value.
    MultiValueGraph* graph = laneGraph(valueSymbol("rpm", kRed));
    for (double value : {10.0, 25.0, 50.0, 75.0, 90.0})
    {
        SCOPED_TRACE(value);
        renderPairs(graph, {values({{"rpm", value}}, 10), values({{"rpm", value}}, 11)});
        ASSERT_EQ(graph->getColumns().size(), 1u);
        const wxImage image = layer8(graph);
        const Painted p = painted(image);
        const double row = laneY(graph, value) + graph->m_cellSeparator;
        // One row of tolerance on either side leaves room for the stroke's width and its soft
        // edges.
        EXPECT_GE(p.minRow, std::floor(row) - 1);
        EXPECT_LE(p.maxRow, std::floor(row) + 1);
        EXPECT_GT(p.red, 0);
        // One column stands flush with the right edge: in a client area 400 px wide its 10 px
        // would be 390 to 399, both ends painted.
        EXPECT_EQ(p.minX, graph->GetClientSize().GetWidth() - 10);
        EXPECT_EQ(p.maxX, graph->GetClientSize().GetWidth() - 1);
    }
}

TEST_F(GraphColumnsTest, SegmentsOutsideTheRangeAreLeftOutOrClippedAtTheLaneTop)
{
    MultiValueGraph* graph = laneGraph(valueSymbol("rpm", kRed));
    // Both ends lie above the maximum of 100. The column is still made, but it holds no strip.
    renderPairs(graph, {values({{"rpm", 150}}, 10), values({{"rpm", 200}}, 11)});
    ASSERT_EQ(graph->getColumns().size(), 1u);
    EXPECT_EQ(graph->getColumns()[0]->getStripCount(), 0u);
    // The layer is read as well as the strip count, so pixels left from an earlier drawing would
    // show here.
    EXPECT_EQ(painted(layer8(graph)).maxRow, -1);

    renderPairs(graph, {values({{"rpm", -50}}, 10), values({{"rpm", -20}}, 11)});
    EXPECT_EQ(graph->getColumns()[0]->getStripCount(), 0u);

    // From the middle to twice the maximum: the strip starts at the lane top.
    renderPairs(graph, {values({{"rpm", 50}}, 10), values({{"rpm", 200}}, 11)});
    // Fetched anew because renderPairs has replaced the columns; a pointer taken before the call
    // would be stale.
    const GraphColumn* column = graph->getColumns()[0];
    ASSERT_TRUE(column->getStrip("rpm").IsOk());
    // The line from 50 to 200 leaves the range a third of the way across the column, since (100 -
    // 50) / (200 - 50) = 1/3. The strip is cut there and so begins exactly at the lane top.
    EXPECT_EQ(column->getStripY("rpm"), graph->m_cellSeparator);
    const Painted p = painted(layer8(graph));
    EXPECT_EQ(p.minRow, graph->m_cellSeparator);
    EXPECT_GE(p.maxRow, std::floor(laneY(graph, 50) + graph->m_cellSeparator) - 1);

    // A symbol missing from the older record leaves a gap.
    renderPairs(graph, {values({}, 10), values({{"rpm", 50}}, 11)});
    EXPECT_EQ(graph->getColumns()[0]->getStripCount(), 0u);
}

TEST_F(GraphColumnsTest, LimitsColourTheSegmentInPieces)
{
    struct Case
    {
        const char* name;
        double limitMin;
        double limitMax;
        // Applies to the values and to the limits alike. In the scaled case the values 10 and 40
        // are drawn at 20 and 80, and the limit of 30 splits the colours at 60.
        double scale;
        double from;
        double to;
        // Values whose rows split the colours; the pieces below, between and above them.
        std::vector<double> splits;
        std::vector<const char*> pieces;
    } cases[] = {
        {"wholly below the lower limit", 60, kNaN, 1.0, 20, 40, {}, {"blue"}},
        {"crossing the lower limit", 50, kNaN, 1.0, 20, 80, {50}, {"blue", "red"}},
        {"crossing the upper limit", kNaN, 50, 1.0, 20, 80, {50}, {"red", "blue"}},
        {"crossing both limits", 30, 70, 1.0, 10, 90, {30, 70}, {"blue", "red", "blue"}},
        {"a scaled lower limit", 30, kNaN, 2.0, 10, 40, {60}, {"blue", "red"}},
        {"inside both limits", 10, 90, 1.0, 30, 60, {}, {"red"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The limits belong to the lane's symbol, so each case shows its own graph and destroys it
        // at the end of the round.
        MultiValueGraph* graph = laneGraph(limited(c.limitMin, c.limitMax, c.scale));
        renderPairs(graph, {values({{"rpm", c.from}}, 10), values({{"rpm", c.to}}, 11)});
        const wxImage image = layer8(graph);
        const int sep = graph->m_cellSeparator;
        // Pieces from the bottom of the lane upwards; 3 rows kept clear of each split.
        std::vector<int> bounds{image.GetHeight()};
        for (double split : c.splits)
            bounds.push_back(static_cast<int>(laneY(graph, split)) + sep);
        bounds.push_back(0);
        // Piece i lies between bounds[i + 1] above it and bounds[i] below it, because rows count
        // downwards while the pieces are listed upwards. One split therefore needs three bounds:
        // the picture's height, the split's row and 0.
        for (size_t i = 0; i < c.pieces.size(); ++i)
        {
            SCOPED_TRACE(i);
            // The margin applies at splits and not at the two ends of the lane. With a picture 200
            // rows high and a split at row 80, the lower piece is rows 83 to 199 and the upper one
            // rows 0 to 76.
            const int lower = bounds[i] - (i == 0 ? 0 : 3);
            const int upper = bounds[i + 1] + (i + 1 == bounds.size() - 1 ? 0 : 3);
            const Painted p = painted(image, upper, lower);
            // The pieces are char pointers, and comparing those directly would compare addresses
            // instead of text.
            if (std::string(c.pieces[i]) == "blue")
            {
                EXPECT_GT(p.blue, 0);
                EXPECT_EQ(p.red, 0);
            }
            else
            {
                EXPECT_GT(p.red, 0);
                EXPECT_EQ(p.blue, 0);
            }
        }
        graph->Destroy();
    }
}

TEST_F(GraphColumnsTest, FlagBarsStartWithADotAndTruncateTheirValue)
{
    MultiValueGraph* graph = laneGraph(flagSymbol("idle", kRed));
    const int width = graph->GetClientSize().GetWidth();
    // Three records make two columns: the first goes from 0 to 1, the second from 1 to 1.
    renderPairs(graph, {values({{"idle", 0}}, 10), values({{"idle", 1}}, 11), values({{"idle", 1}}, 12)});
    ASSERT_EQ(graph->getColumns().size(), 2u);
    const wxImage image = layer8(graph);
    // The column where the flag switches on shows a dot at its right edge only.
    const Painted first = painted(image.GetSubImage(wxRect(width - 20, 0, 10, image.GetHeight())));
    // The cut-out is 10 px wide and counts its own x from 0, so 8 and 9 are the last two pixels
    // before the next column.
    EXPECT_GE(first.minX, 8);
    EXPECT_EQ(first.maxX, 9);
    const Painted second = painted(image.GetSubImage(wxRect(width - 10, 0, 10, image.GetHeight())));
    EXPECT_EQ(second.minX, 0);
    EXPECT_EQ(second.maxX, 9);

    // Base line a quarter up the lane; the flag's strip one flag width plus 2 above it.
    const double flagWidth = theme()->getDouble("flaglinewidth", -1);
    const double laneBottom = graph->getGraphRect().height - graph->m_cellSeparator - 1;
    const double base = laneBottom - laneBottom * 0.25;
    // With a lane bottom of 200 and a flag width of 4 the base line is at 200 - 50 = 150 and the
    // strip at 150 - 6 = 144. The cast drops any fraction, as strips start on whole rows.
    EXPECT_EQ(graph->getColumns()[1]->getStripY("idle"), static_cast<int>(base - (flagWidth + 2)));

    struct Case
    {
        double value;
        bool set;
    } cases[] = {{0.7, false}, {-0.7, false}, {0.0, false}, {-1.0, true}, {1.5, true}};
    // The value loses its fraction towards zero before it is tested: 0.7 and -0.7 become 0 and
    // count as off, while 1.5 becomes 1 and -1 stays set. Rounding to the nearest would turn 0.7
    // on. The older record is set in each case, so the newer one alone decides whether there is a
    // strip.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        renderPairs(graph, {values({{"idle", 1}}, 10), values({{"idle", c.value}}, 11)});
        EXPECT_EQ(graph->getColumns()[0]->getStripCount(), c.set ? 1u : 0u);
    }
}

TEST_F(GraphColumnsTest, FlagsOfALaneStackOneFlagWidthPlusTwoApart)
{
    // The value symbol between the two flags takes no step in the stack, and the flag named absent
    // has no value in the records, so three strips are expected from four symbols.
    setLanes({{flagSymbol("idle"), valueSymbol("rpm"), flagSymbol("fan"), flagSymbol("absent")}}, 0.25);
    MultiValueGraph* graph = makeShownGraph();
    renderPairs(graph, {values({{"idle", 1}, {"fan", 1}, {"rpm", 50}}, 10),
                        values({{"idle", 1}, {"fan", 1}, {"rpm", 50}}, 11)});
    const GraphColumn* column = graph->getColumns()[0];
    const int flagWidth = static_cast<int>(theme()->getDouble("flaglinewidth", -1));
    // Rows count downwards, so the positive difference means that the later flag stands above the
    // earlier one.
    EXPECT_EQ(column->getStripY("idle") - column->getStripY("fan"), flagWidth + 2);
    EXPECT_EQ(column->getStripCount(), 3u);
}

TEST_F(GraphColumnsTest, ColumnsAreRightAlignedAndThoseWhollyLeftOfTheViewDropped)
{
    // Has to be set before laneGraph, which shows the graph at this width.
    m_width = 50;
    MultiValueGraph* graph = laneGraph(valueSymbol("rpm"));
    ASSERT_EQ(graph->GetClientSize().GetWidth(), 50);
    graph->m_magnifyRatio = 8;
    graph->m_minDataSize = 1;
    for (int dropping = 0; dropping < 2; ++dropping)
    {
        SCOPED_TRACE(dropping);
        // The graph's vector holds raw pointers that it owns; clearing it alone would leak the
        // columns.
        for (GraphColumn* column : graph->m_columns)
            delete column;
        graph->m_columns.clear();
        // The x values from 1000 up are placeholders that no layout of a 50 px view gives, so the
        // checks can tell whether a method wrote x or left it alone.
        for (int i = 0; i < 10; ++i)
            graph->m_columns.push_back(new GraphColumn(new DoubleHash, i, 8, 1000 + i));
        std::vector<int> indexes;
        std::vector<int> xs;
        if (dropping == 0)
            graph->layoutColumns();
        else
            graph->dropColumnsLeftOfView();
        for (const GraphColumn* column : graph->getColumns())
        {
            indexes.push_back(column->recordIndex);
            xs.push_back(column->x);
        }
        // Ten columns of 8 px aligned to the right edge at 50 put the last at 42 and column i at
        // 42 - 8 * (9 - i). Column 3 starts at -6 and still shows 2 px, so it stays; column 2
        // would cover -14 to -7 and goes. The dropping method reaches the same set although each x
        // is 1000 or more, so it cannot go by the stored x.
        EXPECT_EQ(indexes, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
        if (dropping == 0)
            EXPECT_EQ(xs, (std::vector<int>{-6, 2, 10, 18, 26, 34, 42}));
        else
            EXPECT_EQ(xs, (std::vector<int>{1003, 1004, 1005, 1006, 1007, 1008, 1009}));
    }
}

TEST_F(GraphColumnsTest, ShiftingANewSymbolStoresMinusTenAndMovesItsStripsUp)
{
    // Has to be in the store before the graph is shown, because drawing columns later does not
    // fetch the range again.
    m_store->ranges["rpm"] = {0.0, 400.0};
    setLanes({{valueSymbol("rpm")}});
    MultiValueGraph* graph = makeShownGraph();
    ASSERT_FALSE(graph->getColumns().empty());
    // The shift draws the columns anew. The record index makes sure that the two strip positions
    // compared belong to the same pair of records.
    const int index = graph->getColumns().back()->recordIndex;
    const int before = graph->getColumns().back()->getStripY("rpm");
    graph->m_selectedSymbol = "rpm";
    graph->shiftSelectedSymbol(-1);
    // One step is 10 px: -1 stores -10, and the 3 steps further down add 30 to it, which gives 20.
    EXPECT_EQ(graph->m_symbolShifts.at("rpm"), -10);
    ASSERT_FALSE(graph->getColumns().empty());
    EXPECT_EQ(graph->getColumns().back()->recordIndex, index);
    // The shift is added to the row, so a negative one moves the curve up.
    EXPECT_EQ(graph->getColumns().back()->getStripY("rpm"), before - 10);
    graph->shiftSelectedSymbol(3);
    EXPECT_EQ(graph->m_symbolShifts.at("rpm"), 20);
}

TEST_F(GraphColumnsTest, ASymbolWithoutAValueRangeDrawsNoCurve)
{
    // A range whose ends coincide would make the lane formula divide by zero, so a column is made
    // but no strip.
    for (const auto& range : {std::make_pair(50.0, 50.0), std::make_pair(0.0, 0.0)})
    {
        m_store->ranges["rpm"] = range;
        MultiValueGraph* graph = laneGraph(valueSymbol("rpm"));
        renderPairs(graph, {values({{"rpm", 50}}, 10), values({{"rpm", 60}}, 11)});
        ASSERT_EQ(graph->getColumns().size(), 1u);
        EXPECT_EQ(graph->getColumns()[0]->getStripCount(), 0u);
        graph->Destroy();
    }
    m_store->ranges.erase("rpm");
    // A new graph is needed here, as one shown earlier would keep the range it had fetched.
    MultiValueGraph* graph = laneGraph(valueSymbol("rpm"));
    renderPairs(graph, {values({{"rpm", 50}}, 10), values({{"rpm", 60}}, 11)});
    EXPECT_EQ(graph->getColumns()[0]->getStripCount(), 0u);
}

TEST_F(GraphColumnsTest, TheValueRangeIsFetchedOncePerViewReset)
{
    MultiValueGraph* graph = laneGraph(valueSymbol("rpm"));
    // Set to zero after the graph is shown, so that the lookups made while showing it do not
    // count.
    m_store->rangeLookups = 0;
    renderPairs(graph, {values({{"rpm", 50}}, 10), values({{"rpm", 60}}, 11), values({{"rpm", 70}}, 12)});
    EXPECT_EQ(m_store->rangeLookups, 0);
    m_store->ranges["rpm"] = {0.0, 1000.0};
    graph->resetView();
    // Exactly two lookups for the lane's one symbol. A count that grew with the columns drawn
    // would fail here.
    EXPECT_EQ(m_store->rangeLookups, 2);
}

TEST_F(GraphColumnsTest, ASymbolWithAGaugeDescriptorTakesThatDescriptorsRange)
{
    m_store->descriptorRanges[5] = {0.0, 200.0};
    wxVariantHash symbol = valueSymbol("rpm", kRed);
    symbol["gaugedesc_id"] = 5L;
    MultiValueGraph* graph = laneGraph(symbol);
    renderPairs(graph, {values({{"rpm", 100}}, 10), values({{"rpm", 100}}, 11)});
    const Painted p = painted(layer8(graph));
    // With the descriptor's range of 0 to 200 the value 100 lies halfway up the lane; with the
    // symbol's own range of 0 to 100 it would lie at the lane top.
    const double row = laneY(graph, 100, 0, 200) + graph->m_cellSeparator;
    EXPECT_GE(p.minRow, std::floor(row) - 1);
    EXPECT_LE(p.maxRow, std::floor(row) + 1);
}

namespace
{
bool sameStrip(const GraphColumn& a, const GraphColumn& b, const wxString& name)
{
    const wxImage left = a.getStrip(name);
    const wxImage right = b.getStrip(name);
    // Two absent strips count as the same, one absent strip does not. This has to be settled
    // before the pixel data is touched.
    if (left.IsOk() != right.IsOk())
        return false;
    if (!left.IsOk())
        return true;
    const size_t pixels = static_cast<size_t>(left.GetWidth()) * left.GetHeight();
    // wxImage keeps three colour bytes per pixel and the alpha in a separate array of one byte per
    // pixel, hence two comparisons of different length. The sizes are compared first, so neither
    // runs past the end of the smaller strip.
    return a.getStripY(name) == b.getStripY(name) && left.GetSize() == right.GetSize() &&
           std::memcmp(left.GetData(), right.GetData(), pixels * 3) == 0 &&
           std::memcmp(left.GetAlpha(), right.GetAlpha(), pixels) == 0;
}
} // namespace

// A screen repeats pairs of values all the time; every column of it is drawn as that pair
// alone would be, whichever lane, symbol or shift the repeated pair belongs to.
TEST_F(GraphColumnsTest, RepeatedPairsDrawAsTheyDoAlone)
{
    setLanes({{valueSymbol("rpm", kRed), valueSymbol("map", kBlue), flagSymbol("idle", kRed)},
              {valueSymbol("tps", kBlue), flagSymbol("fan", kBlue), valueSymbol("clt", kRed)}},
             0.25);
    // Equal ranges give each curve the same geometry, so a strip taken from the wrong symbol would
    // differ in colour or position only, which sameStrip still notices.
    for (const char* name : {"map", "tps", "clt"})
        m_store->ranges[name] = {0.0, 100.0};
    MultiValueGraph* graph = makeShownGraph();
    graph->m_magnifyRatio = 4;
    graph->m_symbolShifts["clt"] = -10;
    // The pair 20 to 60 comes up in columns 0, 2 and 7, and 60 to 20 in columns 1 and 4, so
    // repeats are both close together and far apart.
    const double pattern[] = {20, 60, 20, 60, 60, 20, 90, 20, 60};
    // Goes through the four transitions off to on, on to on, on to off and off to off.
    const double flags[] = {0, 1, 1, 0, 1, 1, 1, 0, 0};
    std::vector<DoubleHash> records;
    for (int i = 0; i < 9; ++i)
    {
        // The same values in every symbol, so that only the symbol tells the strips apart.
        const double v = pattern[i];
        records.push_back(values({{"rpm", v}, {"map", v}, {"tps", v}, {"clt", v}, {"idle", flags[i]}, {"fan", flags[i]}},
                                 10 + i));
    }
    renderPairs(graph, records);
    std::vector<GraphColumn*> screen;
    // Takes the columns away from the graph, since the renderPairs calls below would otherwise
    // replace them. From here on the test owns them and deletes them at its end.
    screen.swap(graph->m_columns);
    ASSERT_EQ(screen.size(), 8u);
    const char* const names[] = {"rpm", "map", "idle", "tps", "fan", "clt"};
    for (size_t i = 0; i < screen.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Four curves, and the flags where they are set.
        EXPECT_EQ(screen[i]->getStripCount(), 4u + (flags[i + 1] != 0 ? 2u : 0u));
        for (const char* name : names)
        {
            // The pair drawn with no other symbol in the records.
            DoubleHash before = values({{name, records[i][name]}}, 10 + static_cast<int>(i));
            DoubleHash after = values({{name, records[i + 1][name]}}, 11 + static_cast<int>(i));
            renderPairs(graph, {before, after});
            ASSERT_EQ(graph->getColumns().size(), 1u);
            EXPECT_TRUE(sameStrip(*screen[i], *graph->getColumns()[0], name)) << name;
        }
    }
    for (GraphColumn* column : screen)
        delete column;
}

// The layer drawn again in place holds what a fresh picture of the same columns holds, the
// half-transparent pixels of a translucent curve and of the edges too.
TEST_F(GraphColumnsTest, ALayerDrawnAgainEqualsAFreshOne)
{
    setLanes({{valueSymbol("rpm", wxColour(255, 255, 255, 160)), valueSymbol("map", kBlue)}});
    m_store->ranges["map"] = {0.0, 100.0};
    MultiValueGraph* graph = makeShownGraph();
    graph->m_magnifyRatio = 3;
    // The step of rpm changes with the pass, so each drawing leaves pixels that the next has to
    // clear away or the comparison fails.
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        std::vector<DoubleHash> records;
        for (int i = 0; i < 40; ++i)
            records.push_back(values({{"rpm", 10.0 + (i * (pass + 3)) % 80}, {"map", 90.0 - i * 2.0}}, 10 + i));
        renderPairs(graph, records);
        const wxBitmap* layer = graph->getLayerBitmap(MultiValueGraph::LAYER_COLUMNS);
        ASSERT_NE(layer, nullptr);
        // Starts fully transparent. SetAlpha() only provides the alpha array, and the memset gives
        // it its content.
        wxImage fresh(layer->GetWidth(), layer->GetHeight(), true);
        fresh.SetAlpha();
        std::memset(fresh.GetAlpha(), 0, static_cast<size_t>(fresh.GetWidth()) * fresh.GetHeight());
        for (const GraphColumn* column : graph->getColumns())
            ASSERT_TRUE(column->compositeInto(fresh));
        const wxImage shown = layer->ConvertToImage();
        ASSERT_TRUE(shown.HasAlpha());
        int translucent = 0;
        int differing = 0;
        for (int y = 0; y < fresh.GetHeight(); ++y)
            for (int x = 0; x < fresh.GetWidth(); ++x)
            {
                const int alpha = fresh.GetAlpha(x, y);
                translucent += alpha > 0 && alpha < 255 ? 1 : 0;
                // Colour counts only where alpha is not 0, because the colour under a wholly
                // transparent pixel does not show.
                if (alpha != shown.GetAlpha(x, y) ||
                    (alpha != 0 && (fresh.GetRed(x, y) != shown.GetRed(x, y) ||
                                    fresh.GetGreen(x, y) != shown.GetGreen(x, y) ||
                                    fresh.GetBlue(x, y) != shown.GetBlue(x, y))))
                    ++differing;
            }
        // Guards the test itself: without enough half-transparent pixels an equal result would say
        // nothing about blending.
        EXPECT_GT(translucent, 100);
        EXPECT_EQ(differing, 0);
    }
}

// A scroll at the view's zoom keeps the columns it still shows and draws only those that come
// into the view; the columns then are those a view drawn whole at the same place has. A scroll
// off the columns' spacing draws them all anew.
TEST_F(GraphColumnsTest, AScrollKeepsTheColumnsItStillShowsAndDrawsTheNewOnesAsAWholeViewDoes)
{
    setLanes({{valueSymbol("rpm", kRed)}}, 0.25);
    m_store->ranges["rpm"] = {0.0, 100.0};
    m_log.fill(3000);
    // Neighbouring records differ by 37 or 63, so a strip taken from the wrong record would look
    // different.
    for (size_t i = 0; i < m_log.records.size(); ++i)
        m_log.records[i]["rpm"] = static_cast<double>((i * 37) % 100);
    const struct
    {
        const char* what;
        // Records per column. A scroll can reuse columns only if it moves by a multiple of this:
        // 30 at a resolution of 3 does, 31 does not.
        int resolution;
        int by;
        bool keeps;
    } cases[] = {
        {"forward by a few records", 1, 37, true},
        {"back by a few records", 1, -25, true},
        {"forward by whole steps of a coarser zoom", 3, 30, true},
        {"back by whole steps of a coarser zoom", 3, -12, true},
        {"forward off the steps of a coarser zoom", 3, 31, false},
        {"further than the view", 1, 1000, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MultiValueGraph* graph = makeShownGraph();
        ASSERT_TRUE(graph->setMagnifyZoom(2, c.resolution, true) || graph->m_resolution == c.resolution);
        // Far enough from both ends of the 3000 records that neither the scrolls back nor the one
        // by 1000 is held up at an end of the log.
        graph->jumpCursorTo(900);
        const int first = graph->firstVisibleIndex();
        // Columns are remembered by address, so that one drawn anew for the same record does not
        // pass for a kept one.
        std::map<int, const GraphColumn*> before;
        for (const GraphColumn* column : graph->getColumns())
            before[column->recordIndex] = column;
        ASSERT_TRUE(graph->scrollTo(first + c.by));
        const int from = graph->firstVisibleIndex();
        const int to = graph->lastVisibleIndex();
        ASSERT_EQ(from, first + c.by);
        int kept = 0;
        for (const GraphColumn* column : graph->getColumns())
        {
            const auto shown = before.find(column->recordIndex);
            kept += shown != before.end() && shown->second == column ? 1 : 0;
        }
        if (c.keeps)
        {
            // The columns that came in are the records scrolled divided by the records per column:
            // 30 records at a resolution of 3 bring in 10 columns, and the rest must be the old
            // objects.
            EXPECT_EQ(kept, static_cast<int>(graph->getColumns().size()) - std::abs(c.by) / c.resolution);
        }
        else
        {
            EXPECT_EQ(kept, 0);
        }
        // The strips are put aside as images because rebuildColumns replaces the columns they come
        // from.
        std::vector<std::pair<int, wxImage>> scrolled;
        for (const GraphColumn* column : graph->getColumns())
            scrolled.emplace_back(column->recordIndex, column->getStrip("rpm"));
        graph->rebuildColumns();
        const std::vector<GraphColumn*>& whole = graph->getColumns();
        ASSERT_EQ(scrolled.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(scrolled[i].first, whole[i]->recordIndex);
            const wxImage strip = whole[i]->getStrip("rpm");
            ASSERT_EQ(scrolled[i].second.IsOk(), strip.IsOk());
            if (!strip.IsOk())
                continue;
            ASSERT_EQ(scrolled[i].second.GetSize(), strip.GetSize());
            const size_t pixels = static_cast<size_t>(strip.GetWidth()) * strip.GetHeight();
            EXPECT_EQ(0, std::memcmp(scrolled[i].second.GetData(), strip.GetData(), pixels * 3));
            EXPECT_EQ(0, std::memcmp(scrolled[i].second.GetAlpha(), strip.GetAlpha(), pixels));
        }
        // The rebuild must not move the view; otherwise the strips compared above would belong to
        // different places.
        EXPECT_EQ(graph->firstVisibleIndex(), from);
        EXPECT_EQ(graph->lastVisibleIndex(), to);
        graph->Destroy();
    }
}
