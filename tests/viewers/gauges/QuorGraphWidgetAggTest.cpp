/*
 * Drives the history graph through the gauge fixture: values go in with push, key events go
 * straight to OnKeyDown, and results are read from getters or from pixels of the background
 * picture. A scripted subclass answers the two questions that key commands ask, so a test runs
 * them without a user. The tests share the fixture's manager, its rpm descriptor and a hot key
 * profile loaded in set-up; two of them put a fresh key tree in its place to reach the built-in
 * keys. A graph is bound, sized and updated once before a test uses it, and one that has to go in
 * mid-test is unregistered before it is deleted.
 */
#include "viewers/gauges/QuorGraphWidgetAgg.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "viewers/widgets/GaugeWidgetFixture.h"

#include "support/FreshHotKeyTree.h"
#include "support/LogCapture.h"

#include "support/InputOfId.h"

#include <wx/dcmemory.h>
#include <wx/slider.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <deque>
#include <functional>

namespace
{
// The graph with the two questions of its key commands answered from a script.
class ScriptedGraph : public QuorGraphWidgetAgg
{
public:
    ScriptedGraph(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& r)
        : QuorGraphWidgetAgg(parent, wxID_ANY, groups, descriptors, r)
    {
    }

    // Answers are taken from the front, one per question, so a test lists them in the order in
    // which it presses the keys.
    std::deque<wxString> markerAnswers;
    std::deque<long> lengthAnswers;

protected:
    // An exhausted script answers with an empty string, which the marker command treats as no
    // number and which leaves the marker where it was.
    wxString askMarkerPosition() override
    {
        const wxString answer = markerAnswers.empty() ? wxString() : markerAnswers.front();
        if (!markerAnswers.empty())
            markerAnswers.pop_front();
        return answer;
    }
    // An exhausted script answers -1, which lies outside the accepted lengths, so the base length
    // stays as it is.
    long askHistoryLength() override
    {
        const long answer = lengthAnswers.empty() ? -1 : lengthAnswers.front();
        if (!lengthAnswers.empty())
            lengthAnswers.pop_front();
        return answer;
    }
};

// The selected input behind the manager; the values come from the fixture's pushes.
class QuietInput : public InputOfId
{
public:
    // The id has to differ from 0, because selectInput(0) is how a test deselects the input before
    // it selects this one again by its id.
    QuietInput() { id = 4; }
};

// Most expected numbers below rest on the same ground: a graph of 350 by 240 pixels, an rpm range
// of 0 to 1000 with ten divisions, and a base history length of 100.
class GraphWidgetTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        m_manager.setInput(&m_input);
        addTheme("lab", false);
        // These keys differ on purpose from the built-in ones: here M asks for the marker position
        // and K toggles the marker, while the built-in set uses P and M for the two. H and Ctrl+H
        // run different commands, and help has two keys.
        wxHotKeyManager::setProfile("QuorGraphWidgetAgg", {{"M", "SET_MARKER_LINE_POS", "Marker position"},
                                                           {"L", "TOGGLE_LINES", "Grid lines"},
                                                           {"V", "TOGGLE_LINEVALUES", "Grid labels"},
                                                           {"K", "TOGGLE_MARKER", "Marker"},
                                                           {"H", "SET_HISTORY_LENGTH", "History length"},
                                                           {"F", "SET_FONT_SIZES", "Font sizes"},
                                                           {"F1", "TOGGLE_HELP", "Help"},
                                                           {"Ctrl+H", "TOGGLE_HELP", "Help"}});
    }
    void TearDown() override
    {
        GaugeWidgetFixture::TearDown();
        // The manager was given a pointer to a member of this fixture, so it is taken back before
        // the fixture goes.
        m_manager.setInput(nullptr);
        // Profiles are set through a static call and belong to no fixture, so without this they
        // would carry over into the next test.
        wxHotKeyManager::clearProfiles();
    }

    QuietInput m_input;

    // Size and layout are applied again after binding, so that step width, columns and background
    // are worked out from exactly the width and height asked for. Tests rely on this when they
    // read the layout straight away.
    ScriptedGraph* makeGraph(int width = 350, int height = 240)
    {
        GaugeProperties r = record(width, height, 3, "lab");
        auto* graph = bind(new ScriptedGraph(m_frame, &m_groups, m_descriptors, r));
        graph->SetSize(width, height);
        graph->updateWidget();
        return graph;
    }

    // Destroyed the way an owner does it: unregistered first.
    void destroy(QuorWidgetBase* widget)
    {
        widget->unregisterViewer();
        // The fixture's list must lose the pointer before the delete below, or it would go on
        // holding a destroyed widget.
        m_widgets.erase(std::remove(m_widgets.begin(), m_widgets.end(), widget), m_widgets.end());
        m_manager.purgeViewers();
        delete widget;
    }

    // The event is filled in by hand because it never passes through the window system; code and
    // Ctrl state are all that these tests vary.
    static wxKeyEvent key(int code, bool control = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(control);
        return event;
    }

    // True when the key went on to the base's handling.
    static bool press(QuorGraphWidgetAgg* graph, int code, bool control = false)
    {
        wxKeyEvent event = key(code, control);
        // A new event starts out as not skipped, so GetSkipped() is true after this call just when
        // the handler called Skip(). False therefore means that the graph used the key up.
        graph->OnKeyDown(event);
        return event.GetSkipped();
    }

    // Pushes an even ramp: feed(20, 100, 10) sends 100, 110 and so on up to 290.
    void feed(int count, double first = 0.0, double step = 1.0)
    {
        for (int i = 0; i < count; ++i)
            push("rpm", first + i * step);
    }
};
} // namespace

