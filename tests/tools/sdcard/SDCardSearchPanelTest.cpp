/*
 * Drives SDCardSearchPanel through its states inside a real, shown dialog and checks what the user
 * would see: the status text, the progress strip, the result icon and text, the Close button and
 * whether the panel is visible. The fixture hosts one panel, and its counting helpers inspect the
 * sizer and child windows directly, so a leftover strip or icon from an earlier search is noticed.
 * Tests that need a clean panel for several outcomes build their own host dialog inside a loop.
 * The last test works without the fixture and checks the picture files themselves.
 */
#include "tools/sdcard/SDCardSearchPanel.h"

#include "foundation/common/DirHelper.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/animate.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/imaggif.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
const wxString kWaiting =
    "Searching files, please wait!\nIf the progress bar is not shown in a minute,\nclose this dialog and try again!";

class SDCardSearchPanelTest : public ::testing::Test
{
protected:
    // The dialog is the parent of the panel and owns it, so destroying the dialog in the
    // destructor removes both, and neither pointer may be used after that. The short pump at the
    // end lets the window appear before a test reads pixels or visibility.
    SDCardSearchPanelTest() : dialog(new wxDialog(nullptr, wxID_ANY, "host"))
    {
        panel = new SDCardSearchPanel(dialog);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 0, wxEXPAND | wxALL, 5);
        dialog->SetSizerAndFit(sizer);
        // Away from where other test programs' windows open on the shared display.
        dialog->Move(760, 620);
        dialog->Show();
        dialog->Raise();
        EventPump::forMs(50);
    }
    ~SDCardSearchPanelTest() override { dialog->Destroy(); }

    // How often the progress strip stands in the box.
    int stripsInLayout() const
    {
        // Spacers and nested sizers give a null window here and count as zero. Only direct items
        // of the panel's sizer are looked at.
        int n = 0;
        for (wxSizerItem* item : panel->GetSizer()->GetChildren())
            n += item->GetWindow() == panel->getAnimationCtrl() ? 1 : 0;
        return n;
    }

    int closeButtons() const
    {
        int n = 0;
        for (wxButton* b : DialogTestSupport::buttonsOf(panel))
            n += b->GetLabel() == "Close" ? 1 : 0;
        return n;
    }

    int staticBitmaps() const
    {
        int n = 0;
        for (wxWindow* child : panel->GetChildren())
            n += wxDynamicCast(child, wxStaticBitmap) ? 1 : 0;
        return n;
    }

    // Describes the panel before any search has finished. It is also the yardstick for reset(): a
    // result icon or text that survived, a lost or doubled strip, or a still running animation
    // fails here.
    void expectFirstLook()
    {
        EXPECT_EQ(kWaiting, panel->getStatusText()->GetLabel());
        EXPECT_EQ(1, stripsInLayout());
        EXPECT_EQ(nullptr, panel->getResultIcon());
        EXPECT_EQ(nullptr, panel->getResultText());
        EXPECT_EQ(0, staticBitmaps());
        EXPECT_FALSE(panel->getAnimationCtrl()->IsPlaying());
    }

    wxDialog* dialog;
    SDCardSearchPanel* panel;
};
}

TEST_F(SDCardSearchPanelTest, FirstLookIsTheWaitingTextOverABlankStrip)
{
    EXPECT_EQ(0, panel->getState());
    expectFirstLook();
    // The cast is unchecked, so this line relies on the panel's top sizer being a
    // wxStaticBoxSizer.
    EXPECT_EQ("Step 1.", static_cast<wxStaticBoxSizer*>(panel->GetSizer())->GetStaticBox()->GetLabel());
    EXPECT_EQ(wxSize(400, 20), panel->getAnimationCtrl()->GetSize());

    // The strip's area shows the button face, as the panel around it does.
    EventPump::forMs(200);
    wxAnimationCtrl* strip = panel->getAnimationCtrl();
    const wxPoint at = strip->ClientToScreen(wxPoint(0, 0));
    wxBitmap grab(400, 20);
    {
        // The inner block ends the life of both device contexts before the bitmap is converted. A
        // bitmap still selected into a wxMemoryDC must not be read elsewhere.
        wxScreenDC screen;
        wxMemoryDC memory(grab);
        memory.Blit(0, 0, 400, 20, &screen, at.x, at.y);
    }
    const wxImage shot = grab.ConvertToImage();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Samples near the top left corner, in the centre and near the bottom right corner. With a 400
    // by 20 strip the last pixel is (399, 19), so (397, 17) lies two pixels inside, clear of the
    // edge.
    for (const wxPoint& p : {wxPoint(2, 2), wxPoint(200, 10), wxPoint(397, 17)})
        EXPECT_EQ(face, wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)))
            << p.x << "," << p.y;
}

TEST_F(SDCardSearchPanelTest, SearchingShowsItsText)
{
    // The result -1 has no say while a search runs: the text is "Searching..." and not the empty
    // card message that the same value brings in state 2.
    panel->setState(1, -1);
    EXPECT_EQ(1, panel->getState());
    EXPECT_EQ("Searching...", panel->getStatusText()->GetLabel());
    EXPECT_EQ(1, stripsInLayout());
}

