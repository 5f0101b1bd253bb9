#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTDataStatTable.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <vector>

namespace ba = boost::accumulators;

namespace
{
wxArrayString labels(int n)
{
    wxArrayString out;
    for (int i = 0; i < n; ++i)
        out.Add(wxString::Format("%d", 1000 + i * 250));
    return out;
}

DoubleObjArray doubles(std::initializer_list<double> values)
{
    DoubleObjArray out;
    for (double v : values)
        out.Add(v);
    return out;
}

std::tuple<int, int, int> rgb(const wxColour& c)
{
    return {c.Red(), c.Green(), c.Blue()};
}

// A 10 x 8 grid of 500 x 300 in a frame that is never shown: geometry and colours only.
class StatTableScale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "scale");
        m_table = new RTDataStatTable(m_frame, wxSize(500, 300), labels(10), labels(8), "veTable", false);
    }
    void TearDown() override { m_frame->Destroy(); }
    // Mean 0 and mean 100 in two cells: the palette spreads over 0..100.
    void rangeZeroToHundred()
    {
        (*m_grid.getCell(0, 0))(0.0, ba::weight = 1.0);
        (*m_grid.getCell(7, 9))(100.0, ba::weight = 1.0);
        m_table->setStatGrid(&m_grid);
        m_table->computeValueRange();
    }

    wxFrame* m_frame = nullptr;
    RTDataStatTable* m_table = nullptr;
    RTCellStatGrid m_grid{8, 10};
};
} // namespace

