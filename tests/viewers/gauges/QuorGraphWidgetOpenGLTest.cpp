/*
 * Checks the OpenGL graph inside its adapter by what it stores, logs and paints. Most tests build
 * the pair with makeGraph, feed values or events through the adapter, then read the graph's state
 * or count coloured pixels in a painted image. The pixel positions rest on a canvas 240 high whose
 * range lines lie at y = 20 and y = 220. Settings files, hot-key profiles and the font file have
 * to be in their wanted state before the graph is made. Profiles are static, so the tests that set
 * them clear them again at their end.
 */
#include "viewers/gauges/QuorGraphWidgetOpenGL.h"

#include "GLWidgetFixture.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "support/FreshHotKeyTree.h"
#include "support/LogCapture.h"

#include <wx/weakref.h>


namespace
{
using GraphAdapter = QuorOpenGLWidget<QuorGraphWidgetOpenGL>;

class GLGraphTest : public GLWidgetFixture
{
protected:
    // Builds an adapter, shows its canvas and leaves the wrapped graph in m_graph. Symbol and
    // theme are set before the canvas is shown, so the first paint already has them. A failed show
    // is only an EXPECT here, and the adapter is returned all the same.
    GraphAdapter* makeGraph(int width = 350, int height = 240, bool bind = true)
    {
        GaugeProperties properties = record(width, height);
        auto* adapter = new GraphAdapter(m_frame, wxID_ANY, &m_groups, m_descriptors, properties);
        if (bind)
            adapter->setSymbolName("rpm");
        adapter->applyTheme(&m_theme);
        adapter->setOwnWindow(true);
        m_graph = static_cast<QuorGraphWidgetOpenGL*>(adapter->getWrappedWidget());
        EXPECT_TRUE(showCanvas(adapter, m_graph));
        EventPump::forMs(20);
        return adapter;
    }

    // The tolerance of 90 also accepts pixels where the curve's edge is blended with the
    // background.
    bool isPointer(const wxImage& image, int x, int y) const
    {
        return isColour(image, x, y, m_theme.m_facePointer, 90);
    }

    // Counts the canvas's paints from now on, once it has had none for a while; false when
    // it keeps painting by itself.
    bool settled(int& paints)
    {
        m_graph->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
            ++paints;
            // Skip passes the event on to the canvas's own paint handler; without it the canvas
            // would no longer be drawn while being counted.
            event.Skip();
        });
        for (int tries = 0; tries < 20; ++tries)
        {
            paints = 0;
            EventPump::forMs(150);
            if (paints == 0)
                return true;
        }
        return false;
    }

    QuorGraphWidgetOpenGL* m_graph = nullptr;
};
} // namespace

TEST_F(GLGraphTest, FullHistoryAtWidth350FillsTheWidthIn115StepsOf3Pixels)
{
    GraphAdapter* adapter = makeGraph(350, 240);
    ASSERT_TRUE(m_graph->isInitialised());
    EXPECT_EQ(m_graph->GetSize(), wxSize(350, 240));
    // With a base of 100 the step is 350 / 100 = 3 pixels. The remainder of 50 pixels holds 50 / 3
    // = 16 more steps, which gives 116 points and 115 segments.
    EXPECT_EQ(m_graph->getHistoryLength(), 116u);
    // Alternating values, so that every step is a slope of its own.
    for (int i = 0; i < 300; ++i)
        adapter->SetValue(i % 2 == 0 ? 300.0 : 700.0);
    // The buffer keeps 200 of the 300 samples, more than the 116 that fit the width.
    EXPECT_EQ(m_graph->getHistory().size(), 200u);
    const wxImage image = paint(m_graph);
    ASSERT_TRUE(image.IsOk());
    // The start values lie outside the image: if no pointer pixel is found, right stays -1 and
    // both checks below fail. The rows searched, 25 to 214, keep clear of the range lines and the
    // texts at the top and bottom.
    int left = 1000, right = -1;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 25; y < 215; ++y)
            if (isPointer(image, x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // 115 segments of 3 pixels end at the right edge and start at x = 5.
    EXPECT_GE(right, 347);
    EXPECT_NEAR(left, 5, 2);
    // Each vertex, three pixels apart from the right edge leftwards, lies on its level: the
    // newest value 700 (y = 80), the one before it 300 (y = 160), and so on.
    int vertices = 0;
    // The range 0 to 1000 covers the 200 rows from y = 220 up to y = 20, so 700 is at 220 - 140 =
    // 80 and 300 at 220 - 60 = 160. The newest vertex, i = 0, would be at x = 350, just outside
    // the image, so the loop starts at x = 347 and ends at x = 8. Each box adds at most 1, however
    // many pixels match.
    for (int i = 1; i <= 114; ++i)
    {
        const int x = 350 - 3 * i;
        const int y = i % 2 == 0 ? 80 : 160;
        auto onCurve = [&](int px, int py) { return isPointer(image, px, py); };
        vertices += countIn(image, wxRect(x - 1, y - 3, 3, 7), onCurve) > 0 ? 1 : 0;
    }
    EXPECT_EQ(vertices, 114);
}

TEST_F(GLGraphTest, HistoryLengthFollowsTheWidth)
{
    const struct
    {
        int width;
        // The lengths are the base of 100 plus the remaining pixels divided by the step. For 299
        // the step is 2 and 99 / 2 = 49 is added, while 100 leaves no remainder. At 50 the
        // division by the base gives 0; the expected 150 corresponds to a step of 1 with all 50
        // pixels as remainder.
        unsigned length;
    } cases[] = {{350, 116}, {50, 150}, {100, 100}, {299, 149}};
    GraphAdapter* adapter = makeGraph(350, 240);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        adapter->SetSize(c.width, 240);
        // The canvas gets its size from the adapter's layout, so the test waits for it before
        // updateWidget works with the new width.
        EventPump::until([&] { return m_graph->GetSize().GetWidth() == c.width; }, 2000);
        m_graph->updateWidget();
        EXPECT_EQ(m_graph->getHistoryLength(), c.length);
    }
}

