/*
 * Checks wxRealRect, a rectangle of doubles that carries its own comparison tolerance, against
 * worked numbers for equality, containment, resizing, union, intersection, rounding to integers
 * and subtraction into cells. The tolerance is copied along with the rectangle and takes part in
 * its comparisons, so several tests give the same operation different tolerances or swap the
 * operands. The helpers make and expectRect build a rectangle and compare its position and size;
 * the tolerance is checked separately where it matters.
 */
#include "foundation/geometry/RealRectArray.h"
#include "foundation/geometry/wxRealRect.h"

#include <gtest/gtest.h>

#include <memory>

TEST(wxRealRectTest, DefaultIsTheNullRectangleWithDefaultTolerance)
{
    const wxRealRect r;
    EXPECT_DOUBLE_EQ(r.x, -1);
    EXPECT_DOUBLE_EQ(r.y, -1);
    EXPECT_DOUBLE_EQ(r.width, 0);
    EXPECT_DOUBLE_EQ(r.height, 0);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.001);
}

TEST(wxRealRectTest, SetTakesANegativeToleranceAsTheDefault)
{
    wxRealRect r;
    r.Set(1, 2, 3, 4, 0.5);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.5);
    r.Set(1, 2, 3, 4, -2);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.001);
    // Zero is a tolerance of its own and is kept; just negative values are replaced by 0.001.
    r.Set(1, 2, 3, 4, 0);
    EXPECT_DOUBLE_EQ(r.tolerance, 0);
}

TEST(wxRealRectTest, EqualityUsesTheLeftOperandsTolerance)
{
    const wxRealRect a(0, 0, 10, 10);
    // The difference must be strictly below the tolerance of 0.001: 0.0005 counts as equal, 0.001
    // no longer does.
    EXPECT_TRUE(a == wxRealRect(0.0005, 0, 10, 10));
    EXPECT_FALSE(a == wxRealRect(0.001, 0, 10, 10));
    EXPECT_TRUE(a != wxRealRect(0, 0, 10, 10.01));
    const wxRealRect loose(0, 0, 10, 10, 0.1);
    // The offset of 0.05 is below the left operand's 0.1, but with the operands swapped it is
    // measured against 0.001. Equality is therefore not symmetric, and the order of the operands
    // matters.
    EXPECT_TRUE(loose == wxRealRect(0.05, 0, 10, 10));
    EXPECT_FALSE(wxRealRect(0.05, 0, 10, 10) == loose);
    const wxRealRect exact(0, 0, 1, 1, 0);
    // No difference is below a tolerance of 0, not even 0 itself, so such a rectangle does not
    // equal itself.
    EXPECT_FALSE(exact == exact);
}

TEST(wxRealRectTest, CopyCarriesTheTolerance)
{
    const wxRealRect a(1, 2, 3, 4, 0.25);
    const wxRealRect b(a);
    EXPECT_DOUBLE_EQ(b.tolerance, 0.25);
    EXPECT_DOUBLE_EQ(b.height, 4);
}

namespace
{
struct Rect
{
    double x, y, w, h;
};

// Compares member by member instead of with operator==, which would let differences within the
// tolerance pass. The tolerance itself is not looked at.
void expectRect(const wxRealRect& actual, const Rect& expected)
{
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.width, expected.w);
    EXPECT_DOUBLE_EQ(actual.height, expected.h);
}

// Without a second argument the rectangle gets -1 as its tolerance, which the constructor turns
// into 0.001.
wxRealRect make(const Rect& r, double t = -1.0)
{
    return wxRealRect(r.x, r.y, r.w, r.h, t);
}
}

TEST(wxRealRectTest, NegativeToleranceMeansDefaultAndZeroIsKept)
{
    EXPECT_DOUBLE_EQ(wxRealRect(1, 2, 3, 4).tolerance, 0.001);
    EXPECT_DOUBLE_EQ(wxRealRect(1, 2, 3, 4, -5).tolerance, 0.001);
    const wxRealRect exact(1, 2, 3, 4, 0);
    EXPECT_DOUBLE_EQ(exact.tolerance, 0.0);
    EXPECT_FALSE(exact == exact);
    EXPECT_TRUE(exact != exact);

    wxRealRect reset(0, 0, 1, 1, 0.5);
    // Leaving out the tolerance resets it: the 0.5 from the constructor is not kept.
    reset.Set(1, 1, 2, 2);
    EXPECT_DOUBLE_EQ(reset.tolerance, 0.001);
}