// The expected numbers follow from the base length of 100. At width 350 a step gets 350 / 100 = 3
// whole pixels, and the remaining 50 pixels hold 50 / 3 = 16 more steps, hence 116. These cover
// 348 pixels, so the first one starts at x 2. At width 50 a step cannot get narrower than one
// pixel, so 150 steps reach back to x -100, beyond the left edge.
TEST_F(GraphWidgetTest, HistoryStepsFillTheWidthAsWholePixelsAllow)
{
    const struct
    {
        int width;
        unsigned steps, stepWidth;
        int firstX;
    } cases[] = {{350, 116, 3, 2}, {50, 150, 1, -100}, {100, 100, 1, 0}, {250, 125, 2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        ScriptedGraph* graph = makeGraph(c.width);
        EXPECT_EQ(graph->getHistoryLength(), c.steps);
        EXPECT_EQ(graph->stepWidth(), c.stepWidth);
        // 250 samples exceed the largest step count in the table, 150, so the columns are full and
        // the oldest have already been dropped.
        feed(250);
        EXPECT_EQ(graph->getColumnCount(), c.steps);
        EXPECT_EQ(graph->firstStepX(), c.firstX);
        // The newest step ends at the right edge.
        EXPECT_EQ(graph->firstStepX() + static_cast<int>(c.stepWidth * graph->getColumnCount()), c.width);
        ASSERT_NE(graph->getColumn(0), nullptr);
        EXPECT_EQ(graph->getColumn(0)->GetSize(), wxSize(static_cast<int>(c.stepWidth), 240));
        // A rebuild holds one segment fewer than the samples it joins.
        graph->updateWidget();
        EXPECT_EQ(graph->getColumnCount(), c.steps - 1);
        // The graph goes before the next width is tried, so the next row starts with an empty
        // history of its own.
        destroy(graph);
    }
}

// Clamping happens before storing: 1200 enters the history as 1000 and -5 as 0, and getValue()
// returns the clamped number too. The limits themselves pass unchanged.
TEST_F(GraphWidgetTest, ValuesOutsideTheRangeAreStoredAtItsEdge)
{
    ScriptedGraph* graph = makeGraph();
    const struct
    {
        double value, stored;
    } cases[] = {{1200, 1000}, {-5, 0}, {500, 500}, {1000, 1000}};
    for (const auto& c : cases)
    {
        push("rpm", c.value);
        EXPECT_EQ(graph->getHistory().Last(), c.stored) << c.value;
        EXPECT_EQ(graph->getValue(), c.stored);
    }
}

// With the base at 100 the history stops at 200 entries, however many are pushed.
TEST_F(GraphWidgetTest, HistoryIsBoundedByTwiceTheBaseLength)
{
    ScriptedGraph* graph = makeGraph();
    feed(250);
    EXPECT_EQ(graph->getHistory().GetCount(), 200u);
    graph->lengthAnswers = {50};
    press(graph, 'H');
    EXPECT_EQ(graph->getHistoryLengthBase(), 50u);
    // A shorter base does not trim by itself. The surplus goes with the next sample, and then all
    // at once: 200 entries become 100, the new one included.
    EXPECT_EQ(graph->getHistory().GetCount(), 200u);
    push("rpm", 1);
    EXPECT_EQ(graph->getHistory().GetCount(), 100u);
}

// Old samples belong to another quantity, so neither they nor their extremes may survive a change
// of name. The second descriptor also has to reach below zero, since -20 is stored here without
// being clamped to 0.
TEST_F(GraphWidgetTest, AnotherDescriptorNameStartsTheGraphAfresh)
{
    ScriptedGraph* graph = makeGraph();
    feed(20, 100, 10);
    EXPECT_EQ(graph->getHistoryMax(), 290);
    EXPECT_EQ(graph->getHistoryMin(), 100);
    graph->selectDescriptor(1);
    push("rpm", -20);
    EXPECT_EQ(graph->getHistory().GetCount(), 1u);
    // A column joins two samples, so the first one after the change has nothing to connect to.
    EXPECT_EQ(graph->getColumnCount(), 0u);
    push("rpm", -5);
    push("rpm", -12);
    EXPECT_EQ(graph->getColumnCount(), 2u);
    EXPECT_EQ(graph->maxText(), "max = -5.0");
    EXPECT_EQ(graph->minText(), "min = -20.0");
    // The same name again keeps what was collected.
    graph->selectDescriptor(1);
    push("rpm", -10);
    // The three samples from before, -20, -5 and -12, plus the new one.
    EXPECT_EQ(graph->getHistory().GetCount(), 4u);
}

// The background does not depend on the samples, so it is built even while there is no line to
// draw.
TEST_F(GraphWidgetTest, UnderTwoSamplesNoLineIsDrawn)
{
    ScriptedGraph* graph = makeGraph();
    push("rpm", 10);
    EXPECT_EQ(graph->getColumnCount(), 0u);
    graph->RedrawWidget();
    EXPECT_NE(graph->getBackground(), nullptr);
    push("rpm", 20);
    EXPECT_EQ(graph->getColumnCount(), 1u);
}

// The plot runs from y 20 to y 220, which gives ten divisions of 20 pixels each. Division 1 stands
// at y 40 and is labelled 900, division 10 at y 220 and is labelled 0; the top of the range gets
// no label.
TEST_F(GraphWidgetTest, GridLinesAndLabelsStandOnTheDivisions)
{
    ScriptedGraph* graph = makeGraph(350, 240);
    std::vector<double> lines;
    std::vector<double> bottoms;
    for (int i = 1; i <= 10; ++i)
    {
        // The lowest division has a label but no grid line. The half pixel puts a line on the
        // middle of a pixel row, so the first one, at 40.5, falls on row 40.
        if (i < 10)
            lines.push_back(20 + 20 * i + 0.5);
        bottoms.push_back(20 + 20 * i);
    }
    EXPECT_EQ(graph->gridLineYs(), lines);
    EXPECT_EQ(graph->tickLabelBottoms(), bottoms);
    const std::vector<wxString> labels = graph->tickLabels();
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels.front(), "900.0");
    EXPECT_EQ(labels.back(), "0.0");

    // Read back: a grid line crosses the background picture at y 40, nothing at y 50.
    graph->RedrawWidget();
    ASSERT_NE(graph->getBackground(), nullptr);
    const wxColour background(10, 20, 30);
    EXPECT_NE(pixel(*graph->getBackground(), 100, 40), background);
    EXPECT_EQ(pixel(*graph->getBackground(), 100, 50), background);
    press(graph, 'L');
    graph->RedrawWidget();
    // With the lines switched off, the row that carried one before shows plain background again.
    EXPECT_EQ(pixel(*graph->getBackground(), 100, 40), background);
}

