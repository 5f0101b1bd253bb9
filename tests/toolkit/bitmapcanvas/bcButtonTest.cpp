/*
 * Builds buttons on a parent panel and compares their sizes, pixels, state bits and posted clicks
 * with fixed values. Drawing tests read a button's own image straight after a call, so they need
 * no visible window. State tests push mouse or key events into a button's handlers, while the last
 * two tests show the frame and drive it through the real pointer and keyboard. The panel's handler
 * appends the id of a click to one shared list, which tests read only after running the event
 * loop, so that queued clicks have arrived.
 */
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace CanvasProbes;

namespace
{
// Gives the null colour when there is no usable image or the point lies past the right or bottom
// edge. Only those upper bounds are tested, so x and y must not be negative. Reading the alpha
// also needs an image with an alpha channel.
wxColour pixel(const bcButton* button, int x, int y)
{
    const wxImage* image = button->getImage();
    if (!image || !image->IsOk() || x >= image->GetWidth() || y >= image->GetHeight())
        return wxNullColour;
    return wxColour(image->GetRed(x, y), image->GetGreen(x, y), image->GetBlue(x, y), image->GetAlpha(x, y));
}

// Adds 1 for a pixel that matches and 0 for one that does not. A missing image ends the outer loop
// at once and counts as 0, so an expected count of 0 says little unless another check shows that
// something was drawn.
int countPixels(const bcButton* button, const std::function<bool(const wxColour&)>& match)
{
    const wxImage* image = button->getImage();
    int n = 0;
    for (int y = 0; image && y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x)
            n += match(pixel(button, x, y));
    return n;
}

wxImage blueSquare()
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 255);
    // Adds a fully opaque alpha channel, which a freshly made wxImage lacks.
    image.InitAlpha();
    return image;
}

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme has to be in place before a button is drawn, since the tests compare shades
        // that come from it.
        BitmapCanvasParentBase::initDefaultTheme();
        m_frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(60, 300), wxSize(400, 200), wxBORDER_NONE);
        m_panel = new bcParentPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
        // Command events travel up from the button to its panel, so one handler sees the clicks of
        // all buttons, in order of arrival.
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_clicks.push_back(e.GetId()); });
    }
    void TearDown() override
    {
        // Destroying a top-level window only schedules its deletion. The loop then runs briefly so
        // that the deletion can happen while the fixture captured by the click handler still
        // exists.
        m_frame->Destroy();
        EventPump::forMs(20);
    }
    void show()
    {
        m_frame->Show();
        m_frame->Raise();
        // Waits up to three seconds for the panel to appear, then a little longer so that pending
        // paint and layout events are handled before the pointer is used.
        EventPump::until([this] { return m_panel->IsShownOnScreen(); }, 3000);
        EventPump::forMs(100);
    }
    // Straight to the button's handlers, as the canvas would queue them.
    static void send(bcButton* button, wxEventType type)
    {
        // ProcessEvent runs the handlers before it returns, so the state can be checked on the
        // next line. The event carries no pointer position of its own.
        wxMouseEvent event(type);
        button->ProcessEvent(event);
    }
    static void sendKey(bcButton* button, wxEventType type, int code)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        button->ProcessEvent(event);
    }

    ShippedProgramTree m_tree;
    wxFrame* m_frame = nullptr;
    bcParentPanel* m_panel = nullptr;
    std::vector<int> m_clicks;
};
}

TEST_F(ButtonTest, BestSizesFollowTheContent)
{
    auto* empty = new bcButton(m_panel, 1, wxString());
    // The best size measures the content alone, while the default size acts as a floor here: 8 by
    // 8 of content still leaves a button of 80 by 18, and the long label below widens it past 80
    // unless the fixed-size bit is set.
    EXPECT_EQ(empty->getBestSize().GetCeil(), wxSize(8, 8));
    EXPECT_EQ(empty->getSize().GetCeil(), wxSize(80, 18));

    auto* picture = new bcButton(m_panel, 2, blueSquare(), wxDefaultPosition, wxDefaultSize, 0x415);
    // The 16 by 16 picture gets 10 extra columns and 9 extra rows: 16 + 10 = 26 and 16 + 9 = 25.
    EXPECT_EQ(picture->getSize().GetCeil(), wxSize(26, 25));
    EXPECT_TRUE(picture->isAutoSize());

    const wxString longLabel = "a label far too long for eighty pixels";
    auto* grown = new bcButton(m_panel, 3, longLabel);
    auto* fixed = new bcButton(m_panel, 4, longLabel, wxDefaultPosition, wxDefaultSize,
                               bcButton::kStandardStyle | bcButton::BCB_STYLE_FIXED_SIZE);
    EXPECT_GT(grown->getSize().width, 80);
    EXPECT_EQ(fixed->getSize().GetCeil(), wxSize(80, 18));

    auto* plain = new bcButton(m_panel, 5, "Glow", wxDefaultPosition, wxDefaultSize, bcButton::BCB_STYLE_AUTO_SIZE);
    auto* glowing = new bcButton(m_panel, 6, "Glow", wxDefaultPosition, wxDefaultSize,
                                 bcButton::BCB_STYLE_AUTO_SIZE | bcButton::BCB_STYLE_GLOW);
    // The glow adds 6 pixels in both directions. Two buttons with the same label are compared, so
    // the result does not depend on the font's measurements.
    EXPECT_EQ(glowing->getSize().GetCeil(), plain->getSize().GetCeil() + wxSize(6, 6));
}

