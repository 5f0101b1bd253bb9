/*
 * Checks the bitmap that marks a selected widget, the mix-in that keeps it, and the defaults of a
 * plain control built on top. A renderer returns a new bitmap that its caller must free, while the
 * renderer itself is only lent to the mix-in and stays with whoever made it. Setting the selected
 * flag and making the shape are separate steps: the shape changes when updateSelectionShape is
 * called with a renderer present.
 */
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/SelectableWidgetBase.h"
#include "viewers/widgets/SelectableWidgetRendererAgg.h"

#include "PlainControl.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/window.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Comparing whole pixels lets one failed check show all four channels, printed through the stream
// operator below.
struct Pixel
{
    int r, g, b, a;
    bool operator==(const Pixel& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Straight (not premultiplied) colour and alpha of every pixel, row by row.
std::vector<Pixel> pixelsOf(const wxBitmap& bitmap)
{
    // An image without alpha is read as 255 everywhere, so a shape that lost its transparency
    // fails the veil check instead of passing unnoticed.
    const wxImage image = bitmap.ConvertToImage();
    std::vector<Pixel> pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            pixels.push_back({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                              image.HasAlpha() ? image.GetAlpha(x, y) : 255});
    return pixels;
}

const Pixel kHandle{51, 204, 255, 255};

// Each handle is a 5 by 5 corner. In a 40 by 20 shape they cover x 0-4 and 35-39 with y 0-4 and
// 15-19. In an 11 by 7 shape the rows overlap and only column 5 is left to the veil, 7 pixels in
// all.
bool inHandle(int x, int y, int w, int h)
{
    const bool left = x < 5, right = x >= w - 5, top = y < 5, bottom = y >= h - 5;
    return (left || right) && (top || bottom);
}

// A renderer that counts its shapes and its own destruction.
class CountingRenderer : public SelectableWidgetRendererBase
{
public:
    // The counter must outlive the renderer, as the destructor writes through the pointer.
    explicit CountingRenderer(int* destroyed) : m_destroyed(destroyed) {}
    ~CountingRenderer() override { ++*m_destroyed; }
    wxBitmap* createShape(const wxRect& rect) override
    {
        ++shapes;
        // Keeps the position as well, which the returned bitmap cannot show.
        lastRect = rect;
        return new wxBitmap(rect.width, rect.height, 32);
    }
    int shapes = 0;
    wxRect lastRect;

private:
    int* m_destroyed;
};

class Selectable : public SelectableWidgetBase
{
public:
    using SelectableWidgetBase::SelectableWidgetBase;
    void onGroupCommand(wxVariantHash&) override {}
    // Opens the inherited shape pointer to the tests; the bitmap stays with the base.
    wxBitmap* shape() const { return m_selectionShape; }
};

} // namespace

TEST(SelectableWidgetRendererAggTest, ShapeIsAVeilWithFourOpaqueCornerHandles)
{
    SelectableWidgetRendererAgg renderer;
    for (const wxSize size : {wxSize(40, 20), wxSize(10, 10), wxSize(8, 8), wxSize(11, 7)})
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // The offset of 300,200 lies far outside the bitmap, so drawing at the rectangle's
        // position instead of at 0,0 would leave the handles missing.
        std::unique_ptr<wxBitmap> shape(renderer.createShape(wxRect(wxPoint(300, 200), size)));
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->GetWidth(), size.x);
        ASSERT_EQ(shape->GetHeight(), size.y);
        const std::vector<Pixel> pixels = pixelsOf(*shape);
        int handles = 0;
        for (int y = 0; y < size.y; ++y)
        {
            for (int x = 0; x < size.x; ++x)
            {
                const Pixel& p = pixels[static_cast<size_t>(y * size.x + x)];
                if (inHandle(x, y, size.x, size.y))
                {
                    ++handles;
                    EXPECT_EQ(p, kHandle) << x << "," << y;
                }
                else
                {
                    EXPECT_EQ(p.a, 130) << x << "," << y;
                    // The veil is white within rounding. Where colour is stored premultiplied, one
                    // step at alpha 130 is about two steps of straight colour (255 / 130 = 1.96),
                    // so 253 allows an error of one.
                    EXPECT_GE(p.r, 253) << x << "," << y;
                    EXPECT_GE(p.g, 253) << x << "," << y;
                    EXPECT_GE(p.b, 253) << x << "," << y;
                }
            }
        }
        if (size.x <= 10 && size.y <= 10)
        {
            // At 10 pixels or fewer each way the corners meet or overlap, and no veil is left
            // between them.
            EXPECT_EQ(handles, size.x * size.y);
        }
    }
}

TEST(SelectableWidgetRendererAggTest, EmptySizeGivesNoShape)
{
    SelectableWidgetRendererAgg renderer;
    // One side of zero or less is enough to get null instead of an empty bitmap, so callers have
    // to be ready for it.
    EXPECT_EQ(renderer.createShape(wxRect(0, 0, 0, 10)), nullptr);
    EXPECT_EQ(renderer.createShape(wxRect(0, 0, 10, -1)), nullptr);
}

