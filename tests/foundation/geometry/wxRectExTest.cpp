/*
 * Checks integer rectangles: their text forms, the bounding sum and above all the subtraction that
 * cuts a rectangle into the cells left uncovered. Test data is written as plain quadruples, which
 * small helpers turn into rectangles and arrays. Subtraction is checked in two ways: against exact
 * cells in a fixed order, and pixel by pixel with a count that does not depend on how the cells
 * are cut.
 */
#include "foundation/geometry/RectExArray.h"
#include "foundation/geometry/wxRectEx.h"

#include <gtest/gtest.h>

#include <wx/crt.h>

#include <vector>

namespace
{
struct R
{
    int x, y, w, h;
};

// Goes through the assignment from wxRect, so the tests built on it depend on that operator as
// well.
wxRectEx make(const R& r)
{
    wxRectEx rect;
    rect = wxRect(r.x, r.y, r.w, r.h);
    return rect;
}

void expectRect(const wxRectEx& actual, const R& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.w);
    EXPECT_EQ(actual.height, expected.h);
}

RectExArray list(const std::vector<R>& rects)
{
    RectExArray result;
    for (const R& r : rects)
        result.Add(make(r));
    return result;
}

// Half-open test: the pixels at x + width and y + height lie outside. Adjacent rectangles thus
// share no pixel, which the count of cells per pixel needs, and an empty rectangle contains none.
bool inside(const wxRect& r, int px, int py)
{
    return px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
}
}

TEST(wxRectExTest, DefaultIsTheNoRectangleValue)
{
    expectRect(wxRectEx(), {-1, -1, 0, 0});
    const wxRectEx a = make({1, 2, 3, 4});
    const wxRectEx copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_FALSE(copy != a);
    EXPECT_TRUE(make({1, 2, 3, 5}) != a);
    EXPECT_TRUE(make({0, 2, 3, 4}) != a);
}

TEST(wxRectExTest, TextFormsShowValuesAndEdges)
{
    struct Case
    {
        R rect;
        const char* text;
        const char* edges;
    };
    // The edges are inclusive: right = 2 + 10 - 1 = 11 and bottom = 3 + 20 - 1 = 22. For an empty
    // rectangle the right edge therefore lies one before the left: -1 + 0 - 1 = -2.
    const std::vector<Case> cases = {
        {{2, 3, 10, 20}, "x=2, y=3, w=10, h=20", "top=3, left=2, bottom=22, right=11"},
        {{-5, -7, 3, 1}, "x=-5, y=-7, w=3, h=1", "top=-7, left=-5, bottom=-7, right=-3"},
        {{-1, -1, 0, 0}, "x=-1, y=-1, w=0, h=0", "top=-1, left=-1, bottom=-2, right=-2"},
    };
    for (const Case& c : cases)
    {
        const wxRectEx rect = make(c.rect);
        EXPECT_EQ(rect.ToString(), c.text);
        EXPECT_EQ(rect.ToEdgeString(), c.edges);
    }
}

TEST(wxRectExTest, TextFormsReadBackToTheSameRectangle)
{
    for (const R& r : std::vector<R>{{2, 3, 10, 20}, {-5, -7, 3, 1}, {-1, -1, 0, 0}, {0, 0, 2147483, 1}})
    {
        const wxRectEx rect = make(r);
        int x = 0, y = 0, w = 0, h = 0;
        // The scan returns the number of fields it converted, so 4 means that the text matched up
        // to its last number.
        ASSERT_EQ(wxSscanf(rect.ToString(), "x=%i, y=%i, w=%i, h=%i", &x, &y, &w, &h), 4);
        EXPECT_TRUE(make({x, y, w, h}) == rect) << rect.ToString();

        int top = 0, left = 0, bottom = 0, right = 0;
        ASSERT_EQ(wxSscanf(rect.ToEdgeString(), "top=%i, left=%i, bottom=%i, right=%i", &top, &left,
                           &bottom, &right),
                  4);
        // Inclusive edges need the 1 added back: 11 - 2 + 1 = 10, and for the empty rectangle -2 +
        // 1 + 1 = 0.
        EXPECT_TRUE(make({left, top, right - left + 1, bottom - top + 1}) == rect) << rect.ToEdgeString();
    }
}

TEST(wxRectExTest, BoundingRectangleIgnoresEmptiness)
{
    struct Case
    {
        R a, b, sum;
    };
    // An empty rectangle still counts through its position: (0, 0, 2, 2) plus the empty one at (5,
    // 5) reaches to 5. The first two rows swap the operands and must give the same sum.
    const std::vector<Case> cases = {
        {{10, 0, 10, 10}, {0, 0, 5, 5}, {0, 0, 20, 10}},
        {{0, 0, 5, 5}, {10, 0, 10, 10}, {0, 0, 20, 10}},
        {{0, 0, 2, 2}, {5, 5, 0, 0}, {0, 0, 5, 5}},
        {{-1, -1, 0, 0}, {0, 0, 1, 1}, {-1, -1, 2, 2}},
    };
    for (const Case& c : cases)
    {
        expectRect(make(c.a) + make(c.b), c.sum);
        wxRectEx inPlace = make(c.a);
        inPlace += make(c.b);
        expectRect(inPlace, c.sum);
    }
}