TEST_F(GLGraphTest, ValuesAreClampedAndTheHistoryBounded)
{
    GraphAdapter* adapter = makeGraph();
    const struct
    {
        double in;
        double stored;
    } cases[] = {{1200, 1000}, {-5, 0}, {500, 500}, {1000, 1000}};
    for (const auto& c : cases)
    {
        adapter->SetValue(c.in);
        EXPECT_EQ(adapter->getValue(), c.stored) << c.in;
        EXPECT_EQ(m_graph->getHistory().back(), c.stored) << c.in;
    }
    for (int i = 0; i < 500; ++i)
        adapter->SetValue(i);
    EXPECT_EQ(m_graph->getHistory().size(), 200u);
    // Of the values 0 to 499 the last 200 remain, so the oldest one is 300 and the four samples
    // from the cases above are gone.
    EXPECT_EQ(m_graph->getHistory().front(), 300.0);
    // Up to the label, a value of 1200 reads 1000 in the picture too.
    adapter->SetValue(1200);
    paint(m_graph);
    EXPECT_EQ(m_graph->getShownMax(), "max = 1000");
}

TEST_F(GLGraphTest, MinimumAndMaximumOfTheHistoryAreShown)
{
    // The lower bound is moved before any value is set, since with a minimum of 0 all four samples
    // would be clamped to 0.
    m_gd->setLo(-40);
    GraphAdapter* adapter = makeGraph();
    for (double v : {-10.0, -20.0, -5.0, -12.0})
        adapter->SetValue(v);
    EXPECT_EQ(m_graph->getHistoryMax(), -5.0);
    EXPECT_EQ(m_graph->getHistoryMin(), -20.0);
    const wxImage image = paint(m_graph);
    EXPECT_EQ(m_graph->getShownMax(), "max = -5");
    EXPECT_EQ(m_graph->getShownMin(), "min = -20");
    // Both texts stand at the left edge: the maximum at the top, the minimum at the bottom.
    auto white = [&](int x, int y) { return isColour(image, x, y, *wxWHITE, 90); };
    // The two boxes are the first and the last 18 rows of the canvas, 222 + 18 = 240. More than 5
    // matching pixels are asked for, so a few stray ones do not pass as text.
    EXPECT_GT(countIn(image, wxRect(0, 0, 60, 18), white), 5);
    EXPECT_GT(countIn(image, wxRect(0, 222, 60, 18), white), 5);
}

TEST_F(GLGraphTest, AnotherDescriptorNameStartsAFreshHistory)
{
    GraphAdapter* adapter = makeGraph();
    adapter->SetValue(100);
    adapter->SetValue(200);
    // Same name, other range: the samples stay.
    m_gd->setHi(900);
    adapter->SetValue(300);
    EXPECT_EQ(m_graph->getHistory().size(), 3u);
    // The rename itself is not checked; the history is looked at after the next value, which has
    // to be the only sample left. The extremes must start afresh as well, or the minimum would
    // still be 100.
    m_gd->setName("other speed");
    adapter->SetValue(400);
    ASSERT_EQ(m_graph->getHistory().size(), 1u);
    EXPECT_EQ(m_graph->getHistoryMin(), 400.0);
    EXPECT_EQ(m_graph->getHistoryMax(), 400.0);
}