TEST(SelectableWidgetBaseTest, WithoutRendererTheShapeStaysAsItWas)
{
    int destroyed = 0;
    auto* renderer = new CountingRenderer(&destroyed);
    Selectable selectable;
    selectable.updateSelectionShape(wxRect(0, 0, 20, 20));
    EXPECT_EQ(selectable.shape(), nullptr);

    selectable.setRenderer(renderer);
    selectable.updateSelectionShape(wxRect(0, 0, 20, 20));
    wxBitmap* first = selectable.shape();
    ASSERT_NE(first, nullptr);
    selectable.setRenderer(nullptr);
    selectable.updateSelectionShape(wxRect(0, 0, 30, 30));
    // Without a renderer the old 20 by 20 bitmap is kept, neither cleared nor resized to 30 by 30.
    EXPECT_EQ(selectable.shape(), first);
    // Deleted while the mix-in is still alive, which works because its pointer was set to null
    // above.
    delete renderer;
}

TEST(SelectableWidgetBaseTest, ShapeFollowsTheWindowRectangleAndIsReplaced)
{
    int destroyed = 0;
    CountingRenderer renderer(&destroyed);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    wxWindow* child = new wxWindow(frame, wxID_ANY, wxPoint(7, 9), wxSize(33, 21));
    {
        // The inner block ends the mix-in's life before the destruction count is read.
        Selectable selectable(&renderer);
        selectable.updateSelectionShape(child);
        // The window overload passes on the child's position within its parent along with its
        // size.
        EXPECT_EQ(renderer.lastRect, wxRect(7, 9, 33, 21));
        wxBitmap* first = selectable.shape();
        selectable.updateSelectionShape(wxRect(0, 0, 12, 12));
        EXPECT_NE(selectable.shape(), nullptr);
        // The new width shows the replacement. Comparing pointers would prove little, since a new
        // bitmap can be given the address of a freed one.
        EXPECT_EQ(selectable.shape()->GetWidth(), 12);
        EXPECT_EQ(renderer.shapes, 2);
        (void)first;
    }
    // The mix-in never frees the renderer it was lent.
    EXPECT_EQ(destroyed, 0);
    frame->Destroy();
}

TEST(SelectableWidgetBaseTest, SelectingOnlySetsTheFlag)
{
    int destroyed = 0;
    CountingRenderer renderer(&destroyed);
    Selectable selectable(&renderer);
    EXPECT_FALSE(selectable.isSelected());
    selectable.setSelected(true);
    EXPECT_TRUE(selectable.isSelected());
    // Selecting draws nothing, so a widget selected without updateSelectionShape has no shape to
    // show.
    EXPECT_EQ(renderer.shapes, 0);
    EXPECT_EQ(selectable.shape(), nullptr);
}

TEST(QuorControlBaseTest, NewControlIsUnselectedUngroupedAndItsCommandsDoNothing)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    // Two-step creation: the object exists without a native window until Create is called, and its
    // state must be readable in between.
    auto* control = new PlainControl;
    EXPECT_FALSE(control->isSelected());
    EXPECT_EQ(control->getSelectionShape(), nullptr);
    EXPECT_EQ(control->getRenderer(), nullptr);
    EXPECT_EQ(control->getMemberId(), -1);
    EXPECT_EQ(control->getOwner(), nullptr);
    EXPECT_EQ(control->getGroupManager(), nullptr);
    EXPECT_EQ(control->getGroupProperties().id, -1);
    EXPECT_EQ(control->getGroupProperties().name, "rpm");
    EXPECT_FALSE(control->isShaped());
    EXPECT_EQ(control->GetHandle(), nullptr);

    ASSERT_TRUE(control->Create(frame, wxID_ANY, wxPoint(3, 4), wxSize(50, 40)));
    // Every command of the base leaves the window and its state alone.
    control->refreshConfig();
    control->sendConfig();
    control->burnConfig();
    control->openDialog();
    control->focusControl();
    control->setControlSize(wxSize(200, 100));
    control->unregisterViewer();
    control->resetPeaks();
    // Even setControlSize with 200 by 100 leaves the size alone; a control that wants to react has
    // to override these commands.
    EXPECT_EQ(control->GetSize(), wxSize(50, 40));
    EXPECT_EQ(control->GetPosition(), wxPoint(3, 4));
    EXPECT_FALSE(control->isSelected());
    EXPECT_EQ(control->getSelectionShape(), nullptr);
    frame->Destroy();
}

TEST(QuorControlBaseTest, GroupMemberCopiesTheRecordAnew)
{
    GaugeProperties record;
    record.id = 12;
    record.groupName = "Main";
    auto* control = new PlainControl;
    // The last argument is the member id and is independent of the record's own id: 99 here
    // against 12.
    control->init(nullptr, record, nullptr, 99);
    record.groupName = "changed";
    EXPECT_EQ(control->getGroupProperties().groupName, "Main");
    EXPECT_EQ(control->getMemberId(), 99);
    // Re-initialising from its own copy must not read what it just freed.
    control->init(nullptr, control->getGroupProperties(), nullptr, 5);
    EXPECT_EQ(control->getGroupProperties().id, 12);
    // The shared default record must not have been written through by either init.
    EXPECT_EQ(defaultGaugeProperties.id, -1);
    // Create was never called, so no parent window owns the control and the test frees it
    // directly.
    delete control;
}
