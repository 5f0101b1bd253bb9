/*
 * Drives small notice windows through their life: they appear at the bottom of the screen by
 * sliding, fading or both, hold for a while and then leave and are destroyed. The tests stop each
 * window's timer and advance it by hand, so steps, pixels and opacity can be counted exactly; one
 * test lets the real timer run. Positions are compared both with the window's own figures and with
 * what the X server reports. Notices depend on those already open, both for their place and for
 * whether a new one opens at all, so the fixture destroys leftovers after each test. The icon
 * control is also drawn into a bitmap and its pixels are read back.
 */
#include "toolkit/bitmapcanvas/IconBitmap.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/datetime.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Windows already closing are left out although the toolkit still lists them until they are
// deleted. The result is a separate vector, so callers can destroy windows while walking it.
std::vector<InfoWindow*> openWindows()
{
    std::vector<InfoWindow*> result;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* info = dynamic_cast<InfoWindow*>(window))
            if (!info->isClosing())
                result.push_back(info);
    return result;
}

// One step with the window's own timer held, so the test decides the pace.
void step(InfoWindow* w)
{
    w->getTimer().Stop();
    w->step();
    // A step can start the timer again for the next one, so it has to be stopped afterwards too.
    w->getTimer().Stop();
}

// Returns the window found for this text and kind, which is an older one if the notice was already
// open. Its timer is stopped before any event can run, so the window has taken no timed step when
// the test gets it.
InfoWindow* open(const wxString& title, const wxString& message, int flags, int hold = 1000)
{
    InfoWindow::showInfo(nullptr, title, message, flags, hold, 1);
    InfoWindow* w = InfoWindow::findOpen(message, flags);
    if (w)
        w->getTimer().Stop();
    return w;
}

// Click, let it leave and wait until the toolkit has deleted it.
void closeNow(InfoWindow* w)
{
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    w->OnMouseClick(click);
    // The cap keeps a window that never finishes from hanging the test.
    for (int i = 0; i < 400 && !w->isClosing(); ++i)
        step(w);
    EventPump::until([w] {
        for (wxWindow* window : wxTopLevelWindows)
            if (window == w)
                return false;
        return true;
    }, 3000);
}

// Screen position as the X server has it, read by title.
bool xPosition(const wxString& title, int& x, int& y)
{
    // The title sits between single quotes in a shell command, so it must not contain one. Error
    // output is dropped, and a window that is not found shows only as missing lines.
    const std::string command = "xwininfo -name '" + title.ToStdString() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[256];
    bool haveX = false, haveY = false;
    while (fgets(line, sizeof line, pipe))
    {
        // Once a line has matched, the short circuit skips further parsing, so the first match
        // counts. If nothing matches, x and y keep the caller's values and the result is false.
        haveX = haveX || std::sscanf(line, "  Absolute upper-left X: %d", &x) == 1;
        haveY = haveY || std::sscanf(line, "  Absolute upper-left Y: %d", &y) == 1;
    }
    pclose(pipe);
    return haveX && haveY;
}

class InfoWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Slots and target positions are expected relative to the full screen size in the tests
        // without a parent.
        m_screen = wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    }
    void TearDown() override
    {
        // A notice left open would take a slot and shift the positions the next test expects.
        for (InfoWindow* w : openWindows())
            w->Destroy();
        EventPump::forMs(30);
    }

    ShippedProgramTree m_tree;
    wxSize m_screen;
};
}

