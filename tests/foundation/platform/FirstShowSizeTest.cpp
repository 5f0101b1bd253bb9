// Top-level windows shown for the first time under a window manager (openbox on the test's own
// 1280 x 800 screen), each case the first window of its process, as the toolkit learns the
// manager's frame only then: the inside keeps the room its content needs, also against the
// manager's late answers while the window settles, the content is never laid out lower than
// that, the toolkit has nothing to complain about, and what the window is sized to afterwards
// stays.
#include "foundation/platform/FirstShowSize.h"

#include "support/EventPump.h"
#include "support/HeldWindowManager.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/XWindowOf.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <gtk/gtk.h>


#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// A column of buttons: given less than its least height, the toolkit squeezes the buttons and
// complains of them.
wxPanel* buttonColumn(wxWindow* parent, int rows)
{
    auto* panel = new wxPanel(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < rows; ++i)
        column->Add(new wxButton(panel, wxID_ANY, "A button with a long label " + std::to_string(i)), 0,
                    wxEXPAND | wxALL, 4);
    panel->SetSizer(column);
    return panel;
}

std::string complaintsIn(const std::string& err)
{
    std::istringstream in(err);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
            lines += line + "\n";
    return lines;
}

// The smallest size the part was laid out at.
struct LowestSize
{
    wxSize lowest{INT_MAX, INT_MAX};

    explicit LowestSize(wxWindow* part)
    {
        part->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            lowest.x = std::min(lowest.x, event.GetSize().x);
            lowest.y = std::min(lowest.y, event.GetSize().y);
            event.Skip();
        });
    }
};

// Shows the window for the first time and waits until the manager has framed it and it has
// settled there.
void showFramed(wxTopLevelWindow* window)
{
    auto shown = std::make_shared<bool>(false);
    window->Bind(wxEVT_SHOW, [shown](wxShowEvent& event) {
        *shown = *shown || event.IsShown();
        event.Skip();
    });
    window->Show();
    EventPump::until([&] { return *shown && (window->GetSize() - window->GetClientSize()).y > 0; }, 10000);
    EventPump::until([&] { return !FirstShowSize::settling(window->GetHandle()); }, 10000);
    EventPump::forMs(100);
}

struct ShowCase
{
    const char* what;
    bool dialog;
    // Its fitted size made its minimum before the show, as some windows do.
    bool fittedMinimum;
};

void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.what;
}

const ShowCase kShowCases[] = {
    {"Frame", false, false},
    {"Dialog", true, false},
    {"FrameWithItsFittedSizeAsMinimum", false, true},
    {"DialogWithItsFittedSizeAsMinimum", true, true},
};

class FirstShowSizeTest : public ::testing::TestWithParam<ShowCase>
{
protected:
    void SetUp() override { FirstShowSize::install(); }
};

TEST_P(FirstShowSizeTest, TheInsideKeepsItsContentsRoomThroughTheFirstShowAndThenFollowsTheUser)
{
    const ShowCase& c = GetParam();
    wxTopLevelWindow* window = nullptr;
    if (c.dialog)
        window = new wxDialog(nullptr, wxID_ANY, "First show", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    else
        window = new wxFrame(nullptr, wxID_ANY, "First show");
    wxPanel* content = buttonColumn(window, 8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND);
    window->SetSizer(top);
    window->Fit();
    if (c.fittedMinimum)
        window->SetMinSize(window->GetSize());
    window->Move(100, 100);
    const wxSize need = top->GetMinSize();
    LowestSize laidOut(content);

    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        showFramed(window);
    }
    const wxSize frame = window->GetSize() - window->GetClientSize();
    ASSERT_GT(frame.y, 0) << "the window manager framed nothing";
    const wxSize inside = window->GetClientSize();
    EXPECT_GE(inside.x, need.x);
    EXPECT_GE(inside.y, need.y);
    EXPECT_GE(laidOut.lowest.x, need.x) << "laid out narrower than it needs";
    EXPECT_GE(laidOut.lowest.y, need.y) << "laid out lower than it needs";
    EXPECT_EQ(complaintsIn(TempDir::readText(scratch.file("stderr.txt"))), "");

    // The user makes it 60 pixels lower, as the manager would pass it on.
    const wxSize asked = window->GetSize() - wxSize(0, 60);
    window->SetSize(asked);
    EventPump::until([&] { return window->GetSize().y <= asked.y || window->GetClientSize().y <= need.y; }, 3000);
    EventPump::forMs(500);
    if (c.fittedMinimum)
    {
        EXPECT_GE(window->GetClientSize().y, need.y) << "the minimum no longer holds the content";
    }
    else
    {
        EXPECT_EQ(window->GetSize(), asked) << "the user's size did not stay";
    }
    window->Destroy();
    EventPump::forMs(20);
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstShowSizeTest, ::testing::ValuesIn(kShowCases),
                         [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.what); });

