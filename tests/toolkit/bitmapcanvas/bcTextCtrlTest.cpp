#include "toolkit/bitmapcanvas/bcTextCtrl.h"

#include "ControlsTestSupport.h"

#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <chrono>

using namespace ControlsTestSupport;

namespace
{
// A field at (10, 10) on a host frame that holds the X keyboard focus, so that xdotool's keys
// reach the native control.
class TextCtrlTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_TRUE(CanvasProbes::focusFrame(m_frame->frame));
    }
    bcTextCtrl* makeField(const wxString& text = wxString())
    {
        auto* field = new bcTextCtrl(host(), 31, text, wxPoint(10, 10));
        EventPump::forMs(30);
        return field;
    }
    void focusField(bcTextCtrl* field)
    {
        clickThroughRouter(wxPoint(12, 20));
        EventPump::until([field] { return field->HasFocus() && field->isCaretBlinking(); }, 1000);
        EventPump::until([field] { return wxWindow::FindFocus() == field->getNativeControl(); }, 1000);
    }
    // The caret is lit at once by a poll that sees it move.
    static bool caretAt(const bcTextCtrl& field, int x)
    {
        for (int y : {4, 10, 17})
            if (!isColour(pixelOf(field, x, y), 0, 0, 0, 40))
                return false;
        return true;
    }
};

int darkestColumnRight(const bcTextCtrl& field)
{
    int right = -1;
    // Columns 0 and 79 are the border.
    for (int x = 1; x < 79; ++x)
        for (int y = 6; y < 15; ++y)
            if (pixelOf(field, x, y).r < 80 && pixelOf(field, x, y).a == 255)
                right = x;
    return right;
}
}

TEST_F(TextCtrlTest, TheDefaultFieldPlacesTextAndCaret)
{
    bcTextCtrl* field = makeField();
    EXPECT_EQ(field->getSize().GetCeil(), wxSize(80, 20));
    EXPECT_EQ(field->textOriginX(), 3);
    EXPECT_EQ(field->textBaseline(), 14);
    EXPECT_EQ(field->getBlinkInterval(), 500);
    EXPECT_FALSE(field->isCaretVisible());
    EXPECT_FALSE(caretAt(*field, 3));
    // The native control is mapped, but nowhere on the host's client area.
    wxTextCtrl* native = field->getNativeControl();
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(native->IsShown());
    EXPECT_FALSE(wxRect(host()->GetClientSize()).Intersects(native->GetRect()));
}

TEST_F(TextCtrlTest, TypedTextIsMirroredAndPosted)
{
    bcTextCtrl* field = makeField();
    focusField(field);
    ASSERT_TRUE(field->HasFocus());
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 30 abc"));
    EventPump::until([field] { return field->getValue() == "abc"; }, 2000);
    EXPECT_EQ(field->getValue(), "abc");
    const auto updates = postedOf(wxEVT_COMMAND_TEXT_UPDATED);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[2].id, 31);
    EXPECT_EQ(updates[2].text, "abc");

    m_posted.clear();
    field->setValue("xyz");
    EventPump::forMs(60);
    EXPECT_EQ(field->getValue(), "xyz");
    EXPECT_EQ(field->getNativeControl()->GetValue(), "xyz");
    EXPECT_TRUE(postedOf(wxEVT_COMMAND_TEXT_UPDATED).empty());
}

TEST_F(TextCtrlTest, AnEmptyFieldShowsTheCaretAtTheTextOrigin)
{
    bcTextCtrl* field = makeField();
    focusField(field);
    // Focus starts the blink dark; the first tick lights the caret.
    EXPECT_FALSE(field->isCaretVisible());
    EventPump::until([field] { return field->isCaretVisible(); }, 1500);
    ASSERT_TRUE(field->isCaretVisible());
    EXPECT_TRUE(caretAt(*field, 3));
    EXPECT_FALSE(isColour(pixelOf(*field, 3, 3), 0, 0, 0, 40)) << "caret rows start at 4";
    EXPECT_FALSE(isColour(pixelOf(*field, 3, 18), 0, 0, 0, 40)) << "and end before 18";
}

