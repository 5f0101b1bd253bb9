/*
 * Checks how check boxes and radio buttons answer clicks, what they draw and how they size
 * themselves. The fixture provides a shown host canvas and collects the command events that the
 * controls post. Click tests move the real pointer and then wait for a state or an event, while
 * drawing tests read single pixels of a control's own image. Setting a control from the program
 * changes its look at once but posts nothing, which lets tests prepare a state without disturbing
 * the event counts.
 */
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcRadioButton.h"

#include "ControlsTestSupport.h"

#include <wx/image.h>

using namespace ControlsTestSupport;

namespace
{
class CheckBoxTest : public ControlsTest
{
protected:
    // Pixels of the checked box's mark area with the style.
    bcCheckBox* checkedBox(long style)
    {
        auto* box = new bcCheckBox(host(), wxID_ANY, "", wxPoint(200, 150), wxDefaultSize, style);
        box->setChecked(true);
        return box;
    }
};
}

TEST_F(CheckBoxTest, TwoClicksPostOneThenZeroWithTheWidgetId)
{
    auto* box = new bcCheckBox(host(), 77, "Log", wxPoint(10, 10), wxDefaultSize, BCCB_CHECK_MARK);
    // The point is in host coordinates. With the control at (10, 10) it is (5, 8) inside it, which
    // falls on the box and not on the label.
    ASSERT_TRUE(clickOn(wxPoint(15, 18)));
    // Waits for the event and not only for the state, so the second click is not sent before the
    // first has been fully handled.
    EventPump::until([this] { return postedOf(wxEVT_COMMAND_CHECKBOX_CLICKED).size() == 1; }, 1000);
    EXPECT_TRUE(box->isChecked());
    ASSERT_TRUE(clickOn(wxPoint(16, 19)));
    EventPump::until([this] { return postedOf(wxEVT_COMMAND_CHECKBOX_CLICKED).size() == 2; }, 1000);
    const auto clicks = postedOf(wxEVT_COMMAND_CHECKBOX_CLICKED);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].integer, 1);
    EXPECT_EQ(clicks[1].integer, 0);
    EXPECT_EQ(clicks[0].id, 77);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isPressed());
}

TEST_F(CheckBoxTest, OnlyAReleaseAfterAPressOnTheBoxToggles)
{
    auto* box = new bcCheckBox(host(), wxID_ANY, "Log", wxPoint(10, 10));
    // Pressed on the box, released beside it: no click, and the pressed look ends.
    ASSERT_TRUE(pointOn(wxPoint(15, 18)));
    CanvasProbes::xdotool("mousedown 1");
    EventPump::until([box] { return box->isPressed(); }, 1000);
    EXPECT_TRUE(box->isPressed());
    // The control spans 100 by 18 from (10, 10), so (150, 100) is well outside it. Letting go
    // there must still end the pressed look.
    pointOn(wxPoint(150, 100));
    CanvasProbes::xdotool("mouseup 1");
    EventPump::until([box] { return !box->isPressed(); }, 1000);
    EXPECT_FALSE(box->isPressed());
    EXPECT_FALSE(box->isChecked());

    // Pressed beside it, released on it: no click either.
    CanvasProbes::xdotool("mousedown 1");
    // A press beside the box changes nothing that could be waited for, so a fixed pause is used
    // here.
    EventPump::forMs(50);
    pointOn(wxPoint(16, 19));
    CanvasProbes::xdotool("mouseup 1");
    EventPump::forMs(100);
    EXPECT_FALSE(box->isChecked());
    // Covers both broken clicks above, as the list has not been cleared in between.
    EXPECT_TRUE(postedOf(wxEVT_COMMAND_CHECKBOX_CLICKED).empty());

    // A whole click on it still works after all that.
    ASSERT_TRUE(clickOn(wxPoint(17, 20)));
    EventPump::until([box] { return box->isChecked(); }, 1000);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(postedOf(wxEVT_COMMAND_CHECKBOX_CLICKED).size(), 1u);
}

