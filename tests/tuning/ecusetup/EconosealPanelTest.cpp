/*
 * Checks the connector panel in two ways: the layout by its pin centres, and the painting by
 * rendering it into a bitmap and sampling pixels. Most samples are taken with the pin numbers
 * hidden, so that digits cannot disturb the colours. Where the number of repaints matters, the
 * panel's own counter is compared before and after the calls.
 */
#include "tuning/ecusetup/EconosealPanel.h"

#include "foundation/common/DirHelper.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The panel on a frame with the project's own connector picture in the graphics folder; the
// face is read back by painting it into a bitmap.
class EconosealPanelTest : public ::testing::Test
{
protected:
    EconosealPanelTest()
    {
        // The PNG handler has to be registered before a picture can be loaded.
        wxInitAllImageHandlers();
        const wxString graphics = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true);
        if (!wxDirExists(graphics))
            wxMkdir(graphics);
        // Copies pictures for 36 and 18 pins, which is why a 20-pin panel finds none. The name is
        // appended directly, so the folder path has to end in a separator.
        for (const char* name : {"econoseal36.png", "econoseal18.png"})
            wxCopyFile(wxString(TestPaths::dataDir()) + "/../../resources/tree/graphics/" + name, graphics + name);
        frame = new wxFrame(nullptr, wxID_ANY, "pins");
        // Made after the pictures are in place, because the panel takes its size from them. It is
        // a child of the frame, so destroying the frame deletes it too.
        panel = new EconosealPanel(frame, 36, 3);
    }
    ~EconosealPanelTest() override { frame->Destroy(); }

    wxImage face()
    {
        const wxSize size = panel->GetClientSize();
        wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
        {
            // The inner block ends the memory DC's life, which releases the bitmap before it is
            // converted.
            wxMemoryDC dc(bitmap);
            panel->render(dc);
        }
        return bitmap.ConvertToImage();
    }
    // The marker's colour a few pixels off its centre, clear of the number.
    static wxColour fillOf(const wxImage& image, const EconosealPanel& panel, int pin)
    {
        // Pins count from 1 and the array from 0. The sample lies 6 left and 5 down, about 7.8
        // pixels from the centre and so inside the radius of 10: for pin 1 at (28, 28) it is (22,
        // 33).
        const wxRealPoint& c = panel.getPinCentres()[size_t(pin - 1)];
        const int x = int(c.x) - 6;
        const int y = int(c.y) + 5;
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    static bool near(const wxColour& a, const wxColour& b)
    {
        // Each channel may differ by up to 15, which leaves room for small rendering differences.
        return std::abs(a.Red() - b.Red()) < 16 && std::abs(a.Green() - b.Green()) < 16 &&
               std::abs(a.Blue() - b.Blue()) < 16;
    }

    SettingsDir settings;
    wxFrame* frame;
    EconosealPanel* panel;
    const wxColour face_ = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
};
}

TEST_F(EconosealPanelTest, ThirtySixPinsLieInThreeRowsWithTheMiddleRowHalfAPitchRight)
{
    ASSERT_EQ(panel->getPinCentres().GetCount(), 36u);
    struct Case
    {
        int pin;
        double x;
        double y;
    };
    // Twelve pins to a row, 28 apart, with rows 20 apart: pin 12 is at 28 + 11 * 28 = 336. The
    // middle row starts 14 further right, so pin 13 is at 42 and pin 24 at 350.
    const Case cases[] = {{1, 28, 28}, {12, 336, 28}, {13, 42, 48}, {24, 350, 48}, {25, 28, 68}, {36, 336, 68}};
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(panel->getPinCentres()[size_t(c.pin - 1)].x, c.x) << c.pin;
        EXPECT_DOUBLE_EQ(panel->getPinCentres()[size_t(c.pin - 1)].y, c.y) << c.pin;
    }
    // The picture sets the panel's size.
    EXPECT_EQ(panel->GetMinSize(), wxSize(378, 96));
}