// The user sizes the window's inside through the window manager, as a drag ends; whether the
// request was sent.
bool resizeThroughX(wxTopLevelWindow* window, const wxSize& inside)
{
    const unsigned long id = xWindowOf(window);
    if (id == 0)
        return false;
    const std::string command = "xdotool windowsize " + std::to_string(id) + " " + std::to_string(inside.x) + " " +
                                std::to_string(inside.y) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct PlainCase
{
    const char* what;
    bool dialog;
    // Made as tall as the work area around content taller than the screen.
    bool tallerThanTheScreen;
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.what;
}

const PlainCase kPlainCases[] = {
    {"Frame", false, false},
    {"Dialog", true, false},
    {"FrameTallerThanTheScreen", false, true},
    {"DialogTallerThanTheScreen", true, true},
};

class FirstShowSizePlainWindowTest : public ::testing::TestWithParam<PlainCase>
{
protected:
    // Once, as the program does before its first window; nothing is asked of the window itself.
    void SetUp() override { FirstShowSize::install(); }
};

// A window made the ordinary way, with no call of ours on it: its first show gives its inside
// the room its content needs, or all the work area has; afterwards the sizes the user gives it
// through the window manager stay, lower than the content too.
TEST_P(FirstShowSizePlainWindowTest, TheFirstShowKeepsTheContentsRoomAndTheUsersSizesStay)
{
    const PlainCase& c = GetParam();
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxPoint place = c.tallerThanTheScreen ? area.GetPosition() : wxPoint(100, 100);
    const wxSize size = c.tallerThanTheScreen ? wxSize(400, area.height) : wxDefaultSize;
    wxTopLevelWindow* window = nullptr;
    if (c.dialog)
        window = new wxDialog(nullptr, wxID_ANY, "Plain", place, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    else
        window = new wxFrame(nullptr, wxID_ANY, "Plain", place, size);
    wxPanel* content = nullptr;
    if (c.tallerThanTheScreen)
    {
        content = new wxPanel(window);
        content->SetMinSize(wxSize(300, area.height + 200));
    }
    else
        content = buttonColumn(window, 8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND);
    window->SetSizer(top);
    if (!c.tallerThanTheScreen)
        window->Fit();
    const wxSize need = top->GetMinSize();
    LowestSize laidOut(content);

    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        showFramed(window);
    }
    ASSERT_FALSE(FirstShowSize::settling(window->GetHandle())) << "the first show never settled";
    const wxSize frame = window->GetSize() - window->GetClientSize();
    ASSERT_GT(frame.y, 0) << "the window manager framed nothing";
    const wxSize room(std::min(need.x, area.width - frame.x), std::min(need.y, area.height - frame.y));
    const wxSize inside = window->GetClientSize();
    EXPECT_GE(inside.x, room.x);
    EXPECT_GE(inside.y, room.y);
    EXPECT_GE(laidOut.lowest.x, room.x) << "laid out narrower than it has room for";
    EXPECT_GE(laidOut.lowest.y, room.y) << "laid out lower than it has room for";
    EXPECT_EQ(content->GetSize(), inside);
    const wxRect onScreen = window->GetScreenRect();
    EXPECT_TRUE(area.Contains(onScreen)) << onScreen.x << "," << onScreen.y << " " << onScreen.width << "x"
                                         << onScreen.height;
    EXPECT_EQ(complaintsIn(TempDir::readText(scratch.file("stderr.txt"))), "");

    // Two sizes from the user, the second lower than the first and than the content: the fitted
    // window larger, then 60 pixels lower than it was; the tall one half the screen, then less.
    const wxSize first = c.tallerThanTheScreen ? wxSize(inside.x + 50, area.height / 2) : inside + wxSize(100, 80);
    const wxSize second = c.tallerThanTheScreen ? wxSize(inside.x, area.height / 2 - 100) : inside - wxSize(0, 60);
    for (const wxSize& asked : {first, second})
    {
        SCOPED_TRACE(testing::Message() << "asked " << asked.x << "x" << asked.y);
        ASSERT_TRUE(resizeThroughX(window, asked)) << "xdotool could not size the window";
        EventPump::until([&] { return window->GetClientSize() == asked; }, 3000);
        EventPump::forMs(700);
        EXPECT_EQ(window->GetClientSize(), asked) << "the user's size did not stay";
        EXPECT_EQ(content->GetSize(), asked) << "the content was not laid out in the user's size";
    }
    window->Destroy();
    EventPump::forMs(20);
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstShowSizePlainWindowTest, ::testing::ValuesIn(kPlainCases),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.what); });

