/*
 * Pins down the value rules of pens, brushes, shadows and the stack that holds drawing objects,
 * then uses a small context to see some of them at work. Constructors, setters, conversions from
 * wx objects and copies treat odd input differently, so the same width or style is tried through
 * several ways in. Ownership is followed with counters that test classes raise in their
 * destructors. The last test ties the parts together: a context saves and restores its brush
 * through the stack, and the pixels it draws show which brush is current.
 */
#include "toolkit/drawing/minOf.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAgg2DrawerProviderBase.h"
#include "toolkit/drawing/wxAggBlur.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggFont.h"
#include "toolkit/drawing/wxAggObjectStack.h"
#include "toolkit/drawing/wxAggPen.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>
#include <wx/string.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

// An outside style becomes 0 and not the nearest bound: 10 reads back as 0, where a clamp would
// give 9. Constructor and setter follow the same rule.
TEST(wxAggBrushTest, StyleOutsideZeroToNineBecomesSolid)
{
    const struct
    {
        int in;
        int out;
    } rows[] = {{0, 0}, {1, 1}, {8, 8}, {9, 9}, {10, 0}, {12, 0}, {-1, 0}};
    for (const auto& r : rows)
    {
        wxAggBrush brush;
        brush.setStyle(r.in);
        EXPECT_EQ(brush.getStyle(), r.out) << r.in;
        EXPECT_EQ(wxAggBrush(*wxRED, r.in).getStyle(), r.out) << r.in;
    }
}

TEST(wxAggBrushTest, DefaultIsTransparentStyleInWhiteAndColoursReadBack)
{
    wxAggBrush brush;
    EXPECT_EQ(brush.getStyle(), wxAggBrush::STYLE_TRANSPARENT);
    EXPECT_EQ(brush.getColour(), wxColour(255, 255, 255, 255));
    brush.setColour(wxColour(10, 20, 30, 40));
    // Channels are kept as fractions of 255, so 10 is stored as 10/255 and has to convert back to
    // exactly 10. Four different values make swapped channels show.
    EXPECT_DOUBLE_EQ(brush.getColourRgba().r, 10 / 255.0);
    EXPECT_DOUBLE_EQ(brush.getColourRgba().a, 40 / 255.0);
    EXPECT_EQ(brush.getColour(), wxColour(10, 20, 30, 40));
}

// The constructor turns a width of 0 or less into 1, and a style past 6, the last one kept, into
// 0. Other ways of setting a pen do accept width 0, so the 1 is this constructor's rule and not a
// general one.
TEST(wxAggPenTest, ConstructorReplacesBadWidthAndStyle)
{
    EXPECT_DOUBLE_EQ(wxAggPen(*wxRED, 0, 0).getWidth(), 1.0);
    EXPECT_DOUBLE_EQ(wxAggPen(*wxRED, -2, 0).getWidth(), 1.0);
    EXPECT_DOUBLE_EQ(wxAggPen(*wxRED, 2.5, 0).getWidth(), 2.5);
    EXPECT_EQ(wxAggPen(*wxRED, 1, 7).getStyle(), 0);
    EXPECT_EQ(wxAggPen(*wxRED, 1, 6).getStyle(), 6);
    const wxAggPen pen;
    EXPECT_EQ(pen.getColour(), wxColour(255, 255, 255, 255));
    EXPECT_EQ(pen.getLineCap(), 0);
}

namespace
{
// Counts destructions in an int owned by the test, which must outlive the probe. This shows
// whether the stack deleted an object or let it go.
class Probe : public wxAggObject
{
public:
    explicit Probe(int* deleted) : m_deleted(deleted) {}
    ~Probe() override { ++*m_deleted; }

private:
    int* m_deleted;
};
}