TEST_F(ButtonTest, TheImageSitsInsideTheFaceAndDropsWhenPressed)
{
    auto* button = new bcButton(m_panel, 2, blueSquare(), wxDefaultPosition, wxDefaultSize, 0x415);
    const wxColour blue(0, 0, 255, 255);
    const struct
    {
        bool pressed;
        // Unpressed, the picture has 4 rows above it and 5 below in a height of 25. Pressed, it
        // moves down one row, so the margins become 5 and 4, while the columns stay put.
        wxPoint topLeft;
    } rows[] = {{false, wxPoint(5, 4)}, {true, wxPoint(5, 5)}};
    for (const auto& r : rows)
    {
        button->setToggled(r.pressed);
        const wxPoint p = r.topLeft;
        // Two opposite corners must be blue and their outer neighbours must not. For the unpressed
        // row that means (5, 4) and (20, 19) inside, with (4, 4), (5, 3) and (21, 19) outside, so
        // a shift of one pixel in any direction fails.
        EXPECT_EQ(pixel(button, p.x, p.y), blue) << r.pressed;
        EXPECT_EQ(pixel(button, p.x + 15, p.y + 15), blue) << r.pressed;
        EXPECT_NE(pixel(button, p.x - 1, p.y), blue) << r.pressed;
        EXPECT_NE(pixel(button, p.x, p.y - 1), blue) << r.pressed;
        EXPECT_NE(pixel(button, p.x + 16, p.y + 15), blue) << r.pressed;
    }
    // The face's outline runs along the half-pixel rectangle (0.5, 0.5, 25, 24).
    button->setToggled(false);
    for (const wxPoint& edge : {wxPoint(12, 0), wxPoint(12, 24), wxPoint(0, 12), wxPoint(25, 12)})
    {
        // A one-pixel line centred on 0.5 fills column 0, and the far side at 0.5 + 25 = 25.5
        // fills column 25. In the same way the rows are 0 and 24. The points sit near the middle
        // of the sides, clear of the corners.
        const wxColour c = pixel(button, edge.x, edge.y);
        EXPECT_GT(c.Alpha(), 200) << edge.x << "," << edge.y;
        EXPECT_LT(c.Red(), 120) << edge.x << "," << edge.y;
    }
}

TEST_F(ButtonTest, TheFaceRunsFromItsColourToAShadeOfIt)
{
    // Default theme: white to lightness 0.6 (153), pressed black to lightness 0.4 (102).
    const struct
    {
        bool pressed;
        int light;
        int dark;
    } rows[] = {{false, 255, 153}, {true, 102, 0}};
    for (const auto& r : rows)
    {
        // The empty label keeps text out of column 40. Both rows place a button on the same spot,
        // which does no harm because the pixels come from the button's own image and not from the
        // screen.
        auto* button = new bcButton(m_panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, 60),
                                    bcButton::BCB_STYLE_TOGGLE);
        button->setToggled(r.pressed);
        int lightest = 0;
        int darkest = 255;
        // Skips three rows at the top and bottom to stay off the outline. The gradient's very ends
        // are therefore not sampled, which the tolerance of 8 allows for. Taking the extremes
        // leaves open which end is the lighter one.
        for (int y = 3; y < 57; ++y)
        {
            const int grey = pixel(button, 40, y).Red();
            lightest = std::max(lightest, grey);
            darkest = std::min(darkest, grey);
        }
        EXPECT_NEAR(lightest, r.light, 8) << r.pressed;
        EXPECT_NEAR(darkest, r.dark, 8) << r.pressed;
    }
}

