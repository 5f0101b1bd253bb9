/*
 * Tests the toolbar of a shown graph in both directions. A tool click or a choice in the zoom box
 * must arrive at the command target as one key and value, which the fixture collects in m_sent.
 * States that the graph sets through setToolState must change the controls without sending any
 * command. Focus changes and the filling of long zoom lists happen while events are handled, so
 * the tests pump events and wait for the outcome with a time limit.
 */
#include "MultiValueGraphFixture.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>

#include <utility>
#include <vector>

namespace
{
// Solid pictures: black for the current set, white for "raised-white", so that the darkened
// disabled look can be told from both.
wxImage solidIcon(int setId, int /*iconId*/, int size)
{
    wxImage image(size, size);
    const unsigned char value = setId == 2 ? 255 : 0;
    image.SetRGB(wxRect(0, 0, size, size), value, value, value);
    return image;
}

class ToolbarPanelTest : public MultiValueGraphFixture
{
protected:
    void SetUp() override
    {
        MultiValueGraphFixture::SetUp();
        // Set before the graph is made, and with it the toolbar that draws these pictures.
        MVG_ToolbarPanel::setIconSource(&solidIcon);
        m_graph = makeShownGraph();
        m_graph->Show();
        m_toolbar = m_graph->getToolbar();
        m_toolbar->Show();
        // The size and the layout give the buttons real rectangles; toggleCentre and the simulated
        // mouse click take their positions from them.
        m_toolbar->SetSize(0, 0, 800, 30);
        m_toolbar->Layout();
        m_toolbar->setCommandTarget(
            [this](const wxString& key, const wxVariant& value) { m_sent.emplace_back(key, value); });
        EventPump::forMs(20);
    }
    void TearDown() override
    {
        // The icon source is static and would outlive this test, so it is taken back for those
        // that follow.
        MVG_ToolbarPanel::setIconSource(nullptr);
        MultiValueGraphFixture::TearDown();
    }

    // ProcessEvent handles the event before it returns, so m_sent can be read straight after a
    // click.
    void clickTool(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        m_toolbar->GetEventHandler()->ProcessEvent(event);
    }
    // Moves the focus to the zoom box, so that a test sees it go back to the graph.
    void focusElsewhere()
    {
        m_toolbar->getZoomBox()->SetFocus();
        // Focus may arrive only after some events have been handled, hence the wait of up to a
        // second.
        EventPump::until([&] { return wxWindow::FindFocus() == m_toolbar->getZoomBox(); }, 1000);
    }
    // The graph's window passes its focus on to its first child that takes one, so the graph
    // has it while the focus is in the graph, off the zoom box.
    bool graphFocused()
    {
        const auto inGraph = [&] {
            wxWindow* focus = wxWindow::FindFocus();
            if (focus == nullptr || focus == m_toolbar->getZoomBox())
                return false;
            // Any window below the graph counts, so the search climbs from the focused window
            // through its parents.
            for (wxWindow* window = focus; window != nullptr; window = window->GetParent())
                if (window == m_graph)
                    return true;
            return false;
        };
        // Ends as soon as the graph has the focus. A case that expects no focus waits the full 300
        // ms, which gives a late change the time to show up.
        EventPump::until(inGraph, 300);
        return inGraph();
    }
    // Paints the toolbar into a bitmap and returns the colour in the middle of the refresh toggle,
    // so the look can be checked without reading the screen.
    wxColour toggleCentre()
    {
        const wxSize size = m_toolbar->GetClientSize();
        wxBitmap bitmap(size);
        {
            // The inner block ends the life of the DC, which has the bitmap selected, before the
            // bitmap is converted.
            wxMemoryDC dc(bitmap);
            // Red is neither of the icon colours, so a toggle that was not painted cannot pass for
            // a black one: its red of 255 fails the limit of 40.
            dc.SetBackground(*wxRED_BRUSH);
            dc.Clear();
            m_toolbar->paint(dc, wxRect(size));
        }
        const wxRect rect = m_toolbar->getRefreshButton()->getRect();
        const wxImage image = bitmap.ConvertToImage();
        const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
        return wxColour(image.GetRed(centre.x, centre.y), image.GetGreen(centre.x, centre.y),
                        image.GetBlue(centre.x, centre.y));
    }