// pop hands ownership to the caller, hence the unique_ptr around each result, while top leaves the
// object on the stack.
TEST(wxAggObjectStackTest, PopsInReverseOrderAndThrowsWhenEmpty)
{
    int deleted = 0;
    wxAggObjectStack stack;
    EXPECT_TRUE(stack.isEmpty());
    auto* a = new Probe(&deleted);
    auto* b = new Probe(&deleted);
    auto* c = new Probe(&deleted);
    stack.push(a);
    stack.push(b);
    stack.push(c);
    EXPECT_EQ(stack.top(), c);
    std::unique_ptr<wxAggObject> first(stack.pop());
    std::unique_ptr<wxAggObject> second(stack.pop());
    std::unique_ptr<wxAggObject> third(stack.pop());
    EXPECT_EQ(first.get(), c);
    EXPECT_EQ(second.get(), b);
    EXPECT_EQ(third.get(), a);
    // Written out instead of using EXPECT_THROW because the message is checked too. FAIL covers
    // the case in which pop returns normally.
    try
    {
        stack.pop();
        FAIL() << "pop on an empty stack did not throw";
    }
    catch (const wxAggObjectStackException& e)
    {
        EXPECT_EQ(e.getMessage(), "wxAggObjectStack: Stack is empty!");
        EXPECT_EQ(e.getWxMessage(), wxString("wxAggObjectStack: Stack is empty!"));
    }
    EXPECT_THROW(stack.top(), wxAggObjectStackException);
    // The probes are still alive in their unique_ptrs, so a count above 0 would mean that pop had
    // destroyed what it returned.
    EXPECT_EQ(deleted, 0);
}

// What is still on the stack at its end gets deleted, so a pushed object must come from new and
// have no other owner, unless clear is called before that.
TEST(wxAggObjectStackTest, DestructionDeletesWhatIsLeftButClearForgets)
{
    int deleted = 0;
    {
        wxAggObjectStack stack;
        stack.push(new Probe(&deleted));
        stack.push(new Probe(&deleted));
    }
    EXPECT_EQ(deleted, 2);

    // An automatic object, which must not be deleted. Had clear or the stack's destructor done so,
    // the count would not still be 2 at the final check, which runs before this probe's own
    // destructor.
    Probe kept(&deleted);
    {
        wxAggObjectStack stack;
        stack.push(&kept);
        stack.clear();
        EXPECT_TRUE(stack.isEmpty());
    }
    EXPECT_EQ(deleted, 2);
}

namespace
{
struct DashRow
{
    int style;
    double width;
    // Dash and gap lengths in turn; empty where the pen gives no pattern.
    std::vector<double> pattern;
};

std::vector<double> dashesOf(wxAggPen& pen)
{
    // getDashes returns the number of dash and gap pairs, so a count of 1 stands for two doubles.
    // The pattern belongs to the pen, so its values are copied out before the pen can change; a
    // null pattern becomes an empty vector.
    const double* pattern = nullptr;
    const int count = pen.getDashes(&pattern);
    return pattern ? std::vector<double>(pattern, pattern + 2 * count) : std::vector<double>();
}
}

// Style 2 follows the width, with widths below 1 counted as 1: width 3 gives {3, 6} and 0.5 gives
// {1, 2}. Styles 3 and 5 keep their lengths at widths 5 and 2. Style 0 is a dash with a gap of 0,
// while style 1 has no pattern at all.
TEST(wxAggPenTest, DashPatternFollowsStyleAndWidth)
{
    const DashRow rows[] = {
        {0, 1, {1, 0}},          {1, 1, {}},     {2, 0.5, {1, 2}}, {2, 3, {3, 6}},
        {3, 5, {19, 9}},         {4, 1, {9, 6}}, {5, 2, {9, 6, 3, 3}},
    };
    for (const DashRow& row : rows)
    {
        wxAggPen pen(*wxRED, row.width, row.style);
        EXPECT_EQ(dashesOf(pen), row.pattern) << "style " << row.style << " width " << row.width;
    }
}

TEST(wxAggPenTest, UserDashesKeepWhatWasSetAndSurviveACopy)
{
    wxAggPen fresh(*wxRED, 1, wxAggPen::STYLE_USER_DASH);
    // Starts at a real address, so the null check below proves that getDashes resets the pointer
    // and does not merely leave it alone.
    const double stale = 1;
    const double* pattern = &stale;
    EXPECT_EQ(fresh.getDashes(&pattern), 0);
    EXPECT_EQ(pattern, nullptr);

    // Switching to user dashes keeps the pattern the pen had, here the {19, 9} of the long dash,
    // until setDashes replaces it.
    wxAggPen pen(*wxRED, 1, wxAggPen::STYLE_LONG_DASH);
    pen.setStyle(wxAggPen::STYLE_USER_DASH);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{19, 9}));
    const double pair[] = {4, 2};
    pen.setDashes(1, pair);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{4, 2}));
    wxAggPen copied(pen);
    EXPECT_EQ(dashesOf(copied), (std::vector<double>{4, 2}));

    // A negative count is ignored and {4, 2} stays, whereas a count of 0 removes the stored
    // pattern.
    pen.setDashes(-1, pair);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{4, 2}));
    pen.setDashes(0, nullptr);
    EXPECT_TRUE(dashesOf(pen).empty());
}

