/*
 * Checks limits and ownership in the drawing helpers. The brush and pen tests pass styles and
 * widths at and just past the accepted range and read back what was kept. The stack tests push
 * Probe objects, whose destructors raise a shared counter, and so show who has to delete an object
 * after pop, clear or the end of the stack.
 */
#include "drawing/wxAggBrush.h"
#include "drawing/wxAggObjectStack.h"
#include "drawing/wxAggPen.h"

#include <gtest/gtest.h>

#include <wx/string.h>
#include <wx/gdicmn.h>

#include <memory>

TEST(wxAggBrushTest, StyleOutsideZeroToNineBecomesSolid)
{
    // 9 is the last style kept and 10 the first replaced by 0. The setter and the constructor must
    // agree, so each row goes through both.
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
    // Channels are handed out as fractions of 255, so 10 reads as 10 / 255.0, and turning them
    // back into a wxColour must give exactly 10 again.
    EXPECT_DOUBLE_EQ(brush.getColourRgba().r, 10 / 255.0);
    EXPECT_DOUBLE_EQ(brush.getColourRgba().a, 40 / 255.0);
    EXPECT_EQ(brush.getColour(), wxColour(10, 20, 30, 40));
}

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
class Probe : public wxAggObject
{
public:
    // The counter must outlive the probe, because the destructor writes through this pointer.
    explicit Probe(int* deleted) : m_deleted(deleted) {}
    ~Probe() override { ++*m_deleted; }

private:
    int* m_deleted;
};
}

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
    // pop hands ownership to the caller. The three pointers live to the end of the test, which is
    // why the count is still 0 at the last check.
    std::unique_ptr<wxAggObject> first(stack.pop());
    std::unique_ptr<wxAggObject> second(stack.pop());
    std::unique_ptr<wxAggObject> third(stack.pop());
    EXPECT_EQ(first.get(), c);
    EXPECT_EQ(second.get(), b);
    EXPECT_EQ(third.get(), a);
    try
    {
        stack.pop();
        FAIL() << "pop on an empty stack did not throw";
    }
    catch (const wxAggObjectStackException& e)
    {
        EXPECT_EQ(e.getMessage(), "wxAggObjectStack: Stack is empty!");
    }
    EXPECT_THROW(stack.top(), wxAggObjectStackException);
    EXPECT_EQ(deleted, 0);
}

TEST(wxAggObjectStackTest, DestructionDeletesWhatIsLeftButClearForgets)
{
    int deleted = 0;
    {
        wxAggObjectStack stack;
        stack.push(new Probe(&deleted));
        stack.push(new Probe(&deleted));
    }
    EXPECT_EQ(deleted, 2);

    // This probe is not on the heap, so the stack must not delete it. clear has to drop the
    // pointer before the stack is destroyed, and the count stays at 2.
    Probe kept(&deleted);
    {
        wxAggObjectStack stack;
        stack.push(&kept);
        stack.clear();
        EXPECT_TRUE(stack.isEmpty());
    }
    EXPECT_EQ(deleted, 2);
}
