/*
 * Stores the geometry classes in wxVariant objects and takes them out again, through the
 * conversion functions and through the stream operators. The tests fix the rules around that path:
 * the type name decides whether a value can be extracted, a mismatch yields a fallback or leaves
 * the target alone, and a variant that shares its payload is not changed through another one.
 * Comparison and the class information of the payloads are covered last.
 */
#include "foundation/geometry/GeometryVariants.h"

#include <gtest/gtest.h>

TEST(GeometryVariantsTest, EveryTypeRoundTripsThroughAVariant)
{
    const wxVariant point = wxPointExToVariant(wxPointEx(3, -4));
    EXPECT_EQ(point.GetType(), "wxPointEx");
    EXPECT_EQ(wxPointExFromVariant(point), wxPoint(3, -4));

    const wxVariant size = wxSizeExToVariant(wxSizeEx(640, 480));
    EXPECT_EQ(size.GetType(), "wxSizeEx");
    EXPECT_EQ(wxSizeExFromVariant(size), wxSize(640, 480));

    wxRealPointEx rp(1.25, -2.5);
    // Set to something other than the usual 0.001, so that a tolerance lost on the way would be
    // noticed.
    rp.tolerance = 0.125;
    const wxVariant realPoint = wxRealPointExToVariant(rp);
    EXPECT_EQ(realPoint.GetType(), "wxRealPointEx");
    const wxRealPointEx rpBack = wxRealPointExFromVariant(realPoint);
    EXPECT_DOUBLE_EQ(rpBack.x, 1.25);
    EXPECT_DOUBLE_EQ(rpBack.y, -2.5);
    EXPECT_DOUBLE_EQ(rpBack.tolerance, 0.125);

    const wxVariant realSize = wxRealSizeToVariant(wxRealSize(3, 4, 0.5));
    EXPECT_EQ(realSize.GetType(), "wxRealSize");
    const wxRealSize rsBack = wxRealSizeFromVariant(realSize);
    EXPECT_DOUBLE_EQ(rsBack.width, 3);
    EXPECT_DOUBLE_EQ(rsBack.height, 4);
    EXPECT_DOUBLE_EQ(rsBack.tolerance, 0.5);

    // A tolerance of 0 is a valid value and must come back as 0, not be replaced by the default.
    const wxVariant realRect = wxRealRectToVariant(wxRealRect(1, 2, 3, 4, 0));
    EXPECT_EQ(realRect.GetType(), "wxRealRect");
    const wxRealRect rrBack = wxRealRectFromVariant(realRect);
    EXPECT_DOUBLE_EQ(rrBack.x, 1);
    EXPECT_DOUBLE_EQ(rrBack.height, 4);
    EXPECT_DOUBLE_EQ(rrBack.tolerance, 0);
}

TEST(GeometryVariantsTest, OperatorsInsertAndExtractCopies)
{
    wxVariant variant;
    variant << wxRealRect(5, 6, 7, 8);
    wxRealRect out;
    // The left operand receives the value in both directions: a variant on the left stores, a
    // geometry object on the left extracts.
    out << variant;
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.width, 7);

    // Another type leaves the value as it was.
    variant = 5L;
    out << variant;
    EXPECT_DOUBLE_EQ(out.x, 5);

    wxVariant copy = wxPointExToVariant(wxPointEx(1, 1));
    // Copying a wxVariant shares the reference counted payload. The insertion below must therefore
    // give this variant a payload of its own; writing into the shared one would turn the first
    // variant into (9, 9) as well.
    wxVariant shared = copy;
    shared << wxPointEx(9, 9);
    EXPECT_EQ(wxPointExFromVariant(copy), wxPoint(1, 1));
}

