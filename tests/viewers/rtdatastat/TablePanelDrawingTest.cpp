#include "TablePanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
::testing::AssertionResult near(const wxColour& actual, const wxColour& expected, int tolerance = 1)
{
    const int d = std::max({std::abs(actual.Red() - expected.Red()), std::abs(actual.Green() - expected.Green()),
                            std::abs(actual.Blue() - expected.Blue()), std::abs(actual.Alpha() - expected.Alpha())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.Red()) << "," << int(actual.Green()) << ","
                                         << int(actual.Blue()) << "," << int(actual.Alpha()) << ") instead of ("
                                         << int(expected.Red()) << "," << int(expected.Green()) << ","
                                         << int(expected.Blue()) << "," << int(expected.Alpha()) << ")";
}

struct Box
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    bool empty() const { return left > right; }
};

// The pixels of the area whose colour lies further than the tolerance from the background.
Box inkBox(const wxImage& image, const wxRect& area, const wxColour& background, int tolerance)
{
    Box box;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
        {
            const int d = std::abs(image.GetRed(x, y) - background.Red()) +
                          std::abs(image.GetGreen(x, y) - background.Green()) +
                          std::abs(image.GetBlue(x, y) - background.Blue());
            if (d > tolerance)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

void leftClick(wxWindow* panel, int x, int y)
{
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(event);
}

// An image whose every pixel is fully transparent, for what a drawing adds on its own.
wxBitmap transparentBitmap(int width, int height)
{
    wxImage image(width, height);
    image.InitAlpha();
    std::fill(image.GetAlpha(), image.GetAlpha() + width * height, 0);
    return wxBitmap(image, 32);
}
} // namespace

class TablePanelDrawingTest : public TablePanelTest
{
protected:
    // Two rows by five columns without headers: cells 60 x 63, every weight 1, no texts.
    CountingTablePanel<int>* strip()
    {
        auto* panel = new CountingTablePanel<int>(m_panel, 310, 130, axisOf({1, 2, 3, 4, 5}), axisOf({20, 10}),
                                                  false, false);
        panel->getWeights()->fill(1);
        panel->m_showNoDataText = false;
        return panel;
    }
    // Four rows by five columns with headers: cells 50 x 50 on a pitch of 52.
    CountingTablePanel<int>* grid(bool borders)
    {
        auto* panel = new CountingTablePanel<int>(m_panel, 312, 260, axisOf({1000, 2000, 3000, 4000, 5000}),
                                                  axisOf({100, 80, 60, 40}), true, borders);
        panel->getWeights()->fill(1);
        return panel;
    }
    // After values were written in place, as the analyser asks for it.
    template <typename T>
    static wxImage redraw(TablePanelBase<T>* panel)
    {
        panel->m_minMaxValid = false;
        panel->m_fullRedraw = true;
        return paint(panel);
    }
    template <typename T>
    static wxColour centreOf(const wxImage& image, TablePanelBase<T>* panel, int row, int column)
    {
        const int h = panel->m_showHeaders ? 1 : 0;
        return pixel(image, (column + h) * (panel->m_cellWidth + 2) + (panel->m_cellWidth + 2) / 2,
                     (row + h) * (panel->m_cellHeight + 2) + (panel->m_cellHeight + 2) / 2);
    }
    template <typename T>
    static void setRow(TablePanelBase<T>* panel, int row, std::initializer_list<T> values)
    {
        int column = 0;
        for (T v : values)
            panel->getValues()->setValue(row, column++, v);
    }
};

TEST_F(TablePanelDrawingTest, DefaultScaleRunsFromTheFirstToTheLastColourAndRedBelow)
{
    auto* panel = strip();
    show();
    ASSERT_EQ(panel->m_cellWidth, 60);
    ASSERT_EQ(panel->m_cellHeight, 63);
    setRow(panel, 0, {0, 3, 4, 8, 2});
    setRow(panel, 1, {2, 2, 2, 2, 2});
    redraw(panel);
    wxImage image = picture(panel);
    EXPECT_TRUE(near(centreOf(image, panel, 0, 0), wxColour(32, 64, 255)));
    // p = 0.375: halfway from the second colour to the third, 32 - trunc(-96) = 128.
    EXPECT_TRUE(near(centreOf(image, panel, 0, 1), wxColour(128, 176, 32), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 2), wxColour(224, 224, 32), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 3), wxColour(224, 128, 64), 0));

    // Values changed behind a valid range: below it stock red, above it the last colour.
    panel->getValues()->setValue(0, 4, -5);
    panel->getValues()->setValue(1, 0, 20);
    panel->refreshCells(CellIndexSet{4, 5});
    paint(panel);
    image = picture(panel);
    EXPECT_TRUE(near(centreOf(image, panel, 0, 4), *wxRED, 0));
    EXPECT_TRUE(near(centreOf(image, panel, 1, 0), wxColour(224, 128, 64), 0));

    // All values equal: the first colour everywhere.
    panel->getValues()->fill(7);
    panel->m_minMaxValid = false;
    panel->m_fullRedraw = true;
    paint(panel);
    image = picture(panel);
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(near(centreOf(image, panel, 1, c), wxColour(32, 64, 255), 0)) << c;

    // Falling channels truncate toward zero too: 224 - trunc(48) = 176 at a quarter.
    panel->m_scaleColours.Empty();
    panel->m_scaleColours.Add(wxColour(224, 224, 224));
    panel->m_scaleColours.Add(wxColour(32, 32, 32));
    panel->getValues()->fill(4);
    setRow(panel, 0, {0, 1, 4, 4, 4});
    panel->m_minMaxValid = false;
    panel->m_fullRedraw = true;
    paint(panel);
    image = picture(panel);
    EXPECT_TRUE(near(centreOf(image, panel, 0, 1), wxColour(176, 176, 176), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 2), wxColour(32, 32, 32), 0));
    // No colours at all: red.
    panel->m_scaleColours.Empty();
    EXPECT_EQ(panel->scaleColour(1), *wxRED);
}