TEST(wxRealRectTest, DefaultsAndConstantsHoldTheirValues)
{
    expectRect(wxRealRect(), {-1, -1, 0, 0});
    expectRect(wxDefaultRealRect, {-1, -1, 0, 0});
    expectRect(wxZeroRealRect, {0, 0, 0, 0});
    EXPECT_EQ(wxDefaultRect, wxRect(-1, -1, 0, 0));

    // Creation by name works through the wxWidgets class registry, so it depends on the class
    // being registered under exactly this name. The unique_ptr owns the object and rect merely
    // looks at it; a null result must end the test before rect is used.
    std::unique_ptr<wxObject> created(wxCreateDynamicObject("wxRealRect"));
    auto* rect = dynamic_cast<wxRealRect*>(created.get());
    ASSERT_NE(rect, nullptr);
    expectRect(*rect, {-1, -1, 0, 0});
    EXPECT_DOUBLE_EQ(rect->tolerance, 0.001);
}

TEST(wxRealRectTest, CopiesCarryTheToleranceButIntegerRectanglesReset)
{
    const wxRealRect loose(1, 2, 3, 4, 0.5);
    const wxRealRect copy(loose);
    EXPECT_DOUBLE_EQ(copy.tolerance, 0.5);
    wxRealRect assigned;
    assigned = loose;
    EXPECT_DOUBLE_EQ(assigned.tolerance, 0.5);

    // An integer rectangle has no tolerance to hand over, so the assignment puts back 0.001 in
    // place of the 0.5 taken from loose.
    assigned = wxRect(0, 0, 10, 10);
    expectRect(assigned, {0, 0, 10, 10});
    EXPECT_DOUBLE_EQ(assigned.tolerance, 0.001);
    expectRect(wxRealRect(wxRect(3, 4, 5, 6)), {3, 4, 5, 6});
}

TEST(wxRealRectTest, EqualityComparesAllFourMembersWithinTolerance)
{
    const wxRealRect tight(0, 0, 10, 10, 0.001);
    const wxRealRect loose(0.01, 0, 10, 10, 0.1);
    EXPECT_FALSE(tight == loose);
    EXPECT_TRUE(loose == tight);
    // Position and size may all be off at once, as long as each stays below the tolerance: 0.0009
    // passes in all four, while 0.0011 in the height alone fails.
    EXPECT_TRUE(tight == wxRealRect(0.0009, -0.0009, 10.0009, 9.9991));
    EXPECT_FALSE(tight == wxRealRect(0, 0, 10, 10.0011));
}