TEST_F(ButtonTest, ADisabledButtonShowsGreyTextAndAGreySilhouette)
{
    const wxColour disabledText(140, 140, 140, 255);
    auto* button = new bcButton(m_panel, 1, "Disabled", wxDefaultPosition, wxDefaultSize, 0);
    // An exact match counts only pixels fully covered by a letter, as blended edge pixels have
    // other values. That is why the checks ask for more than zero and not for a set number.
    auto isText = [&](const wxColour& c) { return c == disabledText; };
    auto isBlack = [](const wxColour& c) { return c == wxColour(0, 0, 0, 255); };
    EXPECT_EQ(countPixels(button, isText), 0);
    EXPECT_GT(countPixels(button, isBlack), 0);
    button->Enable(false);
    EXPECT_GT(countPixels(button, isText), 0);
    EXPECT_EQ(countPixels(button, isBlack), 0);
    ASSERT_NE(button->getBitmap(false), nullptr) << "the disabled look is the drawing itself";

    auto* picture = new bcButton(m_panel, 2, blueSquare(), wxDefaultPosition, wxDefaultSize, 0x415);
    picture->Enable(false);
    // Without a disabled picture of its own, the button fills the picture's area with one grey.
    // The two points are opposite corners of that area, (5, 4) and (5 + 15, 4 + 15).
    EXPECT_EQ(pixel(picture, 5, 4), wxColour(128, 128, 128, 255));
    EXPECT_EQ(pixel(picture, 20, 19), wxColour(128, 128, 128, 255));
    wxImage own(16, 16);
    own.SetRGB(wxRect(0, 0, 16, 16), 0, 200, 0);
    own.InitAlpha();
    // Set while the button is already disabled, the picture must replace the grey silhouette
    // without another state change.
    picture->setImage(own, bcButton::BCB_IMAGE_DISABLED);
    EXPECT_EQ(pixel(picture, 5, 4), wxColour(0, 200, 0, 255));
}

TEST_F(ButtonTest, StateNamesListTheSetBits)
{
    // Names are compared as whole strings, so the spacing counts too. In the last row, leaving the
    // button clears the pressed bit but keeps the click-start bit.
    const struct
    {
        long style;
        std::vector<wxEventType> events;
        const char* name;
    } rows[] = {
        {0, {}, "BCB_NORMAL"},
        {bcButton::BCB_STYLE_HOVER, {wxEVT_ENTER_WINDOW}, "BCB_HIGHLIGHTED "},
        {bcButton::BCB_STYLE_HOVER, {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN}, "BCB_HIGHLIGHTED BCB_PRESSED BCB_CLICK_START"},
        {bcButton::BCB_STYLE_TOGGLE, {wxEVT_LEFT_DOWN}, "BCB_PRESSED BCB_TOGGLEDBCB_CLICK_START"},
        {0, {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}, "BCB_NORMAL"},
        {0, {wxEVT_LEFT_DOWN, wxEVT_LEAVE_WINDOW}, "BCB_CLICK_START"},
    };
    for (const auto& r : rows)
    {
        auto* button = new bcButton(m_panel, wxID_ANY, "s", wxDefaultPosition, wxDefaultSize, r.style);
        for (wxEventType type : r.events)
            send(button, type);
        EXPECT_EQ(button->getStateName(), r.name) << r.name;
    }
}

TEST_F(ButtonTest, KeysPressAndClickWithoutLatching)
{
    auto* button = new bcButton(m_panel, 31, "k", wxDefaultPosition, wxDefaultSize, bcButton::BCB_STYLE_TOGGLE);
    for (int code : {13, 32, 370})
    {
        sendKey(button, wxEVT_KEY_DOWN, code);
        EXPECT_EQ(button->getButtonState() & bcButton::BCB_PRESSED, bcButton::BCB_PRESSED) << code;
        sendKey(button, wxEVT_KEY_UP, code);
        // A state of 0 after the release shows that a key press does not latch the button,
        // although it has the toggle style.
        EXPECT_EQ(button->getButtonState(), 0) << code;
    }
    // A letter key is sent before the loop runs, so a click caused by it would show up as a fourth
    // id in the list.
    sendKey(button, wxEVT_KEY_DOWN, 'a');
    EventPump::forMs(30);
    EXPECT_EQ(m_clicks, (std::vector<int>{31, 31, 31}));
    EXPECT_FALSE(button->isToggled());
}