TEST_F(TablePanelDrawingTest, CustomScaleIsExactAtItsValuesAndHeldAtItsEnds)
{
    auto* panel = strip();
    show();
    DoubleObjArray values;
    DoubleObjArray rgb;
    for (double v : {0.0, 50.0, 100.0})
        values.Add(v);
    for (double v : {255.0, 65280.0, 16711680.0})
        rgb.Add(v);
    panel->setColourScale(values, rgb);
    EXPECT_TRUE(panel->m_customScale);
    setRow(panel, 0, {-10, 0, 25, 50, 100});
    setRow(panel, 1, {150, 75, 99, 1, 0});
    redraw(panel);
    const wxImage image = picture(panel);
    EXPECT_TRUE(near(centreOf(image, panel, 0, 0), wxColour(0, 0, 255), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 1), wxColour(0, 0, 255), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 2), wxColour(0, 127, 128), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 3), wxColour(0, 255, 0), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 4), wxColour(255, 0, 0), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 1, 0), wxColour(255, 0, 0), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 1, 1), wxColour(127, 128, 0), 0));

    // One entry colours everything; none gives white.
    DoubleObjArray one;
    one.Add(10.0);
    DoubleObjArray oneColour;
    oneColour.Add(double(0x123456));
    panel->setColourScale(one, oneColour);
    for (double v : {-1e6, 10.0, 1e6})
        EXPECT_EQ(panel->scaleColour(v), wxColour(0x12, 0x34, 0x56)) << v;
    panel->setColourScale(DoubleObjArray(), DoubleObjArray());
    EXPECT_EQ(panel->scaleColour(3), wxColour(255, 255, 255, 255));
    // Fewer colours than values: only as far as the colours go.
    panel->setColourScale(values, oneColour);
    EXPECT_EQ(panel->scaleColour(70), wxColour(0x12, 0x34, 0x56));
    panel->setDefaultColourScale();
    EXPECT_FALSE(panel->m_customScale);
    EXPECT_EQ(panel->m_scaleColours.GetCount(), 5u);

    struct RgbCase
    {
        double rgb;
        wxColour colour;
    };
    const RgbCase cases[] = {
        {255, wxColour(0, 0, 255)},          {256, wxColour(0, 1, 0)},  {255.9, wxColour(0, 0, 255)},
        {16777215, wxColour(255, 255, 255)}, {0x1000000 + 1, wxColour(0, 0, 1)}, {1e300, wxColour(0, 0, 0)},
    };
    for (const RgbCase& c : cases)
        EXPECT_EQ(TablePanelBase<int>::rgbToColour(c.rgb), c.colour) << c.rgb;
}