TEST_F(CheckBoxTest, SetCheckedPostsNothing)
{
    auto* box = new bcCheckBox(host(), wxID_ANY, "Log", wxPoint(10, 10));
    box->setChecked(true);
    // The repeated call must be as silent as the first. The loop then runs so that a queued event
    // would have arrived before the list is checked.
    box->setChecked(true);
    EventPump::forMs(30);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(CheckBoxTest, AnEmptyLabelGivesAFontSizedBoxAndBestSize19)
{
    auto* box = new bcCheckBox(host(), wxID_ANY, "", wxPoint(10, 10));
    EXPECT_EQ(box->getSize().GetCeil(), wxSize(100, 18));
    // The size without auto-size is the default 100 by 18, whatever the content needs. The best
    // size is computed separately and does not change it.
    EXPECT_EQ(box->getBestSize(), wxSize(19, 19));
    // The outline of (2.5, 2.5, 12, 12) covers the pixel columns and rows 2 and 14.
    const struct
    {
        int x, y;
        bool outline;
    } rows[] = {{2, 8, true},   {14, 8, true}, {8, 2, true},   {8, 14, true},
                {1, 8, false},  {15, 8, false}, {8, 1, false}, {8, 15, false}};
    for (const auto& r : rows)
    {
        // The far side of the outline is centred on 2.5 + 12 = 14.5, which is pixel 14. Pixels 1
        // and 15 must be fully transparent, so an outline that is shifted or thicker fails.
        const Pixel p = pixelOf(*box, r.x, r.y);
        if (r.outline)
            EXPECT_TRUE(isColour(p, 0, 0, 0)) << r.x << "," << r.y << " a" << p.a;
        else
            EXPECT_EQ(p.a, 0) << r.x << "," << r.y;
    }
}

TEST_F(CheckBoxTest, EachMarkStyleCoversItsOwnPixels)
{
    // (8, 10) lies in the tick's lower arm; (8, 8) is the centre of the cross and inside the
    // tick's inner angle.
    const struct
    {
        long style;
        bool centre;
        bool lowerArm;
    } rows[] = {
        {BCCB_CHECK_MARK, false, true},
        {BCCB_CROSS_MARK, true, false},
        {BCCB_CROSS_MARK_FULL, true, false},
        {BCCB_SQUARE_MARK, true, true},
        {BCCB_CHECK_MARK | BCCB_CROSS_MARK, false, true},
        {BCCB_SQUARE_MARK | BCCB_CROSS_MARK, true, true},
    };
    for (const auto& r : rows)
    {
        bcCheckBox* box = checkedBox(r.style);
        EXPECT_EQ(isRedMark(pixelOf(*box, 8, 8)), r.centre) << "style " << r.style;
        EXPECT_EQ(isRedMark(pixelOf(*box, 8, 10)), r.lowerArm) << "style " << r.style;
        delete box;
    }
}

TEST_F(CheckBoxTest, ACustomMarkIsDrawnUnscaledInWidgetCoordinates)
{
    bcCheckBox* box = checkedBox(BCCB_CUSTOM_MARK | BCCB_CROSS_MARK);
    // The square covers x 7 to 12 and y 9 to 12. Pixels (8, 10) and (11, 11) are inside, while (8,
    // 8) lies above it, where the cross would have been red. Scaling or moving the points would
    // break one of these checks.
    RealPointArray square;
    for (const wxRealPoint& p : {wxRealPoint(7, 9), wxRealPoint(12, 9), wxRealPoint(12, 12), wxRealPoint(7, 12)})
        square.Add(p);
    // The box is already checked here, so setting the mark has to redraw it.
    box->setCustomMark(square);
    EXPECT_TRUE(isRedMark(pixelOf(*box, 8, 10)));
    EXPECT_TRUE(isRedMark(pixelOf(*box, 11, 11)));
    EXPECT_FALSE(isRedMark(pixelOf(*box, 8, 8))) << "the custom mark wins over the cross";
}

TEST_F(CheckBoxTest, WithoutAMarkBitACheckedBoxLooksUnchecked)
{
    auto* plain = new bcCheckBox(host(), wxID_ANY, "A", wxPoint(10, 10));
    // Copies the pixels, because a plain wxImage assignment shares them and could not be relied on
    // as a record of the earlier look.
    const wxImage unchecked = plain->getImage()->Copy();
    plain->setChecked(true);
    const wxImage checked = *plain->getImage();
    // The comparison below reads the same number of bytes from both images, so their sizes must
    // agree first. It covers the three colour bytes of a pixel but not the alpha, which wxImage
    // stores apart.
    ASSERT_EQ(checked.GetSize(), unchecked.GetSize());
    EXPECT_EQ(0, memcmp(checked.GetData(), unchecked.GetData(), 3u * checked.GetWidth() * checked.GetHeight()));
}

TEST_F(CheckBoxTest, AutoSizeFitsInTheConstructorAndStaysPutFromHeight)
{
    auto* fitted = new bcCheckBox(host(), wxID_ANY, "", wxPoint(10, 10), wxDefaultSize, BCCB_AUTO_SIZE);
    EXPECT_EQ(fitted->getSize().GetCeil(), wxSize(19, 19));

    auto* fromHeight = new bcCheckBox(host(), wxID_ANY, "Keep", wxPoint(10, 40), wxSize(60, 20),
                                      BCCB_AUTO_SIZE | BCCB_BOX_FROM_HEIGHT);
    const wxSize first = fromHeight->getSize().GetCeil();
    // The box is sized from the control's height and the control is fitted to its content, so a
    // rounding error in that circle would add up. Five more fits would show the drift.
    for (int i = 0; i < 5; ++i)
        fromHeight->refresh(true);
    EXPECT_EQ(fromHeight->getSize().GetCeil(), first);
    EXPECT_EQ(first.GetHeight(), 20);
}

TEST_F(CheckBoxTest, AMissingFontKeepsTheSizeAndTheImage)
{
    auto* box = new bcCheckBox(host(), wxID_ANY, "Log", wxPoint(10, 10), wxDefaultSize, BCCB_AUTO_SIZE);
    const wxSize before = box->getSize().GetCeil();
    // The address is kept to show later that the control still holds the same image object and has
    // not replaced it with an empty one.
    const wxImage* image = box->getImage();
    ASSERT_NE(image, nullptr);
    box->setPropertyString(BC_THEME_FONT_FILE, "no-such-font.ttf", true);
    // With no font the label cannot be measured, and the default size (-1, -1) says so. Auto-size
    // must not apply that value, hence the check that the old size remains.
    EXPECT_EQ(box->getBestSize(), wxDefaultSize);
    EXPECT_EQ(box->getSize().GetCeil(), before);
    EXPECT_EQ(box->getImage(), image);
}

TEST_F(CheckBoxTest, AShortFirstLetterGivesASmallerBox)
{
    auto* lower = new bcCheckBox(host(), wxID_ANY, "on", wxPoint(10, 10));
    auto* capital = new bcCheckBox(host(), wxID_ANY, "On", wxPoint(10, 40));
    // The box's bottom outline row follows the first character's height.
    const auto bottomRow = [](const bcCheckBox* box)
    {
        for (int y = 17; y > 2; --y)
            if (isColour(pixelOf(*box, 2, y), 0, 0, 0, 40))
                return y;
        return -1;
    };
    EXPECT_LT(bottomRow(lower), bottomRow(capital));
}

namespace
{
using RadioTest = ControlsTest;
}

TEST_F(RadioTest, AClickSelectsAndClearsItsGroupOnThisCanvasOnly)
{
    PanelFrame other("other canvas", wxPoint(400, 40), wxSize(200, 100));
    other.show();
    auto* a = new bcRadioButton(host(), 1, "A", 1, wxPoint(10, 10));
    auto* b = new bcRadioButton(host(), 2, "B", 1, wxPoint(10, 40));
    auto* c = new bcRadioButton(host(), 3, "C", 2, wxPoint(10, 70));
    auto* far = new bcRadioButton(other.host, 4, "D", 1, wxPoint(10, 10));
    // Both are selected from the start, one in another group and one on another canvas, so that a
    // clearing that reaches too far would show.
    c->setChecked(true);
    far->setChecked(true);

    ASSERT_TRUE(clickOn(wxPoint(12, 19)));
    EventPump::until([a] { return a->isChecked(); }, 1000);
    EXPECT_TRUE(a->isChecked());

    // Set by the program, b leaves a alone.
    b->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    // Two buttons of one group can be selected at once when the program sets them. Clearing b
    // again leaves only a selected before the click on b.
    b->setChecked(false);

    ASSERT_TRUE(clickOn(wxPoint(12, 49)));
    EventPump::until([b] { return b->isChecked(); }, 1000);
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(c->isChecked()) << "another group number";
    EXPECT_TRUE(far->isChecked()) << "another canvas";
    const auto selected = postedOf(wxEVT_COMMAND_RADIOBUTTON_SELECTED);
    // Only the two clicks count: the button that loses its selection posts no event, and neither
    // do the calls to setChecked.
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].id, 1);
    EXPECT_EQ(selected[1].id, 2);
    EXPECT_EQ(selected[1].integer, 1);
}