// At a scale of 1000 the top label 900 becomes 0.9 and the unit says so, while the value and the
// maximum keep their full 500.0. A scale of 1 adds nothing to the unit.
TEST_F(GraphWidgetTest, ScaleDividesOnlyTheGridLabels)
{
    m_rpm->setScale(1000);
    ScriptedGraph* graph = makeGraph();
    push("rpm", 500);
    EXPECT_EQ(graph->unitText(), "rpm x 1000");
    EXPECT_EQ(graph->tickLabels().front(), "0.9");
    EXPECT_EQ(graph->tickLabels().back(), "0.0");
    EXPECT_EQ(graph->valueText(), "500.0");
    EXPECT_EQ(graph->maxText(), "max = 500.0");
    m_rpm->setScale(1);
    EXPECT_EQ(graph->unitText(), "rpm");
}

// A value counts as live only with a symbol name, a manager and a selected input. The test takes
// these away one at a time and restores each before the next, so the dashes can be put down to the
// one that is absent.
TEST_F(GraphWidgetTest, ValueWithoutALiveSymbolShowsDashes)
{
    ScriptedGraph* graph = makeGraph();
    push("rpm", 250);
    EXPECT_EQ(graph->valueText(), "250.0");
    graph->getGroupProperties().name.clear();
    EXPECT_EQ(graph->valueText(), "---");
    graph->getGroupProperties().name = "rpm";
    graph->m_manager = nullptr;
    EXPECT_EQ(graph->valueText(), "---");
    graph->m_manager = &m_manager;
    EXPECT_EQ(graph->valueText(), "250.0");
    // No input selected: nothing is live, whatever the value map still holds.
    m_manager.selectInput(0);
    EXPECT_EQ(graph->valueText(), "---");
    m_manager.selectInput(m_input.getId());
    EXPECT_EQ(graph->valueText(), "250.0");
}