TEST_F(GLGraphTest, RangeLinesAreTwoPixelsWide)
{
    makeGraph(350, 240);
    const wxImage image = paint(m_graph);
    for (int centre : {20, 220})
    {
        SCOPED_TRACE(centre);
        int rows = 0;
        // Thirteen rows around the line are searched in one column, so a line shifted by a pixel
        // still counts while a wrong thickness does not.
        for (int y = centre - 6; y <= centre + 6; ++y)
            rows += isColour(image, 200, y, m_theme.m_faceDiv, 60) ? 1 : 0;
        EXPECT_EQ(rows, 2);
    }
    // The inner grid lines are thinner: one row each.
    int rows = 0;
    // This band is centred on y = 40, the level of 900: 220 - 0.9 * 200. The tolerance is 120
    // instead of 60, as a thinner line may come out fainter.
    for (int y = 34; y <= 46; ++y)
        rows += isColour(image, 200, y, m_theme.m_faceDiv, 120) ? 1 : 0;
    EXPECT_EQ(rows, 1);
}

TEST_F(GLGraphTest, WithoutDescriptorAPaintLogsAndLeavesTheCanvasCleared)
{
    // makeGraph is not used, as it passes the fixture's descriptors; here the adapter gets none,
    // so its value stays 0 and no sample is stored.
    GaugeProperties properties = record(200, 100);
    auto* adapter = new GraphAdapter(m_frame, wxID_ANY, &m_groups, nullptr, properties);
    auto* graph = static_cast<QuorGraphWidgetOpenGL*>(adapter->getWrappedWidget());
    ASSERT_TRUE(showCanvas(adapter, graph));
    ASSERT_EQ(adapter->getDescriptor(), nullptr);
    adapter->SetValue(500);
    EXPECT_EQ(adapter->getValue(), 0.0);
    EXPECT_TRUE(graph->getHistory().empty());
    // The capture starts after the canvas has been shown, so messages from earlier paints are not
    // in the count.
    LogCapture log;
    const wxImage image = paint(graph);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(log.countAtAnyLine("virtual void QuorGraphWidgetOpenGL::render() in line:# No gd"), 1u);
    auto notBlack = [&](int x, int y) { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) != 0; };
    EXPECT_EQ(countIn(image, wxRect(0, 0, image.GetWidth(), image.GetHeight()), notBlack), 0);
}

TEST_F(GLGraphTest, PressOnTheCanvasReachesTheAdapterAtTheSamePoint)
{
    GraphAdapter* adapter = makeGraph();
    wxPoint seen(-1, -1);
    int presses = 0;
    // In wxWidgets mouse events do not travel up to the parent by themselves, so this handler runs
    // only if the press is handed on to the adapter. The count of 1 also rules out that it is
    // handed on twice.
    adapter->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        seen = event.GetPosition();
        ++presses;
        event.Skip();
    });
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.m_x = 40;
    press.m_y = 30;
    press.SetEventObject(m_graph);
    m_graph->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(seen, wxPoint(40, 30));
}

TEST_F(GLGraphTest, StoredSettingsAreInForceAfterConstruction)
{
    // The file has to exist before the graph is built. ShowLinesValues is left out on purpose of
    // the check below, which expects its default of true. The marker's value comes in under the
    // key MakerValue, so that spelling has to stay.
    SettingsDir::writeFile(0, "[GraphHWA]\nShowLines=0\nHistoryLengthBase=50\nShowMarker=1\nMakerValue=250.5\n");
    makeGraph(350, 240);
    EXPECT_FALSE(m_graph->getShowLines());
    EXPECT_TRUE(m_graph->getShowLinesValues());
    EXPECT_TRUE(m_graph->getShowMarker());
    EXPECT_EQ(m_graph->getMarkerValue(), 250.5);
    EXPECT_EQ(m_graph->getHistoryLengthBase(), 50u);
    // 350 / 50 = 7 pixels per step, no remainder.
    EXPECT_EQ(m_graph->getHistoryLength(), 50u);
}

