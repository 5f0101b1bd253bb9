/*
 * Pins line sections between two real points: validity, slope, containment, how two sections meet,
 * and clipping to a rectangle. Slope and validity follow from the end points, so setting either
 * point must refresh both. Direction counts when sections are compared, and clipping can turn a
 * section round, which is why expected starts and ends are checked in order. The null section is
 * the answer when nothing is left.
 */
#include "foundation/geometry/SectionArray.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Pt
{
    double x, y;
};

wxSection section(Pt a, Pt b)
{
    return wxSection(wxRealPointEx(a.x, a.y), wxRealPointEx(b.x, b.y));
}

// Computed points carry rounding errors, so they are compared within 1e-9. The == of the points
// would be too coarse, as it accepts differences up to their tolerance of 0.001.
void expectSection(const wxSection& actual, Pt start, Pt end)
{
    EXPECT_NEAR(actual.GetStart().x, start.x, 1e-9);
    EXPECT_NEAR(actual.GetStart().y, start.y, 1e-9);
    EXPECT_NEAR(actual.GetEnd().x, end.x, 1e-9);
    EXPECT_NEAR(actual.GetEnd().y, end.y, 1e-9);
}

// Equality alone would not do: it allows for the tolerance, so a very short but valid section near
// (-1, -1) would match as well.
bool isNull(const wxSection& s)
{
    return s == wxNullSection && !s.IsOk();
}
}

TEST(wxSectionTest, ValidityFollowsTheLength)
{
    EXPECT_FALSE(section({1, 1}, {1, 1}).IsOk());
    EXPECT_FALSE(wxSection().IsOk());
    EXPECT_FALSE(wxNullSection.IsOk());
    EXPECT_DOUBLE_EQ(wxNullSection.GetStart().x, -1);
    EXPECT_DOUBLE_EQ(wxNullSection.GetEnd().y, -1);
    EXPECT_DOUBLE_EQ(wxNullSection.GetStart().tolerance, 0.001);
    // The smallest valid length lies between these two values, far below the 0.001 tolerance of
    // the points. Two points that compare equal can therefore still form a valid section.
    EXPECT_TRUE(section({0, 0}, {0, 0.000000002}).IsOk());
    EXPECT_FALSE(section({0, 0}, {0, 0.0000000005}).IsOk());
}

TEST(wxSectionTest, SlopeLengthAndLineFollowThePoints)
{
    wxSection s = section({0, 0}, {4, 2});
    EXPECT_DOUBLE_EQ(s.GetSlope(), 0.5);
    EXPECT_DOUBLE_EQ(s.GetLength(), std::sqrt(20.0));
    // GetY() follows the endless line, not the section: at x = 10, well past the end at 4, it
    // gives 0.5 * 10 = 5.
    EXPECT_DOUBLE_EQ(s.GetY(10), 5);
    EXPECT_FALSE(s.IsVertical());

    s.SetEnd(wxRealPointEx(0, 3));
    EXPECT_TRUE(s.IsVertical());
    EXPECT_TRUE(std::isinf(s.GetSlope()));
    EXPECT_TRUE(s.IsOk());

    // Both points now coincide, so the slope is 0 / 0, which is NaN, where the vertical section
    // before had 3 / 0, infinity.
    s.SetStart(wxRealPointEx(0, 3));
    EXPECT_TRUE(std::isnan(s.GetSlope()));
    EXPECT_FALSE(s.IsOk());
}

TEST(wxSectionTest, SetPointsKeepTheirTolerance)
{
    wxRealPointEx loose(1, 2);
    loose.tolerance = 0.5;
    wxSection s;
    s.SetStart(loose);
    EXPECT_DOUBLE_EQ(s.GetStart().tolerance, 0.5);
    const wxSection copy(loose, wxRealPointEx(3, 4));
    EXPECT_DOUBLE_EQ(copy.GetStart().tolerance, 0.5);
    // Each point keeps its own tolerance; the loose start does not pass its 0.5 on to the end.
    EXPECT_DOUBLE_EQ(copy.GetEnd().tolerance, 0.001);
}