struct LateAnswerCase
{
    const char* what;
    // The manager makes the window lower once it has settled, as a user's drag does; or while
    // it settles, as a late answer to an earlier size does.
    bool settled;
};

void PrintTo(const LateAnswerCase& c, std::ostream* os)
{
    *os << c.what;
}

const LateAnswerCase kLateAnswerCases[] = {
    {"WhileItSettles", false},
    {"OnceItHasSettled", true},
};

class FirstShowSizeManagerTest : public ::testing::TestWithParam<LateAnswerCase>
{
protected:
    void SetUp() override { FirstShowSize::install(); }
};

// The window manager makes the window 60 pixels lower than its content needs, asked from
// outside the toolkit: while the window settles that is taken back before the content is laid
// out there; once it has settled, it is what the user wants.
TEST_P(FirstShowSizeManagerTest, ASizeTheManagerGivesIsTakenBackOnlyWhileTheWindowSettles)
{
    const LateAnswerCase& c = GetParam();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Late answer", wxPoint(100, 100), wxDefaultSize);
    wxPanel* content = buttonColumn(frame, 8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND);
    frame->SetSizer(top);
    frame->Fit();
    const wxSize need = top->GetMinSize();
    auto shown = std::make_shared<bool>(false);
    frame->Bind(wxEVT_SHOW, [shown](wxShowEvent& event) {
        *shown = *shown || event.IsShown();
        event.Skip();
    });
    frame->Show();
    ASSERT_TRUE(EventPump::until([&] { return *shown && (frame->GetSize() - frame->GetClientSize()).y > 0; }, 10000))
        << "the window manager framed nothing";
    if (c.settled)
    {
        ASSERT_TRUE(EventPump::until([&] { return !FirstShowSize::settling(frame->GetHandle()); }, 10000));
    }
    else
    {
        ASSERT_TRUE(FirstShowSize::settling(frame->GetHandle()));
    }
    LowestSize laidOut(content);
    const wxSize inside = frame->GetClientSize();
    ASSERT_GE(inside.y, need.y);

    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(frame->GetHandle()));
        gdk_window_resize(native, gdk_window_get_width(native), gdk_window_get_height(native) - 60);
        EventPump::until([&] { return laidOut.lowest.y < INT_MAX; }, 3000);
        EventPump::until([&] { return !FirstShowSize::settling(frame->GetHandle()); }, 10000);
        EventPump::forMs(300);
    }
    if (c.settled)
    {
        EXPECT_EQ(frame->GetClientSize().y, inside.y - 60) << "the user's size did not stay";
    }
    else
    {
        EXPECT_GE(frame->GetClientSize().y, need.y);
        EXPECT_GE(laidOut.lowest.y, need.y) << "laid out lower than it needs";
        EXPECT_EQ(complaintsIn(TempDir::readText(scratch.file("stderr.txt"))), "");
    }
    frame->Destroy();
    EventPump::forMs(20);
}

INSTANTIATE_TEST_SUITE_P(Manager, FirstShowSizeManagerTest, ::testing::ValuesIn(kLateAnswerCases),
                         [](const ::testing::TestParamInfo<LateAnswerCase>& info) {
                             return std::string(info.param.what);
                         });

class FirstShowSizeScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { FirstShowSize::install(); }
};

// As large as the work area, with content that needs more: the learned frame gives it no more
// than the work area, and the content takes all of the inside.
TEST_F(FirstShowSizeScreenTest, AWindowAsLargeAsTheWorkAreaStaysWithinIt)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tall", area.GetPosition(), wxSize(400, area.height));
    auto* content = new wxPanel(frame);
    content->SetMinSize(wxSize(300, area.height + 200));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND);
    frame->SetSizer(top);
    showFramed(frame);
    ASSERT_GT((frame->GetSize() - frame->GetClientSize()).y, 0) << "the window manager framed nothing";
    EXPECT_LE(frame->GetSize().y, area.height);
    EXPECT_EQ(content->GetSize().y, frame->GetClientSize().y);
    frame->Destroy();
    EventPump::forMs(20);
}

