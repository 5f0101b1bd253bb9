/*
 * Pins how real-valued points and sizes compare, compute and round. Both carry a tolerance beside
 * their values; the left operand's tolerance decides equality and survives arithmetic, so the
 * result of == can depend on the order of its operands.
 */
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(wxRealPointExTest, DefaultIsMinusOneWithDefaultTolerance)
{
    const wxRealPointEx point;
    EXPECT_DOUBLE_EQ(point.x, -1);
    EXPECT_DOUBLE_EQ(point.y, -1);
    EXPECT_DOUBLE_EQ(point.tolerance, 0.001);
    EXPECT_TRUE(wxDefaultRealPoint == point);

    // wxWidgets creates the object from its class name and hands over ownership, hence the
    // unique_ptr. The cast gives null when the name is not registered.
    std::unique_ptr<wxObject> created(wxCreateDynamicObject("wxRealPointEx"));
    auto* byName = dynamic_cast<wxRealPointEx*>(created.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(*byName == wxDefaultRealPoint);
}

TEST(wxRealPointExTest, ArithmeticKeepsTheLeftTolerance)
{
    wxRealPointEx a(1, 2);
    a.tolerance = 0.5;
    const wxRealPointEx b(3, 5);

    const wxRealPointEx sum = a + b;
    EXPECT_DOUBLE_EQ(sum.x, 4);
    EXPECT_DOUBLE_EQ(sum.y, 7);
    EXPECT_DOUBLE_EQ(sum.tolerance, 0.5);
    const wxRealPointEx diff = a - b;
    EXPECT_DOUBLE_EQ(diff.x, -2);
    EXPECT_DOUBLE_EQ(diff.tolerance, 0.5);
    const wxRealPointEx scaled = a * 3;
    EXPECT_DOUBLE_EQ(scaled.y, 6);
    EXPECT_DOUBLE_EQ(scaled.tolerance, 0.5);
    const wxRealPointEx halved = b / 2.0;
    EXPECT_DOUBLE_EQ(halved.x, 1.5);

    // Traced for x: 1 + 3 = 4, - 1 = 3, * 2 = 6, / 4 = 1.5.
    wxRealPointEx c(1, 1);
    c += b;
    c -= wxRealPointEx(1, 0);
    c *= 2;
    c /= 4;
    EXPECT_DOUBLE_EQ(c.x, 1.5);
    EXPECT_DOUBLE_EQ(c.y, 3);
}

TEST(wxRealPointExTest, EqualityIsWithinTheLeftTolerance)
{
    wxRealPointEx zero(0, 0);
    EXPECT_TRUE(zero == wxRealPointEx(0.0009, -0.0009));
    // The comparison is strict: a difference equal to the tolerance is already unequal. With
    // tolerance 0 a point therefore does not even equal itself.
    EXPECT_FALSE(zero == wxRealPointEx(0.001, 0));
    zero.tolerance = 0;
    EXPECT_FALSE(zero == zero);
    EXPECT_FALSE(wxRealPointEx(NAN, 0) == wxRealPointEx(NAN, 0));
    EXPECT_TRUE(wxRealPointEx(NAN, 0) != wxRealPointEx(NAN, 0));
}

TEST(wxRealPointExTest, FloorAndCeilGiveIntegerPoints)
{
    // The negative value tells floor from truncation: -1.5 goes down to -2, not to -1.
    const wxRealPointEx point(1.5, -1.5);
    EXPECT_EQ(point.GetFloor(), wxPoint(1, -2));
    EXPECT_EQ(point.GetCeil(), wxPoint(2, -1));
}

TEST(wxRealSizeTest, ConstructionAndIntegerAssignment)
{
    const wxRealSize size;
    EXPECT_DOUBLE_EQ(size.width, -1);
    EXPECT_DOUBLE_EQ(size.height, -1);
    EXPECT_DOUBLE_EQ(size.tolerance, 0.001);
    EXPECT_DOUBLE_EQ(wxRealSize(1, 2, 0).tolerance, 0);
    // A negative tolerance is replaced by the default, while 0 is kept as given.
    EXPECT_DOUBLE_EQ(wxRealSize(1, 2, -3).tolerance, 0.001);

    wxRealSize assigned(1, 1, 0.5);
    // Assigning integers resets the tolerance too, here from 0.5 to 0.001.
    assigned = wxSize(4, 5);
    EXPECT_DOUBLE_EQ(assigned.width, 4);
    EXPECT_DOUBLE_EQ(assigned.height, 5);
    EXPECT_DOUBLE_EQ(assigned.tolerance, 0.001);

    std::unique_ptr<wxObject> created(wxCreateDynamicObject("wxRealSize"));
    auto* byName = dynamic_cast<wxRealSize*>(created.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(*byName == wxDefaultRealSize);
}

TEST(wxRealSizeTest, ArithmeticComparisonAndRounding)
{
    const wxRealSize a(1.5, 2.5, 0.25);
    const wxRealSize sum = a + wxRealSize(1, 1);
    EXPECT_DOUBLE_EQ(sum.width, 2.5);
    EXPECT_DOUBLE_EQ(sum.tolerance, 0.25);
    EXPECT_DOUBLE_EQ((a - wxRealSize(2, 0)).width, -0.5);
    EXPECT_DOUBLE_EQ((a * 2).height, 5);
    EXPECT_DOUBLE_EQ((a / 2).width, 0.75);
    // Both values differ by 0.2, which is within the 0.25 of a but not within the default 0.001 of
    // the other size.
    EXPECT_TRUE(a == wxRealSize(1.7, 2.3));
    EXPECT_FALSE(wxRealSize(1.7, 2.3) == a);
    EXPECT_EQ(a.GetCeil(), wxSize(2, 3));
    EXPECT_EQ(a.GetFloor(), wxSize(1, 2));

    // Traced for the height: 1 + 2 - 0.5 = 2.5, * 2 = 5, / 3 = 5/3.
    wxRealSize b(1, 1);
    b += wxRealSize(1, 2);
    b -= wxRealSize(0.5, 0.5);
    b *= 2;
    b /= 3;
    EXPECT_DOUBLE_EQ(b.width, 1);
    EXPECT_DOUBLE_EQ(b.height, 5.0 / 3.0);
}