TEST(wxRectExTest, SubtractLeavesTheUncoveredCells)
{
    struct Case
    {
        const char* what;
        std::vector<R> minus;
        std::vector<R> cells;
    };
    // The edges of the subtracted rectangles cut the rectangle into a grid, whose uncovered cells
    // come row by row, left to right, without being merged. The hole cuts at 3 and 7 both ways:
    // nine cells less the middle one. Edges outside the rectangle cut nothing, so "reaching
    // outside" is cut at 5 only and leaves three of four cells.
    const std::vector<Case> cases = {
        {"left half", {{0, 0, 5, 10}}, {{5, 0, 5, 10}}},
        {"disjoint", {{20, 20, 5, 5}}, {{0, 0, 10, 10}}},
        {"nothing", {}, {{0, 0, 10, 10}}},
        {"whole", {{0, 0, 10, 10}}, {}},
        {"both halves", {{0, 0, 5, 10}, {5, 0, 5, 10}}, {}},
        {"reaching outside",
         {{5, 5, 10, 10}},
         {{0, 0, 5, 5}, {5, 0, 5, 5}, {0, 5, 5, 5}}},
        {"hole",
         {{3, 3, 4, 4}},
         {{0, 0, 3, 3}, {3, 0, 4, 3}, {7, 0, 3, 3}, {0, 3, 3, 4}, {7, 3, 3, 4}, {0, 7, 3, 3},
          {3, 7, 4, 3}, {7, 7, 3, 3}}},
        {"last column", {{9, 0, 1, 10}}, {{0, 0, 9, 10}}},
    };
    const wxRectEx rect = make({0, 0, 10, 10});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RectExArray cells = rect.Subtract(list(c.minus), true);
        // Stops the test on a wrong count, because the loop uses the same index for the expected
        // cells.
        ASSERT_EQ(cells.GetCount(), c.cells.size());
        for (size_t i = 0; i < cells.GetCount(); ++i)
            expectRect(cells[i], c.cells[i]);
    }
}

// Each pixel of the rectangle lies either in a subtracted rectangle or in exactly one cell, and
// no cell reaches a subtracted pixel or one outside the rectangle.
TEST(wxRectExTest, SubtractCellsTileTheUncoveredPixels)
{
    // The fourth set crosses two bars that stick out of the rectangle at both ends; the last one
    // takes only the corner pixel (9, 9).
    const std::vector<std::vector<R>> minuses = {
        {{0, 0, 5, 10}}, {{3, 3, 4, 4}}, {{5, 5, 10, 10}}, {{-3, 2, 20, 3}, {6, -4, 2, 30}}, {{9, 9, 1, 1}}};
    const wxRectEx rect = make({0, 0, 10, 10});
    for (const std::vector<R>& minus : minuses)
    {
        const RectExArray rects = list(minus);
        const RectExArray cells = rect.Subtract(rects, true);
        // The scan goes five pixels beyond the rectangle on each side, to catch a cell that
        // reaches out of it.
        for (int py = -5; py < 15; ++py)
            for (int px = -5; px < 15; ++px)
            {
                bool covered = false;
                for (size_t i = 0; i < rects.GetCount(); ++i)
                    covered = covered || inside(rects[i], px, py);
                int inCells = 0;
                for (size_t i = 0; i < cells.GetCount(); ++i)
                    inCells += inside(cells[i], px, py) ? 1 : 0;
                // A count, not a flag, is compared, so that overlapping cells show up as 2.
                const int expected = inside(rect, px, py) && !covered ? 1 : 0;
                EXPECT_EQ(inCells, expected) << "pixel " << px << "," << py << " minus " << rects[0].ToString();
            }
    }
}

TEST(wxRectExTest, SubtractKeepsDegenerateCellsWhenAsked)
{
    const wxRectEx rect = make({0, 0, 10, 10});
    // With false, cells of zero width or height stay in the result. How many there are is left
    // open; only the single proper cell is pinned.
    const RectExArray all = rect.Subtract(list({{0, 0, 5, 10}}), false);
    int proper = 0;
    for (size_t i = 0; i < all.GetCount(); ++i)
    {
        if (all[i].width == 0 || all[i].height == 0)
            continue;
        ++proper;
        expectRect(all[i], {5, 0, 5, 10});
    }
    EXPECT_EQ(proper, 1);
    EXPECT_GT(all.GetCount(), 1u);

    // The form for a single rectangle, called without the flag, leaves the degenerate cells out.
    const RectExArray single = rect.Subtract(make({0, 0, 5, 10}));
    ASSERT_EQ(single.GetCount(), 1u);
    expectRect(single[0], {5, 0, 5, 10});
}

TEST(wxRectExTest, ArrayCopiesEveryElement)
{
    RectExArray rects;
    rects.Add(make({1, 2, 3, 4}), 3);
    ASSERT_EQ(rects.GetCount(), 3u);
    RectExArray copy;
    copy = rects;
    // Changing the source after the assignment shows that the array holds elements of its own.
    rects[0].x = 9;
    expectRect(copy[0], {1, 2, 3, 4});
    expectRect(copy[2], {1, 2, 3, 4});
}