// Three divisors are zero at once: the span from Lo to Hi, the scale and the number of divisions.
TEST_F(GraphWidgetTest, DegenerateDescriptorsDivideByNothing)
{
    m_rpm->setLo(300);
    m_rpm->setHi(300);
    m_rpm->m_properties["scale"] = wxVariant(0L);
    m_rpm->setMajorDiv(0);
    ScriptedGraph* graph = makeGraph();
    // Sends 290, 295, 300, 305 and 310, so values below, on and above the single point of the
    // range all pass through.
    feed(5, 290, 5);
    EXPECT_TRUE(std::isfinite(graph->valueY(300)));
    EXPECT_TRUE(graph->gridLineYs().empty());
    EXPECT_TRUE(graph->tickLabels().empty());
    // With divisions but no span, each label shows the same 300.0, which also means that a scale
    // of 0 leaves the number undivided.
    m_rpm->setMajorDiv(4);
    for (const wxString& label : graph->tickLabels())
        EXPECT_EQ(label, "300.0");
    graph->RedrawWidget();
    EXPECT_NE(graph->getBackground(), nullptr);
}

// The first row sets 500, and the rows after it must leave that value alone: both limits, text
// that is no number, an empty answer and a number below the range. 999.5 shows that a fraction
// just inside the limit is taken.
TEST_F(GraphWidgetTest, MarkerIsSetOnlyStrictlyInsideTheRange)
{
    ScriptedGraph* graph = makeGraph();
    const struct
    {
        const char* answer;
        double marker;
    } cases[] = {{"500", 500}, {"0", 500}, {"1000", 500}, {"abc", 500}, {"", 500}, {"-1", 500}, {"999.5", 999.5}};
    for (const auto& c : cases)
    {
        graph->markerAnswers = {c.answer};
        // The key counts as handled even when the answer is turned down.
        EXPECT_FALSE(press(graph, 'M'));
        EXPECT_EQ(graph->getMarkerValue(), c.marker) << c.answer;
        EXPECT_TRUE(graph->isBackgroundDirty());
    }
}