TEST(wxSectionTest, ContainsPointsOnTheSectionOnly)
{
    struct Case
    {
        Pt a, b, p;
        bool inside;
    };
    // Both end points belong to the section, the rest of its line does not, and the direction
    // makes no difference. On a vertical section x has to match closely: 2.0000000001 is already
    // off, although the points' own tolerance would accept it.
    const std::vector<Case> cases = {
        {{0, 0}, {10, 10}, {5, 5}, true},
        {{0, 0}, {10, 10}, {10, 10}, true},
        {{0, 0}, {10, 10}, {0, 0}, true},
        {{0, 0}, {10, 10}, {11, 11}, false},
        {{0, 0}, {10, 10}, {5, 5.1}, false},
        {{10, 10}, {0, 0}, {5, 5}, true},
        {{2, 0}, {2, 10}, {2, 4}, true},
        {{2, 0}, {2, 10}, {2.0000000001, 4}, false},
        {{2, 0}, {2, 10}, {2, 11}, false},
        {{0, 3}, {10, 3}, {10.5, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(section(c.a, c.b).Contains(wxRealPointEx(c.p.x, c.p.y)), c.inside)
            << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ") point (" << c.p.x
            << "," << c.p.y << ")";
}

TEST(wxSectionTest, IntersectTellsHowTheSectionsMeet)
{
    struct Case
    {
        Pt a1, a2, b1, b2;
        SectionIntersection code;
        Pt at;
    };
    // SECTION_LINES_CROSS means that the endless lines meet outside at least one of the sections:
    // (0, 0)-(1, 1) would have to be extended to reach (5, 5). The third row swaps the operands of
    // the first and must give the same answer.
    const std::vector<Case> cases = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, SECTION_CROSS, {5, 0}},
        {{0, 0}, {10, 0}, {20, -5}, {20, 5}, SECTION_LINES_CROSS, {20, 0}},
        {{5, -5}, {5, 5}, {0, 0}, {10, 0}, SECTION_CROSS, {5, 0}},
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, SECTION_CROSS, {5, 5}},
        {{0, 0}, {1, 1}, {0, 10}, {10, 0}, SECTION_LINES_CROSS, {5, 5}},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, SECTION_PARALLEL, {-7, -7}},
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}, SECTION_SAME_LINE, {-7, -7}},
        // Vertical pairs are parallel too, whether they overlap or not.
        {{2, 0}, {2, 10}, {2, 5}, {2, 20}, SECTION_SAME_LINE, {-7, -7}},
        {{2, 0}, {2, 10}, {2, 20}, {2, 5}, SECTION_SAME_LINE, {-7, -7}},
        {{2, 0}, {2, 10}, {3, 0}, {3, 10}, SECTION_PARALLEL, {-7, -7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "(" << c.a1.x << "," << c.a1.y << ")-(" << c.a2.x << ","
                                          << c.a2.y << ") with (" << c.b1.x << "," << c.b1.y << ")-("
                                          << c.b2.x << "," << c.b2.y << ")");
        // No crossing in the table lies at (-7, -7). Finding it unchanged proves that parallel
        // sections and sections on one line leave the output point untouched.
        wxRealPointEx q(-7, -7);
        EXPECT_EQ(section(c.a1, c.a2).Intersect(section(c.b1, c.b2), q), c.code);
        EXPECT_NEAR(q.x, c.at.x, 1e-9);
        EXPECT_NEAR(q.y, c.at.y, 1e-9);
    }
}

TEST(wxSectionTest, EqualityCountsTheDirection)
{
    const wxSection s = section({0, 0}, {10, 5});
    // The 0.0005 is within the default tolerance of the start point, so only the swapped direction
    // below makes a difference.
    EXPECT_TRUE(s == section({0.0005, 0}, {10, 5}));
    EXPECT_FALSE(s == section({10, 5}, {0, 0}));
    EXPECT_TRUE(s != section({10, 5}, {0, 0}));
}

TEST(wxSectionTest, ToStringUsesThePrecisionForEveryCoordinate)
{
    const wxSection s = section({1.5, -2}, {3.123456789, 4});
    // The precision is the number of decimals: 3.123456789 is rounded to 3.12346, and whole
    // numbers are padded with zeros.
    EXPECT_EQ(s.ToString(5), "P1.x=1.50000, y=-2.00000, P2.x=3.12346, y=4.00000");
    EXPECT_EQ(s.ToString(0), "P1.x=2, y=-2, P2.x=3, y=4");
}