TEST_F(RadioTest, ClickingASelectedButtonKeepsItUnlessItToggles)
{
    const struct
    {
        long style;
        bool after;
        int integer;
    } rows[] = {{0, true, 1}, {BCRB_TOGGLE, false, 0}};
    for (const auto& r : rows)
    {
        // Events of the previous row are dropped, so that the wait below cannot end on an old one.
        m_posted.clear();
        auto* button = new bcRadioButton(host(), 9, "Sel", 1, wxPoint(10, 10), wxDefaultSize, r.style);
        auto* mate = new bcRadioButton(host(), 10, "Mate", 1, wxPoint(10, 40));
        button->setChecked(true);
        ASSERT_TRUE(clickOn(wxPoint(12, 19)));
        EventPump::until([this] { return !postedOf(wxEVT_COMMAND_RADIOBUTTON_SELECTED).empty(); }, 1000);
        EXPECT_EQ(button->isChecked(), r.after) << "style " << r.style;
        EXPECT_FALSE(mate->isChecked());
        const auto selected = postedOf(wxEVT_COMMAND_RADIOBUTTON_SELECTED);
        // A click on a selected button posts an event even when the selection does not change. The
        // value tells the cases apart: 1 when it stays selected, 0 when the toggle style clears
        // it.
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0].integer, r.integer) << "style " << r.style;
        // The next row puts its buttons on the same spots and clicks there, so the old ones must
        // be gone or they could take the click.
        delete button;
        delete mate;
    }
}

