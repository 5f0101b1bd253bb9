/*
 * Checks GaugeCarrierPanel inside the fixture's real frame: its starting state, the visibility of
 * new widgets, closing one gauge or the whole panel, and its keys. Probe gauges are made as
 * children of the panel, entered in its id list and bound to the live data, so a pushed value
 * shows which of them still listen. The panels are children of other windows and go with them, so
 * the tests do not delete them.
 */
#include "viewers/widgets/GaugeCarrierPanel.h"

#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"

#include "GaugeWidgetFixture.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/panel.h>

#include <vector>

namespace
{
// A gauge that keeps the values it is given and counts its peak resets.
class ValueProbe : public QuorWidgetBase
{
public:
    ValueProbe(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& record)
        : QuorWidgetBase(parent, wxID_ANY, groups, descriptors, record)
    {
    }
    // Keeps the full history, so a test can tell a gauge that missed a value from one that
    // received it twice.
    void SetValue(double value) override { values.push_back(value); }
    void updateWidget() override {}
    void refreshView() override {}
    // The whole window, so no part of the probe is cut away by a shape.
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void resetPeaks() override { ++peakResets; }
    void burnConfig() override { ++burns; }

    std::vector<double> values;
    int peakResets = 0;
    int burns = 0;
};

// What every factory does with a widget it made, on its own.
class PlacingFactory : public WidgetFactoryBase
{
public:
    // Present to complete the factory interface; the tests use place() and ask for no widget here.
    QuorControlBase* CreateWidget(GaugeProperties& /*properties*/, GaugeCarrierBaseDesc* /*carrier*/) override
    {
        return nullptr;
    }
    static void place(QuorControlBase* widget, GaugeCarrierBaseDesc* carrier, const GaugeProperties& properties)
    {
        // Runs the base's placing step alone, on a widget the test has made itself.
        placeInCarrier(widget, carrier, properties);
    }
};

class GaugeCarrierPanelTest : public GaugeWidgetFixture
{
protected:
    // A gauge of the panel as a factory leaves it: a child of the panel, in its list, on the
    // live data.
    ValueProbe* addProbe(GaugeCarrierPanel* panel)
    {
        GaugeProperties properties = record(60, 40, 1);
        auto* probe = bind(new ValueProbe(panel, &m_groups, m_descriptors, properties));
        // The id is allotted when the window is created, so the entry can be made only after the
        // probe exists.
        panel->getIDtoControls()[probe->GetId()] = probe;
        return probe;
    }
};
} // namespace

TEST_F(GaugeCarrierPanelTest, NewPanelIsABlackSunkenCarrierThatNeverReshapes)
{
    auto* panel = new GaugeCarrierPanel(m_frame, nullptr, wxID_ANY, "Gauges");
    EXPECT_EQ(panel->m_parentWindow, panel);
    EXPECT_EQ(panel->m_panel, panel);
    // Unlike a frame, which is its own carrier window, a panel has none.
    EXPECT_EQ(panel->m_carrierWindow, nullptr);
    EXPECT_EQ(panel->GetBackgroundColour(), *wxBLACK);
    EXPECT_NE(panel->GetWindowStyleFlag() & wxSUNKEN_BORDER, 0);
    EXPECT_FALSE(panel->m_reshapable);
    EXPECT_EQ(panel->m_quality, 2);
    EXPECT_EQ(panel->getLastGaugeType(), -1);
    EXPECT_EQ(panel->getCarrierName(), "Gauges");
    EXPECT_EQ(panel->getThemeName(), "");
}

TEST_F(GaugeCarrierPanelTest, ACarriersWidgetsWaitHiddenWithAControlPanelUntilItsCreatorSaysOtherwise)
{
    const struct
    {
        const char* creator;
        bool showWidgets;
        bool singleGauge;
        bool shown;
    } cases[] = {
        {"says nothing", false, false, false},
        {"shows widgets", true, false, true},
        {"holds one gauge", false, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.creator);
        // The record as a factory receives it from a carrier that has not set it yet.
        GaugeCarrierBaseDesc carrier;
        carrier.m_parentWindow = m_frame;
        EXPECT_TRUE(carrier.m_carrierOptionA) << "widgets get a control panel unless switched off";
        // Set just in the row that asks for it, so the other rows run on the record's own default
        // and would notice if that changed.
        if (c.showWidgets)
            carrier.m_showOnCreation = true;
        carrier.m_singleWidget = c.singleGauge;
        GaugeProperties properties = record(60, 40, 1);
        auto* probe = new ValueProbe(m_frame, &m_groups, m_descriptors, properties);
        PlacingFactory::place(probe, &carrier, properties);
        // Either flag is enough to show the widget; with both off it stays hidden.
        EXPECT_EQ(probe->IsShown(), c.shown);
        probe->Destroy();
    }
}