TEST(wxSectionTest, ArrayCopiesCarryPointsSlopeAndValidity)
{
    wxRealPointEx start(0, 0);
    start.tolerance = 0.25;
    SectionArray sections;
    // The 2 stores the section twice, which puts the null section at index 2. The stored section
    // is vertical, so the copies must show an infinite slope.
    sections.Add(wxSection(start, wxRealPointEx(0, 4)), 2);
    sections.Add(wxNullSection);
    ASSERT_EQ(sections.GetCount(), 3u);

    const SectionArray copy(sections);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_DOUBLE_EQ(copy[i].GetStart().tolerance, 0.25);
        EXPECT_DOUBLE_EQ(copy[i].GetEnd().y, 4);
        EXPECT_TRUE(std::isinf(copy[i].GetSlope()));
        EXPECT_TRUE(copy[i].IsOk());
    }
    EXPECT_FALSE(copy[2].IsOk());
    // Different addresses show that the copy has elements of its own.
    EXPECT_NE(&copy[0], &sections[0]);
}

// Rectangle (2, 2, 4, 4): edges at x = 2 and 6, y = 2 and 6.
TEST(wxRealRectClipSectionTest, KeepsThePartInsideTheRectangle)
{
    struct Case
    {
        const char* what;
        Pt a, b;
        Pt start, end;
    };
    // With two crossings the order of the ends follows the rectangle's edges, not the input: (0,
    // 0)-(10, 10) and its reverse both give (2, 2) to (6, 6). With one crossing and an inner end,
    // as in "from inside out", the crossing comes first. A start at 1.9995 is only 0.0005 outside,
    // so it counts as inside and is not moved to the edge.
    const std::vector<Case> cases = {
        {"through, right edge found before left", {0, 3}, {10, 3}, {6, 3}, {2, 3}},
        {"from inside out", {3, 3}, {10, 3}, {6, 3}, {3, 3}},
        {"from outside in", {0, 3}, {4, 3}, {2, 3}, {4, 3}},
        {"inside", {3, 3}, {5, 4}, {3, 3}, {5, 4}},
        {"start less than the tolerance outside", {1.9995, 3}, {5, 3}, {1.9995, 3}, {5, 3}},
        {"vertical through", {3, 0}, {3, 10}, {3, 2}, {3, 6}},
        {"vertical from inside out", {3, 4}, {3, 10}, {3, 6}, {3, 4}},
        {"along the top edge", {0, 2}, {10, 2}, {6, 2}, {2, 2}},
        {"diagonal through two corners", {0, 0}, {10, 10}, {2, 2}, {6, 6}},
        {"diagonal the other way", {10, 10}, {0, 0}, {2, 2}, {6, 6}},
        {"from inside out through a corner", {3, 3}, {10, 10}, {6, 6}, {3, 3}},
        {"from a corner across to the right edge", {2, 2}, {10, 4}, {2, 2}, {6, 3}},
        {"touching a corner from outside", {0, 4}, {4, 0}, {2, 2}, {2, 2}},
    };
    const wxRealRect rect(2, 2, 4, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        expectSection(rect.ClipSection(section(c.a, c.b)), c.start, c.end);
    }
}

// Two empty results are told apart. A miss or an invalid input gives the null section at (-1, -1),
// while touching a corner gives a section of length 0 at that corner, so the last check asks only
// for validity.
TEST(wxRealRectClipSectionTest, NothingInsideGivesTheNullSection)
{
    const wxRealRect rect(2, 2, 4, 4);
    EXPECT_TRUE(isNull(rect.ClipSection(section({0, 0}, {1, 1}))));
    EXPECT_TRUE(isNull(rect.ClipSection(section({0, 10}, {10, 10}))));
    EXPECT_TRUE(isNull(rect.ClipSection(section({7, 0}, {7, 10}))));
    // Invalid even though it lies inside.
    EXPECT_TRUE(isNull(rect.ClipSection(section({3, 3}, {3, 3}))));
    EXPECT_TRUE(isNull(rect.ClipSection(wxNullSection)));
    // Touching at one corner leaves no length inside.
    EXPECT_FALSE(rect.ClipSection(section({0, 4}, {4, 0})).IsOk());
}