TEST_F(GLGraphTest, SettingsAreStoredWhenTheGraphGoes)
{
    GraphAdapter* adapter = makeGraph();
    adapter->Destroy();
    EventPump::forMs(20);
    ConfigFile* settings = SettingsDir::settings();
    // Both variables start with values other than the expected ones, so the checks cannot pass
    // without a successful read.
    long base = 0;
    bool lines = false;
    settings->setPath("/GraphHWA/");
    EXPECT_TRUE(settings->read("HistoryLengthBase", base));
    EXPECT_TRUE(settings->read("ShowLines", lines));
    // The path belongs to the shared settings object and is put back to the root for later users.
    settings->setPath("/");
    EXPECT_EQ(base, 100);
    EXPECT_TRUE(lines);
}

TEST_F(GLGraphTest, RedrawWidgetRepaintsTheCanvasAndLogsEachCall)
{
    GraphAdapter* adapter = makeGraph();
    int paints = 0;
    ASSERT_TRUE(settled(paints));
    LogCapture log;
    adapter->RedrawWidget();
    adapter->RedrawWidget();
    // One paint is enough, because wxWidgets may merge several refreshes into a single paint
    // event. The log has one line for each call, so that is where the two calls are counted.
    EXPECT_TRUE(EventPump::until([&] { return paints > 0; }, 3000)) << "no repaint";
    EXPECT_EQ(log.countAtAnyLine("virtual void QuorGraphWidgetOpenGL::RedrawWidget() in line:# "), 2u);
}

TEST_F(GLGraphTest, ShapeIsTheAdapterRectangleGrownAndShifted)
{
    GraphAdapter* adapter = makeGraph(200, 100);
    EXPECT_EQ(adapter->GetShape().GetBox(), wxRect(-2, -3, 202, 102));
    EXPECT_TRUE(adapter->GetBorderRegion().IsEmpty());
}

TEST_F(GLGraphTest, KeysReachTheGraphFromCanvasAndAdapter)
{
    // The OpenGL graph takes its commands from the profile named after the Agg graph. The profile
    // is set before the graph is made.
    wxHotKeyManager::setProfile("QuorGraphWidgetAgg", {{"T", "TOGGLE_LINES", ""}, {"V", "TOGGLE_LINEVALUES", ""}});
    GraphAdapter* adapter = makeGraph();
    // ProcessEvent runs the handlers before it returns, so the state can be checked right after
    // each press without pumping events.
    auto press = [](wxWindow* target, int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(key);
    };
    ASSERT_TRUE(m_graph->getShowLines());
    press(m_graph, 'T');
    EXPECT_FALSE(m_graph->getShowLines());
    press(adapter, 'T');
    EXPECT_TRUE(m_graph->getShowLines());
    press(adapter, 'V');
    EXPECT_FALSE(m_graph->getShowLinesValues());

    // A key of no command goes on to the adapter's own handling (F11 resets its peaks) when
    // the adapter has it, and no further when the canvas has it.
    adapter->SetValue(500);
    press(m_graph, WXK_F11);
    EXPECT_EQ(adapter->getPeakMax(), 0.0);
    press(adapter, WXK_F11);
    // The reset sets the peak to the current value: it was still 0 after the canvas had the key
    // and becomes 500 once the adapter has it.
    EXPECT_EQ(adapter->getPeakMax(), 500.0);

    // In edit mode the commands rest.
    m_groups.setEditMode(true);
    press(adapter, 'T');
    press(m_graph, 'T');
    EXPECT_TRUE(m_graph->getShowLines());
    m_groups.setEditMode(false);
    wxHotKeyManager::clearProfiles();
}