TEST_F(EconosealPanelTest, NewPanelShowsBlackOutlinesNumbersAndNoFill)
{
    panel->showPinNumbers(false);
    const wxImage plain = face();
    // One pin from each of the three rows.
    for (int pin : {1, 13, 36})
    {
        EXPECT_TRUE(near(fillOf(plain, *panel, pin), face_)) << pin;
        // The outline, radius 10 about the centre, is dark somewhere across its width.
        const wxRealPoint& c = panel->getPinCentres()[size_t(pin - 1)];
        const int y = int(c.y);
        // Starts at the sum for white, 765, and keeps the darkest pixel met while crossing the
        // ring on the right. The limit of 330 is an average of 110 per channel, so a softened line
        // still passes.
        int darkest = 3 * 255;
        for (int x = int(c.x) + 8; x <= int(c.x) + 11; ++x)
            darkest = std::min(darkest, plain.GetRed(x, y) + plain.GetGreen(x, y) + plain.GetBlue(x, y));
        EXPECT_LT(darkest, 3 * 110) << pin;
    }
    panel->showPinNumbers(true);
    EXPECT_TRUE(panel->showsPinNumbers());
    const wxImage numbered = face();
    int differing = 0;
    const wxRealPoint& c = panel->getPinCentres()[0];
    // Counts the pixels in a 9 by 9 square about pin 1 whose red value changed once the number was
    // drawn.
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy)
            differing += numbered.GetRed(int(c.x) + dx, int(c.y) + dy) != plain.GetRed(int(c.x) + dx, int(c.y) + dy);
    EXPECT_GT(differing, 0);
}

TEST_F(EconosealPanelTest, PaintedPinsKeepTheirColoursWhenOthersArePaintedOrNumbersChange)
{
    panel->setPinColour(5, *wxRED, true);
    panel->setPinColour(6, *wxGREEN, true);
    panel->setPinColour(13, *wxBLUE, true);
    panel->showPinNumbers(false);
    const wxImage image = face();
    EXPECT_TRUE(near(fillOf(image, *panel, 5), *wxRED));
    EXPECT_TRUE(near(fillOf(image, *panel, 6), *wxGREEN));
    EXPECT_TRUE(near(fillOf(image, *panel, 13), *wxBLUE));
    // Pin 13 is the first of the second row, not the thirteenth place of the first.
    EXPECT_TRUE(near(fillOf(image, *panel, 1), face_));
    EXPECT_TRUE(near(fillOf(image, *panel, 7), face_));
}

TEST_F(EconosealPanelTest, ResetReturnsEveryPinToTheFaceWithOneRepaint)
{
    for (int pin : {2, 9, 30})
        panel->setPinColour(pin, *wxRED, false);
    panel->showPinNumbers(false);
    // Read after the painting and the number switch, so the difference is the reset's repaints
    // alone.
    const int before = panel->getRepaintCount();
    panel->resetPins();
    EXPECT_EQ(panel->getRepaintCount(), before + 1);
    const wxImage image = face();
    for (int pin : {2, 9, 30})
        EXPECT_TRUE(near(fillOf(image, *panel, pin), face_)) << pin;
}

TEST_F(EconosealPanelTest, PinsOutsideTheConnectorChangeNothing)
{
    panel->showPinNumbers(false);
    const wxImage before = face();
    const int repaints = panel->getRepaintCount();
    // Two values below the first pin and one just past the last.
    for (int pin : {0, -1, 37})
    {
        panel->setPinColour(pin, *wxRED, true);
        panel->clearPin(pin);
    }
    EXPECT_EQ(panel->getRepaintCount(), repaints);
    const wxImage after = face();
    // Equal sizes must be certain before the raw comparison, which reads three bytes per pixel
    // from both images.
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_EQ(memcmp(after.GetData(), before.GetData(), size_t(after.GetWidth() * after.GetHeight() * 3)), 0);
}

TEST_F(EconosealPanelTest, EighteenPinsAndAMissingPictureStillLayOutThePins)
{
    // Six pins to a row here, so index 6 is pin 7, the first of the shifted middle row: 28 + 14 =
    // 42. Both local panels are destroyed before the frame that is their parent.
    EconosealPanel small(frame, 18, 3);
    EXPECT_EQ(small.getPinCentres().GetCount(), 18u);
    EXPECT_DOUBLE_EQ(small.getPinCentres()[6].x, 42);
    // No picture for 20 pins, and 20 does not split into 3 rows: 18 centres, empty size.
    EconosealPanel missing(frame, 20, 3);
    EXPECT_EQ(missing.getPinCentres().GetCount(), 18u);
    EXPECT_EQ(missing.GetMinSize(), wxSize(0, 0));
    // Pin 19 is within the 20 asked for but has no centre, and pin 1 has a centre but no picture
    // behind it. The test passes as long as both calls return.
    missing.setPinColour(19, *wxRED, true);
    missing.setPinColour(1, *wxRED, true);
}
