/*
 * Tests the base class that puts pictures on tool icons, then the layer handler, the window
 * registry and the file dialog used beside it. The picture tests write small files of one plain
 * colour into a temporary folder, load them through an icon or a layer, and judge the result by
 * size and pixel colour. The registry test hides and shows a small window tree, and the dialog
 * test runs modally with its answer arranged beforehand.
 */
#include "ToolIconTestSupport.h"

#include "toolkit/drawing/DrawHelper.h"
#include "shell/gui/WindowReg.h"
#include "shell/toolbars/FileDialog.h"

#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>

using namespace ToolIconTest;

namespace
{
// The base alone: its own file is the picture it starts with.
class PlainIcon : public QuorToolIconBase
{
public:
    // The starting size of 100 by 100 matches no picture used here, so a size taken from a file
    // can be told from one left alone.
    PlainIcon(wxWindow* parent, const wxString& dir, const wxString& file, wxPoint position = wxPoint(0, 0))
        : QuorToolIconBase(parent, wxID_ANY, dir, position, file, wxSize(100, 100), wxNO_BORDER)
    {
    }
    // A null layer makes the base look for its own file, then for default.png.
    void initBitmap() override { setBitmap(nullptr); }
};

class ToolIconBaseTest : public ::testing::Test
{
protected:
    PictureDir pictures;
    IconFrame window;
};
}

TEST_F(ToolIconBaseTest, OwnFileThenDefaultThenNothing)
{
    struct Case
    {
        bool own;
        bool fallback;
        wxSize size;
        wxColour shown;
    };
    // Colour and size differ in each row, so the result names its source: red 30 by 20 is the
    // icon's own file, blue 16 by 12 the default. With neither, the icon keeps its 100 by 100 and
    // shows black.
    const Case cases[] = {
        {true, true, wxSize(30, 20), *wxRED},
        {false, true, wxSize(16, 12), *wxBLUE},
        {false, false, wxSize(100, 100), *wxBLACK},
    };
    for (const Case& c : cases)
    {
        // A new folder for each row; a default.png left from an earlier one would spoil the last.
        PictureDir dir;
        if (c.own)
            dir.add("own.png", *wxRED, 30, 20);
        if (c.fallback)
            dir.add("default.png", *wxBLUE, 16, 12);
        PlainIcon icon(window.frame, dir.path(), "own.png");
        EXPECT_FALSE(icon.IsShown());
        // The icon starts hidden and has to be shown before its colour can be read from it.
        icon.Show();
        icon.initBitmap();
        EXPECT_EQ(icon.GetSize(), c.size) << c.own << c.fallback;
        EXPECT_EQ(shownColour(icon), c.shown) << c.own << c.fallback;
    }
}

TEST_F(ToolIconBaseTest, UnreadableOwnFileShrinksToNothing)
{
    pictures.addBroken("own.png");
    PlainIcon icon(window.frame, pictures.path(), "own.png");
    icon.initBitmap();
    // A file that is there but cannot be read ends differently from a missing one, which leaves
    // the size at 100 by 100.
    EXPECT_EQ(icon.GetSize(), wxSize(0, 0));
}

TEST_F(ToolIconBaseTest, ValidLayerResizesInPlaceAndRegionStartsAtOrigin)
{
    pictures.add("layer.png", *wxGREEN, 48, 48);
    // The icon's own file does not exist, so size and colour can only come from the layer. The
    // position away from the origin shows that resizing does not move the icon.
    PlainIcon icon(window.frame, pictures.path(), "missing.png", wxPoint(200, 10));
    icon.Show();
    wxBitmapLayer layer(0, pictures.path() + "layer.png", wxBITMAP_TYPE_PNG);
    icon.setBitmap(&layer);
    EXPECT_EQ(icon.GetSize(), wxSize(48, 48));
    EXPECT_EQ(icon.GetPosition(), wxPoint(200, 10));
    // The region is relative to the icon itself, so it starts at 0, 0 although the icon sits at
    // 200, 10.
    EXPECT_EQ(icon.getRegion().GetBox(), wxRect(0, 0, 48, 48));
    EXPECT_EQ(shownColour(icon), *wxGREEN);
    EXPECT_EQ(icon.GetName(), "QuorToolIconBase");
}

TEST_F(ToolIconBaseTest, LayerWithoutImageFallsBackToOwnFile)
{
    pictures.add("own.png", *wxRED, 20, 20);
    PlainIcon icon(window.frame, pictures.path(), "own.png");
    // The cast picks the constructor that takes only an id; a bare 0 could also be read as a null
    // pointer.
    wxBitmapLayer empty(static_cast<int8_t>(0));
    icon.setBitmap(&empty);
    EXPECT_EQ(icon.GetSize(), wxSize(20, 20));
    EXPECT_EQ(shownColour(icon), *wxRED);
}