TEST(GeometryVariantsTest, OtherTypesAndNullVariantsGiveTheFallbacks)
{
    const wxVariant null;
    const wxVariant text("5");
    const wxVariant point = wxPointExToVariant(wxPointEx(1, 2));

    EXPECT_EQ(wxPointExFromVariant(null), wxPoint(-1, -1));
    // A point also holds two integers, but the type name differs, so no conversion is tried and
    // the fallback size comes back.
    EXPECT_EQ(wxSizeExFromVariant(point), wxSize(-1, -1));

    const wxRealSize size = wxRealSizeFromVariant(text);
    EXPECT_DOUBLE_EQ(size.width, -1);
    EXPECT_DOUBLE_EQ(size.height, -1);
    EXPECT_DOUBLE_EQ(size.tolerance, 0.001);

    const wxRealPointEx realPoint = wxRealPointExFromVariant(point);
    EXPECT_DOUBLE_EQ(realPoint.x, -1);
    EXPECT_DOUBLE_EQ(realPoint.tolerance, 0.001);

    const wxRealRect rect = wxRealRectFromVariant(null);
    EXPECT_DOUBLE_EQ(rect.x, -1);
    // The fallback rectangle sits at -1 but has a width of 0, unlike the fallback size, whose
    // width and height are -1.
    EXPECT_DOUBLE_EQ(rect.width, 0);
}

TEST(GeometryVariantsTest, VariantsCompareByTheValuesTheyHold)
{
    EXPECT_TRUE(wxRealRectToVariant(wxRealRect(0, 0, 1, 1)) == wxRealRectToVariant(wxRealRect(0, 0, 1, 1)));
    EXPECT_FALSE(wxRealRectToVariant(wxRealRect(0, 0, 1, 1)) == wxRealRectToVariant(wxRealRect(5, 5, 9, 9)));
    EXPECT_FALSE(wxRealRectToVariant(wxRealRect(0, 0, 1, 1)) == wxVariant());
    EXPECT_TRUE(wxPointExToVariant(wxPointEx(1, 2)) == wxPointExToVariant(wxPointEx(1, 2)));
    EXPECT_FALSE(wxPointExToVariant(wxPointEx(1, 2)) == wxPointExToVariant(wxPointEx(2, 1)));
    // The numbers agree and the types don't, which is enough to make the variants unequal.
    EXPECT_FALSE(wxSizeExToVariant(wxSizeEx(1, 2)) == wxPointExToVariant(wxPointEx(1, 2)));
    // The widths differ by 0.0005, which lies within the tolerance of 0.001, so equality here is
    // not exact. The points below differ by 1 and stay unequal.
    EXPECT_TRUE(wxRealSizeToVariant(wxRealSize(1, 2)) == wxRealSizeToVariant(wxRealSize(1.0005, 2)));
    EXPECT_FALSE(wxRealPointExToVariant(wxRealPointEx(1, 2)) == wxRealPointExToVariant(wxRealPointEx(1, 3)));
}

TEST(GeometryVariantsTest, PayloadsNameTheHeldClass)
{
    wxRealRectVariantData data;
    EXPECT_EQ(data.GetType(), "wxRealRect");
    EXPECT_EQ(data.GetValueClassInfo(), wxCLASSINFO(wxRealRect));
    wxString text;
    // The payload offers no text form, and Write() says so by returning false.
    EXPECT_FALSE(data.Write(text));

    // Creation by name works through the wxWidgets class information and gives null for an
    // unregistered name. The caller owns the object, hence the unique_ptr.
    std::unique_ptr<wxObject> point(wxCreateDynamicObject("wxPointEx"));
    ASSERT_NE(dynamic_cast<wxPointEx*>(point.get()), nullptr);
    // A default object is (0, 0), not the (-1, -1) that a failed extraction gives.
    EXPECT_EQ(*dynamic_cast<wxPointEx*>(point.get()), wxPoint(0, 0));
    std::unique_ptr<wxObject> size(wxCreateDynamicObject("wxSizeEx"));
    ASSERT_NE(dynamic_cast<wxSizeEx*>(size.get()), nullptr);
    EXPECT_EQ(*dynamic_cast<wxSizeEx*>(size.get()), wxSize(0, 0));
}
