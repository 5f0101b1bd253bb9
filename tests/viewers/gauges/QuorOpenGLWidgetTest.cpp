/*
 * Checks the adapter that puts an OpenGL widget into an ordinary gauge: sizes, themes and
 * operations have to reach the wrapped widget. The tests on size and theme use a real graph, built
 * and shown by makeGraph. The other two wrap NotACanvas, which records the calls it gets and shows
 * what the adapter does with a widget that is a window but no canvas. Sizes set on the adapter
 * reach the canvas through its layout, so those checks wait for them.
 */
#include "viewers/gauges/QuorOpenGLWidget.h"

#include "viewers/gauges/QuorGraphWidgetOpenGL.h"
#include "viewers/widgets/SizePosDialog.h"

#include "GLWidgetFixture.h"
#include "support/LogCapture.h"

#include <wx/panel.h>

namespace
{
using GraphAdapter = QuorOpenGLWidget<QuorGraphWidgetOpenGL>;

// A wrapped widget that is a window but no GL canvas.
class NotACanvas : public OpenGLWidgetBase, public wxPanel
{
public:
    // The adapter template creates its wrapped widget itself, so this constructor has to accept
    // the arguments the template passes.
    NotACanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
        : wxPanel(parent, id, pos, size, style)
    {
    }
    // The rectangle has four different numbers, so a swapped or replaced shape would show in the
    // adapter's answer.
    wxRegion GetShape() override { return wxRegion(1, 2, 3, 4); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void updateWidget() override { ++updates; }
    void refreshView() override {}
    void SetValue(double value) override { values.push_back(value); }
    void RedrawWidget() override {}
    void setInitialSize(const wxSize& size) override { SetInitialSize(size); }

    int updates = 0;
    std::vector<double> values;
};

class OpenGLAdapterTest : public GLWidgetFixture
{
protected:
    GraphAdapter* makeGraph(int width, int height)
    {
        GaugeProperties properties = record(width, height);
        auto* adapter = new GraphAdapter(m_frame, wxID_ANY, &m_groups, m_descriptors, properties);
        adapter->setSymbolName("rpm");
        adapter->applyTheme(&m_theme);
        adapter->setOwnWindow(true);
        m_graph = static_cast<QuorGraphWidgetOpenGL*>(adapter->getWrappedWidget());
        EXPECT_TRUE(showCanvas(adapter, m_graph));
        return adapter;
    }