std::string sizeText(const wxSize& size)
{
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

struct LateFrameCase
{
    const char* what;
    // Its outer size: as large as the work area, or the size its code gives it.
    bool fillsTheWorkArea;
    wxSize size;
    // That size is its minimum too, as for a window fitted to its content.
    bool sizeIsMinimum;
    // How long after the show the manager tells the frame: in time (0), after the toolkit
    // stopped waiting for it, or seconds after that, as a loaded machine's manager can.
    int heldMs;
};

void PrintTo(const LateFrameCase& c, std::ostream* os)
{
    *os << c.what;
}

const LateFrameCase kLateFrameCases[] = {
    {"AsLargeAsTheWorkAreaAndAtLeastThat", true, wxSize(), true, 1500},
    {"AsLargeAsTheWorkArea", true, wxSize(), false, 1500},
    {"SizedByItsCodeAndAtLeastThat", false, wxSize(500, 350), true, 1500},
    {"SizedByItsCode", false, wxSize(500, 350), false, 1500},
    {"AsLargeAsTheWorkAreaAndAtLeastThatSecondsLate", true, wxSize(), true, 4500},
    {"AsLargeAsTheWorkAreaSecondsLate", true, wxSize(), false, 4500},
    {"SizedByItsCodeAndAtLeastThatSecondsLate", false, wxSize(500, 350), true, 4500},
    {"SizedByItsCodeSecondsLate", false, wxSize(500, 350), false, 4500},
    {"AsLargeAsTheWorkAreaAndAtLeastThatInTime", true, wxSize(), true, 0},
    {"AsLargeAsTheWorkAreaInTime", true, wxSize(), false, 0},
    {"SizedByItsCodeAndAtLeastThatInTime", false, wxSize(500, 350), true, 0},
    {"SizedByItsCodeInTime", false, wxSize(500, 350), false, 0},
};

class FirstShowSizeLateFrameTest : public ::testing::TestWithParam<LateFrameCase>
{
protected:
    void SetUp() override { FirstShowSize::install(); }
};

// The manager tells the frame only after the toolkit has stopped waiting for it and shown the
// window with the frame it guessed, as on a loaded machine, even seconds after the show: the
// window opens as when it is told
// in time, at the size its code gave it (the inside, where that is its minimum too), within the
// work area, and so does its minimum; the content takes the inside.
TEST_P(FirstShowSizeLateFrameTest, TheWindowOpensAtItsSizeWithinTheWorkAreaWhetherTheFrameIsToldInTimeOrLate)
{
    const LateFrameCase& c = GetParam();
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize size = c.fillsTheWorkArea ? wxSize(400, area.height) : c.size;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Told late", area.GetPosition(), size);
    auto* content = new wxPanel(frame);
    content->SetMinSize(wxSize(300, c.fillsTheWorkArea ? area.height + 200 : 200));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND);
    frame->SetSizer(top);
    if (c.sizeIsMinimum)
        frame->SetMinSize(frame->GetSize());
    if (c.heldMs > 0)
    {
        HeldWindowManager manager;
        ASSERT_TRUE(manager.held()) << "no window manager to hold";
        frame->Show();
        EventPump::forMs(c.heldMs);
        manager.release();
    }
    else
        frame->Show();
    ASSERT_TRUE(EventPump::until([&] { return (frame->GetSize() - frame->GetClientSize()).y > 0; }, 10000))
        << "the window manager framed nothing";
    EventPump::until([&] { return !FirstShowSize::settling(frame->GetHandle()); }, 10000);
    EventPump::forMs(1000);
    // A minimum keeps its inside, as at the window's next opening, within the work area.
    const wxSize framed = frame->GetSize() - frame->GetClientSize();
    const wxSize expected = c.sizeIsMinimum
                                ? wxSize(std::min(size.x + framed.x, area.width), std::min(size.y + framed.y, area.height))
                                : size;
    EXPECT_EQ(sizeText(frame->GetSize()), sizeText(expected));
    EXPECT_LE(frame->GetMinSize().y, area.height);
    EXPECT_EQ(sizeText(content->GetSize()), sizeText(frame->GetClientSize()));
    frame->Destroy();
    EventPump::forMs(20);
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstShowSizeLateFrameTest, ::testing::ValuesIn(kLateFrameCases),
                         [](const ::testing::TestParamInfo<LateFrameCase>& info) {
                             return std::string(info.param.what);
                         });

