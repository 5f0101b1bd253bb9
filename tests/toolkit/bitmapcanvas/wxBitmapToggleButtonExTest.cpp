/*
 * Tests a toggle button whose bitmap is a window of its own, lying on the button's face as a
 * second child of the button's parent. The state changes in two ways: setPressed is silent, while
 * a click or a toggle event also reaches the parent. Both move the picture by one pixel and
 * release the other buttons of the same group and parent. The click and toggle tests call
 * finishInit first; the setPressed tests do without it. The fixture records the toggle events
 * arriving at the panel, which is how silent and announced changes are told apart.
 */
#include "toolkit/bitmapcanvas/wxBitmapToggleButtonEx.h"

#include "toolkit/bitmapcanvas/wxStaticBitmapEx.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/tooltip.h>

#include <memory>
#include <vector>

namespace
{
class ToggleFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the next line already uses m_panel.
        ShownPanelTest::SetUp();
        // Command events climb from a button to its parent, so this sees buttons placed on m_panel
        // but not those under another parent.
        m_panel->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { m_toggles.push_back(e.GetId()); });
        show();
    }

    // Bitmap 32 x 16, margin 3 and a deliberately different size of 100 x 50. Group -1 means no
    // group. The parent window owns the button, so tests do not delete it.
    wxBitmapToggleButtonEx* make(wxWindow* parent, int group, int id = wxID_ANY)
    {
        return new wxBitmapToggleButtonEx(parent, id, wxBitmap(32, 16), group, 3, wxDefaultPosition,
                                          wxSize(100, 50));
    }

    // Ids in order of arrival, one entry for each event.
    std::vector<int> m_toggles;
};

std::vector<bool> states(const std::vector<wxBitmapToggleButtonEx*>& buttons)
{
    std::vector<bool> s;
    for (auto* b : buttons)
        s.push_back(b->GetValue());
    return s;
}
}

TEST_F(ToggleFixture, TheButtonIsThePictureWithItsMarginAllRound)
{
    wxBitmapToggleButtonEx* button = make(m_panel, -1);
    // Width 32 + 2 * 3 = 38, height 16 + 2 * 3 = 22.
    EXPECT_EQ(button->GetSize(), wxSize(38, 22)) << "the size passed does not count with a picture";
    ASSERT_NE(button->getBitmapChild(), nullptr);
    EXPECT_EQ(button->getPictureOffset(), wxPoint(3, 3));
    EXPECT_EQ(button->getBitmapChild()->GetName(), "staticBitmap");
    EXPECT_EQ(button->GetLabel(), "");
    EXPECT_FALSE(button->GetValue());

    // Without a valid bitmap there is nothing to measure, and the size passed is used as it is.
    auto* plain = new wxBitmapToggleButtonEx(m_panel, wxID_ANY, wxNullBitmap, -1, 3, wxPoint(0, 40), wxSize(60, 30));
    EXPECT_EQ(plain->GetSize(), wxSize(60, 30));
}

TEST_F(ToggleFixture, ThePictureFollowsThePressedLook)
{
    wxBitmapToggleButtonEx* button = make(m_panel, -1);
    button->setPressed(true);
    EXPECT_TRUE(button->GetValue());
    // The margin of 3 plus a shift of one pixel right and down while pressed.
    EXPECT_EQ(button->getPictureOffset(), wxPoint(4, 4));
    button->setPressed(false);
    EXPECT_EQ(button->getPictureOffset(), wxPoint(3, 3));
    // A press on the face shows the state it is about to produce.
    button->updateState(true);
    EXPECT_EQ(button->getPictureOffset(), wxPoint(4, 4));
    EXPECT_TRUE(m_toggles.empty()) << "setPressed sends no command event";
}