namespace
{
// The box around the black pixels of a white picture; empty when there are none.
wxRect blackBox(const wxImage& image)
{
    // Starts inside out, so the first black pixel sets all four edges. If right is still -1 at the
    // end, none was found.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64)
            {
                // The limit of 64 also takes in the nearly black pixels of smoothed text.
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Both corners belong to the box: from 5 to 9 the width is 5.
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}
}

TEST_F(ToolIconBaseTest, LabelsAreCentredPressedOnesMovedAndWideOnesClippedBothSides)
{
    pictures.add("white.png", *wxWHITE, 48, 48);
    PlainIcon icon(window.frame, pictures.path(), "white.png");
    wxMemoryDC dc;

    wxBitmapLayer normal(0, pictures.path() + "white.png", "ECU", wxBITMAP_TYPE_PNG);
    icon.drawLabel(dc, &normal, wxPoint(0, 0));
    const wxRect box = blackBox(normal.ConvertToImage());
    const wxSize extent = DrawHelper::getPixelTextExtent("ECU");
    ASSERT_FALSE(box.IsEmpty());
    // The text lies in its measured block, centred with integer halving.
    const wxRect block((48 - extent.GetWidth()) / 2, (48 - extent.GetHeight()) / 2, extent.GetWidth(),
                       extent.GetHeight());
    // For a text 19 pixels wide the block starts at (48 - 19) / 2 = 14, with the half pixel
    // dropped. The drawing has to round the same way, or the equal edges below fail.
    EXPECT_TRUE(block.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    EXPECT_EQ(box.x, block.x);
    EXPECT_EQ(box.y, block.y);

    wxBitmapLayer pressed(0, pictures.path() + "white.png", "ECU", wxBITMAP_TYPE_PNG);
    icon.drawLabel(dc, &pressed, wxPoint(1, 1));
    const wxRect moved = blackBox(pressed.ConvertToImage());
    // The pressed label moves by exactly the offset and keeps its size, so nothing is cut off.
    EXPECT_EQ(moved, wxRect(box.x + 1, box.y + 1, box.width, box.height));

    wxBitmapLayer wide(0, pictures.path() + "white.png", "WWWWWWWWWWWWWWWW", wxBITMAP_TYPE_PNG);
    // Makes sure the text really is wider than the picture; otherwise the clipping checks would
    // prove nothing.
    ASSERT_GT(DrawHelper::getPixelTextExtent(wide.m_name).GetWidth(), 48);
    // Centring gives a negative start here: a text 80 wide would begin at (48 - 80) / 2 = -16 and
    // lose 16 pixels on each side.
    icon.drawLabel(dc, &wide, wxPoint(0, 0));
    const wxRect clipped = blackBox(wide.ConvertToImage());
    // Glyphs stand one pixel apart, so the edge column may fall in a gap.
    EXPECT_LE(clipped.GetLeft(), 1);
    EXPECT_GE(clipped.GetRight(), 46);
}

TEST(LayerHandlerTest, KeepsOneLayerPerIdAndDrawsInAscendingOrder)
{
    PictureDir pictures;
    pictures.add("red.png", *wxRED, 8, 8);
    pictures.add("green.png", *wxGREEN, 8, 8);
    pictures.add("blue.png", *wxBLUE, 4, 4);
    // Red and green share id 0 so that the second replaces the first; blue has id 3.
    wxBitmapLayer red(0, pictures.path() + "red.png", wxBITMAP_TYPE_PNG);
    wxBitmapLayer green(0, pictures.path() + "green.png", wxBITMAP_TYPE_PNG);
    wxBitmapLayer blue(3, pictures.path() + "blue.png", wxBITMAP_TYPE_PNG);
    LayerHandler handler;
    EXPECT_FALSE(handler.setLayer(nullptr));
    EXPECT_EQ(handler.getLayer(0), nullptr);
    // Set out of order: the higher id still lies on top.
    EXPECT_TRUE(handler.setLayer(&blue));
    EXPECT_TRUE(handler.setLayer(&red));
    EXPECT_TRUE(handler.setLayer(&green));
    // The handler gives back the very address it was given, so the layers must outlive it. They do
    // here, being declared before it.
    EXPECT_EQ(handler.getLayer(0), &green);
    EXPECT_EQ(handler.getLayer(3), &blue);

    wxBitmap target(8, 8, 24);
    {
        // The inner block ends the device context, which lets go of the bitmap before it is
        // converted.
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        handler.draw(dc);
    }
    const wxImage image = target.ConvertToImage();
    // Blue covers only the upper left 4 by 4 pixels. At 1, 1 it must lie on top; at 6, 6 the layer
    // with id 0 shows, and red there would mean that it was not replaced.
    EXPECT_EQ(pixelAt(image, 1, 1), *wxBLUE);
    EXPECT_EQ(pixelAt(image, 6, 6), *wxGREEN);
}

TEST(WindowRegTest, HidesTheRootAndEverythingBelowAndShowsAgainOnlyWhatWasShown)
{
    IconFrame window;
    auto* panel = new wxPanel(window.frame);
    auto* shownButton = new wxButton(panel, wxID_ANY, "shown");
    auto* hiddenButton = new wxButton(panel, wxID_ANY, "hidden");
    // Hidden before the list is made, so that Maximize() has a window it must leave hidden.
    hiddenButton->Hide();
    auto* child = new wxFrame(window.frame, wxID_ANY, "child");
    child->Show();

    LogCapture log;
    WindowReg registry(window.frame);
    registry.UpdateList();
    // The frame, the panel, two buttons and the child frame make five; the frame may hold more.
    EXPECT_GE(registry.listCount(), 5u);
    EXPECT_TRUE(log.contains("WindowReg::UpdateList"));
    EXPECT_EQ(log.countContaining("m_WindowArray.GetCount() = "), 1u);

    registry.Minimize();
    // IsShown() tells a window's own state and not its parent's, so each of them must have been
    // hidden itself.
    for (wxWindow* w : std::vector<wxWindow*>{window.frame, panel, shownButton, hiddenButton, child})
        EXPECT_FALSE(w->IsShown());

    registry.Maximize();
    for (wxWindow* w : std::vector<wxWindow*>{window.frame, panel, shownButton, child})
        EXPECT_TRUE(w->IsShown());
    EXPECT_FALSE(hiddenButton->IsShown());
    EXPECT_TRUE(log.contains("WindowReg::Maximize() START"));
    EXPECT_EQ(log.countContaining("WindowReg::Maximize() END cycle="), 1u);

    // A window destroyed after the list was made is passed over.
    hiddenButton->Destroy();
    registry.Minimize();
    registry.Maximize();
    EXPECT_TRUE(shownButton->IsShown());
}

TEST(FileDialogTest, ListsTheStartDirectoryWithTheAskedColumnsAndAnswersThePath)
{
    TempDir dir;
    // Written in reverse order, so that the sorted names expected below do not come from the order
    // of creation.
    TempDir::writeText(dir.file("b.quorlog"), "b");
    TempDir::writeText(dir.file("a.quorlog"), "a");
    IconFrame window;
    struct Case
    {
        int flags;
        int columns;
    };
    // Each of the three flag bits adds a column: 7 gives three and 6 gives two. With no bit set
    // one column still remains, as the row with 0 shows.
    for (const Case& c : {Case{7, 3}, Case{1, 1}, Case{6, 2}, Case{0, 1}})
    {
        FileDialog dialog(window.frame, c.flags, -1, "Open file", wxDefaultPosition, wxSize(240, 320));
        dialog.m_startDir = dir.path();
        // Answers the modal dialog with Cancel, so that ShowModal() returns without a user.
        ModalRecorder answer(wxID_CANCEL);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(dialog.getList()->GetColumnCount(), c.columns) << c.flags;
        const wxArrayString names = dialog.getFileNames();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "a.quorlog");
        EXPECT_EQ(names[1], "b.quorlog");
        EXPECT_TRUE(dialog.m_path.empty());
    }

    FileDialog dialog(window.frame, 7, -1, "Open file");
    dialog.m_startDir = dir.path();
    // A choice made while the dialog runs: the list is filled when it is shown.
    dialog.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
        // Skip() keeps the dialog's own start-up handling. The choice is put off with CallAfter,
        // because at this moment the list may not be filled yet.
        event.Skip();
        dialog.CallAfter([&] {
            EXPECT_TRUE(dialog.selectFile("b.quorlog"));
            // A name that is not listed is refused and leaves the earlier choice, as the path
            // checked at the end shows.
            EXPECT_FALSE(dialog.selectFile("c.quorlog"));
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            dialog.GetEventHandler()->ProcessEvent(ok);
        });
    });
    wxTimer guard;
    // Ends the dialog after five seconds if OK never takes effect; the test then fails on
    // wxID_ABORT and does not hang.
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_ABORT); });
    guard.StartOnce(5000);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.m_path, dir.file("b.quorlog"));
}