// Unlike the constructor, setWidth answers a bad width by keeping the old one, 2, and not by
// falling back to 1. A style past the range becomes 0, but the line cap is stored unchecked, so 9
// reads back as 9.
TEST(wxAggPenTest, SettersIgnoreBadWidthAndClampStyle)
{
    wxAggPen pen(*wxRED, 2, 0);
    pen.setWidth(0);
    pen.setWidth(-2);
    EXPECT_DOUBLE_EQ(pen.getWidth(), 2.0);
    pen.setStyle(7);
    EXPECT_EQ(pen.getStyle(), 0);
    pen.setLineCap(9);
    EXPECT_EQ(pen.getLineCap(), 9);
}

// Conversion keeps the wx pen's width as it is, so 0 stays 0 where the constructor taking a number
// would make it 1. A wx user dash pen arrives as style 0, not as this class's own user dash style
// 6.
TEST(wxAggPenTest, WxPenMapsStyleCapAndKeepsAZeroWidth)
{
    const struct
    {
        wxPenStyle style;
        wxPenCap cap;
        int aggStyle;
        int aggCap;
    } rows[] = {
        {wxPENSTYLE_SOLID, wxCAP_BUTT, 0, 0},          {wxPENSTYLE_DOT, wxCAP_PROJECTING, 2, 1},
        {wxPENSTYLE_LONG_DASH, wxCAP_ROUND, 3, 2},     {wxPENSTYLE_SHORT_DASH, wxCAP_ROUND, 4, 2},
        {wxPENSTYLE_DOT_DASH, wxCAP_ROUND, 5, 2},      {wxPENSTYLE_TRANSPARENT, wxCAP_ROUND, 1, 2},
        {wxPENSTYLE_USER_DASH, wxCAP_ROUND, 0, 2},
    };
    for (const auto& row : rows)
    {
        wxPen wx(wxColour(10, 20, 30), 3, row.style);
        wx.SetCap(row.cap);
        const wxAggPen pen(wx);
        EXPECT_EQ(pen.getStyle(), row.aggStyle) << row.style;
        EXPECT_EQ(pen.getLineCap(), row.aggCap) << row.style;
        EXPECT_DOUBLE_EQ(pen.getWidth(), 3.0);
        EXPECT_EQ(pen.getColour(), wxColour(10, 20, 30, 255));
    }
    wxAggPen thin;
    thin = wxPen(*wxBLUE, 0);
    EXPECT_DOUBLE_EQ(thin.getWidth(), 0.0);
}

// setStyle drops the bitmap when the new style has no use for it. Style 12 belongs to the dropping
// group because it is turned into 0.
TEST(wxAggBrushTest, StippleStaysOnlyForTransparentAndStippleStyles)
{
    const wxBitmap tile(4, 4, 24);
    for (int style : {1, 9})
    {
        // A new brush for each style, since a bitmap dropped in one pass would be missing in the
        // next.
        wxAggBrush brush(tile);
        brush.setStyle(style);
        EXPECT_TRUE(brush.getStipple().IsOk()) << style;
    }
    for (int style : {0, 2, 8, 12})
    {
        wxAggBrush brush(tile);
        brush.setStyle(style);
        EXPECT_FALSE(brush.getStipple().IsOk()) << style;
    }
    const wxAggBrush fromBitmap(tile);
    EXPECT_EQ(fromBitmap.getStyle(), wxAggBrush::STYLE_STIPPLE);
    // The bitmap constructor leaves the colour fully transparent, so the colour differs from the
    // opaque white of a default brush.
    EXPECT_DOUBLE_EQ(fromBitmap.getColourRgba().a, 0.0);
}