TEST_F(TextCtrlTest, TheCaretBlinksOnlyWhileFocused)
{
    bcTextCtrl* field = makeField("ab");
    EXPECT_FALSE(field->isCaretBlinking());
    EXPECT_FALSE(field->isPolling());
    focusField(field);
    EXPECT_TRUE(field->isCaretBlinking());
    EXPECT_TRUE(field->isPolling());
#ifndef TUNEBENCH_SANITIZED
    using Clock = std::chrono::steady_clock;
    EventPump::until([field] { return field->isCaretVisible(); }, 1500);
    const auto lit = Clock::now();
    EventPump::until([field] { return !field->isCaretVisible(); }, 1500);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lit).count();
    EXPECT_GT(ms, 350);
    EXPECT_LT(ms, 900);
#endif
    host()->setFocusWidget(nullptr);
    EventPump::until([field] { return !field->isCaretBlinking(); }, 1000);
    EXPECT_FALSE(field->isCaretBlinking());
    EXPECT_FALSE(field->isPolling());
    EXPECT_FALSE(field->isCaretVisible());
    EventPump::forMs(600);
    EXPECT_FALSE(field->isCaretVisible());
}

TEST_F(TextCtrlTest, ASelectionIsDrawnInItsColoursWithTheCaretAtTheMovedEnd)
{
    bcTextCtrl* field = makeField();
    focusField(field);
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 30 abcd"));
    EventPump::until([field] { return field->getValue() == "abcd"; }, 2000);
    ASSERT_TRUE(CanvasProbes::key("shift+Left shift+Left"));
    EventPump::until([field] { return field->getSelectionFrom() == 2; }, 1000);
    ASSERT_EQ(field->getSelectionFrom(), 2);
    ASSERT_EQ(field->getSelectionTo(), 4);
    // Band rows 4 to 17 above the glyphs are the selection colour between the two edges.
    const int right = darkestColumnRight(*field);
    bool sawSelection = false;
    bool sawSelectedText = false;
    for (int x = 3; x < 40; ++x)
    {
        sawSelection = sawSelection || isColour(pixelOf(*field, x, 5), 0, 102, 153);
        for (int y = 6; y < 15; ++y)
            sawSelectedText = sawSelectedText || (isColour(pixelOf(*field, x, 5), 0, 102, 153) &&
                                                  isColour(pixelOf(*field, x, y), 255, 255, 255, 20));
    }
    EXPECT_TRUE(sawSelection);
    EXPECT_TRUE(sawSelectedText);
    EXPECT_GT(right, 3) << "the head stays dark on the face";
    EXPECT_FALSE(isColour(pixelOf(*field, 4, 5), 0, 102, 153)) << "the head is not selected";
}

TEST_F(TextCtrlTest, TheCaretStandsAtTheEndTheSelectionMoved)
{
    bcTextCtrl* field = makeField();
    focusField(field);
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 30 abcd"));
    EventPump::until([field] { return field->getValue() == "abcd"; }, 2000);
    // Row 4, the band's first, lies above the glyphs: only the selection and the caret colour it.
    const auto edges = [field](int& firstBlue, int& lastBlue, int& caret)
    {
        firstBlue = lastBlue = caret = -1;
        for (int x = 1; x < 79; ++x)
        {
            const Pixel p = pixelOf(*field, x, 4);
            if (isColour(p, 0, 102, 153))
            {
                firstBlue = firstBlue < 0 ? x : firstBlue;
                lastBlue = x;
            }
            else if (isColour(p, 0, 0, 0, 60))
                caret = x;
        }
    };
    // The caret goes first on its own: a poll that sees it and the selection move at once
    // takes the selection's start as moved.
    const struct
    {
        const char* caret;
        const char* keys;
        long from, to;
        bool atStart;
    } rows[] = {{"End", "shift+Left shift+Left", 2, 4, true}, {"Home", "shift+Right shift+Right", 0, 2, false}};
    for (const auto& r : rows)
    {
        ASSERT_TRUE(CanvasProbes::key(r.caret));
        ASSERT_TRUE(CanvasProbes::key(r.keys));
        EventPump::until(
            [field, &r] { return field->getSelectionFrom() == r.from && field->getSelectionTo() == r.to; }, 1000);
        ASSERT_EQ(field->getSelectionFrom(), r.from) << r.keys;
        ASSERT_EQ(field->getSelectionTo(), r.to) << r.keys;
        EventPump::until([field] { return field->isCaretVisible(); }, 1000);
        int firstBlue = 0, lastBlue = 0, caret = 0;
        edges(firstBlue, lastBlue, caret);
        ASSERT_GT(firstBlue, 0) << r.keys;
        ASSERT_GT(caret, 0) << r.keys;
        if (r.atStart)
            EXPECT_LE(std::abs(caret - firstBlue), 1) << r.keys;
        else
            EXPECT_LE(std::abs(caret - lastBlue), 1) << r.keys;
    }
}