// Larger than its content, as a size the program restores: it keeps that outer size.
TEST_F(FirstShowSizeScreenTest, AWindowLargerThanItsContentKeepsItsOuterSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Restored", wxPoint(100, 100), wxSize(600, 400));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(buttonColumn(frame, 3), 0, wxEXPAND);
    frame->SetSizer(top);
    ASSERT_LT(top->GetMinSize().y, 300) << "the content would fill the window";
    showFramed(frame);
    ASSERT_GT((frame->GetSize() - frame->GetClientSize()).y, 0) << "the window manager framed nothing";
    EXPECT_EQ(frame->GetSize(), wxSize(600, 400));
    frame->Destroy();
    EventPump::forMs(20);
}

// A window of a kind, with a few buttons: resizable ones get openbox's bottom handle, a frame
// four pixels higher than the others'.
wxTopLevelWindow* windowOfKind(bool dialog, bool resizable, const wxString& title)
{
    long style = dialog ? wxDEFAULT_DIALOG_STYLE : wxDEFAULT_FRAME_STYLE;
    style = resizable ? style | wxRESIZE_BORDER : style & ~wxRESIZE_BORDER;
    wxTopLevelWindow* window = nullptr;
    if (dialog)
        window = new wxDialog(nullptr, wxID_ANY, title, wxPoint(100, 100), wxDefaultSize, style);
    else
        window = new wxFrame(nullptr, wxID_ANY, title, wxPoint(100, 100), wxDefaultSize, style);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(buttonColumn(window, 3), 1, wxEXPAND);
    window->SetSizer(top);
    top->Fit(window);
    top->SetSizeHints(window);
    return window;
}

struct OtherFrameCase
{
    const char* what;
    bool dialog;
    bool resizable;
    // The window shown before it, of the other frame height.
    bool beforeDialog;
    bool beforeResizable;
};

void PrintTo(const OtherFrameCase& c, std::ostream* os)
{
    *os << c.what;
}

const OtherFrameCase kOtherFrameCases[] = {
    {"ResizableFrameAfterAFixedDialog", false, true, true, false},
    {"ResizableDialogAfterAFixedDialog", true, true, true, false},
    {"FixedFrameAfterAResizableDialog", false, false, true, true},
    {"FixedDialogAfterAResizableFrame", true, false, false, true},
};

class FirstShowSizeOtherFrameTest : public ::testing::TestWithParam<OtherFrameCase>
{
protected:
    void SetUp() override { FirstShowSize::install(); }

    // Opens a window of the other frame first, as a user opens one window after another.
    void openTheOtherKind()
    {
        const OtherFrameCase& c = GetParam();
        wxTopLevelWindow* before = windowOfKind(c.beforeDialog, c.beforeResizable, "Before");
        showFramed(before);
        before->Destroy();
        EventPump::forMs(100);
    }
};

// Sized by its outer size, 500 x 350, the window opens at that size and at the same inside
// each time, the first time after a window of another frame as the second.
TEST_P(FirstShowSizeOtherFrameTest, AWindowSizedByItsOuterSizeOpensAtTheSameSizesTwice)
{
    const OtherFrameCase& c = GetParam();
    openTheOtherKind();
    wxSize inside[2];
    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE(testing::Message() << "opening " << time + 1);
        wxTopLevelWindow* window = windowOfKind(c.dialog, c.resizable, "Sized");
        window->SetSize(500, 350);
        showFramed(window);
        ASSERT_GT((window->GetSize() - window->GetClientSize()).y, 0) << "the window manager framed nothing";
        EXPECT_EQ(window->GetSize(), wxSize(500, 350));
        inside[time] = window->GetClientSize();
        EXPECT_EQ(window->GetChildren().front()->GetSize(), inside[time]) << "the content was not laid out there";
        window->Destroy();
        EventPump::forMs(100);
    }
    EXPECT_EQ(inside[0], inside[1]);
}

// Sized by its inside, 400 x 225, the window keeps that inside at both openings.
TEST_P(FirstShowSizeOtherFrameTest, AWindowSizedByItsInsideOpensAtTheSameSizesTwice)
{
    const OtherFrameCase& c = GetParam();
    openTheOtherKind();
    wxSize outer[2];
    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE(testing::Message() << "opening " << time + 1);
        wxTopLevelWindow* window = windowOfKind(c.dialog, c.resizable, "Sized");
        window->SetClientSize(400, 225);
        showFramed(window);
        ASSERT_GT((window->GetSize() - window->GetClientSize()).y, 0) << "the window manager framed nothing";
        EXPECT_EQ(window->GetClientSize(), wxSize(400, 225));
        outer[time] = window->GetSize();
        window->Destroy();
        EventPump::forMs(100);
    }
    EXPECT_EQ(outer[0], outer[1]);
}