TEST(wxAggBrushTest, WxBrushMapsStylesAndKeepsTheSecondColour)
{
    const struct
    {
        wxBrushStyle style;
        int aggStyle;
    } rows[] = {{wxBRUSHSTYLE_SOLID, 0},           {wxBRUSHSTYLE_TRANSPARENT, 1},
                {wxBRUSHSTYLE_BDIAGONAL_HATCH, 2}, {wxBRUSHSTYLE_CROSSDIAG_HATCH, 3},
                {wxBRUSHSTYLE_FDIAGONAL_HATCH, 4}, {wxBRUSHSTYLE_CROSS_HATCH, 5},
                {wxBRUSHSTYLE_HORIZONTAL_HATCH, 6}, {wxBRUSHSTYLE_VERTICAL_HATCH, 7}};
    for (const auto& row : rows)
        EXPECT_EQ(wxAggBrush(wxBrush(*wxRED, row.style)).getStyle(), row.aggStyle) << row.style;

    // Assigning a wx brush replaces the colour and puts the gradient angle back to 0, but leaves
    // the second colour alone: its green is still 2/255.
    wxAggBrush brush;
    brush.setColour2(wxColour(1, 2, 3));
    brush.setGradientAngle(90);
    brush = wxBrush(wxColour(200, 0, 0));
    EXPECT_EQ(brush.getColour(), wxColour(200, 0, 0, 255));
    EXPECT_DOUBLE_EQ(brush.getColour2Rgba().g, 2 / 255.0);
    EXPECT_DOUBLE_EQ(brush.getGradientAngle(), 0.0);

    // A stippled wx brush arrives as solid with the bitmap kept beside it, unlike a brush built
    // straight from a bitmap, which starts in the stipple style.
    const wxBrush stippled(wxBitmap(4, 4, 24));
    const wxAggBrush fromStipple(stippled);
    EXPECT_EQ(fromStipple.getStyle(), wxAggBrush::STYLE_SOLID);
    EXPECT_TRUE(fromStipple.getStipple().IsOk());
}

// The shared no-shadow object has to count as no shadow through isShadow, not merely through a
// transparent colour. The assigned copy is read back with a different number per field, so a
// mixed-up field would show.
TEST(wxAggBlurTest, NoShadowIsAllZeroAndCopiesFieldByField)
{
    EXPECT_FALSE(wxAggNoShadow.isShadow());
    EXPECT_DOUBLE_EQ(wxAggNoShadow.getOffsetX(), 0.0);
    EXPECT_DOUBLE_EQ(wxAggNoShadow.getOffsetY(), 0.0);
    EXPECT_DOUBLE_EQ(wxAggNoShadow.getColour().a, 0.0);
    const wxAggBlur shadow(1, 2, 3, agg::rgba(0.1, 0.2, 0.3, 0.4));
    wxAggBlur copy;
    copy = shadow;
    EXPECT_DOUBLE_EQ(copy.getOffsetY(), 2.0);
    EXPECT_DOUBLE_EQ(copy.getRadius(), 3.0);
    EXPECT_DOUBLE_EQ(copy.getColour().b, 0.3);
    EXPECT_TRUE(copy.isShadow());
}

namespace
{
// draw reports whether it got a context, so the test can call it with null and see from the false
// that the call arrived. The destructor counts in the test's int, which must outlive the drawer.
class CountingDrawer : public wxAgg2DrawerProviderBase
{
public:
    explicit CountingDrawer(int* deleted) : m_deleted(deleted) {}
    ~CountingDrawer() override { ++*m_deleted; }
    bool draw(wxAgg2* context) override { return context != nullptr; }

private:
    int* m_deleted;
};
}

TEST(wxAgg2DrawerProviderBaseTest, DeletingThroughTheBaseRunsTheDerivedDestructor)
{
    int deleted = 0;
    // Held by its base type on purpose: the delete below is defined, and reaches the derived
    // destructor, only while the base destructor is virtual.
    wxAgg2DrawerProviderBase* drawer = new CountingDrawer(&deleted);
    EXPECT_FALSE(drawer->draw(nullptr));
    delete drawer;
    EXPECT_EQ(deleted, 1);
}