// Grid lines and marker dirty the background picture, while grid labels and help ask for a repaint
// without rebuilding it.
TEST_F(GraphWidgetTest, ToggleCommandsFlipTheirSettings)
{
    ScriptedGraph* graph = makeGraph();
    graph->RedrawWidget();
    struct Case
    {
        int code;
        bool control;
        // A pointer to the getter lets each row name the setting that its key must flip.
        bool (QuorGraphWidgetAgg::*flag)() const;
        bool dirtiesBackground;
    };
    const Case cases[] = {{'L', false, &QuorGraphWidgetAgg::isShowLines, true},
                          {'V', false, &QuorGraphWidgetAgg::isShowLinesValues, false},
                          {'K', false, &QuorGraphWidgetAgg::isShowMarker, true},
                          {WXK_F1, false, &QuorGraphWidgetAgg::isHelpShown, false},
                          {'H', true, &QuorGraphWidgetAgg::isHelpShown, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const bool before = (graph->*c.flag)();
        wxBitmap shown(graph->GetSize());
        {
            wxMemoryDC dc(shown);
            // Rendering settles the repaint request and the dirty background left by the row
            // before. Without it the V row would still find the background dirtied by L.
            graph->render(dc);
        }
        EXPECT_FALSE(graph->needsRepaint());
        EXPECT_FALSE(press(graph, c.code, c.control));
        EXPECT_NE((graph->*c.flag)(), before);
        EXPECT_TRUE(graph->needsRepaint());
        EXPECT_EQ(graph->isBackgroundDirty(), c.dirtiesBackground);
    }
    // The hint lists both keys of the help command, in the order of the profile.
    EXPECT_NE(graph->helpHintText().Find("F1, Ctrl+H"), wxNOT_FOUND);
    // F1 and Ctrl+H have flipped help twice, so it is back in its first state, yet the panel still
    // exists.
    EXPECT_NE(graph->getHelpPanel(), nullptr);
}

// Both limits, 10 and 300, are accepted, and -1 leaves the earlier 10 in place. The steps follow
// from the width of 350: a base of 300 gives one pixel per step and thus 350 steps, a base of 10
// gives 35 pixels and exactly 10.
TEST_F(GraphWidgetTest, HistoryLengthCommandTakesTenToThreeHundred)
{
    ScriptedGraph* graph = makeGraph();
    const struct
    {
        long answer;
        unsigned base, steps;
    } cases[] = {{10, 10, 10}, {-1, 10, 10}, {300, 300, 350}, {100, 100, 116}};
    for (const auto& c : cases)
    {
        graph->lengthAnswers = {c.answer};
        EXPECT_FALSE(press(graph, 'H'));
        EXPECT_EQ(graph->getHistoryLengthBase(), c.base) << c.answer;
        EXPECT_EQ(graph->getHistoryLength(), c.steps) << c.answer;
    }
}

TEST_F(GraphWidgetTest, FontSizeEditorWritesTheTableAndLetsGoOfAClosedGraph)
{
    ScriptedGraph* graph = makeGraph();
    EXPECT_FALSE(press(graph, 'F'));
    ASSERT_EQ(graph->getFontPanels().size(), 1u);
    FontSizePanel* panel = graph->getFontPanels().front().get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTitle(), "Set font sizes");
    EXPECT_TRUE(panel->IsShown());
    ASSERT_NE(panel->getSlider("ticks"), nullptr);
    EXPECT_EQ(panel->getSlider("ticks")->GetValue(), 10);
    // A size set in the panel reaches the graph's table at once; there is no separate step to
    // apply it.
    panel->setSize("ticks", 14);
    EXPECT_EQ(graph->getFontSizes()["ticks"]["value"].GetLong(), 14);
    panel->resetToDefault();
    EXPECT_EQ(graph->getFontSizes()["ticks"]["value"].GetLong(), 10);
    EXPECT_EQ(graph->getFontSizes()["minval"]["title"].GetString(), "Minimum value");

    // The weak reference turns null if the panel is destroyed, so the check after destroy() shows
    // whether it outlived the graph.
    wxWeakRef<FontSizePanel> open(panel);
    // A window deletes its children along with itself, so the panel is moved to the frame to
    // survive the graph.
    panel->Reparent(m_frame);
    destroy(graph);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->getWidget(), nullptr);
    // With its widget gone the panel must take both calls without reaching for the deleted graph.
    open->setSize("ticks", 20);
    open->resetToDefault();
    open->Destroy();
}

// The fresh tree has to exist before the graph is made, as it hides the profile loaded in set-up.
// M toggles the marker here instead of asking for a position.
TEST_F(GraphWidgetTest, WithoutALoadedProfileTheBuiltInKeysRunEveryCommand)
{
    FreshHotKeyTree hotKeyTree;
    ScriptedGraph* graph = makeGraph();
    graph->RedrawWidget();
    struct Case
    {
        int code;
        bool (QuorGraphWidgetAgg::*flag)() const;
    };
    const Case toggles[] = {{'L', &QuorGraphWidgetAgg::isShowLines},
                            {'V', &QuorGraphWidgetAgg::isShowLinesValues},
                            {'M', &QuorGraphWidgetAgg::isShowMarker},
                            {WXK_F1, &QuorGraphWidgetAgg::isHelpShown}};
    for (const Case& c : toggles)
    {
        SCOPED_TRACE(c.code);
        const bool before = (graph->*c.flag)();
        EXPECT_FALSE(press(graph, c.code));
        EXPECT_NE((graph->*c.flag)(), before);
    }
    EXPECT_NE(graph->helpHintText().Find("F1"), wxNOT_FOUND);
    // The commands that ask something have keys and titles too.
    wxHotKeyManager keys(wxS("QuorGraphWidgetAgg"));
    for (const char* command : {"SET_MARKER_LINE_POS", "SET_HISTORY_LENGTH", "SET_FONT_SIZES", "TOGGLE_HELP",
                                "TOGGLE_LINES", "TOGGLE_LINEVALUES", "TOGGLE_MARKER"})
    {
        EXPECT_FALSE(keys.GetKeyStringsBySymbol(command).empty()) << command;
        EXPECT_FALSE(keys.GetHotKeyTitleBySymbol(command).empty()) << command;
    }
}