TEST_F(TablePanelDrawingTest, CursorIsTheCellsComplementOrPurpleOverNoDataAndCentredOnItsPosition)
{
    auto* panel = grid(false);
    show();
    ASSERT_EQ(panel->m_cellWidth, 50);
    ASSERT_EQ(panel->m_cellHeight, 50);
    panel->getValues()->fill(10);
    panel->getValues()->setValue(0, 0, 20);
    panel->getWeights()->setValue(1, 1, 0);
    panel->m_cursorColumnPos = 3.5;
    panel->m_cursorRowPos = 2.5;
    redraw(panel);
    ASSERT_EQ(panel->getCellColour(2, 3), wxColour(32, 64, 255));

    wxBitmap onClear = transparentBitmap(312, 260);
    {
        wxMemoryDC dc(onClear);
        panel->drawCursor(dc);
    }
    wxImage disc = onClear.ConvertToImage();
    ASSERT_TRUE(disc.HasAlpha());
    // Centred at (4.5 x 52, 3.5 x 52); about 2 x 50 / 2.2 across.
    EXPECT_TRUE(near(pixel(disc, 234, 182), wxColour(223, 191, 0, 180), 1));
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 312; ++x)
            if (disc.GetAlpha(x, y) > 90)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR((left + right + 1) / 2.0, 234, 1.0);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 182, 1.0);
    EXPECT_NEAR(right - left + 1, 2 * 50 / 2.2, 2.0);
    EXPECT_NEAR(bottom - top + 1, 2 * 50 / 2.2, 2.0);

    // Over a no-data cell.
    panel->m_cursorColumnPos = 1.5;
    panel->m_cursorRowPos = 1.5;
    wxBitmap overNoData = transparentBitmap(312, 260);
    {
        wxMemoryDC dc(overNoData);
        panel->drawCursor(dc);
    }
    disc = overNoData.ConvertToImage();
    EXPECT_TRUE(near(pixel(disc, int(2.5 * 52), int(2.5 * 52)), wxColour(160, 0, 160, 160), 1));
    // A fill of its own is the cursor's colour there.
    panel->setCellFill(1, 1, wxColour(10, 20, 30, 200));
    wxBitmap overOwnFill = transparentBitmap(312, 260);
    {
        wxMemoryDC dc(overOwnFill);
        panel->drawCursor(dc);
    }
    disc = overOwnFill.ConvertToImage();
    EXPECT_TRUE(near(pixel(disc, int(2.5 * 52), int(2.5 * 52)), wxColour(10, 20, 30, 200), 1));

    // On the top edge of the data it is clipped to the data area.
    panel->m_cursorColumnPos = 2.0;
    panel->m_cursorRowPos = 0.0;
    wxBitmap beyond = transparentBitmap(312, 260);
    {
        wxMemoryDC dc(beyond);
        panel->drawCursor(dc);
    }
    disc = beyond.ConvertToImage();
    EXPECT_GT(disc.GetAlpha(156, 60), 0);
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 312; ++x)
            ASSERT_EQ(disc.GetAlpha(x, y), 0) << x << "," << y; // the header row stays clear

    // The shown picture has the cursor on top of the cells; the kept one has not.
    panel->m_cursorColumnPos = 3.5;
    panel->m_cursorRowPos = 2.5;
    panel->m_fullRedraw = true;
    const wxImage shown = paint(panel);
    const wxColour blended = pixel(shown, 234, 182);
    EXPECT_TRUE(near(blended, wxColour((223 * 180 + 32 * 75) / 255, (191 * 180 + 64 * 75) / 255, (255 * 75) / 255), 2));
    EXPECT_TRUE(near(pixel(picture(panel), 234, 182), wxColour(32, 64, 255, 255), 0));
}