    MultiValueGraph* m_graph = nullptr;
    MVG_ToolbarPanel* m_toolbar = nullptr;
    std::vector<std::pair<wxString, wxVariant>> m_sent;
};

TEST_F(ToolbarPanelTest, EachToolSendsItsKeyAndValueAndFocusesTheGraphWhereItShould)
{
    struct Case
    {
        int id;
        const char* key;
        // The type name of the wxVariant is part of the contract: resetting the zoom sends the
        // string "100", while the other tools send a long.
        const char* type;
        const char* value;
        // Whether the click puts the focus into the graph. In this table the zoom tools and the
        // update tool do, and the others do not.
        bool focus;
    } cases[] = {
        {MVG_ToolbarPanel::ID_ZOOM_IN, "deltazoom", "long", "1", true},
        {MVG_ToolbarPanel::ID_ZOOM_OUT, "deltazoom", "long", "-1", true},
        {MVG_ToolbarPanel::ID_ZOOM_RESET, "setzoom", "string", "100", true},
        {MVG_ToolbarPanel::ID_ZOOM_TO_SELECTION, "fittosel", "long", "0", true},
        {MVG_ToolbarPanel::ID_MARKERS, "openmarkersdlg", "long", "0", false},
        {MVG_ToolbarPanel::ID_UPDATE, "refreshlockedlen", "long", "0", true},
        {MVG_ToolbarPanel::ID_DESC_EDITOR, "opendesceditor", "long", "0", false},
        {MVG_ToolbarPanel::ID_THEME_EDITOR, "openthemeeditor", "long", "0", false},
        {MVG_ToolbarPanel::ID_SEARCH, "startsearch", "long", "0", false},
    };
    for (const Case& c : cases)
    {
        // The focus is moved away before each click, or a graph focused by the previous case would
        // make the check pass by itself.
        focusElsewhere();
        m_sent.clear();
        clickTool(c.id);
        // An assertion that stops the test, since the next lines read the first element.
        ASSERT_EQ(m_sent.size(), 1u) << c.key;
        EXPECT_EQ(m_sent[0].first, c.key);
        EXPECT_EQ(m_sent[0].second.GetType(), c.type) << c.key;
        EXPECT_EQ(m_sent[0].second.MakeString(), c.value) << c.key;
        EXPECT_TRUE(m_sent[0].second.GetName().empty());
        EXPECT_EQ(graphFocused(), c.focus)
            << c.key << " " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none");
    }
    // The toggle and the zoom box's own id are no commands.
    m_sent.clear();
    clickTool(MVG_ToolbarPanel::ID_REFRESH_TOGGLE);
    clickTool(MVG_ToolbarPanel::ID_ZOOM_BOX);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ToolbarPanelTest, ZoomBoxIsFilledAndSetByTheGraphWithoutCommandsAndChosenByTheUserWithOne)
{
    wxArrayString zooms;
    for (const char* zoom : {"300%", "200%", "100%", "1/2", "1/4"})
        zooms.Add(zoom);
    m_sent.clear();
    EXPECT_EQ(m_toolbar->setToolState("zoomboxinit", wxVariant(zooms)), 1);
    EXPECT_EQ(m_toolbar->getZoomBox()->GetCount(), 5u);
    // Filling the list selects nothing by itself; the graph sets the zoom in a separate step.
    EXPECT_EQ(m_toolbar->getZoomBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(m_toolbar->setToolState("setzoom", wxVariant("300%")), 1);
    EXPECT_EQ(m_toolbar->getZoomBox()->GetSelection(), 0);
    // The key is known, so the answer is 1, but a zoom that is not in the list leaves the
    // selection where it was.
    EXPECT_EQ(m_toolbar->setToolState("setzoom", wxVariant("7%")), 1);
    EXPECT_EQ(m_toolbar->getZoomBox()->GetSelection(), 0);
    EventPump::forMs(20);
    EXPECT_TRUE(m_sent.empty());

    // The user's choice.
    for (const char* choice : {"1/4", "200%"})
    {
        m_sent.clear();
        // Selecting by code sends no event in wxWidgets, so the text event that a user's choice
        // would cause is sent by hand.
        m_toolbar->getZoomBox()->SetSelection(m_toolbar->getZoomBox()->FindString(choice));
        wxCommandEvent text(wxEVT_TEXT, MVG_ToolbarPanel::ID_ZOOM_BOX);
        m_toolbar->getZoomBox()->GetEventHandler()->ProcessEvent(text);
        ASSERT_EQ(m_sent.size(), 1u);
        EXPECT_EQ(m_sent[0].first, "setzoom");
        EXPECT_EQ(m_sent[0].second.GetString(), choice);
    }

    EXPECT_EQ(m_toolbar->setToolState("zoomboxinit", wxVariant(wxArrayString())), 1);
    EXPECT_EQ(m_toolbar->getZoomBox()->GetCount(), 0u);
}

// A million-record log has a zoom list of a thousand entries and more; the box ends up with
// exactly the graph's list however it changes, and a zoom the graph set before its entry was
// in is shown once it is, all without a command of the user's.
TEST_F(ToolbarPanelTest, LongZoomListsEndUpWholeWithTheZoomTheGraphSet)
{
    // Builds magnifications downwards, then fractions: list(3, 2, 1300) gives 300%, 200%, 100%,
    // 1/2 and so on to 1/1300, which is 1302 entries.
    const auto list = [](int magnify, int first, int last) {
        wxArrayString zooms;
        for (int n = magnify; n >= 1; --n)
            zooms.Add(wxString::Format("%i%%", n * 100));
        for (int i = first; i <= last; ++i)
            zooms.Add(wxString::Format("1/%i", i));
        return zooms;
    };
    // The order of the cases matters: each list replaces the one before it in the same box, so
    // that the tail shrinks, grows and the head changes.
    const struct
    {
        const char* name;
        wxArrayString zooms;
        const char* zoom;
    } cases[] = {
        {"first fill", list(3, 2, 1300), "1/1250"},
        {"wider window: a shorter tail", list(3, 2, 700), "1/700"},
        {"narrower window: a longer tail", list(3, 2, 1500), "1/1499"},
        {"another head", list(5, 2, 1400), "400%"},
        {"the same list again", list(5, 2, 1400), "1/3"},
        {"a short list", list(1, 2, 4), "1/4"},
    };
    m_sent.clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_toolbar->setToolState("zoomboxinit", wxVariant(c.zooms)), 1);
        // The zoom is set at once, when a long list may not be in the box yet, so it has to be
        // remembered until its entry arrives.
        EXPECT_EQ(m_toolbar->setToolState("setzoom", wxVariant(c.zoom)), 1);
        wxComboBox* box = m_toolbar->getZoomBox();
        // The box fills in steps at idle time; the address checker on a machine loaded twice
        // over needed more than 10 s for the first 1,300 entries.
        EXPECT_TRUE(EventPump::until([&] { return box->GetCount() == c.zooms.size(); }, 30000));
        // For the repeated list the count is right from the start and the wait ends at once; this
        // gives pending events time before the strings and the selection are compared.
        EventPump::forMs(20);
        EXPECT_EQ(box->GetStrings(), c.zooms);
        EXPECT_EQ(box->GetStringSelection(), c.zoom);
    }
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ToolbarPanelTest, ToolStatesKnowFiveKeysAndAnswerOthersWithALongZero)
{
    // The graph sets the toggle from its settings first.
    EXPECT_EQ(m_toolbar->setToolState("refreshgauges", wxVariant(false)), 1);
    EXPECT_FALSE(m_toolbar->getToolState("refreshgauges").GetBool());
    m_sent.clear();
    EXPECT_EQ(m_toolbar->setToolState("refreshgauges", wxVariant(true)), 1);
    EXPECT_TRUE(m_toolbar->getRefreshButton()->isToggled());
    // Setting the same state again must leave the toggle on and not flip it.
    EXPECT_EQ(m_toolbar->setToolState("refreshgauges", wxVariant(true)), 1);
    EXPECT_TRUE(m_toolbar->getToolState("refreshgauges").GetBool());
    EXPECT_TRUE(m_sent.empty());
    // Keys are matched with their case, so "RefreshGauges" is as unknown as the empty key. Reading
    // one gives a long 0, and setting one returns 0 instead of 1.
    for (const char* key : {"", "RefreshGauges", "nosuch"})
    {
        const wxVariant state = m_toolbar->getToolState(key);
        EXPECT_EQ(state.GetType(), "long") << key;
        EXPECT_EQ(state.GetLong(), 0) << key;
        EXPECT_EQ(m_toolbar->setToolState(key, wxVariant(false)), 0) << key;
    }
    // The attempts above passed false under unknown keys, and none of them may have switched the
    // toggle off.
    EXPECT_TRUE(m_toolbar->getRefreshButton()->isToggled());
}