namespace
{
// Compares the doubles exactly, which suits colours copied or set from the same constants.
// Channels computed by division are checked with EXPECT_DOUBLE_EQ instead.
bool sameRgba(const agg::rgba& a, const agg::rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Nothing in the program makes a pen that is not ok; this one stands for what might.
class NotOkPen : public wxAggPen
{
public:
    // The flag is cleared after the base has been built from real arguments, so colour, width and
    // style are valid behind it. That lets a test see which kinds of copy obey the flag and which
    // ignore it.
    NotOkPen(const wxColour& colour, double width, int style) : wxAggPen(colour, width, style) { markNotOk(); }
};
}

// A default brush and the shared transparent brush both have style 1 but differ in colour: opaque
// white against (0, 0, 0, 0). Code that later changes the style alone would therefore paint
// differently with the two.
TEST(wxAggObjectsTest, DefaultsOfBrushPenAndTheSharedObjects)
{
    const wxAggBrush brush;
    EXPECT_TRUE(brush.isOk());
    EXPECT_TRUE(sameRgba(brush.getColourRgba(), agg::rgba(1, 1, 1, 1)));
    EXPECT_TRUE(sameRgba(brush.getColour2Rgba(), agg::rgba(1, 1, 1, 1)));
    EXPECT_EQ(brush.getStyle(), 1);
    EXPECT_DOUBLE_EQ(brush.getGradientAngle(), 0.0);
    EXPECT_FALSE(brush.getStipple().IsOk());

    wxAggPen pen;
    EXPECT_TRUE(pen.isOk());
    EXPECT_TRUE(sameRgba(pen.getColourRgba(), agg::rgba(1, 1, 1, 1)));
    EXPECT_EQ(pen.getLineCap(), 0);
    EXPECT_EQ(pen.getStyle(), 0);
    EXPECT_DOUBLE_EQ(pen.getWidth(), 1.0);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{1, 0}));

    // The rows point at the shared brushes, so the global objects themselves are checked and not
    // copies of them.
    const struct
    {
        const wxAggBrush* brush;
        agg::rgba colour;
        int style;
    } shared[] = {{&wxAggWhiteBrush, agg::rgba(1, 1, 1, 1), 0}, {&wxAggTransparentBrush, agg::rgba(0, 0, 0, 0), 1}};
    for (const auto& row : shared)
    {
        EXPECT_TRUE(row.brush->isOk());
        EXPECT_TRUE(sameRgba(row.brush->getColourRgba(), row.colour)) << row.style;
        EXPECT_TRUE(sameRgba(row.brush->getColour2Rgba(), row.colour)) << row.style;
        EXPECT_EQ(row.brush->getStyle(), row.style);
        EXPECT_FALSE(row.brush->getStipple().IsOk());
    }
    EXPECT_TRUE(wxAggWhitePen.isOk());
    EXPECT_EQ(wxAggWhitePen.getColour(), wxColour(255, 255, 255, 255));
    EXPECT_DOUBLE_EQ(wxAggWhitePen.getWidth(), 1.0);
    EXPECT_EQ(wxAggWhitePen.getStyle(), 0);
    EXPECT_EQ(wxAggWhitePen.getLineCap(), 0);
}

// The pen has the shared pen's values at another address, which is what makes it a copy. The brush
// is recognised by its (0, 0, 0, 0) colours, since a default brush would have the same style but
// be white.
TEST(wxAggObjectsTest, ANewContextStartsWithCopiesOfTheWhitePenAndTheTransparentBrush)
{
    wxAgg2 context(10, 10, *wxBLACK);
    const wxAggPen* pen = context.getPen();
    const wxAggBrush* brush = context.getBrush();
    // Fatal, because the checks below dereference both pointers.
    ASSERT_TRUE(pen && brush);
    EXPECT_NE(pen, &wxAggWhitePen);
    EXPECT_TRUE(sameRgba(pen->getColourRgba(), wxAggWhitePen.getColourRgba()));
    EXPECT_DOUBLE_EQ(pen->getWidth(), 1.0);
    EXPECT_EQ(pen->getStyle(), 0);
    EXPECT_EQ(brush->getStyle(), 1);
    EXPECT_TRUE(sameRgba(brush->getColourRgba(), agg::rgba(0, 0, 0, 0)));
    EXPECT_TRUE(sameRgba(brush->getColour2Rgba(), agg::rgba(0, 0, 0, 0)));

    // Changing the context's pen leaves the shared one alone.
    context.getPen()->setWidth(4);
    EXPECT_DOUBLE_EQ(wxAggWhitePen.getWidth(), 1.0);
}

