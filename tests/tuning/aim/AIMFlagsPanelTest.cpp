/*
 * Puts a real strip in a small shown frame, draws it into an image and compares pixels with the
 * expected colours, captions and positions. The fixture builds the frame anew for each test and
 * waits for its first paint, after which a test can set flags, count paints or take a picture.
 * Helpers turn the picture into numbers: how many pixels of a colour lie in a rectangle, and how
 * wide a caption is, which gives the right edge of the second box. Some tests also lean on stored
 * reference pictures or change the process environment and the program directory.
 */
#include "tuning/aim/AIMFlagsPanel.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/ProgramFonts.h"
#include "toolkit/drawing/wxAgg2.h"

#include "tuning/orbel/PaintCounter.h"
#include "tuning/editors/ScreenShots.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/PixelColour.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
const wxColour kStripGreen(0, 160, 0);
const wxColour kStripAmber(255, 201, 14);
const wxColour kStripWhite(255, 255, 255);
const wxColour kStripBlack(0, 0, 0);

bool sameColour(const wxImage& image, int x, int y, const wxColour& colour, int slack = 2)
{
    return pixelNear(image, x, y, colour, slack);
}

// Pixels of the colour inside the rectangle.
int countColour(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    int n = 0;
    // GetBottom and GetRight name the last pixel inside a wxRect, so the + 1 covers the whole
    // area: y 7 with height 16 gives rows 7 to 22. The slack of 40 also counts slightly blended
    // glyph pixels, where a flat fill is checked with 2.
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            n += sameColour(image, x, y, colour, 40);
    return n;
}

// The caption's width as the strip measures it, taken here with a context of our own.
double captionWidth(const wxString& caption)
{
    // The context's 10 x 10 size does not matter, because it measures and draws nothing. The face
    // and the size do: if they differ from the strip's own, the positions derived from this width
    // shift.
    wxAgg2 context(10, 10, *wxWHITE);
    EXPECT_TRUE(context.setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", 12, 0, 0));
    return context.getTextExtent(caption, 0, 0, 0).width;
}

class AIMFlagsPanelTest : public ::testing::Test, protected PaintCounter
{
protected:
    AIMFlagsPanelTest()
    {
        wxInitAllImageHandlers();
        DirHelper::init(TestPaths::programDir());
        frame = new wxFrame(nullptr, wxID_ANY, "flags", wxPoint(30, 30), wxSize(640, 60), wxBORDER_NONE);
        auto* holder = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        strip = new AIMFlagsPanel(holder);
        // Proportion 0 with wxEXPAND leaves the strip its own height and stretches it across the
        // frame's width.
        sizer->Add(strip, 0, wxEXPAND);
        holder->SetSizer(sizer);
        // Watching starts before Show so that the first paint is seen, and waiting for that paint
        // keeps it out of later counts.
        watch(strip);
        frame->Show();
        waitFirstPaint();
    }
    ~AIMFlagsPanelTest() override
    {
        // Destroy puts off deleting a frame until events are processed, so the pump lets it go
        // before the next test. The strip is a descendant of the frame and is deleted with it.
        frame->Destroy();
        EventPump::forMs(10);
    }

    // The strip as its paint draws it.
    wxImage picture() { return PaintCounter::picture(strip); }

    ModalRecorder boxes;
    TempDir tmp;
    wxFrame* frame;
    AIMFlagsPanel* strip;
};
}

TEST_F(AIMFlagsPanelTest, CaptionsFollowTheFlags)
{
    // A segment is forced when its bit among the low seven is clear, and bit 7 plays no part. 124
    // is 1111100 in binary, so bits 0 and 1 give "0,1", while 63 lacks bit 6 alone. All seven set
    // means off, and all seven clear has its own wording instead of a list.
    const struct
    {
        int flag;
        const char* caption;
    } demo[] = {
        {127, "Demo mode OFF"},
        {255, "Demo mode OFF"},
        {0, "Demo mode ON (all outputs forced)"},
        {128, "Demo mode ON (all outputs forced)"},
        {126, "Demo mode ON (forcing segments: 0)"},
        {254, "Demo mode ON (forcing segments: 0)"},
        {124, "Demo mode ON (forcing segments: 0,1)"},
        {63, "Demo mode ON (forcing segments: 6)"},
        {1, "Demo mode ON (forcing segments: 1,2,3,4,5,6)"},
    };
    for (const auto& row : demo)
        EXPECT_EQ(AIMFlagsPanel::demoCaption(row.flag), row.caption) << row.flag;
    // Being nonzero is not enough for ON: 2, -1 and 255 read as OFF just like 0.
    for (int off : {0, 2, -1, 255})
        EXPECT_EQ(AIMFlagsPanel::versionCaption(off), "AIM Version OFF") << off;
    EXPECT_EQ(AIMFlagsPanel::versionCaption(1), "AIM Version ON");
}