TEST_F(ToggleFixture, PressingOneOfAGroupReleasesTheOthersOfThatGroupUnderTheSameParent)
{
    std::vector<wxBitmapToggleButtonEx*> one{make(m_panel, 1), make(m_panel, 1), make(m_panel, 1)};
    wxBitmapToggleButtonEx* two = make(m_panel, 2);
    wxBitmapToggleButtonEx* loose = make(m_panel, -1);
    // A second parent with a button of the same group number 1, to show that the number alone does
    // not make a group.
    auto* otherParent = new wxPanel(m_frame);
    wxBitmapToggleButtonEx* elsewhere = make(otherParent, 1);

    // These two are pressed before group 1 is touched, so that a release reaching too far would
    // show in the checks below.
    two->setPressed(true);
    elsewhere->setPressed(true);
    one[0]->setPressed(true);
    one[1]->setPressed(true);
    EXPECT_EQ(states(one), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(one[0]->getPictureOffset(), wxPoint(3, 3)) << "a released picture moves back";
    one[2]->setPressed(true);
    EXPECT_EQ(states(one), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(two->GetValue());
    EXPECT_TRUE(elsewhere->GetValue()) << "another parent's group is another group";

    loose->setPressed(true);
    EXPECT_TRUE(one[2]->GetValue()) << "a button of no group releases nothing";
    // Releasing the pressed button presses no other: a group may have no button down.
    one[2]->setPressed(false);
    EXPECT_EQ(states(one), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(m_toggles.empty()) << "releasing sends no command event";
}

TEST_F(ToggleFixture, AClickOnThePictureTogglesAndTellsTheParentOnce)
{
    // Only this button has a known id, so a toggle event sent for the released sibling would
    // appear as a different entry.
    wxBitmapToggleButtonEx* button = make(m_panel, 1, 4711);
    wxBitmapToggleButtonEx* sibling = make(m_panel, 1);
    sibling->setPressed(true);
    button->finishInit();
    wxStaticBitmapEx* picture = button->getBitmapChild();

    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(picture);
    down.m_x = 5;
    down.m_y = 6;
    // The event goes to the picture's handler, not the button's, so all that follows has come by
    // way of the picture.
    picture->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(button->GetValue());
    EXPECT_EQ(button->getPictureOffset(), wxPoint(4, 4));
    EXPECT_FALSE(sibling->GetValue());
    EXPECT_EQ(m_toggles, std::vector<int>{4711});

    wxMouseEvent again(wxEVT_LEFT_DOWN);
    again.SetEventObject(picture);
    picture->GetEventHandler()->ProcessEvent(again);
    EXPECT_FALSE(button->GetValue());
    EXPECT_EQ(button->getPictureOffset(), wxPoint(3, 3));
    // The second click releases the button and is announced just like the first.
    EXPECT_EQ(m_toggles, (std::vector<int>{4711, 4711}));

    // Disable() does not keep ProcessEvent from running handlers, so the click has to be refused
    // by the code behind the picture.
    button->Disable();
    wxMouseEvent disabled(wxEVT_LEFT_DOWN);
    disabled.SetEventObject(picture);
    picture->GetEventHandler()->ProcessEvent(disabled);
    EXPECT_FALSE(button->GetValue()) << "a disabled button takes no click through its picture";
    EXPECT_EQ(m_toggles.size(), 2u);
}

TEST_F(ToggleFixture, ThePictureHandsMouseEventsToItsParentInTheParentsCoordinates)
{
    auto* picture = new wxStaticBitmapEx(m_panel, wxID_ANY, wxBitmap(16, 16), wxPoint(20, 30));
    const wxEventType types[] = {wxEVT_MOTION, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_MOUSEWHEEL};
    std::vector<wxPoint> seen;
    std::vector<wxObject*> objects;
    for (wxEventType type : types)
        m_panel->Bind(wxEventTypeTag<wxMouseEvent>(type), [&](wxMouseEvent& e) {
            seen.push_back(e.GetPosition());
            objects.push_back(e.GetEventObject());
        });
    for (wxEventType type : types)
    {
        wxMouseEvent event(type);
        event.SetEventObject(picture);
        event.m_x = 5;
        event.m_y = 6;
        picture->GetEventHandler()->ProcessEvent(event);
    }
    // The picture stands at (20, 30) and the event at (5, 6) inside it, which gives (25, 36) in
    // the panel. The event object stays the picture.
    EXPECT_EQ(seen, std::vector<wxPoint>(4, wxPoint(25, 36)));
    EXPECT_EQ(objects, std::vector<wxObject*>(4, picture));
}

TEST_F(ToggleFixture, ThePictureStaysOnTheFaceAndGoesWithTheButton)
{
    wxBitmapToggleButtonEx* button = make(m_panel, -1);
    button->Move(100, 50);
    // Gives the move events time to be handled before the offset, which is relative to the button,
    // is read.
    EventPump::forMs(10);
    EXPECT_EQ(button->getPictureOffset(), wxPoint(3, 3));
    button->setPressed(true);
    // Moving while pressed must keep the extra pixel and not fall back to the plain margin.
    button->Move(120, 60);
    EventPump::forMs(10);
    EXPECT_EQ(button->getPictureOffset(), wxPoint(4, 4));
    button->Hide();
    EXPECT_FALSE(button->getBitmapChild()->IsShown());
    button->Show();
    EXPECT_TRUE(button->getBitmapChild()->IsShown());

    const size_t children = m_panel->GetChildren().size();
    button->Destroy();
    // Two windows go, the button and its picture. Destroy() deletes a child window at once, so the
    // count can be read straight away.
    EXPECT_EQ(m_panel->GetChildren().size(), children - 2);
}

TEST_F(ToggleFixture, AToggleOfTheFaceRunsTheGroupRuleOnceFinished)
{
    wxBitmapToggleButtonEx* button = make(m_panel, 1);
    wxBitmapToggleButtonEx* sibling = make(m_panel, 1);
    sibling->setPressed(true);
    button->finishInit();
    // SetValue sends no event. Setting the value before the event imitates a native toggle, where
    // the value has already changed when the handler runs.
    button->SetValue(true);
    wxCommandEvent toggled(wxEVT_TOGGLEBUTTON, button->GetId());
    toggled.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_EQ(button->getPictureOffset(), wxPoint(4, 4));
    EXPECT_FALSE(sibling->GetValue());
    EXPECT_EQ(m_toggles.size(), 1u) << "the toggle still reaches the parent";
}

TEST_F(ToggleFixture, FinishInitGivesThePictureTheButtonsToolTip)
{
    wxBitmapToggleButtonEx* bare = make(m_panel, -1);
    bare->finishInit();
    EXPECT_EQ(bare->getBitmapChild()->GetToolTip(), nullptr);

    wxBitmapToggleButtonEx* tipped = make(m_panel, -1);
    // The tip is set before finishInit, which is the step that passes it on to the picture.
    tipped->SetToolTip("Show the map");
    tipped->finishInit();
    ASSERT_NE(tipped->getBitmapChild()->GetToolTip(), nullptr);
    EXPECT_EQ(tipped->getBitmapChild()->GetToolTip()->GetTip(), "Show the map");
}

TEST(BitmapToggleButtonRegistry, IsCreatableByNameWithoutAWindow)
{
    const wxClassInfo* info = wxClassInfo::FindClass("wxBitmapToggleButtonEx");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxToggleButton");
    // CreateObject runs the default constructor only. No native window exists and no parent owns
    // the object, so the unique_ptr may delete it.
    std::unique_ptr<wxObject> made(info->CreateObject());
    auto* button = wxDynamicCast(made.get(), wxBitmapToggleButtonEx);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetHandle(), nullptr);
    EXPECT_EQ(button->getGroup(), -1);
    EXPECT_EQ(button->getBitmapChild(), nullptr);
}

TEST_F(ToggleFixture, ThePictureIsDrawnOnTheButtonsFace)
{
    wxImage red(32, 16);
    red.SetRGB(wxRect(0, 0, 32, 16), 255, 0, 0);
    auto* button = new wxBitmapToggleButtonEx(m_panel, wxID_ANY, wxBitmap(red), -1, 3, wxPoint(40, 40));
    // The pixels are read from the screen itself, so the frame must be on top and have had time to
    // paint.
    m_frame->Raise();
    EventPump::forMs(300);
    const wxPoint onScreen = button->ClientToScreen(wxPoint(0, 0));
    wxBitmap grab(38, 22);
    {
        // Both device contexts end with this block, which releases the bitmap from the memory DC
        // before it is converted.
        wxScreenDC screen;
        wxMemoryDC memory(grab);
        memory.Blit(0, 0, 38, 22, &screen, onScreen.x, onScreen.y);
    }
    const wxImage shot = grab.ConvertToImage();
    // The middle of the face shows the picture, the corners the button.
    EXPECT_EQ(wxColour(shot.GetRed(19, 11), shot.GetGreen(19, 11), shot.GetBlue(19, 11)), wxColour(255, 0, 0));
    // The picture covers x 3 to 34 and y 3 to 18. Point (19, 11) is inside it, while (1, 1) lies
    // in the margin.
    EXPECT_NE(wxColour(shot.GetRed(1, 1), shot.GetGreen(1, 1), shot.GetBlue(1, 1)), wxColour(255, 0, 0));
}