TEST_F(InfoWindowTest, OneWindowPerTextUntilItIsGone)
{
    open("Information", "Configuration saved", INFO_WINDOW_INFORMATION_NOTICE);
    // Neither another title nor an extra information bit makes it a different notice; text and
    // kind decide.
    open("Other title", "Configuration saved", INFO_WINDOW_INFORMATION_NOTICE);
    open("Information", "Configuration saved", INFO_WINDOW_INFORMATION_NOTICE | INFO_WINDOW_INFORMATION);
    EXPECT_EQ(openWindows().size(), 1u);

    InfoWindow* first = InfoWindow::findOpen("Configuration saved", INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(first, nullptr);
    closeNow(first);
    EXPECT_TRUE(openWindows().empty());

    // Once the first window is gone, the same text must open a new one.
    EXPECT_NE(open("Information", "Configuration saved", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
    EXPECT_EQ(openWindows().size(), 1u);
}

// The same text in another kind is not swallowed: an error never hides behind an information.
TEST_F(InfoWindowTest, AnotherKindWithTheSameTextOpensItsOwnWindow)
{
    InfoWindow* info = open("Information", "Port COM3", INFO_WINDOW_INFORMATION_NOTICE);
    InfoWindow* error = open("Error", "Port COM3", INFO_WINDOW_ERROR_NOTICE);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(info, error);
    EXPECT_EQ(error->getKind(), InfoWindow::KIND_ERROR);
    // Repeating the error must find the error window, so the count stays at two.
    open("Error", "Port COM3", INFO_WINDOW_ERROR_NOTICE);
    EXPECT_EQ(openWindows().size(), 2u);
}

TEST_F(InfoWindowTest, SlotsStackRightToLeftAndAFreedSlotIsNotReused)
{
    InfoWindow* a = open("Information", "first", INFO_WINDOW_INFORMATION_NOTICE);
    InfoWindow* b = open("Information", "second message", INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const int cwA = a->GetClientSize().x;
    const int cwB = b->GetClientSize().x;
    // A slot is the distance from the right edge of the screen to the window's left edge. On a
    // screen 1280 wide, a first window 200 wide has slot 203 and x 1077; a second one 150 wide has
    // slot 203 + 150 + 3 = 356 and x 924.
    EXPECT_EQ(a->getSlot(), cwA + 3);
    EXPECT_EQ(a->getX(), m_screen.x - a->getSlot());
    EXPECT_EQ(b->getSlot(), a->getSlot() + cwB + 3);
    EXPECT_EQ(b->getTargetY(), m_screen.y - b->GetClientSize().y);

    // Both fully shown, then read back from the X server.
    for (InfoWindow* w : {a, b})
        for (int i = 0; i < 40 && w->getState() != InfoWindow::STATE_HOLDING; ++i)
            step(w);
    // Unique titles let the X server lookup tell the two windows apart, since both were opened
    // with the same one.
    a->SetTitle("infowin-probe-a");
    b->SetTitle("infowin-probe-b");
    int ax = 0, ay = 0, bx = 0, by = 0;
    // The X server moves windows asynchronously, so the position is polled until it agrees with
    // the window's own figure.
    EventPump::until([&] { return xPosition("infowin-probe-a", ax, ay) && ax == a->getX(); }, 3000);
    ASSERT_TRUE(xPosition("infowin-probe-a", ax, ay));
    ASSERT_TRUE(xPosition("infowin-probe-b", bx, by));
    EXPECT_EQ(ax, m_screen.x - cwA - 3);
    EXPECT_EQ(bx, ax - cwB - 3);
    EXPECT_EQ(ay, m_screen.y - a->GetClientSize().y);

    // Read before the first window closes, to show that the third one stacks on this slot and not
    // in the gap at the right.
    const int slotB = b->getSlot();
    closeNow(a);
    ASSERT_EQ(InfoWindow::findOpen("second message", INFO_WINDOW_INFORMATION_NOTICE), b);
    InfoWindow* c = open("Information", "third", INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getSlot(), slotB + c->GetClientSize().x + 3);
    EXPECT_LT(c->getX(), b->getX());
}

// Windows that would pass the left edge start a row above instead of leaving the screen.
TEST_F(InfoWindowTest, AFullRowStartsARowAbove)
{
    const wxString longText(wxString('m', 60));
    std::vector<InfoWindow*> windows;
    for (int i = 0; i < 12; ++i)
    {
        // The number makes each text unique; a repeated text would return the window already open
        // and the row would never fill.
        windows.push_back(open("Information", longText + wxString::Format("%d", i), INFO_WINDOW_INFORMATION_NOTICE));
        ASSERT_NE(windows.back(), nullptr);
        // Stops at the first window of the upper row, so the last element is that window and the
        // ones before it form the full row.
        if (windows.back()->getRow() > 0)
            break;
    }
    InfoWindow* above = windows.back();
    ASSERT_EQ(above->getRow(), 1) << "the row never filled up";
    EXPECT_GE(above->getX(), 0);
    // The new row starts again at the right edge, so its first slot counts only its own width and
    // the gap of 3.
    EXPECT_EQ(above->getSlot(), above->GetClientSize().x + 3);
    int rowHeight = 0;
    for (InfoWindow* w : windows)
    {
        if (w->getRow() == 0)
        {
            EXPECT_GE(w->getX(), 0);
            rowHeight = std::max(rowHeight, w->GetClientSize().y);
        }
    }
    // The upper row clears the tallest window below it. With a screen height of 800 and both
    // heights 80, the target is 800 - 80 - 80 - 3 = 637.
    EXPECT_EQ(above->getTargetY(), m_screen.y - above->GetClientSize().y - rowHeight - 3);
}

TEST_F(InfoWindowTest, KindsByBitWithTheirColours)
{
    struct Case
    {
        int flags;
        InfoWindow::Kind kind;
        wxColour title;
        wxColour text;
    };
    // Error wins when several kind bits are set, and flags without a kind bit give an information
    // notice.
    const Case cases[] = {
        {INFO_WINDOW_ERROR_NOTICE, InfoWindow::KIND_ERROR, wxColour(82, 0, 0), wxColour(82, 0, 0)},
        {INFO_WINDOW_WARNING_NOTICE, InfoWindow::KIND_WARNING, wxColour(216, 143, 1), wxColour(0, 0, 0)},
        {INFO_WINDOW_INFORMATION_NOTICE, InfoWindow::KIND_INFORMATION, wxColour(32, 83, 188), wxColour(40, 44, 163)},
        {INFO_WINDOW_FADE | INFO_WINDOW_SLIDE, InfoWindow::KIND_INFORMATION, wxColour(32, 83, 188),
         wxColour(40, 44, 163)},
        {INFO_WINDOW_ERROR_NOTICE | INFO_WINDOW_WARNING, InfoWindow::KIND_ERROR, wxColour(82, 0, 0),
         wxColour(82, 0, 0)},
        {INFO_WINDOW_ERROR_NOTICE | INFO_WINDOW_WARNING | INFO_WINDOW_INFORMATION, InfoWindow::KIND_ERROR,
         wxColour(82, 0, 0), wxColour(82, 0, 0)},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(InfoWindow::kindOf(c.flags), c.kind);
        // The counter keeps the texts different; two information cases with one text would share a
        // window.
        InfoWindow* w = open("Kind", wxString::Format("kind case %d", n++), c.flags);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getKind(), c.kind);
        EXPECT_EQ(w->getTitleBackground(), c.title);
        EXPECT_EQ(w->getMessageColour(), c.text);
        EXPECT_EQ(w->getTitleText()->GetBackgroundColour(), c.title);
        EXPECT_EQ(w->getTitleText()->GetForegroundColour(), *wxWHITE);
        EXPECT_EQ(w->GetBackgroundColour(), *wxWHITE);
    }
}

TEST_F(InfoWindowTest, TitleWidthIsTwelvePerCharacterPlus56UntilTheMessageIsWider)
{
    const wxString title = "A rather long title";
    InfoWindow* shortMessage = open(title, "ok", INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(shortMessage, nullptr);
    // The title has 19 characters, so the width is 12 x 19 + 56 = 284. The message "ok" comes to
    // only 10 x 2 = 20 and leaves that width in force.
    EXPECT_EQ(shortMessage->getTitleText()->GetSize().x, 12 * static_cast<int>(title.length()) + 56);

    // 10 x 30 characters reaches 12 x 19 + 56 = 284: natural widths.
    const wxString longMessage(wxString('x', 30));
    InfoWindow* wide = open(title, longMessage, INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(wide, nullptr);
    EXPECT_LT(wide->getTitleText()->GetSize().x, 12 * static_cast<int>(title.length()) + 56);
    // The message label needs 24 pixels of room beyond its own width, or its text would be cut.
    EXPECT_GE(wide->GetClientSize().x, wide->getMessageText()->GetSize().x + 24);
}

TEST_F(InfoWindowTest, AppearsInTwentySixStepsAndHolds)
{
    InfoWindow* w = open("Information", "appear", INFO_WINDOW_INFORMATION_NOTICE, 700);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isFading());
    EXPECT_TRUE(w->isSliding());
    // It starts with its top edge at the bottom of the screen, so nothing shows before the first
    // step.
    EXPECT_EQ(w->getCurrentY(), m_screen.y);
    // This first step is not part of the count; the 26 below come after it.
    step(w);
    EXPECT_EQ(w->getState(), InfoWindow::STATE_APPEARING);
    int steps = 0;
    while (w->getState() == InfoWindow::STATE_APPEARING && steps < 100)
    {
        step(w);
        ++steps;
    }
    EXPECT_EQ(steps, 26);
    EXPECT_EQ(w->getState(), InfoWindow::STATE_HOLDING);
    EXPECT_EQ(w->getAppliedOpacity(), 250);
    EXPECT_EQ(w->getCurrentY(), w->getTargetY());

    // Motion in the hold restarts the one-shot hold timer; outside it, motion does nothing.
    wxMouseEvent motion(wxEVT_MOTION);
    // The step helper has stopped the timer, so a running timer can only come from this motion.
    // Its interval must be the 700 passed as the hold time.
    w->OnMouseMove(motion);
    EXPECT_TRUE(w->getTimer().IsRunning());
    EXPECT_TRUE(w->getTimer().IsOneShot());
    EXPECT_EQ(w->getTimer().GetInterval(), 700);
    w->getTimer().Stop();

    // The step that ends the hold only changes the state; the window starts to move on the next
    // one.
    step(w);
    EXPECT_EQ(w->getState(), InfoWindow::STATE_DISAPPEARING);
    EXPECT_EQ(w->getCurrentY(), w->getTargetY());
    w->getTimer().Stop();
    w->OnMouseMove(motion);
    EXPECT_FALSE(w->getTimer().IsRunning());
    step(w);
    EXPECT_EQ(w->getAppliedOpacity(), 245);
    // A window that leaves after its hold goes down 2 pixels a step, against 6 after a click.
    EXPECT_EQ(w->getCurrentY(), w->getTargetY() + 2);
}

TEST_F(InfoWindowTest, AClickOnTheTextLeavesAtOnceAtSixPixelsAStep)
{
    InfoWindow* w = open("Information", "click me", INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(w, nullptr);
    // Six steps leave it partly shown, so the click has to interrupt the appearing phase.
    for (int i = 0; i < 6; ++i)
        step(w);
    const int y = w->getCurrentY();
    const int opacity = w->getOpacity();
    ASSERT_EQ(w->getState(), InfoWindow::STATE_APPEARING);

    // Sent to the message label, it reaches the frame by propagation.
    wxMouseEvent click(wxEVT_RIGHT_DOWN);
    click.SetEventObject(w->getMessageText());
    w->getMessageText()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(w->getState(), InfoWindow::STATE_DISAPPEARING);
    EXPECT_EQ(w->getSlideOutStep(), 6);
    // The timer was stopped by hand, so the click itself must have started it again, here at 50
    // milliseconds.
    EXPECT_TRUE(w->getTimer().IsRunning());
    EXPECT_EQ(w->getTimer().GetInterval(), 50);
    step(w);
    // It leaves from where the click caught it, without jumping to the target or to full opacity
    // first.
    EXPECT_EQ(w->getCurrentY(), y + 6);
    EXPECT_EQ(w->getOpacity(), opacity - 10);
}

TEST_F(InfoWindowTest, FadeOnlyAndSlideOnlyEnds)
{
    // Fade only: at the target at once, gone when the opacity reaches 0.
    InfoWindow* fade = open("Information", "fade only", INFO_WINDOW_FADE | INFO_WINDOW_INFORMATION);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->isSliding());
    step(fade);
    EXPECT_EQ(fade->getCurrentY(), fade->getTargetY());
    while (fade->getState() != InfoWindow::STATE_DISAPPEARING)
        step(fade);
    int steps = 0;
    while (!fade->isClosing() && steps < 100)
    {
        step(fade);
        ++steps;
    }
    // Going down by 10 from 255, the opacity is 5 after 25 steps and reaches 0 on the 26th.
    EXPECT_EQ(steps, 26);
    EXPECT_EQ(fade->getOpacity(), 0);
    EXPECT_EQ(fade->getCurrentY(), fade->getTargetY());

    // Slide only: opaque at once, gone once below the screen.
    InfoWindow* slide = open("Information", "slide only", INFO_WINDOW_SLIDE);
    ASSERT_NE(slide, nullptr);
    EXPECT_FALSE(slide->isFading());
    step(slide);
    EXPECT_EQ(slide->getOpacity(), 255);
    const int ch = slide->GetClientSize().y;
    int appear = 0;
    while (slide->getState() == InfoWindow::STATE_APPEARING && appear < 200)
    {
        step(slide);
        ++appear;
    }
    // This is the height divided by 6 and rounded up: a height of 80 needs (80 + 5) / 6 = 14
    // steps, the last one shorter.
    EXPECT_EQ(appear, (ch + 5) / 6);
    // Ends the hold without moving, so it stays out of the count below.
    step(slide);
    steps = 0;
    while (!slide->isClosing() && steps < 400)
    {
        step(slide);
        ++steps;
    }
    // At 2 pixels a step, a height of 80 reaches the screen's bottom edge after 40 steps, and the
    // 41st takes it past. An odd height of 81 also needs 41.
    EXPECT_EQ(steps, ch / 2 + 1);
    EXPECT_GT(slide->getCurrentY(), m_screen.y);
    // The value -1 means that no opacity was ever applied, as expected without fading.
    EXPECT_EQ(slide->getAppliedOpacity(), -1);
}

TEST_F(InfoWindowTest, FadingInRaisesNoToolkitComplaint)
{
    // Must exist before the window opens, so that messages from the opening are caught too.
    LogCapture log;
    InfoWindow* w = open("Information", "fading in", INFO_WINDOW_FADE | INFO_WINDOW_SLIDE);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 5; ++i)
        step(w);
    // Shows that an opacity really was applied; otherwise an empty log would prove nothing.
    EXPECT_GT(w->getAppliedOpacity(), 0);
    EXPECT_EQ(log.countContaining("SetTransparent"), 0u);
}

TEST_F(InfoWindowTest, FlagsZeroSlideWithoutFading)
{
    InfoWindow* w = open("Information", "no flags", 0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isSliding());
    EXPECT_FALSE(w->isFading());
    EXPECT_EQ(w->getKind(), InfoWindow::KIND_INFORMATION);
}

// The real timer takes a window through every phase on its own.
TEST_F(InfoWindowTest, ItsOwnTimerShowsAndDestroysIt)
{
    // Called directly and not through the helper, which would stop the timer this test depends on.
    InfoWindow::showInfo(nullptr, "Information", "on its own", INFO_WINDOW_FADE | INFO_WINDOW_INFORMATION, 50, 1);
    ASSERT_EQ(openWindows().size(), 1u);
    EXPECT_TRUE(EventPump::until([] { return openWindows().empty(); }, 15000));
}

// The picture is kept between repaints, yet a file written anew at its path (a later file
// time), another path or a file gone shows at the next one.
TEST_F(InfoWindowTest, AnIconShowsItsFileAsItIsAtEachRepaint)
{
    // The handler list is shared by the whole process, so the handler is added only if no earlier
    // test did; wxImage then owns it.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    TempDir dir;
    const wxString path = dir.file("icon.png");
    const auto writePicture = [&path](const wxColour& colour, time_t stamp) {
        wxImage picture(24, 24);
        picture.SetRGB(wxRect(0, 0, 24, 24), colour.Red(), colour.Green(), colour.Blue());
        // A failed assertion in here leaves only the lambda, and the test goes on to its next
        // check.
        ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
        const wxDateTime when(stamp);
        // The time is set explicitly, so rewrites lie 10 seconds apart however quickly the test
        // runs.
        ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "icon-parent");
    auto* icon = new IconBitmap(frame, wxID_ANY, wxPoint(0, 0), wxSize(24, 24), path);
    // Black above and white below, so a missing picture shows as white at the pixel sampled in the
    // lower part.
    icon->m_topColour = *wxBLACK;
    icon->m_bottomColour = *wxWHITE;
    const auto middle = [icon] {
        wxBitmap target(24, 24, 24);
        {
            // The inner scope ends the DC and releases the bitmap before it is converted to an
            // image.
            wxMemoryDC dc(target);
            icon->drawOn(dc, wxSize(24, 24));
        }
        const wxImage image = target.ConvertToImage();
        return wxColour(image.GetRed(12, 20), image.GetGreen(12, 20), image.GetBlue(12, 20));
    };
    const time_t start = 1700000000;
    writePicture(wxColour(0, 200, 0), start);
    EXPECT_EQ(middle(), wxColour(0, 200, 0));
    // Repainting with the file unchanged must give the same colour again.
    EXPECT_EQ(middle(), wxColour(0, 200, 0));
    writePicture(wxColour(0, 0, 200), start + 10);
    EXPECT_EQ(middle(), wxColour(0, 0, 200));

    const wxString other = dir.file("other.png");
    // The copy is taken while the file is blue. The original then turns red, so the two paths give
    // different colours and a picture kept for the wrong path would show.
    ASSERT_TRUE(wxCopyFile(path, other));
    writePicture(wxColour(200, 0, 0), start + 20);
    icon->m_path = other;
    EXPECT_EQ(middle(), wxColour(0, 0, 200));
    icon->m_path = path;
    // Going back to the first path must show its new red, not the blue last drawn from it.
    EXPECT_EQ(middle(), wxColour(200, 0, 0));

    ASSERT_TRUE(wxRemoveFile(path));
    // With the file gone the kept picture must not be used, so the white lower colour shows.
    EXPECT_EQ(middle(), *wxWHITE);
    frame->Destroy();
}

TEST_F(InfoWindowTest, IconsStraddleTheTitleBandAndIgnoreClicks)
{
    InfoWindow* w = open("Warning", "icons", INFO_WINDOW_WARNING_NOTICE);
    ASSERT_NE(w, nullptr);
    std::vector<IconBitmap*> icons;
    for (wxWindow* child : w->GetChildren())
        if (auto* icon = dynamic_cast<IconBitmap*>(child))
            icons.push_back(icon);
    ASSERT_EQ(icons.size(), 2u);
    const wxRect title = w->getTitleText()->GetRect();
    // The icon starts 14 rows above the title's bottom edge, so 14 of its 24 rows lie over the
    // title and 10 below it.
    EXPECT_EQ(icons[0]->GetPosition(), wxPoint(4, title.y + title.height - 14));
    // With a title 284 wide starting at 0, the icon starts at 255 and ends at 279, which leaves 5
    // pixels to the right edge.
    EXPECT_EQ(icons[1]->GetPosition(), wxPoint(title.x + title.width - 29, title.y + title.height - 14));
    EXPECT_EQ(icons[0]->GetSize(), wxSize(24, 24));
    EXPECT_TRUE(icons[0]->m_path.EndsWith("ul-warning-l.png"));
    EXPECT_TRUE(icons[1]->m_path.EndsWith("quorlogo-icon-24.png"));

    // Top band rows 0..13 in the title colour, the rest white; the picture's opaque middle over them.
    wxBitmap target(24, 24, 24);
    {
        wxMemoryDC dc(target);
        icons[0]->drawOn(dc, wxSize(24, 24));
    }
    const wxImage image = target.ConvertToImage();
    const wxColour band = w->getTitleBackground();
    // (The outermost rows and columns are the outlines' half-covered edges.)
    EXPECT_EQ(wxColour(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1)), band);
    EXPECT_EQ(wxColour(image.GetRed(1, 12), image.GetGreen(1, 12), image.GetBlue(1, 12)), band);
    EXPECT_EQ(wxColour(image.GetRed(0, 14), image.GetGreen(0, 14), image.GetBlue(0, 14)), *wxWHITE);
    EXPECT_EQ(wxColour(image.GetRed(22, 22), image.GetGreen(22, 22), image.GetBlue(22, 22)), *wxWHITE);
    EXPECT_EQ(wxColour(image.GetRed(12, 20), image.GetGreen(12, 20), image.GetBlue(12, 20)), wxColour(240, 176, 32));

    // A missing picture leaves the bands.
    icons[0]->m_path = "/nonexistent/none.png";
    {
        // Draws over the same bitmap on purpose: if the bands did not cover the whole area, the
        // old picture would still show at the sampled pixel.
        wxMemoryDC dc(target);
        icons[0]->drawOn(dc, wxSize(24, 24));
    }
    const wxImage bands = target.ConvertToImage();
    EXPECT_EQ(wxColour(bands.GetRed(12, 20), bands.GetGreen(12, 20), bands.GetBlue(12, 20)), *wxWHITE);

    for (int i = 0; i < 3; ++i)
        step(w);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    icons[0]->GetEventHandler()->ProcessEvent(click);
    // A click on the message label would have switched the window to disappearing; one on an icon
    // must change nothing.
    EXPECT_EQ(w->getState(), InfoWindow::STATE_APPEARING);
}

// A parent that reaches past the screen's bottom-right corner, and texts longer than a screen
// line: each notice lies wholly within the work area of the display, its long text over
// several lines, as the X server places it once it holds.
TEST_F(InfoWindowTest, NoticesOfAParentPastTheBottomRightStandWithinTheWorkArea)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    // On a work area of 1280 x 800 at the origin, the corner is (1159, 709), so a frame of 400 x
    // 300 reaches far past both edges.
    const wxPoint corner(area.GetRight() - 120, area.GetBottom() - 90);
    auto* parent = new wxFrame(nullptr, wxID_ANY, "infowin-parent", corner, wxSize(400, 300));
    parent->Show();
    EventPump::forMs(50);
    wxString paragraph;
    // Thirty pieces of 24 characters make one run of 720 without a line break, so the window has
    // to wrap it itself.
    for (int i = 0; i < 30; ++i)
        paragraph += wxString::Format("part%02d of a long notice ", i);
    struct Case
    {
        const char* what;
        wxString message;
    };
    const Case cases[] = {
        {"a saved file", "Config file has been saved\n/home/tuner/.local/share/tunebench/QUOR_Files/"
                         "config_1.4.00-2027.01.02-09.57.22.quorcfg"},
        {"a paragraph", "Validation warnings:\n" + paragraph},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        InfoWindow::showInfo(parent, "Information", c.message, INFO_WINDOW_INFORMATION_NOTICE, 5000, 1);
        InfoWindow* w = InfoWindow::findOpen(c.message, INFO_WINDOW_INFORMATION_NOTICE);
        ASSERT_NE(w, nullptr);
        w->getTimer().Stop();
        // The work area excludes panels and docks, so it can be smaller than the full screen used
        // in the other tests.
        EXPECT_EQ(w->getArea(), area);
        for (int i = 0; i < 60 && w->getState() != InfoWindow::STATE_HOLDING; ++i)
            step(w);
        ASSERT_EQ(w->getState(), InfoWindow::STATE_HOLDING);
        const wxString probe = wxString::Format("infowin-probe-place-%d", n++);
        w->SetTitle(probe);
        int x = 0, y = 0;
        // Both coordinates must agree before the position is judged, as the X server may still
        // report an earlier place.
        EventPump::until([&] { return xPosition(probe, x, y) && x == w->getX() && y == w->getCurrentY(); }, 3000);
        ASSERT_TRUE(xPosition(probe, x, y));
        const wxRect placed(wxPoint(x, y), w->GetSize());
        EXPECT_TRUE(area.Contains(placed)) << placed.x << "," << placed.y << " " << placed.width << "x"
                                            << placed.height << " in " << area.width << "x" << area.height;
        const wxSize text = w->getMessageText()->GetSize();
        EXPECT_LE(text.x + 24, w->GetClientSize().x) << "the message is cut";
        // The first notice is still open when the second is placed, so the width limit and the
        // containment have to hold with both on the screen.
        EXPECT_LE(w->GetSize().x, area.width);
    }
    // The paragraph went over lines rather than past the screen's edge.
    InfoWindow* paragraphWindow = InfoWindow::findOpen(cases[1].message, INFO_WINDOW_INFORMATION_NOTICE);
    ASSERT_NE(paragraphWindow, nullptr);
    // The heading takes one line by its own line break, so three lines mean that the paragraph
    // wrapped at least once.
    EXPECT_GE(paragraphWindow->getMessageText()->GetSize().y, 3 * paragraphWindow->getMessageText()->GetCharHeight());
    parent->Destroy();
    EventPump::forMs(30);
}