TEST_F(AIMFlagsPanelTest, NewStripShowsBothStatesOffAndTheHint)
{
    EXPECT_EQ(strip->GetSize().GetHeight(), 25);
    EXPECT_EQ(strip->getFlag(AIMFlagsPanel::AIM_FLAG_VERSION), 0);
    EXPECT_EQ(strip->getFlag(AIMFlagsPanel::AIM_FLAG_DISPLAY_MASK), 255);
    const wxImage image = picture();
    // Both boxes black, each with a white caption and no other ink.
    const wxRect aimBox(7, 7, 111, 16);
    const double w = captionWidth("Demo mode OFF");
    // Starts 2 pixels inside the box's left edge at 125 and stops short of its right edge, so that
    // the panel's face colour stays out of the counts.
    const wxRect demoBox(127, 7, int(w) + 6, 16);
    EXPECT_TRUE(sameColour(image, 7, 7, kStripBlack));
    EXPECT_TRUE(sameColour(image, 127, 7, kStripBlack));
    EXPECT_GT(countColour(image, aimBox, kStripWhite), 40);
    EXPECT_GT(countColour(image, demoBox, kStripWhite), 40);
    EXPECT_EQ(countColour(image, aimBox, kStripGreen), 0);
    EXPECT_EQ(countColour(image, demoBox, kStripAmber), 0);
    // The demo box ends 10 pixels past its caption, and the hint starts 15 further on.
    EXPECT_TRUE(sameColour(image, 125 + int(w) + 8, 12, kStripBlack));
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_TRUE(sameColour(image, 125 + int(w) + 12, 12, face));
    int firstInk = -1;
    // The break leaves just the row loop, and the firstInk test in the loop head ends the column
    // loop. With no ink at all firstInk stays -1 and the position check fails.
    for (int x = 125 + int(w) + 12; x < image.GetWidth() && firstInk < 0; ++x)
        for (int y = 6; y < 25; ++y)
            if (!sameColour(image, x, y, face, 30))
            {
                firstInk = x;
                break;
            }
    // 125 for the box's left edge, the caption, 10 to the box's end and 15 of gap make w + 150.
    // The tolerance absorbs rounding and the blank space before the first glyph.
    EXPECT_NEAR(firstInk, w + 150, 2.5);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AIMFlagsPanelTest, BoxesTakeTheColoursOfTheirStates)
{
    const struct
    {
        int version, mask;
        wxColour aimBox, demoBox, demoCaption;
    } rows[] = {
        {1, 255, kStripGreen, kStripBlack, kStripWhite},
        {2, 127, kStripBlack, kStripBlack, kStripWhite},
        {-1, 0, kStripBlack, kStripAmber, kStripWhite},
        {0, 128, kStripBlack, kStripAmber, kStripWhite},
        {0, 126, kStripBlack, kStripAmber, kStripBlack},
        {0, 254, kStripBlack, kStripAmber, kStripBlack},
        {0, 124, kStripBlack, kStripAmber, kStripBlack},
        {0, 63, kStripBlack, kStripAmber, kStripBlack},
    };
    // One strip goes through all the rows, so a colour left over from the row before would show up
    // as well.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.version << " " << row.mask);
        strip->setFlag(AIMFlagsPanel::AIM_FLAG_VERSION, row.version);
        strip->setFlag(AIMFlagsPanel::AIM_FLAG_DISPLAY_MASK, row.mask);
        const wxImage image = picture();
        const double w = captionWidth(AIMFlagsPanel::demoCaption(row.mask));
        const wxRect demoBox(127, 7, int(w) + 6, 16);
        EXPECT_TRUE(sameColour(image, 7, 7, row.aimBox));
        EXPECT_GT(countColour(image, wxRect(7, 7, 111, 16), kStripWhite), 40);
        EXPECT_TRUE(sameColour(image, 127, 7, row.demoBox));
        EXPECT_TRUE(sameColour(image, 125 + int(w) + 8, 7, row.demoBox));
        EXPECT_GT(countColour(image, demoBox, row.demoCaption), 40);
        // The other caption colour is not there.
        const wxColour other = row.demoCaption == kStripWhite ? kStripBlack : kStripWhite;
        // In a black box with a white caption the other colour is the fill itself, so the count
        // makes sense for the amber rows alone.
        if (row.demoBox != other)
        {
            EXPECT_EQ(countColour(image, demoBox, other), 0);
        }
    }
}