// The user sizes the window through the X server once its frame is known, while it still
// settles or after: that size stays.
TEST_P(FirstShowSizeOtherFrameTest, AUsersSizeThroughXStaysWhileTheWindowSettlesAndAfter)
{
    const OtherFrameCase& c = GetParam();
    for (const bool settled : {false, true})
    {
        SCOPED_TRACE(settled ? "after it settled" : "while it settles");
        openTheOtherKind();
        wxTopLevelWindow* window = windowOfKind(c.dialog, c.resizable, "Sized");
        window->SetSize(500, 350);
        auto shown = std::make_shared<bool>(false);
        window->Bind(wxEVT_SHOW, [shown](wxShowEvent& event) {
            *shown = *shown || event.IsShown();
            event.Skip();
        });
        window->Show();
        // Framed by the manager's own frame, not the toolkit's guess of it.
        auto managersOuter = [&] {
            GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
            GdkRectangle rect{0, 0, 0, 0};
            if (native != nullptr)
                gdk_window_get_frame_extents(native, &rect);
            return wxSize(rect.width, rect.height);
        };
        ASSERT_TRUE(EventPump::until(
            [&] {
                return *shown && (window->GetSize() - window->GetClientSize()).y > 0 &&
                       window->GetSize() == wxSize(500, 350) && managersOuter() == window->GetSize();
            },
            10000))
            << "the window did not open framed at its size";
        if (settled)
            ASSERT_TRUE(EventPump::until([&] { return !FirstShowSize::settling(window->GetHandle()); }, 10000));
        else
            ASSERT_TRUE(FirstShowSize::settling(window->GetHandle()));
        if (!c.resizable)
        {
            window->Destroy();
            EventPump::forMs(100);
            continue;
        }
        const wxSize asked = window->GetClientSize() + wxSize(60, 40);
        ASSERT_TRUE(resizeThroughX(window, asked)) << "xdotool could not size the window";
        EventPump::until([&] { return window->GetClientSize() == asked; }, 3000);
        EventPump::until([&] { return !FirstShowSize::settling(window->GetHandle()); }, 10000);
        EventPump::forMs(300);
        EXPECT_EQ(window->GetClientSize(), asked) << "the user's size did not stay";
        window->Destroy();
        EventPump::forMs(100);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstShowSizeOtherFrameTest, ::testing::ValuesIn(kOtherFrameCases),
                         [](const ::testing::TestParamInfo<OtherFrameCase>& info) {
                             return std::string(info.param.what);
                         });
} // namespace

// Work asked for once a window is on the screen: not while it waits for its first show, which
// under a window manager waits for the manager's answer, however long the program's own events
// take meanwhile; at its first map, with the window mapped then; at once for a window on the
// screen already; never for a window that goes before it was shown.
TEST_F(FirstShowSizeScreenTest, WorkForAWindowOnTheScreenWaitsForItsFirstMap)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Waited for", wxPoint(100, 100), wxSize(300, 200));
    auto* widget = static_cast<GtkWidget*>(frame->GetHandle());
    int runs = 0;
    bool mappedAtRun = false;
    FirstShowSize::whenOnScreen(widget, [&] {
        ++runs;
        mappedAtRun = gtk_widget_get_mapped(widget);
    });
    EventPump::forMs(200);
    EXPECT_EQ(runs, 0) << "ran for a window never shown";
    frame->Show();
    EXPECT_TRUE(EventPump::until([&] { return runs > 0; }, 10000)) << "never ran";
    EXPECT_TRUE(mappedAtRun) << "ran before the window was on the screen";
    EventPump::forMs(200);
    EXPECT_EQ(runs, 1) << "ran again at a later event";

    int onScreen = 0;
    FirstShowSize::whenOnScreen(widget, [&] { ++onScreen; });
    EXPECT_EQ(onScreen, 1) << "waited although the window was on the screen";
    frame->Destroy();
    EventPump::forMs(20);

    auto* gone = new wxFrame(nullptr, wxID_ANY, "Gone", wxPoint(100, 100), wxSize(300, 200));
    int goneRuns = 0;
    FirstShowSize::whenOnScreen(gone->GetHandle(), [&] { ++goneRuns; });
    gone->Destroy();
    EventPump::forMs(200);
    EXPECT_EQ(goneRuns, 0);
}