TEST_F(SDCardSearchPanelTest, FinishedSearchShowsItsOutcome)
{
    // Only 0, -1 and -2 have messages of their own. The values 5 and -3 show that an unknown
    // result on either side of zero falls back to "Unknown error", and that every outcome but 0
    // offers a Close button.
    const struct
    {
        int result;
        const char* message;
        bool close;
    } rows[] = {
        {0, "Done, please select logs from below", false},
        {-1, "Card seems to be empty", true},
        {-2, "Card does not contain valid QUOR data", true},
        {5, "Unknown error", true},
        {-3, "Unknown error", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.result);
        // A finished search takes the strip out of the layout and may hide the panel, so each row
        // starts with a new host and panel instead of inheriting the state of the row before.
        auto* host = new wxDialog(nullptr, wxID_ANY, "host");
        auto* fresh = new SDCardSearchPanel(host);
        host->Show();
        fresh->setState(1, -1);
        fresh->setState(2, row.result);
        EXPECT_EQ(2, fresh->getState());
        ASSERT_NE(nullptr, fresh->getResultText());
        EXPECT_EQ(row.message, fresh->getResultText()->GetLabel());
        ASSERT_NE(nullptr, fresh->getResultIcon());
        EXPECT_FALSE(fresh->getAnimationCtrl()->IsPlaying());
        int strips = 0;
        for (wxSizerItem* item : fresh->GetSizer()->GetChildren())
            strips += item->GetWindow() == fresh->getAnimationCtrl() ? 1 : 0;
        EXPECT_EQ(0, strips) << "the strip leaves the layout";
        int closes = 0;
        for (wxButton* b : DialogTestSupport::buttonsOf(fresh))
            closes += b->GetLabel() == "Close" ? 1 : 0;
        EXPECT_EQ(row.close ? 1 : 0, closes);
        EXPECT_EQ(row.result != 0, fresh->IsShown()) << "a successful search hides the panel";
        host->Destroy();
    }
}

TEST_F(SDCardSearchPanelTest, OtherStatesAreOnlyStored)
{
    // State 3 is kept and reported by getState(), but text, layout and visibility remain as they
    // were.
    panel->setState(3, 0);
    EXPECT_EQ(3, panel->getState());
    expectFirstLook();
    EXPECT_TRUE(panel->IsShown());
}

TEST_F(SDCardSearchPanelTest, ResetAfterASuccessfulSearchBringsBackTheFirstLook)
{
    panel->setState(1, -1);
    panel->setState(2, 0);
    ASSERT_FALSE(panel->IsShown());
    panel->reset();
    // The successful search hid the panel, so the test shows it again itself before going on.
    panel->Show();
    EXPECT_EQ(2, panel->getState()) << "the stored state stays";
    expectFirstLook();
    // The next search runs as the first did.
    panel->setState(1, -1);
    EXPECT_EQ("Searching...", panel->getStatusText()->GetLabel());
    panel->setState(2, -1);
    EXPECT_EQ("Card seems to be empty", panel->getResultText()->GetLabel());
    // Exactly one bitmap: the icon of the first search is gone and only the one of the second is
    // there.
    EXPECT_EQ(1, staticBitmaps());
}

TEST_F(SDCardSearchPanelTest, RepeatedResetKeepsOneStrip)
{
    // Before any finished search, twice in a row, and after one: never a second strip.
    panel->reset();
    EXPECT_EQ(1, stripsInLayout());
    // Goes straight to the finished state without passing through state 1, so reset() has to put
    // the strip back even when no search was announced.
    panel->setState(2, 0);
    panel->reset();
    panel->reset();
    // Called directly and not by way of setState(), it neither adds a strip nor replaces the
    // waiting text.
    panel->startSearching();
    EXPECT_EQ(1, stripsInLayout());
    expectFirstLook();
}

TEST(SDCardSearchPanelPicturesTest, ShippedPicturesLoad)
{
    // Has to come before the panel is built, because the animation is expected to be loaded as
    // soon as the constructor returns.
    DirHelper::init(TestPaths::programDir());
    // One successful and one failed result, so that the icons of both outcomes are loaded.
    for (int result : {0, -1})
    {
        auto* host = new wxDialog(nullptr, wxID_ANY, "host");
        auto* panel = new SDCardSearchPanel(host);
        const wxAnimation animation = panel->getAnimationCtrl()->GetAnimation();
        ASSERT_TRUE(animation.IsOk());
        EXPECT_EQ(wxSize(400, 20), animation.GetSize());
        // Every frame reads with the toolkit's own decoder too, not only with the platform's.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
            wxImage::AddHandler(new wxGIFHandler);
        const wxString gif = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + "progress.gif";
        // The count comes from wxImage, which needs the GIF handler registered above. More than
        // one frame is required, since a single picture would not move.
        const int frames = wxImage::GetImageCount(gif, wxBITMAP_TYPE_GIF);
        EXPECT_GT(frames, 1);
        for (int i = 0; i < frames; ++i)
        {
            wxImage frame;
            EXPECT_TRUE(frame.LoadFile(gif, wxBITMAP_TYPE_GIF, i)) << i;
            EXPECT_EQ(wxSize(400, 20), frame.GetSize());
        }
        panel->setState(2, result);
        EXPECT_TRUE(panel->getResultIcon()->GetBitmap().IsOk()) << result;
        host->Destroy();
    }
}
