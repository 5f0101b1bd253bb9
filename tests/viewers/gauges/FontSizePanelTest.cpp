/*
 * Opens a font size frame over a table of named sizes and checks what it writes there and how
 * often the owning widget hears of it. Moves and clicks are made up as wx events and handed
 * straight to the frame's event handler. The frame gets the table by address, so the test reads
 * results from the same map the frame writes to. Four tests destroy their frame themselves; the
 * other two wait for it to go, by its own close or with its owner.
 */
#include "viewers/gauges/FontSizePanel.h"

#include "viewers/widgets/GaugeWidgetFixture.h"

#include <wx/button.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <memory>
#include <vector>

namespace
{
// The owner: counts how often it is told that its sizes changed.
class SizedWidget : public QuorWidgetBase
{
public:
    SizedWidget(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& record)
        : QuorWidgetBase(parent, wxID_ANY, groups, descriptors, record)
    {
    }
    void SetValue(double value) override { m_value = value; }
    void updateWidget() override {}
    void refreshView() override {}
    // Counts calls rather than setting a flag, so a doubled notice fails a test just as a missed
    // one does.
    void descriptorChanged() override { ++changes; }
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    int changes = 0;
};

class FontSizePanelTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: m_frame, m_groups and m_descriptors, used below, belong to the base
        // fixture.
        GaugeWidgetFixture::SetUp();
        GaugeProperties r = record(200, 100, 3);
        m_owner = new SizedWidget(m_frame, &m_groups, m_descriptors, r);
        m_owner->Show();
        m_sizes["ticks"]["title"] = wxVariant(wxString("Tick labels"));
        m_sizes["ticks"]["value"] = wxVariant(12L);
        m_sizes["title"]["title"] = wxVariant(wxString("Title"));
        m_sizes["title"]["value"] = wxVariant(25L);
    }

    FontSizePanel* open(FontSizeTable* sizes)
    {
        // The 10 is the default that a reset writes. The starting sizes 12 and 25 both differ from
        // it, so an item missed by the reset would show.
        auto* panel = new FontSizePanel(m_owner, sizes, 10);
        panel->Show();
        return panel;
    }

    static void scroll(FontSizePanel* panel, wxSlider* slider, wxEventType type, int position)
    {
        // The position goes into the control as well as the event, so the check holds whichever of
        // the two the frame reads.
        slider->SetValue(position);
        wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
        event.SetEventObject(slider);
        // ProcessEvent runs the handlers before it returns, so the table and the counter can be
        // checked without an event loop.
        panel->GetEventHandler()->ProcessEvent(event);
    }

    // The index operator makes an entry for a missing key, as SetUp relies on, so ask for keys
    // that are in the table; the reset test uses count() for the erased one.
    long value(const char* key) { return m_sizes[key]["value"].GetLong(); }

    SizedWidget* m_owner = nullptr;
    FontSizeTable m_sizes;
};
} // namespace

TEST_F(FontSizePanelTest, TheFrameHoldsALabelledSliderOfZeroToThirtyPerItemAndTwoButtons)
{
    FontSizePanel* panel = open(&m_sizes);
    EXPECT_EQ(panel->GetTitle(), "Set font sizes");
    EXPECT_EQ(panel->GetParent(), m_owner);
    EXPECT_EQ(panel->getSliderNames().size(), 2u);
    const struct
    {
        const char* key;
        int position;
    } cases[] = {{"ticks", 12}, {"title", 25}};
    for (const auto& c : cases)
    {
        wxSlider* slider = panel->getSlider(c.key);
        ASSERT_NE(slider, nullptr) << c.key;
        EXPECT_EQ(slider->GetValue(), c.position);
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 30);
        EXPECT_TRUE(slider->HasFlag(wxSL_AUTOTICKS));
        EXPECT_TRUE(slider->HasFlag(wxSL_LABELS));
        EXPECT_GE(slider->GetSize().GetWidth(), 300);
    }
    // The exact comparison also pins the order of the items, ticks before title.
    std::vector<wxString> labels;
    for (wxWindow* child : panel->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel());
    EXPECT_EQ(labels, (std::vector<wxString>{"Tick labels", "Title"}));
    // The cast gives null for a missing window and for one that is no button, so the assertions
    // below cover both.
    auto* reset = dynamic_cast<wxButton*>(panel->FindWindow(FontSizePanel::ID_RESET));
    auto* close = dynamic_cast<wxButton*>(panel->FindWindow(FontSizePanel::ID_CLOSE));
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(reset->GetLabel(), "Reset to default");
    EXPECT_EQ(close->GetLabel(), "Close");
    panel->Destroy();
}

