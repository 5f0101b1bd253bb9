/*
 * Exercises a floating help panel and the registry that finds panels by name. The fixture gives
 * each panel test a shown owner frame, and events are sent straight into the handlers, so no real
 * pointer or slider drag is needed. The tests follow the opacity between its resting and its
 * applied value, the move between the open and the closed position, the links that may be
 * followed, and the registry entries as panels are set, replaced and destroyed. Registry entries
 * outlive a single test, so a test that stores made-up pointers has to clear them.
 */
#include "toolkit/bitmapcanvas/InfoPanel.h"
#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"
#include "foundation/common/DirHelper.h"

#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <cstdlib>

namespace
{
const char* kPage = "<html><body><h3>Edit mode</h3><p>Drag a gauge to move it.</p><p>Second line.</p>"
                    "</body></html>";

// Each test gets a fresh owner frame; panels are its children, so those a test leaves behind go
// with it.
class InfoPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_owner = new wxFrame(nullptr, wxID_ANY, "carrier", wxPoint(400, 300), wxSize(300, 200));
        m_owner->Show();
    }
    void TearDown() override
    {
        m_owner->Destroy();
        // Destroy on a frame is deferred, so events have to run for the deletion to happen before
        // the next test.
        EventPump::forMs(30);
    }
    // The caller gets a plain pointer, but the owner frame deletes the panel unless the test
    // destroys it earlier.
    InfoPanel* makePanel(const wxPoint& open = wxPoint(100, 200))
    {
        return new InfoPanel(m_owner, kPage, "", wxID_ANY, open);
    }

    ShippedProgramTree m_tree;
    wxFrame* m_owner = nullptr;
};

// Sends the event synchronously with its own position and leaves the slider's value alone, so the
// panel has to take the alpha from the event. The id 1 is the one the slider is expected to have.
void scroll(InfoPanel* panel, wxEventType type, int position)
{
    wxScrollEvent event(type, 1, position, wxHORIZONTAL);
    event.SetEventObject(panel->getSlider());
    panel->getSlider()->GetEventHandler()->ProcessEvent(event);
}
}