TEST_F(TextCtrlTest, AClickPlacesTheCaretAtTheNearestCharacterEdge)
{
    bcTextCtrl* field = makeField("abcd");
    const struct
    {
        int x;
        long index;
    } rows[] = {{0, 0}, {3, 0}, {4, 0}, {75, 4}, {79, 4}};
    for (const auto& r : rows)
        EXPECT_EQ(field->hitTest(r.x), r.index) << r.x;
    // Inside the text each index lies between its neighbours.
    EXPECT_GT(field->hitTest(15), 0);
    EXPECT_LT(field->hitTest(15), 4);

    focusField(field);
    clickThroughRouter(wxPoint(10 + 75, 20));
    EventPump::until([field] { return field->getInsertionPoint() == 4; }, 1000);
    EXPECT_EQ(field->getNativeControl()->GetInsertionPoint(), 4);
    clickThroughRouter(wxPoint(10 + 1, 20));
    EventPump::until([field] { return field->getInsertionPoint() == 0; }, 1000);
    EXPECT_EQ(field->getInsertionPoint(), 0);
}

TEST_F(TextCtrlTest, TextWiderThanTheFieldIsCut)
{
    bcTextCtrl* field = makeField();
    field->setValue("WWWWWWWWWWWWWWWWWWWW");
    ASSERT_NE(field->getImage(), nullptr);
    EXPECT_EQ(field->getImage()->GetSize(), wxSize(80, 20));
    EXPECT_GE(darkestColumnRight(*field), 76);
}

TEST_F(TextCtrlTest, TypingWithTheCanvasFocusElsewhereChangesNothing)
{
    bcTextCtrl* field = makeField("keep");
    auto* other = new CanvasProbes::ProbeWidget(host(), 40, wxRect(150, 100, 40, 40), *wxBLUE);
    focusField(field);
    clickThroughRouter(wxPoint(160, 110));
    EventPump::until([other] { return other->HasFocus(); }, 1000);
    ASSERT_TRUE(other->HasFocus());
    EventPump::forMs(50);
    m_posted.clear();
    CanvasProbes::xdotool("type --delay 30 zz");
    EventPump::forMs(150);
    EXPECT_EQ(field->getValue(), "keep");
    EXPECT_EQ(field->getNativeControl()->GetValue(), "keep");
    EXPECT_TRUE(postedOf(wxEVT_COMMAND_TEXT_UPDATED).empty());
}

TEST_F(TextCtrlTest, ADeletedFieldTakesItsNativeControlAlong)
{
    bcTextCtrl* field = makeField("gone");
    wxWeakRef<wxTextCtrl> native = field->getNativeControl();
    ASSERT_TRUE(native);
    delete field;
    EventPump::forMs(20);
    EXPECT_FALSE(native);
}

TEST_F(TextCtrlTest, AMissingFontKeepsThePreviousImage)
{
    bcTextCtrl* field = makeField("ab");
    const wxImage* image = field->getImage();
    ASSERT_NE(image, nullptr);
    field->setPropertyString(BC_THEME_FONT_FILE, "no-such-font.ttf");
    field->setValue("changed");
    EXPECT_EQ(field->getImage(), image);
    EXPECT_EQ(field->hitTest(20), -1);
}