TEST_F(FontSizePanelTest, EveryKindOfSliderMoveWritesTheItemAndTellsTheOwnerAtOnce)
{
    FontSizePanel* panel = open(&m_sizes);
    wxSlider* ticks = panel->getSlider("ticks");
    const struct
    {
        // Each position differs from the one before, beginning at 12, and the last two are the
        // ends of the range, 0 and 30.
        wxEventType type;
        int position;
    } cases[] = {{wxEVT_SCROLL_THUMBTRACK, 14}, {wxEVT_SCROLL_THUMBTRACK, 15}, {wxEVT_SCROLL_THUMBRELEASE, 16},
                 {wxEVT_SCROLL_PAGEUP, 6},      {wxEVT_SCROLL_PAGEDOWN, 16},  {wxEVT_SCROLL_LINEUP, 15},
                 {wxEVT_SCROLL_LINEDOWN, 16},   {wxEVT_SCROLL_TOP, 0},        {wxEVT_SCROLL_BOTTOM, 30}};
    int told = 0;
    for (const auto& c : cases)
    {
        scroll(panel, ticks, c.type, c.position);
        EXPECT_EQ(value("ticks"), c.position);
        EXPECT_EQ(m_owner->changes, ++told);
    }
    EXPECT_EQ(value("title"), 25) << "the other item keeps its size";
    panel->Destroy();
}

TEST_F(FontSizePanelTest, ResetPutsEveryItemToTheDefaultWithOneNotice)
{
    FontSizePanel* panel = open(&m_sizes);
    wxCommandEvent click(wxEVT_BUTTON, FontSizePanel::ID_RESET);
    panel->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(value("ticks"), 10);
    EXPECT_EQ(value("title"), 10);
    EXPECT_EQ(panel->getSlider("ticks")->GetValue(), 10);
    EXPECT_EQ(panel->getSlider("title")->GetValue(), 10);
    // Two sizes changed, 12 and 25 to 10, but the owner is told once, not once per item.
    EXPECT_EQ(m_owner->changes, 1);
    // An item that left the table meanwhile is not brought back.
    m_sizes.erase("title");
    panel->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(m_sizes.count("title"), 0u);
    // The second notice comes although ticks already stood at 10.
    EXPECT_EQ(m_owner->changes, 2);
    scroll(panel, panel->getSlider("title"), wxEVT_SCROLL_THUMBTRACK, 20);
    EXPECT_EQ(m_owner->changes, 2) << "a slider whose item is gone changes nothing";
    panel->Destroy();
}

TEST_F(FontSizePanelTest, CloseAsksTheFrameToCloseAndKeepsTheSizes)
{
    FontSizePanel* panel = open(&m_sizes);
    scroll(panel, panel->getSlider("title"), wxEVT_SCROLL_THUMBTRACK, 18);
    bool asked = false;
    // Starts as true so that the check further down can pass only if the close event really came
    // and could be vetoed.
    bool forced = true;
    panel->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        asked = true;
        forced = !event.CanVeto();
        // Lets the frame's normal close handling go on; without it this handler would swallow the
        // event and the frame would stay.
        event.Skip();
    });
    // Turns null when the frame is deleted, after which the plain panel pointer must not be used.
    wxWeakRef<FontSizePanel> alive(panel);
    wxCommandEvent click(wxEVT_BUTTON, FontSizePanel::ID_CLOSE);
    panel->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(forced);
    EXPECT_TRUE(EventPump::until([&] { return !alive; }, 3000));
    EXPECT_EQ(value("title"), 18);
}

TEST_F(FontSizePanelTest, WithoutItemsOnlyTheTwoButtonsAreThere)
{
    FontSizeTable none;
    FontSizePanel* panel = open(&none);
    EXPECT_TRUE(panel->getSliderNames().empty());
    int buttons = 0;
    int others = 0;
    // The conditional yields one of the two counters itself, not a copy, so the addition lands in
    // the chosen one.
    for (wxWindow* child : panel->GetChildren())
        (dynamic_cast<wxButton*>(child) != nullptr ? buttons : others) += 1;
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(others, 0);
    wxCommandEvent click(wxEVT_BUTTON, FontSizePanel::ID_RESET);
    panel->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(m_owner->changes, 1);
    panel->Destroy();
}

TEST_F(FontSizePanelTest, TheFrameGoesWithItsOwner)
{
    FontSizePanel* panel = open(&m_sizes);
    wxWeakRef<FontSizePanel> alive(panel);
    // The frame has the owner as its parent window. Its deletion may come later than this call,
    // hence the wait on the weak reference.
    m_owner->Destroy();
    EXPECT_TRUE(EventPump::until([&] { return !alive; }, 3000));
}