TEST_F(AIMFlagsPanelTest, EverySetFlagRepaintsAndOtherIdsShowNothing)
{
    const wxImage before = picture();
    // An id that the strip does not show is still stored and still costs one paint.
    EXPECT_EQ(paintsAfter([this] { strip->setFlag(7, 3); }, 1), 1);
    EXPECT_EQ(strip->getFlag(7), 3);
    const wxImage after = picture();
    // Has to stop the test on a mismatch, because memcmp reads width * height * 3 bytes from both
    // images.
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_EQ(std::memcmp(before.GetData(), after.GetData(), size_t(before.GetWidth()) * before.GetHeight() * 3), 0);
    // The same value again still repaints.
    EXPECT_EQ(paintsAfter([this] { strip->setFlag(AIMFlagsPanel::AIM_FLAG_DISPLAY_MASK, 255); }, 1), 1);
    // The control case: with nothing set no paint is counted, so the ones above come from setFlag.
    EXPECT_EQ(paintsAfter([] {}, 0), 0);
}

// The strip on the screen, new and with two digits forced, compared with reviewed pictures.
TEST_F(AIMFlagsPanelTest, StripLooksAsReviewed)
{
    const std::string references = std::string(TestPaths::dataDir()) + "/editors/orbel/";
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(strip, tmp.path(), "flags_new"),
                                       references + "flags_new.png", 40);
    strip->setFlag(AIMFlagsPanel::AIM_FLAG_VERSION, 1);
    strip->setFlag(AIMFlagsPanel::AIM_FLAG_DISPLAY_MASK, 124);
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(strip, tmp.path(), "flags_forcing"),
                                       references + "flags_forcing.png", 40);
}

// A program tree without the text face: the boxes still show, no caption or hint is drawn,
// and the missing face is logged once however often the strip paints.
TEST_F(AIMFlagsPanelTest, WithoutItsFaceTheStripDrawsBoxesOnlyAndLogsOnce)
{
    TempDir program;
    TempDir rw;
    wxString oldRw;
    // Remembers whether the variable existed at all, since putting an unset one back as empty
    // would change the environment. The checks below are EXPECTs, so a failing one still reaches
    // the restoring lines.
    const bool hadRw = wxGetEnv("QUORDIR_RW", &oldRw);
    wxSetEnv("QUORDIR_RW", rw.path());
    DirHelper::init(program.path());
    // Cleared here so that the log count starts afresh, and again at the end so that a failure
    // noted in this test does not carry over to the next.
    ProgramFonts::forgetFailures();
    {
        LogCapture log;
        wxImage image;
        for (int paint = 0; paint < 3; ++paint)
            image = picture();
        EXPECT_EQ(log.countContaining("cannot load the face of"), 1u);
        EXPECT_TRUE(sameColour(image, 7, 7, kStripBlack));
        EXPECT_EQ(countColour(image, wxRect(7, 7, 111, 16), kStripWhite), 0);
        // Without a caption to measure, the demo box is 10 wide, and no hint follows it.
        EXPECT_TRUE(sameColour(image, 130, 7, kStripBlack));
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        // The box ends at 125 + 10 = 135, so the scan from 140 crosses the place where a hint
        // would be.
        for (int x = 140; x < image.GetWidth(); x += 3)
            EXPECT_TRUE(sameColour(image, x, 18, face, 4)) << x;
    }
    if (hadRw)
        wxSetEnv("QUORDIR_RW", oldRw);
    else
        wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(TestPaths::programDir());
    ProgramFonts::forgetFailures();
}