// wxCreateDynamicObject finds a class by name in the wx class table, so this fails once a class
// loses its registration there. The table gives wxObject as the base, so it does not show the
// wxAggObject part, and dynamic_cast checks that separately.
TEST(wxAggObjectsTest, DrawingObjectsAreCreatedByTheirClassNames)
{
    for (const char* name : {"wxAggBrush", "wxAggPen", "wxAggFont"})
    {
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->GetClassInfo()->GetClassName(), wxString(name));
        EXPECT_EQ(object->GetClassInfo()->GetBaseClassName1(), wxString("wxObject"));
        EXPECT_NE(dynamic_cast<wxAggObject*>(object.get()), nullptr) << name;
    }
    // Creation by name runs the default constructor, so the objects carry its values: style 1,
    // width 1 and the unset height -1.
    std::unique_ptr<wxObject> brush(wxCreateDynamicObject("wxAggBrush"));
    EXPECT_EQ(static_cast<wxAggBrush*>(brush.get())->getStyle(), 1);
    std::unique_ptr<wxObject> pen(wxCreateDynamicObject("wxAggPen"));
    EXPECT_DOUBLE_EQ(static_cast<wxAggPen*>(pen.get())->getWidth(), 1.0);
    std::unique_ptr<wxObject> font(wxCreateDynamicObject("wxAggFont"));
    EXPECT_DOUBLE_EQ(static_cast<wxAggFont*>(font.get())->getHeight(), -1.0);
}

// The bitmap of a wx brush waits unused behind style 0 until style 9 selects it. Setting some
// other fill style on the way would lose it, as styles 0, 2 and 8 drop a bitmap.
TEST(wxAggBrushTest, StippleFromAWxBrushFillsOnlyOnceStyleNineIsAsked)
{
    const wxBitmap tile(4, 4, 24);
    wxAggBrush brush{wxBrush(tile)};
    EXPECT_EQ(brush.getStyle(), 0);
    ASSERT_TRUE(brush.getStipple().IsOk());
    // IsSameAs is true when both bitmaps refer to the same data, so an equal picture in a bitmap
    // of its own would fail here.
    EXPECT_TRUE(brush.getStipple().IsSameAs(tile));
    brush.setStyle(9);
    EXPECT_EQ(brush.getStyle(), 9);
    EXPECT_TRUE(brush.getStipple().IsSameAs(tile));

    // Copies share the bitmap rather than its pixels.
    const wxAggBrush copied(brush);
    wxAggBrush assigned;
    assigned = brush;
    wxAggBrush taken;
    taken.copy(brush);
    for (const wxAggBrush* b : std::initializer_list<const wxAggBrush*>{&copied, &assigned, &taken})
    {
        EXPECT_TRUE(b->getStipple().IsSameAs(tile));
        EXPECT_EQ(b->getStyle(), 9);
    }
    // A non-stippled wx brush drops what was there.
    brush = wxBrush(*wxRED, wxBRUSHSTYLE_SOLID);
    EXPECT_FALSE(brush.getStipple().IsOk());
}

// With no colour or style to read, the conversion settles on solid opaque black, not on the white,
// transparent-style default brush. The result still reports ok, so the flag does not tell a caller
// that the wx brush was empty.
TEST(wxAggBrushTest, AWxBrushWithoutDataGivesSolidOpaqueBlack)
{
    const wxAggBrush brush(wxNullBrush);
    EXPECT_TRUE(brush.isOk());
    EXPECT_EQ(brush.getStyle(), 0);
    EXPECT_TRUE(sameRgba(brush.getColourRgba(), agg::rgba(0, 0, 0, 1)));
    EXPECT_TRUE(sameRgba(brush.getColour2Rgba(), agg::rgba(0, 0, 0, 1)));
    EXPECT_FALSE(brush.getStipple().IsOk());
}

// The values differ from the defaults, so a field forgotten in a copy would show as white, style 1
// or angle 0. The angle is kept as given: -400 is not wrapped into a full turn.
TEST(wxAggBrushTest, CopiesTakeEveryFieldAndSelfAssignmentChangesNothing)
{
    wxAggBrush brush(wxColour(10, 20, 30, 40), 8);
    brush.setColour2(agg::rgba(0.25, 0.5, 0.75, 1));
    brush.setGradientAngle(-400);
    const wxAggBrush copied(brush);
    EXPECT_TRUE(sameRgba(copied.getColourRgba(), brush.getColourRgba()));
    EXPECT_TRUE(sameRgba(copied.getColour2Rgba(), agg::rgba(0.25, 0.5, 0.75, 1)));
    EXPECT_EQ(copied.getStyle(), 8);
    EXPECT_DOUBLE_EQ(copied.getGradientAngle(), -400);
    wxAggBrush& self = brush;
    brush = self;
    EXPECT_EQ(brush.getStyle(), 8);
    EXPECT_DOUBLE_EQ(brush.getColourRgba().r, 10 / 255.0);
}