TEST_F(TablePanelDrawingTest, PartialPaintOutlinesTheCurrentCellInBlackAndSetsTextsOnePixelHigher)
{
    auto* panel = grid(true);
    panel->getValues()->fill(5);
    show();
    const wxImage full = redraw(panel);
    const wxColour fill(32, 64, 255);
    // Cell (1, 1) starts at (104, 104), cell (1, 2) at (156, 104).
    const wxRect inner11(106, 106, 46, 46);
    const Box fullText = inkBox(full, inner11, fill, 60);
    ASSERT_FALSE(fullText.empty());

    leftClick(panel, 110, 110);
    leftClick(panel, 160, 110);
    ASSERT_EQ(panel->m_currentCell, (TableCell{1, 2}));
    ASSERT_FALSE(panel->m_fullRedraw);
    const wxImage partial = paint(panel);
    const Box partialText = inkBox(partial, inner11, fill, 60);
    EXPECT_EQ(partialText.left, fullText.left);
    EXPECT_EQ(partialText.right, fullText.right);
    EXPECT_EQ(partialText.top, fullText.top - 1);
    EXPECT_EQ(partialText.bottom, fullText.bottom - 1);

    // The left edges of the two repainted cells: black for the current one, grey for the other.
    const wxColour current = pixel(partial, 156, 130);
    const wxColour other = pixel(partial, 104, 130);
    EXPECT_LT(current.Red(), other.Red() - 20);
    EXPECT_LT(current.Green(), other.Green() - 20);
    EXPECT_LT(current.Blue(), other.Blue() - 20);
    EXPECT_TRUE(near(other, wxColour((160 + 32) / 2, (160 + 64) / 2, (160 + 255) / 2), 2));
    EXPECT_TRUE(near(current, wxColour(32 / 2, 64 / 2, 255 / 2), 2));

    // A full redraw draws every border grey again.
    panel->m_fullRedraw = true;
    const wxImage again = paint(panel);
    EXPECT_GT(pixel(again, 156, 130).Red(), current.Red() + 20);
}

TEST_F(TablePanelDrawingTest, NoDataCellsShowGreyTextOnWhiteFromTheMinimumWeightOn)
{
    auto* panel = grid(false);
    show();
    panel->m_minWeight = 3;
    panel->getValues()->fill(10);
    panel->getValues()->setValue(0, 0, 30);
    panel->getWeights()->fill(3);
    panel->getWeights()->setValue(1, 1, 2);
    panel->getWeights()->setValue(1, 2, 2);
    panel->setCellText(1, 2, "SKIP");
    panel->setCellText(2, 2, "TUNED");
    panel->setCellFill(2, 3, wxColour(0, 180, 0));
    redraw(panel);
    const wxImage image = picture(panel);
    // Weight 3 is data: scale colours; 2 is not.
    EXPECT_TRUE(near(centreOf(image, panel, 0, 1), wxColour(32, 64, 255), 0));
    EXPECT_TRUE(near(pixel(image, 3 * 52 + 4, 2 * 52 + 4), wxColour(255, 255, 255), 0));
    EXPECT_EQ(panel->getCellColour(1, 1), wxColour(255, 255, 255, 255));
    EXPECT_EQ(panel->getCellColour(2, 3), wxColour(0, 180, 0));
    EXPECT_TRUE(near(pixel(image, 4 * 52 + 4, 3 * 52 + 4), wxColour(0, 180, 0), 0));

    // "N/A" and a no-data cell's own text: grey on white, nothing darker than the grey.
    for (int column : {1, 2})
    {
        const wxRect inner((column + 1) * 52 + 2, 2 * 52 + 2, 48, 48);
        const Box ink = inkBox(image, inner, *wxWHITE, 30);
        ASSERT_FALSE(ink.empty()) << column;
        int darkest = 255;
        for (int y = inner.y; y < inner.GetBottom(); ++y)
            for (int x = inner.x; x < inner.GetRight(); ++x)
            {
                const wxColour p = pixel(image, x, y);
                EXPECT_TRUE(p.Red() == p.Green() && p.Green() == p.Blue()) << x << "," << y;
                darkest = std::min<int>(darkest, p.Red());
            }
        EXPECT_GE(darkest, 159) << column;
        EXPECT_LE(darkest, 175) << column;
    }
    // The value text of a cell with data is in its text colour (black by default).
    const Box valueInk = inkBox(image, wxRect(2 * 52 + 2, 52 + 2, 48, 48), wxColour(32, 64, 255), 60);
    EXPECT_FALSE(valueInk.empty());
    int darkest = 255;
    for (int y = valueInk.top; y <= valueInk.bottom; ++y)
        for (int x = valueInk.left; x <= valueInk.right; ++x)
            darkest = std::min<int>(darkest, image.GetBlue(x, y));
    EXPECT_LE(darkest, 10);

    // Without the no-data text the cell stays plain white, but its own text shows.
    panel->m_showNoDataText = false;
    panel->m_fullRedraw = true;
    paint(panel);
    const wxImage plain = picture(panel);
    EXPECT_TRUE(inkBox(plain, wxRect(2 * 52 + 2, 2 * 52 + 2, 48, 48), *wxWHITE, 30).empty());
    EXPECT_FALSE(inkBox(plain, wxRect(3 * 52 + 2, 2 * 52 + 2, 48, 48), *wxWHITE, 30).empty());
}