TEST_F(GaugeCarrierPanelTest, ClosedGaugeLeavesTheListAndTheLiveData)
{
    auto* panel = new GaugeCarrierPanel(m_frame, nullptr, wxID_ANY, "Gauges");
    ValueProbe* closing = addProbe(panel);
    ValueProbe* staying = addProbe(panel);
    push("rpm", 10.0);
    ASSERT_EQ(closing->values, std::vector<double>{10.0});

    // wxNewId() gives an id that no control here uses, so the call must find nothing and leave
    // both gauges alone.
    panel->CloseGauge(wxNewId(), true);
    EXPECT_EQ(panel->getIDtoControls().size(), 2u) << "an id the panel does not hold changes nothing";

    // The second argument is false here and true above, yet the gauge leaves the list all the
    // same.
    panel->CloseGauge(closing->GetId(), false);
    EXPECT_EQ(panel->getIDtoControls().count(closing->GetId()), 0u) << "whatever remove says";
    EXPECT_EQ(panel->getIDtoControls().count(staying->GetId()), 1u);
    EXPECT_FALSE(closing->IsShown());
    EXPECT_EQ(closing->GetParent(), panel) << "the window stays until the panel goes";
    push("rpm", 20.0);
    // The history still ends at 10, so the gauge was really taken off the live data and not merely
    // hidden.
    EXPECT_EQ(closing->values, std::vector<double>{10.0});
    EXPECT_EQ(staying->values, (std::vector<double>{10.0, 20.0}));

    // The reset reaches the gauges in the list, so the closed one is passed over although its
    // window still exists.
    panel->resetPeaks();
    EXPECT_EQ(staying->peakResets, 1);
    EXPECT_EQ(closing->peakResets, 0);
}

TEST_F(GaugeCarrierPanelTest, ClosingAPanelOnANotebookRemovesOnlyItsPage)
{
    auto* notebook = new wxNotebook(m_frame, wxID_ANY);
    auto* gauges = new GaugeCarrierPanel(notebook, nullptr, wxID_ANY, "Gauges");
    auto* other = new wxPanel(notebook);
    auto* more = new GaugeCarrierPanel(notebook, nullptr, wxID_ANY, "More gauges");
    notebook->AddPage(gauges, "Gauges");
    notebook->AddPage(other, "Other");
    notebook->AddPage(more, "More gauges");
    ValueProbe* probe = addProbe(gauges);
    ValueProbe* kept = addProbe(more);

    // Pages 0, 1 and 2 become 0 and 1: "Other" and "More gauges" each move down by one and keep
    // their order.
    gauges->CloseCarrier();
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), "Other");
    EXPECT_EQ(notebook->GetPageText(1), "More gauges");
    EXPECT_FALSE(gauges->IsShown());
    EXPECT_TRUE(gauges->getIDtoControls().empty());
    push("rpm", 5.0);
    // The first value is pushed after the close, so an empty history shows that the gauge was off
    // the live data by then.
    EXPECT_TRUE(probe->values.empty());
    EXPECT_EQ(kept->values, std::vector<double>{5.0});
    // Off its page, the panel is still the notebook's child and goes with it.
    EXPECT_EQ(gauges->GetParent(), notebook);
}

TEST_F(GaugeCarrierPanelTest, EscapeGivesTheParentTheFocusAndOtherKeysPassOn)
{
    class FocusPanel : public wxPanel
    {
    public:
        explicit FocusPanel(wxWindow* parent) : wxPanel(parent) {}
        // Counts instead of taking the real focus, so the check does not depend on which window is
        // active.
        void SetFocus() override { ++focused; }
        int focused = 0;
    };
    auto* owner = new FocusPanel(m_frame);
    auto* panel = new GaugeCarrierPanel(owner, nullptr, wxID_ANY, "Gauges");
    // The keys are connected by an explicit call, here for the panel's own window.
    panel->connectKeys(panel);
    // Escape is taken and sends the focus to the owner once. Q and a bare B come back unhandled
    // and leave the focus alone.
    const struct
    {
        int key;
        bool handled;
        int focused;
    } cases[] = {{WXK_ESCAPE, true, 1}, {'Q', false, 0}, {'B', false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The owner is shared by all rows, so the count from Escape must not carry over to the
        // next key.
        owner->focused = 0;
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetEventObject(panel);
        EXPECT_EQ(panel->GetEventHandler()->ProcessEvent(key), c.handled);
        EXPECT_EQ(owner->focused, c.focused);
    }
}