TEST_F(GLGraphTest, InAFreshTreeTheAggGraphsKeysDriveTheOpenGLGraph)
{
    FreshHotKeyTree hotKeyTree;
    GraphAdapter* adapter = makeGraph();
    const struct
    {
        int code;
        bool (QuorGraphWidgetOpenGL::*state)() const;
    } cases[] = {{'L', &QuorGraphWidgetOpenGL::getShowLines},
                 {'V', &QuorGraphWidgetOpenGL::getShowLinesValues},
                 {WXK_F1, &QuorGraphWidgetOpenGL::isHelpShown}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        const bool before = (m_graph->*c.state)();
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.code;
        key.SetEventObject(adapter);
        adapter->GetEventHandler()->ProcessEvent(key);
        EXPECT_NE((m_graph->*c.state)(), before);
    }
    // The help panel, drawn into the scene: a light box in the middle listing the keys.
    ASSERT_TRUE(m_graph->isHelpShown());
    // Counts the light pixels in a box of 41 by 11, at most 451, around the centre. The picture
    // without the panel serves as the baseline, so light pixels of the graph itself do not count
    // for the panel.
    const auto light = [](const wxImage& image) {
        int count = 0;
        const int cx = image.GetWidth() / 2;
        const int cy = image.GetHeight() / 2;
        for (int x = cx - 20; x <= cx + 20; ++x)
            for (int y = cy - 5; y <= cy + 5; ++y)
                count += image.GetRed(x, y) > 180 && image.GetGreen(x, y) > 180 && image.GetBlue(x, y) > 180 ? 1 : 0;
        return count;
    };
    const wxImage shown = paint(m_graph);
    ASSERT_TRUE(shown.IsOk());
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F1;
    key.SetEventObject(adapter);
    adapter->GetEventHandler()->ProcessEvent(key);
    const wxImage hidden = paint(m_graph);
    ASSERT_TRUE(hidden.IsOk());
    EXPECT_GT(light(shown), light(hidden) + 100);
    wxHotKeyManager::clearProfiles();
}

TEST_F(GLGraphTest, ValueTextShowsTheClampedValueOfAnAvailableSymbol)
{
    GraphAdapter* adapter = makeGraph();
    adapter->SetValue(1200);
    paint(m_graph);
    // Without a live input the symbol is not available.
    EXPECT_EQ(m_graph->getShownValue(), "---");
    // No value is set between the two paints. Only the manager and its entry for rpm are new, so
    // the text changes from dashes to the stored, clamped value.
    adapter->m_manager = &m_manager;
    (*m_manager.getValueMap())["rpm"] = 1200;
    paint(m_graph);
    EXPECT_EQ(m_graph->getShownValue(), "1000");
    adapter->m_manager = nullptr;
}

TEST_F(GLGraphTest, FontSizeEditorRedrawsThroughTheAdapterAndGoesWithIt)
{
    wxHotKeyManager::setProfile("QuorGraphWidgetAgg", {{"F", "SET_FONT_SIZES", ""}});
    GraphAdapter* adapter = makeGraph();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'F';
    m_graph->GetEventHandler()->ProcessEvent(key);
    FontSizePanel* panel = nullptr;
    // The panel is not handed out by the graph, so it is looked for among the top-level windows.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<FontSizePanel*>(window))
            panel = found;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidget(), adapter);
    int paints = 0;
    // Opening the panel can cause paints of its own; they have to be over before those caused by
    // the size changes are counted.
    ASSERT_TRUE(settled(paints));
    LogCapture log;
    panel->setSize("title", 14);
    panel->setSize("ticks", 8);
    EXPECT_TRUE(EventPump::until([&] { return paints > 0; }, 3000)) << "no repaint";
    EXPECT_EQ(log.countAtAnyLine("virtual void QuorGraphWidgetOpenGL::RedrawWidget() in line:# "), 2u);
    EXPECT_EQ(m_graph->getFontSizes()["title"]["value"].GetLong(), 14);
    // The editor is a child frame of the adapter and goes with it.
    wxWeakRef<FontSizePanel> editor(panel);
    adapter->Destroy();
    EventPump::forMs(20);
    EXPECT_FALSE(editor);
    wxHotKeyManager::clearProfiles();
}

TEST_F(GLGraphTest, WithoutItsFontTheGraphDrawsLinesButNoText)
{
    // The font file goes before the graph is made, and the capture starts before it too, so an
    // attempt to load during the first paint is counted.
    wxRemoveFile(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf");
    LogCapture log;
    GraphAdapter* adapter = makeGraph(200, 100);
    for (double v : {200.0, 800.0, 300.0})
        adapter->SetValue(v);
    const wxImage image = paint(m_graph);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(log.countContaining("Could not load font: "), 1u);
    // White is the colour of the texts and the pointer colour that of the curve, so the two counts
    // tell missing text from a drawing that failed altogether.
    EXPECT_EQ(countIn(image, wxRect(0, 0, 200, 100), [&](int x, int y) { return isColour(image, x, y, *wxWHITE, 90); }),
              0);
    EXPECT_GT(countIn(image, wxRect(0, 0, 200, 100), [&](int x, int y) { return isPointer(image, x, y); }), 0);
    // Later paints keep the font-less drawer instead of trying again.
    paint(m_graph);
    EXPECT_EQ(log.countContaining("Could not load font: "), 1u);
}