// The fallback for a wx pen without data differs from a default pen, which is white, 1 wide and
// has cap 0. A width of 0 still gives the solid pattern {1, 0}.
TEST(wxAggPenTest, AWxPenWithoutDataGivesZeroWidthRoundCapsAndSolid)
{
    wxAggPen pen(wxNullPen);
    EXPECT_TRUE(pen.isOk());
    EXPECT_TRUE(sameRgba(pen.getColourRgba(), agg::rgba(0, 0, 0, 1)));
    EXPECT_DOUBLE_EQ(pen.getWidth(), 0.0);
    EXPECT_EQ(pen.getLineCap(), 2);
    EXPECT_EQ(pen.getStyle(), 0);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{1, 0}));
}

// set starts the pen over: the cap returns from 2 to 0 although no cap is passed. It stores width
// 0, which the constructor would turn into 1 and setWidth would ignore, and style 9 becomes 0.
TEST(wxAggPenTest, SetTakesTheWidthAsItIsAndClampsTheStyle)
{
    wxAggPen pen(*wxRED, 3, 2);
    pen.setLineCap(2);
    pen.set(wxColour(1, 2, 3), 0, 9);
    EXPECT_EQ(pen.getColour(), wxColour(1, 2, 3, 255));
    EXPECT_DOUBLE_EQ(pen.getWidth(), 0.0);
    EXPECT_EQ(pen.getStyle(), 0);
    EXPECT_EQ(pen.getLineCap(), 0);
    EXPECT_TRUE(pen.isOk());
    // The pattern is worked out for the new style and width, with 0.5 counted as 1 again, which
    // gives {1, 2}.
    pen.set(*wxRED, 0.5, 2);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{1, 2}));
    // Style 6 right after set has no pattern until one is stored.
    pen.set(*wxRED, 1, 6);
    EXPECT_TRUE(dashesOf(pen).empty());
}

// The pattern belongs to the current style, not to the one given at construction: a pen built
// solid at width 3 gives {3, 6} once it has style 2, and none after moving to style 1.
TEST(wxAggPenTest, GetDashesFollowsAStyleChangedAfterConstruction)
{
    wxAggPen pen(*wxRED, 3, 0);
    pen.setStyle(2);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{3, 6}));
    pen.setStyle(5);
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{9, 6, 3, 3}));
    pen.setStyle(1);
    EXPECT_TRUE(dashesOf(pen).empty());
}

// Copies need an array of their own. With a shared one they would follow the source to its new
// pattern or be left pointing at memory it had released.
TEST(wxAggPenTest, CopiesDuplicateTheDashPattern)
{
    wxAggPen pen(*wxRED, 1, 6);
    const double pair[] = {4, 2};
    pen.setDashes(1, pair);
    wxAggPen assigned;
    assigned = pen;
    wxAggPen taken;
    taken.copy(pen);
    const double other[] = {7, 1, 2, 2};
    // The count is in pairs, so 2 covers the four values of the array.
    pen.setDashes(2, other);
    EXPECT_EQ(dashesOf(assigned), (std::vector<double>{4, 2}));
    EXPECT_EQ(dashesOf(taken), (std::vector<double>{4, 2}));
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{7, 1, 2, 2}));
    // An assignment that released the target's pattern before copying the source's would lose the
    // values here, where both are the same pen.
    wxAggPen& self = pen;
    pen = self;
    EXPECT_EQ(dashesOf(pen), (std::vector<double>{7, 1, 2, 2}));
}