TEST_F(TablePanelDrawingTest, PartialPaintWithoutAnUpToDatePictureDrawsEverything)
{
    auto* panel = strip();
    setRow(panel, 0, {0, 1, 2, 3, 4});
    // Asked for one cell before the panel was ever painted.
    panel->m_fullRedraw = false;
    panel->refreshCell(0, 0);
    paint(panel);
    ASSERT_NE(panel->m_bitmap, nullptr);
    wxImage image = picture(panel);
    EXPECT_TRUE(near(centreOf(image, panel, 0, 4), wxColour(224, 128, 64), 0));
    EXPECT_FALSE(panel->m_fullRedraw);

    // New values and then a one-cell request before the paint: every cell shows the new ones.
    QuorMatrix<int> values(2, 5, 0);
    values.setValue(0, 0, 4);
    panel->setValues(&values, true);
    panel->refreshCell(1, 1);
    EXPECT_TRUE(panel->m_fullRedraw);
    paint(panel);
    image = picture(panel);
    EXPECT_TRUE(near(centreOf(image, panel, 0, 0), wxColour(224, 128, 64), 0));
    EXPECT_TRUE(near(centreOf(image, panel, 0, 4), wxColour(32, 64, 255), 0));
}

TEST_F(TablePanelDrawingTest, PaintHandlerKeepsThePictureWithTransparentHeadersAndCellsFromTheCorner)
{
    auto* headed = grid(true);
    auto* bare = strip();
    bare->Move(0, 270);
    show();
    ASSERT_TRUE(EventPump::until([&] { return headed->m_bitmap != nullptr && bare->m_bitmap != nullptr; }));
    EXPECT_FALSE(headed->m_fullRedraw);
    const wxImage withHeaders = picture(headed);
    const wxImage without = picture(bare);
    ASSERT_EQ(withHeaders.GetWidth(), 312);
    ASSERT_EQ(withHeaders.GetHeight(), 260);
    // The corner and a header's inside stay transparent; the data starts one pitch in.
    EXPECT_EQ(withHeaders.GetAlpha(6, 6), 0);
    EXPECT_EQ(withHeaders.GetAlpha(25, 25), 0);
    EXPECT_EQ(withHeaders.GetAlpha(100, 47), 0);
    EXPECT_TRUE(near(pixel(withHeaders, 52 + 4, 52 + 4), wxColour(32, 64, 255, 255), 0));
    // Without headers the first cell reaches the top-left corner.
    EXPECT_TRUE(near(pixel(without, 1, 1), wxColour(32, 64, 255, 255), 0));
    // A later paint of the uncovered window reuses the picture.
    wxBitmap* kept = headed->m_bitmap;
    headed->Refresh(false);
    const int paints = headed->paints;
    ASSERT_TRUE(EventPump::until([&] { return headed->paints > paints; }));
    EXPECT_EQ(headed->m_bitmap, kept);
    // A new size redraws it at that size.
    headed->SetSize(364, 312);
    ASSERT_TRUE(EventPump::until(
        [&] { return headed->m_bitmap != nullptr && !headed->m_fullRedraw && headed->m_bitmap->GetWidth() == 364; }));
    EXPECT_EQ(headed->m_cellWidth, (364 - 12) / 6);
}