// Modifiers are part of a binding, so Ctrl+L does not count as L. In edit mode even a bound key is
// passed on and leaves its setting untouched; once the mode ends, the same key works again.
TEST_F(GraphWidgetTest, UnboundKeysAndEditModeReachTheBase)
{
    ScriptedGraph* graph = makeGraph();
    EXPECT_TRUE(press(graph, 'Z'));
    EXPECT_TRUE(press(graph, 'L', true));
    EXPECT_TRUE(graph->isShowLines());
    m_groups.setEditMode(true);
    EXPECT_TRUE(press(graph, 'L'));
    EXPECT_TRUE(graph->isShowLines());
    m_groups.setEditMode(false);
    EXPECT_FALSE(press(graph, 'L'));
    EXPECT_FALSE(graph->isShowLines());
}

// Every setting but the grid labels is changed, so the second graph must show both that changes
// are kept and that untouched values return to their defaults.
TEST_F(GraphWidgetTest, SettingsRoundTripThroughTheSettingsFile)
{
    ScriptedGraph* fresh = makeGraph();
    EXPECT_TRUE(fresh->isShowLines());
    EXPECT_TRUE(fresh->isShowLinesValues());
    EXPECT_FALSE(fresh->isShowMarker());
    EXPECT_EQ(fresh->getHistoryLengthBase(), 100u);
    fresh->markerAnswers = {"312.5"};
    press(fresh, 'M');
    press(fresh, 'L');
    press(fresh, 'K');
    fresh->lengthAnswers = {60};
    press(fresh, 'H');
    fresh->getFontSizes()["unit"]["value"] = wxVariant(16L);
    // The file is read after this because destroying the graph is what gets its settings written.
    destroy(fresh);

    const std::string text = SettingsDir::fileText(0);
    EXPECT_NE(text.find("Graph"), std::string::npos) << text;
    // MakerValue is the spelling of the key in the file, so reading and writing have to agree on
    // exactly these letters.
    EXPECT_NE(text.find("MakerValue=312.5"), std::string::npos) << text;

    ScriptedGraph* loaded = makeGraph();
    EXPECT_FALSE(loaded->isShowLines());
    EXPECT_TRUE(loaded->isShowLinesValues());
    EXPECT_TRUE(loaded->isShowMarker());
    EXPECT_DOUBLE_EQ(loaded->getMarkerValue(), 312.5);
    EXPECT_EQ(loaded->getHistoryLengthBase(), 60u);
    EXPECT_EQ(loaded->getFontSizes()["unit"]["value"].GetLong(), 16);
    EXPECT_EQ(loaded->getFontSizes()["title"]["value"].GetLong(), 10);
}