TEST_F(InfoPanelTest, RestingAlphaSliderAndPointer)
{
    InfoPanel* panel = makePanel();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(panel->getRestingAlpha(), 180);
    EXPECT_EQ(panel->getSlider()->GetValue(), 180);
    EXPECT_EQ(panel->getSlider()->GetMin(), 0);
    EXPECT_EQ(panel->getSlider()->GetMax(), 255);
    EXPECT_EQ(panel->getSlider()->GetId(), 1);
    EXPECT_EQ(panel->getAppliedAlpha(), 255) << "opaque until the owner applies the resting alpha";
    EXPECT_EQ(panel->getHtmlWindow()->GetName(), "htmlWindow");
    EXPECT_TRUE(panel->HasFlag(wxCAPTION));
    EXPECT_TRUE(panel->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_FALSE(panel->HasFlag(wxCLOSE_BOX));

    // Setting the same 180 again still has to apply it, because the panel is opaque until this
    // call.
    panel->setRestingAlpha(180);
    EXPECT_EQ(panel->getAppliedAlpha(), 180);
    panel->Show();

    // The pointer over the page or the frame makes it opaque; leaving restores the rest.
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    panel->getHtmlWindow()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(panel->getAppliedAlpha(), 255);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    panel->getHtmlWindow()->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(panel->getAppliedAlpha(), 180);
    wxMouseEvent enterFrame(wxEVT_ENTER_WINDOW);
    panel->GetEventHandler()->ProcessEvent(enterFrame);
    EXPECT_EQ(panel->getAppliedAlpha(), 255);

    // Every listed scroll event sets and applies the resting alpha; the changed event does not.
    const wxEventType types[] = {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP,
                                 wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,       wxEVT_SCROLL_LINEDOWN,
                                 wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN};
    // The pointer has just made the panel opaque, so the first scroll must bring 255 down to 10.
    // The eight events use 10, 30 and so on up to 150, a different value each time, so an ignored
    // event shows.
    int position = 10;
    for (wxEventType type : types)
    {
        scroll(panel, type, position);
        EXPECT_EQ(panel->getRestingAlpha(), position);
        EXPECT_EQ(panel->getAppliedAlpha(), position);
        position += 20;
    }
    scroll(panel, wxEVT_SCROLL_CHANGED, 3);
    // The loop leaves position at 170, so the last value sent was 150; the 3 of the changed event
    // must not replace it.
    EXPECT_EQ(panel->getRestingAlpha(), position - 20);

    // Zero is a valid resting alpha and not a sign for unset: leaving applies 0 and entering still
    // gives 255.
    scroll(panel, wxEVT_SCROLL_THUMBTRACK, 0);
    panel->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(panel->getAppliedAlpha(), 0);
    panel->GetEventHandler()->ProcessEvent(enterFrame);
    EXPECT_EQ(panel->getAppliedAlpha(), 255);
    // Only the low byte reaches the toolkit.
    panel->setRestingAlpha(256 + 7);
    // 263 is 256 + 7, and its low byte is 7.
    EXPECT_EQ(panel->getAppliedAlpha(), 7);
    panel->Destroy();
}

TEST_F(InfoPanelTest, ToggleOpenTwiceReturnsWithTheLabels)
{
    InfoPanel* panel = makePanel();
    auto* toggle = new wxButton(m_owner, wxID_ANY, "toggle");
    panel->setToggleControl(toggle);
    const int offset = panel->getCloseOffset();
    // Holds only if the page's minimum height is above 5, so a height that was never measured
    // fails here.
    EXPECT_GT(offset, 3);
    // A minimum height of 150 gives 150 - 5 + 3 = 148, so closing moves a panel opened at y 300 up
    // to y 152.
    EXPECT_EQ(offset, panel->getHtmlWindow()->GetMinSize().y - 5 + 3);
    panel->setOpenPosition(wxPoint(120, 300));
    EXPECT_EQ(panel->GetPosition(), wxPoint(120, 300));

    panel->toggleOpen();
    EXPECT_EQ(panel->GetPosition(), wxPoint(120, 300 - offset));
    // The label names what the next press will do, so a closed panel reads Open.
    EXPECT_EQ(toggle->GetLabel(), "Open");
    panel->toggleOpen();
    EXPECT_EQ(panel->GetPosition(), wxPoint(120, 300));
    EXPECT_EQ(toggle->GetLabel(), "Close");

    // The offset was measured once; a later size does not change it.
    panel->SetSize(270, 400);
    EXPECT_EQ(panel->getCloseOffset(), offset);

    // Without a toggle control the move still happens.
    panel->setToggleControl(nullptr);
    panel->toggleOpen();
    EXPECT_EQ(panel->GetPosition(), wxPoint(120, 300 - offset));
    panel->Destroy();
}

TEST_F(InfoPanelTest, LinksStayInsideTheHelpFolders)
{
    const wxString help = DirHelper::getDir(DirHelper::DIR_HELP, true);
    ASSERT_FALSE(help.empty());
    EXPECT_TRUE(InfoPanel::isAllowedLink("#top"));
    // The file name is appended directly, so the folder must come back with a trailing separator.
    EXPECT_TRUE(InfoPanel::isAllowedLink(help + "gauges.html"));
    EXPECT_TRUE(InfoPanel::isAllowedLink(wxFileName::FileNameToURL(wxFileName(help + "gauges.html"))));
    // This path begins with the help folder and then climbs out of it, so comparing prefixes
    // without resolving the dots would accept it.
    EXPECT_FALSE(InfoPanel::isAllowedLink(help + "../../etc/passwd"));
    EXPECT_FALSE(InfoPanel::isAllowedLink("/etc/passwd"));
    EXPECT_FALSE(InfoPanel::isAllowedLink("http://example.org/"));
    EXPECT_FALSE(InfoPanel::isAllowedLink("mailto:someone@example.org"));
}

TEST(InfoPanelRegistryTest, TheFourCases)
{
    // Made-up addresses: the test works only while the registry stores and compares pointers
    // without following them.
    auto* a = reinterpret_cast<InfoPanel*>(0x1000);
    auto* b = reinterpret_cast<InfoPanel*>(0x2000);
    EXPECT_EQ(findInfoPanel("never set"), nullptr);
    // Asked twice, since a failed lookup must not create an entry that changes the next answer.
    EXPECT_EQ(findInfoPanel("never set"), nullptr);

    setInfoPanel(a, "GaugeCarrierAuiMDIChildFramePanel");
    EXPECT_EQ(findInfoPanel("GaugeCarrierAuiMDIChildFramePanel"), a);
    // Names are case sensitive, so the two spellings are separate entries and can hold different
    // panels.
    EXPECT_EQ(findInfoPanel("gaugecarrierauimdichildframepanel"), nullptr);
    setInfoPanel(b, "gaugecarrierauimdichildframepanel");
    EXPECT_EQ(findInfoPanel("GaugeCarrierAuiMDIChildFramePanel"), a);
    EXPECT_EQ(findInfoPanel("gaugecarrierauimdichildframepanel"), b);

    setInfoPanel(b, "GaugeCarrierAuiMDIChildFramePanel");
    EXPECT_EQ(findInfoPanel("GaugeCarrierAuiMDIChildFramePanel"), b);
    setInfoPanel(nullptr, "GaugeCarrierAuiMDIChildFramePanel");
    EXPECT_EQ(findInfoPanel("GaugeCarrierAuiMDIChildFramePanel"), nullptr);
    // Clears the last made-up address, so no later lookup can return it.
    setInfoPanel(nullptr, "gaugecarrierauimdichildframepanel");
}

// A panel destroyed without its owner's close handler leaves no stale entry.
TEST_F(InfoPanelTest, ADestroyedPanelClearsItsEntries)
{
    InfoPanel* first = makePanel();
    InfoPanel* second = makePanel();
    setInfoPanel(first, "help");
    setInfoPanel(first, "help too");
    setInfoPanel(second, "other help");
    // Replaced, not closed.
    setInfoPanel(second, "help too");
    EXPECT_EQ(findInfoPanel("help too"), second);
    // Runs the destructor at once. Only entries that still point to this panel may go: "help" is
    // cleared, while "help too" already belongs to the second panel and must stay.
    delete first;
    EXPECT_EQ(findInfoPanel("help"), nullptr);
    EXPECT_EQ(findInfoPanel("help too"), second);
    second->Destroy();
    // Destroy is deferred for a top-level window, so the entries vanish only once events have run.
    EXPECT_TRUE(EventPump::until([] { return findInfoPanel("other help") == nullptr; }, 2000));
    EXPECT_EQ(findInfoPanel("help too"), nullptr);
}