TEST_F(ToolbarPanelTest, DisabledToggleShowsTheDarkenedPictureAndAClickOnItFocusesTheGraph)
{
    // Switched off, the toggle shows the black picture, whose red value is near 0.
    m_toolbar->setToolState("refreshgauges", wxVariant(false));
    const wxColour normal = toggleCentre();
    EXPECT_LT(normal.Red(), 40);
    EXPECT_EQ(m_toolbar->setToolState("enable_refresh_button", wxVariant(false)), 1);
    EXPECT_FALSE(m_toolbar->getRefreshButton()->IsEnabled());
    // The disabled look starts from the white picture: 255 * 0.7 is about 178, far from both black
    // and plain white. The tolerance of 12 allows for small differences in the conversion.
    const wxColour disabled = toggleCentre();
    // White with its lightness lowered by 0.3.
    EXPECT_NEAR(disabled.Red(), 178, 12);
    EXPECT_NEAR(disabled.Green(), 178, 12);

    focusElsewhere();
    m_sent.clear();
    const bool toggled = m_toolbar->getRefreshButton()->isToggled();
    const wxRect rect = m_toolbar->getRefreshButton()->getRect();
    // The click goes to the toolbar window at the position of the button, as a press followed by a
    // release.
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent mouse(type);
        mouse.SetPosition(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        mouse.SetEventObject(m_toolbar);
        m_toolbar->GetEventHandler()->ProcessEvent(mouse);
    }
    // A click on the disabled toggle still hands the focus to the graph, but it neither switches
    // the toggle nor sends a command.
    EXPECT_TRUE(graphFocused());
    EXPECT_EQ(m_toolbar->getRefreshButton()->isToggled(), toggled);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ToolbarPanelTest, FocusToZoomBoxOpensItsList)
{
    wxArrayString zooms;
    zooms.Add("100%");
    zooms.Add("1/2");
    m_toolbar->setToolState("zoomboxinit", wxVariant(zooms));
    bool opened = false;
    // Bound before the state is set, so that an immediate opening of the list is noticed too.
    m_toolbar->getZoomBox()->Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent&) { opened = true; });
    EXPECT_EQ(m_toolbar->setToolState("setfocus_to_zoombox", wxVariant(true)), 1);
    EventPump::until([&] { return opened; }, 2000);
    EXPECT_TRUE(opened) << m_toolbar->getZoomBox()->IsShownOnScreen() << m_toolbar->IsShownOnScreen()
                        << m_graph->IsShownOnScreen() << m_graph->GetParent()->IsShownOnScreen();
    // The list opening and the focus arriving are separate effects, so the focus is awaited on its
    // own.
    EXPECT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == m_toolbar->getZoomBox(); }, 1000));
    // Closes the list and handles the events that follow while the windows still exist, before
    // TearDown runs.
    m_toolbar->getZoomBox()->Dismiss();
    EventPump::forMs(20);
}
} // namespace