// Neither an empty list nor a null one may crash the graph, and a missing descriptor must not
// flood the log at the rate of the incoming values.
TEST_F(GraphWidgetTest, GraphWithoutDescriptorLogsOnceAndWaitsForOne)
{
    QUORGaugeDescArray none;
    ScriptedGraph* graph = makeGraph();
    // The working list is kept aside, because the test needs it again to bring the graph back to
    // life.
    QUORGaugeDescArray* list = m_descriptors->getDescriptors();
    graph->setDescriptorList(&none);
    graph->selectDescriptor(0);
    // No list to choose from leaves the current one; take it away as a missing one would.
    graph->setDescriptorList(nullptr);
    graph->setSymbolName("rpm");
    ASSERT_EQ(graph->getDescriptor(), nullptr);

    LogCapture log;
    wxTimer timer;
    wxTimerEvent tick(timer);
    const unsigned refreshes = graph->getTimerRefreshes();
    // Each round takes the three paths that need a descriptor: a new value, a timer tick and a
    // paint.
    for (int i = 0; i < 5; ++i)
    {
        push("rpm", 100.0 + i);
        graph->OnTimer(tick);
        wxBitmap shown(graph->GetSize());
        wxMemoryDC dc(shown);
        graph->render(dc);
    }
    EXPECT_EQ(log.countContaining("m_gd is NULL!!!"), 1u);
    // Together the two counts say that the one message in the log came from SetValue(), the first
    // of the three paths to run.
    EXPECT_EQ(log.countContaining("QuorGraphWidgetAgg::SetValue() - m_gd is NULL!!!"), 1u);
    EXPECT_EQ(graph->getTimerRefreshes(), refreshes);
    EXPECT_EQ(graph->getValue(), 0.0);

    graph->setDescriptorList(list);
    graph->selectDescriptor(0);
    graph->updateWidget();
    graph->OnTimer(tick);
    // Once a descriptor is back, a single tick refreshes again without the graph being made anew.
    EXPECT_EQ(graph->getTimerRefreshes(), refreshes + 1);
}

// For 120 by 80 the region is 122 by 82 and starts at (-2, -3), so it grows by two pixels each way
// and then moves up and to the left.
TEST_F(GraphWidgetTest, ShapeIsTheSizeGrownAndMoved)
{
    ScriptedGraph* graph = makeGraph(120, 80);
    EXPECT_EQ(graph->GetShape().GetBox(), wxRect(-2, -3, 122, 82));
    EXPECT_TRUE(graph->GetBorderRegion().IsEmpty());
    EXPECT_STREQ(graph->GetClassInfo()->GetClassName(), L"QuorGraphWidgetAgg");
    // The graph looks up its keys under its class name, which is why the profile in set-up is
    // stored under the same name.
    EXPECT_EQ(graph->getHotKeyManager()->getTarget(), "QuorGraphWidgetAgg");
}

TEST_F(GraphWidgetTest, InAFreshTreeTheBuiltInKeysRunEveryCommand)
{
    // No profile loaded: the graph brings its own.
    FreshHotKeyTree hotKeyTree;
    ScriptedGraph* graph = makeGraph();
    // Both answers must differ from what the graph starts with, since the loop below expects each
    // command to change its state.
    graph->markerAnswers = {"999.5"};
    graph->lengthAnswers = {50};
    // Wraps a getter so that it yields "0" or "1". Toggles, numbers and panel counts can then be
    // compared as strings in one loop.
    const auto flag = [](bool (QuorGraphWidgetAgg::*read)() const) {
        return [read](ScriptedGraph* g) { return wxString::Format("%d", (g->*read)() ? 1 : 0); };
    };
    struct Case
    {
        const char* command;
        int code;
        std::function<wxString(ScriptedGraph*)> state;
    } cases[] = {
        {"SET_MARKER_LINE_POS", 'P', [](ScriptedGraph* g) { return wxString::Format("%g", g->getMarkerValue()); }},
        {"TOGGLE_LINES", 'L', flag(&QuorGraphWidgetAgg::isShowLines)},
        {"TOGGLE_LINEVALUES", 'V', flag(&QuorGraphWidgetAgg::isShowLinesValues)},
        {"TOGGLE_MARKER", 'M', flag(&QuorGraphWidgetAgg::isShowMarker)},
        {"SET_HISTORY_LENGTH", 'H', [](ScriptedGraph* g) { return wxString::Format("%u", g->getHistoryLengthBase()); }},
        {"SET_FONT_SIZES", 'F', [](ScriptedGraph* g) { return wxString::Format("%zu", g->getFontPanels().size()); }},
        {"TOGGLE_HELP", WXK_F1, flag(&QuorGraphWidgetAgg::isHelpShown)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        EXPECT_FALSE(graph->getHotKeyManager()->GetHotKeyTitleBySymbol(c.command).empty());
        const wxString before = c.state(graph);
        EXPECT_FALSE(press(graph, c.code)) << "the key is the command's";
        EXPECT_NE(c.state(graph), before);
    }
    // Just one key is built in for help, so the hint ends with F1 and lists no second key as it
    // does with the profile.
    EXPECT_TRUE(graph->helpHintText().EndsWith("F1"));
    // The font size command opened a panel that this test has to close; an entry may be null if
    // its panel is already gone.
    for (const auto& panel : graph->getFontPanels())
        if (panel)
            panel->Destroy();
}