TEST_F(ButtonTest, SetToggledFlipsOnlyOnAChange)
{
    auto* button = new bcButton(m_panel, 1, "t", wxDefaultPosition, wxDefaultSize, bcButton::BCB_STYLE_TOGGLE);
    button->setToggled(true);
    EXPECT_EQ(button->getButtonState(), bcButton::BCB_TOGGLED | bcButton::BCB_PRESSED);
    // If the call flipped the state regardless of its argument, this second one would bring it
    // back to 0.
    button->setToggled(true);
    EXPECT_EQ(button->getButtonState(), bcButton::BCB_TOGGLED | bcButton::BCB_PRESSED);
    button->setToggled(false);
    EXPECT_EQ(button->getButtonState(), 0);
    EventPump::forMs(20);
    EXPECT_TRUE(m_clicks.empty());
}

// The pointer through xdotool, over a shown panel.
TEST_F(ButtonTest, ThePointerDrivesTheStateTable)
{
    PointerLock lock;
    auto* push = new bcButton(m_panel, 11, "push", wxPoint(10, 10), wxSize(80, 30), 0);
    auto* toggle = new bcButton(m_panel, 12, "toggle", wxPoint(110, 10), wxSize(80, 30), bcButton::BCB_STYLE_TOGGLE);
    auto* a = new bcButton(m_panel, 13, "a", wxPoint(10, 100), wxSize(80, 30), bcButton::BCB_STYLE_TOGGLE);
    auto* b = new bcButton(m_panel, 14, "b", wxPoint(110, 100), wxSize(80, 30), bcButton::BCB_STYLE_TOGGLE);
    auto* hover = new bcButton(m_panel, 15, "hover", wxPoint(210, 100), wxSize(80, 30), bcButton::BCB_STYLE_HOVER);
    a->setGroup(1);
    b->setGroup(1);
    show();
    // The buttons end at x 290 and y 130, so (300, 180) is bare panel and the test starts with no
    // button under the pointer.
    pointTo(m_panel, wxPoint(300, 180));

    // Press, leave and come back: no click, unpressed from the leaving on.
    pointTo(m_panel, wxPoint(50, 25));
    xdotool("mousedown 1");
    EventPump::forMs(80);
    EXPECT_TRUE(push->getButtonState() & bcButton::BCB_PRESSED);
    // The push button spans rows 10 to 39, so row 60 is off it while the mouse button is still
    // held.
    pointTo(m_panel, wxPoint(50, 60));
    EXPECT_FALSE(push->getButtonState() & bcButton::BCB_PRESSED);
    pointTo(m_panel, wxPoint(50, 25));
    xdotool("mouseup 1");
    EventPump::forMs(80);
    EXPECT_TRUE(m_clicks.empty());

    // A double click is two clicks.
    xdotool("click --repeat 2 --delay 60 1");
    EventPump::forMs(150);
    // The pointer still rests at (50, 25) from the step before, so both ids belong to the push
    // button.
    EXPECT_EQ(m_clicks, (std::vector<int>{11, 11}));

    // A toggle latches on one press and posts on the next.
    m_clicks.clear();
    clickAt(m_panel, wxPoint(150, 25));
    EXPECT_TRUE(toggle->isToggled());
    EXPECT_TRUE(m_clicks.empty());
    clickAt(m_panel, wxPoint(150, 25));
    EXPECT_FALSE(toggle->isToggled());
    EXPECT_EQ(m_clicks, (std::vector<int>{12}));

    // One group on one canvas: latching b releases a.
    clickAt(m_panel, wxPoint(50, 115));
    EXPECT_TRUE(a->isToggled());
    clickAt(m_panel, wxPoint(150, 115));
    EXPECT_TRUE(b->isToggled());
    EXPECT_FALSE(a->isToggled());

    // Hovering highlights; disabling clears it.
    pointTo(m_panel, wxPoint(250, 115));
    EXPECT_TRUE(hover->getButtonState() & bcButton::BCB_HIGHLIGHTED);
    // The pointer is still over the button, so the highlight has to be cleared by disabling it and
    // not by a leave event.
    hover->Enable(false);
    EXPECT_FALSE(hover->getButtonState() & bcButton::BCB_HIGHLIGHTED);
    pointTo(m_panel, wxPoint(300, 180));
}

TEST_F(ButtonTest, TheFocusedButtonTakesTheKeys)
{
    PointerLock lock;
    auto* button = new bcButton(m_panel, 21, "keys", wxPoint(10, 10), wxSize(80, 30), 0);
    show();
    // Typed keys go to whichever window has the X focus, so the test stops here if the frame
    // cannot get it. Only then is the focus given to the button inside.
    ASSERT_TRUE(focusFrame(m_frame));
    button->SetFocus();
    EventPump::forMs(50);
    for (const char* name : {"Return", "space", "KP_Enter"})
        key(name);
    key("a");
    EventPump::forMs(100);
    EXPECT_EQ(m_clicks, (std::vector<int>{21, 21, 21}));
}