    QuorGraphWidgetOpenGL* m_graph = nullptr;
};
} // namespace

TEST_F(OpenGLAdapterTest, CanvasFillsTheAdapterAtEverySize)
{
    GraphAdapter* adapter = makeGraph(200, 100);
    EXPECT_EQ(adapter->GetSize(), wxSize(200, 100));
    EXPECT_EQ(m_graph->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(m_graph->GetSize(), adapter->GetClientSize());
    EXPECT_EQ(m_graph->GetName(), "GLCanvas2D");

    // As the widget base sizes its frame window when dragged with the mouse.
    adapter->setControlSize(wxSize(320, 180));
    EXPECT_TRUE(EventPump::until([&] { return m_graph->GetSize() == wxSize(320, 180); }, 2000));
    EXPECT_EQ(m_graph->GetSize(), adapter->GetClientSize());

    // The size dialog of the context menu.
    SizePosDialog dialog(adapter);
    dialog.setValues(10, 20, 260, 150);
    dialog.apply(adapter);
    EXPECT_EQ(adapter->GetPosition(), wxPoint(10, 20));
    EXPECT_TRUE(EventPump::until([&] { return m_graph->GetSize() == wxSize(260, 150); }, 2000));
    EXPECT_EQ(m_graph->GetSize(), adapter->GetClientSize());
    // The graph's layout followed through the canvas's size handler.
    EXPECT_EQ(m_graph->getHistoryLength(), 130u);

    // Sized with the keys in edit mode, through the widget base's window helper.
    m_groups.setEditMode(true);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RIGHT;
    key.m_shiftDown = true;
    key.m_controlDown = true;
    key.SetEventObject(adapter);
    adapter->GetEventHandler()->ProcessEvent(key);
    m_groups.setEditMode(false);
    EXPECT_EQ(adapter->GetSize(), wxSize(270, 150));
    EXPECT_TRUE(EventPump::until([&] { return m_graph->GetSize() == wxSize(270, 150); }, 2000));
}

TEST_F(OpenGLAdapterTest, AppliedThemeShowsAtTheNextPaint)
{
    GraphAdapter* adapter = makeGraph(200, 100);
    wxImage image = paint(m_graph);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(isColour(image, 100, 60, m_theme.m_faceBackground, 10));
    // The copy differs from the fixture's theme in the background only, so the changed pixel can
    // be put down to that one colour.
    WidgetThemeTable other = m_theme;
    other.m_faceBackground = wxColour(128, 64, 0);
    adapter->applyTheme(&other);
    EXPECT_EQ(adapter->getCurrentTheme(), &other);
    image = paint(m_graph);
    EXPECT_TRUE(isColour(image, 100, 60, other.m_faceBackground, 10));
    // The adapter holds a pointer to the theme, as the check on getCurrentTheme shows. It has to
    // point to the fixture's theme again before the local copy goes out of scope.
    adapter->applyTheme(&m_theme);
}

TEST_F(OpenGLAdapterTest, OperationsReachTheWrappedWidget)
{
    GaugeProperties properties = record(120, 60);
    auto* adapter = new QuorOpenGLWidget<NotACanvas>(m_frame, wxID_ANY, &m_groups, m_descriptors, properties);
    auto* wrapped = dynamic_cast<NotACanvas*>(adapter->getWrappedWidget());
    ASSERT_NE(wrapped, nullptr);
    // The value 3.5 has to arrive unchanged and once, and the single updateWidget call must be
    // passed on once too.
    adapter->SetValue(3.5);
    adapter->updateWidget();
    ASSERT_EQ(wrapped->values.size(), 1u);
    EXPECT_EQ(wrapped->values[0], 3.5);
    EXPECT_EQ(wrapped->updates, 1);
    EXPECT_EQ(adapter->GetShape().GetBox(), wxRect(1, 2, 3, 4));
    EXPECT_EQ(wrapped->GetParent(), adapter);
}

TEST_F(OpenGLAdapterTest, WrappedWidgetThatIsNoCanvasIsLoggedAndLeftOutsideTheSizer)
{
    // The message is logged in the adapter's constructor, so the capture has to exist before the
    // adapter.
    LogCapture log;
    GaugeProperties properties = record(120, 60);
    auto* adapter = new QuorOpenGLWidget<NotACanvas>(m_frame, wxID_ANY, &m_groups, m_descriptors, properties);
    // The trace carries the compiler's own spelling of a template's signature.
#ifdef __clang__
    const char* const signature = "QuorOpenGLWidget<{anonymous}::NotACanvas>::QuorOpenGLWidget() [WidgetClass = "
                                  "{anonymous}::NotACanvas";
#else
    const char* const signature = "QuorOpenGLWidget<WidgetClass>::QuorOpenGLWidget() [with WidgetClass = "
                                  "{anonymous}::NotACanvas";
#endif
    // Only the start and the end of the line are compared, with the line number masked, so
    // whatever the compiler adds inside the brackets does not matter. If the count is wrong, the
    // last captured line is printed.
    size_t found = 0;
    for (const auto& line : log.lines())
        if (line.text.StartsWith(signature) &&
            LogCapture::withAnyLine(line.text).EndsWith("] in line:# Cannot cast widget!"))
            ++found;
    EXPECT_EQ(found, 1u) << (log.lines().empty() ? wxString() : log.lines().back().text);
    ASSERT_NE(adapter->GetSizer(), nullptr);
    // The sizer is made all the same but stays empty.
    EXPECT_EQ(adapter->GetSizer()->GetItemCount(), 0u);
}