TEST(wxRealRectTest, ContainsEdgesAndPointsWithinTolerance)
{
    struct Case
    {
        double px, py;
        bool inside;
    };
    // The tolerance of 0.001 widens the rectangle on its sides, and the right and bottom edges
    // belong to it. So x = 10.0005 is inside and 10.002 is outside.
    const wxRealRect rect(0, 0, 10, 10);
    const Case cases[] = {
        {10.0005, 10, true}, {-0.0009, 5, true}, {10.002, 5, false}, {0, 0, true},
        {10, 10, true},      {5, -0.002, false}, {5, 10.0011, false}, {5, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect.Contains(c.px, c.py), c.inside) << c.px << "," << c.py;

    // The right edge lies at -0.002, and even 0.001 further right it does not reach the point at x
    // = 0.
    EXPECT_FALSE(wxRealRect(0, 0, -0.002, 10).Contains(0, 5));
}

TEST(wxRealRectTest, InflateCollapsesAShrinkPastTheCentre)
{
    wxRealRect rect(0, 0, 10, 10);
    rect.Inflate(-6, 1);
    // The width would become 10 - 12 = -2, so it collapses to 0 at the centre, x = 5. The height
    // grows by 1 at both ends, from 10 to 12, with y moving to -1.
    expectRect(rect, {5, -1, 0, 12});

    wxRealRect negative(0, 0, -4, 2);
    // A width that is already negative collapses as well, even when nothing is added: the centre
    // between 0 and -4 is -2.
    negative.Inflate(0, 0);
    expectRect(negative, {-2, 0, 0, 2});
}

TEST(wxRealRectTest, NormalizeKeepsTheCoveredArea)
{
    wxRealRect rect(10, 10, -4, -6);
    rect.Normalize();
    // The origin moves to the opposite corner, 10 - 4 = 6 and 10 - 6 = 4, and the sizes turn
    // positive.
    expectRect(rect, {6, 4, 4, 6});
}

TEST(wxRealRectTest, UnionPassesOverEmptyRectangles)
{
    struct Case
    {
        Rect self, other, result;
    };
    // A rectangle with both sizes zero adds nothing. One with zero width but height 3 still
    // counts: it reaches x = 5 and y = 8, so the result is 5 by 8. In the last case x runs from -3
    // to 2, which gives a width of 5.
    const Case cases[] = {
        {{0, 0, 0, 0}, {5, 5, 1, 1}, {5, 5, 1, 1}},
        {{0, 0, 2, 2}, {5, 5, 0, 3}, {0, 0, 5, 8}},
        {{0, 0, 2, 2}, {5, 5, 0, 0}, {0, 0, 2, 2}},
        {{0, 0, 2, 2}, {-3, 1, 1, 1}, {-3, 0, 5, 2}},
    };
    for (const Case& c : cases)
    {
        wxRealRect rect = make(c.self);
        rect.Union(make(c.other));
        expectRect(rect, c.result);
    }

    wxRealRect empty(0, 0, 0, 0);
    // An empty rectangle takes over the other one's tolerance along with its position and size.
    empty.Union(wxRealRect(5, 5, 1, 1, 0.25));
    EXPECT_DOUBLE_EQ(empty.tolerance, 0.25);
}

TEST(wxRealRectTest, BoundingRectangleTakesEmptyRectanglesAsPoints)
{
    // The spans 10 to 20 and 0 to 5 are bounded by 0 to 20. The in-place form keeps the left
    // operand's tolerance of 0.5, while the sum below is a new rectangle with 0.001.
    wxRealRect inPlace(10, 0, 10, 10, 0.5);
    inPlace += wxRealRect(0, 0, 5, 5);
    expectRect(inPlace, {0, 0, 20, 10});
    EXPECT_DOUBLE_EQ(inPlace.tolerance, 0.5);

    const wxRealRect sum = wxRealRect(10, 0, 10, 10, 0.5) + wxRealRect(0, 0, 5, 5);
    expectRect(sum, {0, 0, 20, 10});
    EXPECT_DOUBLE_EQ(sum.tolerance, 0.001);

    // Unlike Union, the sum counts the null rectangle as the point -1,-1, so the result runs from
    // -1 to 2 and is 3 wide.
    expectRect(wxRealRect(0, 0, 2, 2) + wxDefaultRealRect, {-1, -1, 3, 3});
}

TEST(wxRealRectTest, IntersectLeavesAZeroRectangleWhenApart)
{
    struct Case
    {
        Rect other, result;
    };
    // Without a common area the result has zero size, and touching at x = 10 is not an overlap. In
    // the last case x runs from the larger start, 0, to the smaller end, -5 + 8 = 3.
    const Case cases[] = {
        {{20, 20, 5, 5}, {20, 20, 0, 0}},
        {{10, 0, 5, 5}, {10, 0, 0, 0}},
        {{5, 5, 10, 10}, {5, 5, 5, 5}},
        {{-5, 2, 8, 3}, {0, 2, 3, 3}},
    };
    for (const Case& c : cases)
    {
        // The const object selects the overload that returns a new rectangle; the non-const one
        // below is changed in place. Both must agree.
        const wxRealRect base(0, 0, 10, 10);
        expectRect(base.Intersect(make(c.other)), c.result);
        wxRealRect inPlace(0, 0, 10, 10);
        inPlace.Intersect(make(c.other));
        expectRect(inPlace, c.result);
    }
}

TEST(wxRealRectTest, IntersectsDependsOnTheTolerance)
{
    EXPECT_FALSE(wxRealRect(0, 0, 10, 10).Intersects(wxRealRect(20, 20, 5, 5)));
    EXPECT_TRUE(wxRealRect(0, 0, 10, 10, 0).Intersects(wxRealRect(20, 20, 5, 5)));
    EXPECT_TRUE(wxRealRect(0, 0, 10, 10).Intersects(wxRealRect(5, 5, 10, 10)));
}

TEST(wxRealRectTest, IntegerConversionsFollowTheIntegerRectangleConvention)
{
    const wxRealRect rect(0.5, 0.5, 1, 1);
    // The edges 0.5 and 1.5 go outward to 0 and 2, and both end pixels count, giving 2 - 0 + 1 =
    // 3. The inner rectangle goes inward to 1 and 1, which is one pixel. By the same count a width
    // of 10 becomes 11.
    EXPECT_EQ(rect.GetEnclosingRect(), wxRect(0, 0, 3, 3));
    EXPECT_EQ(rect.GetInnerRect(), wxRect(1, 1, 1, 1));
    EXPECT_EQ(wxDefaultRealRect.GetEnclosingRect(), wxRect(-1, -1, 1, 1));
    EXPECT_EQ(wxRealRect(wxRect(0, 0, 10, 10)).GetEnclosingRect(), wxRect(0, 0, 11, 11));
}

TEST(wxRealRectTest, AlignToPixelsCentresOddStrokesOnPixels)
{
    struct Case
    {
        double lineWidth;
        Rect result;
    };
    // The origin 2.7, 3.2 goes down to 2, 3 and the size 4.1, 5.9 up to 5, 6. An odd line width
    // then shifts the origin by half a pixel, in the direction of its sign. The fraction of the
    // width is cut off first: 3.9 counts as 3 and shifts, 0.5 counts as 0 and does not.
    const Case cases[] = {
        {1, {2.5, 3.5, 5, 6}},
        {2, {2, 3, 5, 6}},
        {3.9, {2.5, 3.5, 5, 6}},
        {-1, {1.5, 2.5, 5, 6}},
        {0.5, {2, 3, 5, 6}},
    };
    for (const Case& c : cases)
    {
        wxRealRect rect(2.7, 3.2, 4.1, 5.9);
        rect.AlignToPixels(c.lineWidth);
        expectRect(rect, c.result);
    }
}

TEST(wxRealRectTest, SubtractListsTheUncoveredCells)
{
    const wxRealRect rect(0, 0, 10, 10);

    const RealRectArray half = rect.Subtract(wxRealRect(0, 0, 5, 10));
    ASSERT_EQ(half.GetCount(), 1u);
    expectRect(half[0], {5, 0, 5, 10});

    // Subtracting an empty list, or a rectangle that lies apart as further below, gives back the
    // whole rectangle as one cell.
    const RealRectArray none = rect.Subtract(RealRectArray(), true);
    ASSERT_EQ(none.GetCount(), 1u);
    expectRect(none[0], {0, 0, 10, 10});

    const RealRectArray apart = rect.Subtract(wxRealRect(20, 20, 5, 5));
    ASSERT_EQ(apart.GetCount(), 1u);
    expectRect(apart[0], {0, 0, 10, 10});

    // A hole in the middle leaves the eight cells around it.
    const RealRectArray ring = rect.Subtract(wxRealRect(4, 4, 2, 2));
    // The edges 0, 4, 6 and 10 in both directions cut a grid of three by three, of which the
    // middle cell is covered. The list starts at the top left and ends at the bottom right.
    ASSERT_EQ(ring.GetCount(), 8u);
    expectRect(ring[0], {0, 0, 4, 4});
    expectRect(ring[7], {6, 6, 4, 4});

    // Without skipping, the zero-width cells of duplicated edges are listed as well.
    RealRectArray left;
    left.Add(wxRealRect(0, 0, 5, 10));
    const RealRectArray withDegenerate = rect.Subtract(left, false);
    EXPECT_GT(withDegenerate.GetCount(), 1u);
}

TEST(wxRealRectTest, TextFormsUseTheGivenPrecision)
{
    const wxRealRect rect(1, 2, 3.456, 4);
    EXPECT_EQ(rect.ToString(2), "x=1.00, y=2.00, w=3.46, h=4.00");
    EXPECT_EQ(rect.ToString(0), "x=1, y=2, w=3, h=4");
    // The edges are added up before rounding: right is 1 + 3.456 = 4.456, shown as 4.5, and bottom
    // is 2 + 4.
    EXPECT_EQ(rect.ToEdgeString(1), "top=2.0, left=1.0, bottom=6.0, right=4.5");
}

TEST(wxRealRectTest, SubtractGivesNoCellsOutsideTheRectangle)
{
    // The subtracted rectangle reaches above and to the right of this one.
    const RealRectArray cells = wxRealRect(0, 0, 10, 10).Subtract(wxRealRect(5, -5, 10, 10));
    double area = 0;
    for (size_t i = 0; i < cells.GetCount(); ++i)
    {
        const wxRealRect& c = cells[i];
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= 10 && c.y + c.height <= 10) << c.ToString(1);
        area += c.width * c.height;
    }
    // The overlap is x from 5 to 10 and y from 0 to 5, an area of 25. Cells that covered each
    // other would push the sum above 75.
    EXPECT_DOUBLE_EQ(area, 100 - 25);
}