TEST_F(StatTableScale, CellsAndHitTestFollowThePanelSize)
{
    EXPECT_EQ(m_table->getCellWidth(), 43);
    EXPECT_EQ(m_table->getCellHeight(), 31);
    EXPECT_EQ(m_table->cellRect(0, 0), wxRect(46, 34, 43, 31));
    EXPECT_EQ(m_table->cellRect(7, 9), wxRect(10 * 45 + 1, 8 * 33 + 1, 43, 31));

    struct Case
    {
        wxPoint at;
        bool inside;
        int row, column;
    };
    const Case cases[] = {
        {{46, 34}, true, 0, 0},
        {{88, 64}, true, 0, 0},
        {{90, 67}, true, 1, 1},
        {{5 * 45 + 50, 2 * 33 + 40}, true, 2, 5},
        {{494, 296}, true, 7, 9},
        // Past the last column or row.
        {{495, 100}, false, 0, 0},
        {{100, 297}, false, 0, 0},
        // The division truncates toward zero: only the panel's first pixel column and row lie
        // before cell 0; the rest of the header boxes count as the first cell's.
        {{20, 100}, true, 2, 0},
        {{0, 100}, false, 0, 0},
        {{100, 0}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        int row = -9;
        int column = -9;
        EXPECT_EQ(m_table->cellAt(c.at, row, column), c.inside);
        if (c.inside)
        {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
}

TEST_F(StatTableScale, ThePaletteSpreadsOverTheRangeAndIsNeverReadPastItsEnd)
{
    rangeZeroToHundred();
    struct Case
    {
        double value;
        std::tuple<int, int, int> colour;
    };
    const Case cases[] = {
        {0, {32, 64, 255}},
        {100, {224, 128, 64}},
        {50, {224, 224, 32}},
        {12.5, {32, 96, 144}},
        {-1, {255, 0, 0}},
        // Above the range (a cell outside the count range, or its legend): the last colour.
        {250, {224, 128, 64}},
        {std::numeric_limits<double>::infinity(), {224, 128, 64}},
        {std::numeric_limits<double>::quiet_NaN(), {32, 64, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rgb(m_table->cellColour(c.value)), c.colour);
    }
}

TEST_F(StatTableScale, AnEmptyRangeTakesTheFirstColour)
{
    (*m_grid.getCell(3, 3))(42.0, ba::weight = 1.0);
    m_table->setStatGrid(&m_grid);
    m_table->computeValueRange();
    EXPECT_EQ(rgb(m_table->cellColour(42)), std::make_tuple(32, 64, 255));
    EXPECT_EQ(rgb(m_table->cellColour(43)), std::make_tuple(224, 128, 64));
}

TEST_F(StatTableScale, TheCountStatisticRangesOverEmptyCellsToo)
{
    for (int i = 0; i < 4; ++i)
        (*m_grid.getCell(1, 1))(1.0, ba::weight = 1.0);
    m_table->setStatGrid(&m_grid);
    m_table->setStatistic(STAT_COUNT);
    m_table->computeValueRange();
    // 0 (every empty cell) to 4.
    EXPECT_EQ(rgb(m_table->cellColour(0)), std::make_tuple(32, 64, 255));
    EXPECT_EQ(rgb(m_table->cellColour(2)), std::make_tuple(224, 224, 32));
    EXPECT_EQ(rgb(m_table->cellColour(4)), std::make_tuple(224, 128, 64));
}

TEST_F(StatTableScale, AColourMapBlendsBetweenItsThresholdsUntilThePaletteComesBack)
{
    rangeZeroToHundred();
    m_table->setColourMap(doubles({0, 10}), doubles({255, 16711680}));
    struct Case
    {
        double value;
        std::tuple<int, int, int> colour;
    };
    // An infinite ratio lies beyond the last threshold; no number at all takes the first colour.
    const double infinite = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{5, {127, 0, 128}}, Case{-3, {0, 0, 255}}, Case{12, {255, 0, 0}}, Case{0, {0, 0, 255}},
                          Case{10, {255, 0, 0}}, Case{infinite, {255, 0, 0}}, Case{-infinite, {0, 0, 255}},
                          Case{std::nan(""), {0, 0, 255}}})
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rgb(m_table->cellColour(c.value)), c.colour);
    }

    // Three thresholds: the pair around the value blends.
    m_table->setColourMap(doubles({0, 10, 20}), doubles({0x000000, 0x00FF00, 0xFFFFFF}));
    EXPECT_EQ(rgb(m_table->cellColour(15)), std::make_tuple(127, 255, 127));
    EXPECT_EQ(rgb(m_table->cellColour(5)), std::make_tuple(0, 127, 0));

    // A colour list shorter than its thresholds is read only as far as it goes.
    m_table->setColourMap(doubles({0, 10, 20}), doubles({255, 16711680}));
    EXPECT_EQ(rgb(m_table->cellColour(30)), std::make_tuple(255, 0, 0));
    EXPECT_EQ(rgb(m_table->cellColour(5)), std::make_tuple(127, 0, 128));

    m_table->setColourMap(DoubleObjArray(), DoubleObjArray());
    for (double v : {-5.0, 0.0, 50.0, 1e9})
        EXPECT_EQ(rgb(m_table->cellColour(v)), std::make_tuple(255, 255, 255)) << v;

    m_table->setDefaultPalette();
    EXPECT_EQ(rgb(m_table->cellColour(50)), std::make_tuple(224, 224, 32));
    EXPECT_EQ(rgb(m_table->cellColour(0)), std::make_tuple(32, 64, 255));
}

namespace
{
// The paint itself, into an image of the panel's size.
class PaintedTable : public RTDataStatTable
{
public:
    using RTDataStatTable::RTDataStatTable;
    wxImage painted()
    {
        wxBitmap bitmap(GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            paint(dc);
        }
        return bitmap.ConvertToImage();
    }
};

// Pixels neither white nor the panel colour: lines and text.
int inked(const wxImage& image, const wxColour& panel)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            n += c != *wxWHITE && c != panel;
        }
    return n;
}
} // namespace