// Copy constructor and assignment look at the source's flag, while copy() does not. Replacing one
// by the other therefore changes what happens to a pen that is not ok.
TEST(wxAggPenTest, APenThatIsNotOkPassesOnlyItsFlag)
{
    NotOkPen broken(wxColour(1, 2, 3), 7, 6);
    const double pair[] = {4, 2};
    broken.setDashes(1, pair);
    ASSERT_FALSE(broken.isOk());

    // Nothing but the flag travels: the copy has the defaults.
    wxAggPen copied(broken);
    EXPECT_FALSE(copied.isOk());
    EXPECT_EQ(copied.getColour(), wxColour(255, 255, 255, 255));
    EXPECT_DOUBLE_EQ(copied.getWidth(), 1.0);
    EXPECT_EQ(copied.getStyle(), 0);

    // Unlike a newly constructed copy, the target has values of its own. It keeps its colour,
    // width 3 and style 6, but loses its dash pattern and its ok flag.
    wxAggPen assigned(wxColour(9, 9, 9), 3, 6);
    assigned.setDashes(1, pair);
    assigned = broken;
    EXPECT_FALSE(assigned.isOk());
    EXPECT_TRUE(dashesOf(assigned).empty());
    EXPECT_EQ(assigned.getColour(), wxColour(9, 9, 9, 255));
    EXPECT_DOUBLE_EQ(assigned.getWidth(), 3.0);
    EXPECT_EQ(assigned.getStyle(), 6);

    // How a context takes a pen: everything, and ok afterwards.
    wxAggPen taken;
    taken.copy(broken);
    EXPECT_TRUE(taken.isOk());
    EXPECT_EQ(taken.getColour(), wxColour(1, 2, 3, 255));
    EXPECT_DOUBLE_EQ(taken.getWidth(), 7.0);
    EXPECT_EQ(dashesOf(taken), (std::vector<double>{4, 2}));

    // An ok source makes an assigned pen ok again.
    assigned = taken;
    EXPECT_TRUE(assigned.isOk());
}

// The second argument wins only when it is strictly smaller, so ties and comparisons with NaN give
// the first. The order of arguments thus matters: minOf(nan, 1) is NaN, but minOf(1, nan) is 1.
TEST(wxAggObjectsTest, MinOfGivesTheFirstUnlessTheSecondIsSmaller)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(minOf(3, 2), 2);
    EXPECT_EQ(minOf(2, 3), 2);
    EXPECT_EQ(minOf(-0.0, 0.0), 0.0);
    // -0.0 and 0.0 compare equal, so the sign bit is what shows which argument came back.
    EXPECT_TRUE(std::signbit(minOf(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(minOf(0.0, -0.0)));
    EXPECT_TRUE(std::isnan(minOf(nan, 1)));
    EXPECT_EQ(minOf(1, nan), 1);
}

// restoreState catches the stack's exception and logs its text, so a restore without a matching
// save does not reach the caller as an exception and leaves the current brush in place.
TEST(wxAggObjectsTest, RestoreOfAnEmptyStackLogsTheExceptionTextAndKeepsDrawing)
{
    LogCapture log;
    wxAgg2 context(10, 10, *wxBLACK);
    // Without an outline, the pixel read below can take its colour from the brush alone.
    context.setTransparentPen();
    context.setBrush(wxBrush(wxColour(200, 40, 10)));
    context.restoreState();
    EXPECT_TRUE(log.contains("wxAgg::restoreState() exception - wxAggObjectStack: Stack is empty!"));

    // The brush set before the failed restore still fills, and saving and restoring still pair up.
    auto centre = [&context] {
        // Three bytes per pixel in rows of 10: (5 * 10 + 5) * 3 = 165 is the red byte at column 5,
        // row 5, with green and blue after it.
        std::vector<unsigned char> rgb(10 * 10 * 3);
        context.copyPixels(rgb.data(), nullptr);
        const size_t at = (5 * 10 + 5) * 3;
        return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };
    context.drawRect(0, 0, 10, 10);
    EXPECT_EQ(centre(), (std::vector<int>{200, 40, 10}));
    // The blue brush is set between save and restore, so getting 200, 40, 10 again shows that the
    // saved brush came back.
    context.saveState();
    context.setBrush(wxBrush(wxColour(0, 0, 255)));
    context.restoreState();
    context.setBackground(*wxBLACK);
    context.drawRect(0, 0, 10, 10);
    EXPECT_EQ(centre(), (std::vector<int>{200, 40, 10}));
    // Still one message: the paired save and restore added none.
    EXPECT_EQ(log.countContaining("restoreState() exception"), 1u);
}