TEST_F(RadioTest, TheDotIsDrawnOnlyWhenSelected)
{
    auto* button = new bcRadioButton(host(), wxID_ANY, "R", 1, wxPoint(10, 10));
    // Centre of the circle (2.5, 2.5, 13, 13).
    EXPECT_FALSE(isRedMark(pixelOf(*button, 9, 9)));
    button->setChecked(true);
    EXPECT_TRUE(isRedMark(pixelOf(*button, 9, 9)));
    EXPECT_FALSE(button->AcceptsFocus());
}

TEST_F(RadioTest, TheBestSizeIsTheSquareOfTheHeightAndTheLabelBeyondIt)
{
    auto* empty = new bcRadioButton(host(), wxID_ANY, "", 1, wxPoint(10, 10), wxDefaultSize, BCRB_AUTO_SIZE);
    EXPECT_EQ(empty->getSize().GetCeil(), wxSize(18, 18));
    auto* labelled = new bcRadioButton(host(), wxID_ANY, "Abc", 1, wxPoint(10, 40));
    const wxSize best = labelled->getBestSize();
    // The label must add more than 16 columns to the 18 by 18 square, so a best width of 34 or
    // less fails.
    EXPECT_GT(best.x, 18 + 6 + 10);
    EXPECT_EQ(best.y, 18);
    // Auto-size is added after construction, so the first refresh does the fitting and the later
    // ones must leave the size alone.
    labelled->addFlags(BCRB_AUTO_SIZE);
    for (int i = 0; i < 3; ++i)
        labelled->refresh(true);
    EXPECT_EQ(labelled->getSize().GetCeil(), best) << "fitting again changes nothing";
}

TEST_F(RadioTest, TheTextShadowStyleAddsALightCopyOfTheLabel)
{
    // The light copy shows as nearly white pixels beside the dark label.
    const auto lightPixels = [](const BitmapCanvasWidgetBase& widget)
    {
        int n = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 20; x < 60; ++x)
                n += isColour(pixelOf(widget, x, y), 255, 255, 255, 30);
        return n;
    };
    const struct
    {
        bool radio;
        long style;
        bool shadow;
    } rows[] = {{true, 0, false}, {true, BCRB_TEXT_SHADOW, true}, {false, 0, false}, {false, BCCB_TEXT_SHADOW, true}};
    for (const auto& r : rows)
    {
        // Both controls share this base class, so one helper can read either of them. The rows
        // without the style show that the label alone yields no nearly white pixels.
        BitmapCanvasWidgetBase* widget = nullptr;
        if (r.radio)
            widget = new bcRadioButton(host(), wxID_ANY, "Shadow", 1, wxPoint(10, 10), wxDefaultSize, r.style);
        else
            widget = new bcCheckBox(host(), wxID_ANY, "Shadow", wxPoint(10, 10), wxDefaultSize, r.style);
        EXPECT_EQ(lightPixels(*widget) > 0, r.shadow) << (r.radio ? "radio " : "check box ") << r.style;
        delete widget;
    }
}