TEST(StatTableSmall, APanelTooSmallForTextOrCellsPaintsWithoutIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "small");
    RTCellStatGrid grid(8, 10);
    (*grid.getCell(0, 0))(5.0, ba::weight = 1.0);
    struct Case
    {
        const char* name;
        wxSize size;
        bool cells;
    };
    // 3 x 2 pixel cells take no text at any point size; 15 x 12 pixels leave no cell at all.
    for (const Case& c : {Case{"cells without text", {60, 40}, true}, Case{"no cells", {15, 12}, false}})
    {
        SCOPED_TRACE(c.name);
        auto* table = new PaintedTable(frame, c.size, labels(10), labels(8), "veTable", false);
        table->m_formatOverride = "%.1f";
        table->setPanelColour(*wxBLUE);
        table->setStatGrid(&grid);
        EXPECT_EQ(table->getCellWidth() > 0, c.cells);
        const wxImage image = table->painted();
        if (!c.cells)
        {
            EXPECT_EQ(inked(image, *wxBLUE), 0);
        }
        else
        {
            // The fill of the one cell with a sample is all there is inside it: no glyph.
            const wxRect r = table->cellRect(0, 0);
            const wxColour fill(image.GetRed(r.x, r.y), image.GetGreen(r.x, r.y), image.GetBlue(r.x, r.y));
            for (int y = r.y; y < r.GetBottom(); ++y)
                for (int x = r.x; x < r.GetRight(); ++x)
                    EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), fill);
        }
        table->Destroy();
    }
    frame->Destroy();
}

TEST(StatTableSmall, EmptyLabelListsGiveATableWithoutCells)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "no labels");
    auto* table = new PaintedTable(frame, wxSize(200, 100), wxArrayString(), wxArrayString(), "veTable", false);
    EXPECT_EQ(table->getRows(), 0);
    EXPECT_EQ(table->getColumns(), 0);
    table->markCellFixed(0, 0);
    EXPECT_FALSE(table->isCellFixed(0, 0));
    const wxImage image = table->painted();
    EXPECT_EQ(image.GetWidth(), 200);
    frame->Destroy();
}

namespace
{
// The descriptor store as the program publishes it, answering the three fields the grid reads.
class FormatStore : public GaugeDescManager
{
public:
    wxVariant GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column) override
    {
        asked.push_back(symbolName + "." + column);
        if (column == "numformat")
            return format.empty() ? wxVariant() : wxVariant(format);
        if (column == "Lo")
            return wxVariant(0.0);
        if (column == "Hi")
            return wxVariant(100.0);
        return wxVariant();
    }
    wxString format;
    std::vector<wxString> asked;
};

struct PublishedStore
{
    PublishedStore()
    {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        QuorContextHelper::setObject("GaugeDescManager", &store);
    }
    ~PublishedStore() { QuorContextHelper::setObject("GaugeDescManager", nullptr); }
    FormatStore store;
};

bool inkIn(const wxImage& image, const wxRect& r)
{
    const wxColour fill(image.GetRed(r.x, r.y), image.GetGreen(r.x, r.y), image.GetBlue(r.x, r.y));
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != fill)
                return true;
    return false;
}
} // namespace

TEST(StatTableFormat, CellValuesTakeTheDescriptorFormatUnlessTheOwnerOverridesIt)
{
    PublishedStore published;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "formats");
    auto* table = new PaintedTable(frame, wxSize(500, 300), labels(10), labels(8), "veTable", false);
    RTCellStatGrid grid(8, 10);
    (*grid.getCell(2, 2))(12.25, ba::weight = 1.0);
    table->setStatGrid(&grid);

    struct Case
    {
        const char* name;
        wxString stored;
        wxString override;
        bool text;
    };
    const Case cases[] = {
        // Without any format the value has no text; an empty cell keeps its "N/A".
        {"none", "", "", false},
        {"the descriptor's", "%.2f", "", true},
        {"the owner's over none", "", "%.1f", true},
        // A stored format that would read a text argument is not handed to printf as it is.
        {"a refused one", "%s", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        published.store.format = c.stored;
        published.store.asked.clear();
        table->m_formatOverride = c.override;
        const wxImage image = table->painted();
        EXPECT_EQ(inkIn(image, table->cellRect(2, 2)), c.text);
        EXPECT_TRUE(inkIn(image, table->cellRect(5, 5)));
        EXPECT_NE(std::find(published.store.asked.begin(), published.store.asked.end(), "veTable.Lo"),
                  published.store.asked.end());
        EXPECT_NE(std::find(published.store.asked.begin(), published.store.asked.end(), "veTable.Hi"),
                  published.store.asked.end());
    }
    frame->Destroy();
}
