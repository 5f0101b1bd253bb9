// The key a paused live graph names on its status line ("Paused: Ctrl+End follows the ECU"),
// typed through the X server on a desktop with a window manager while the keyboard is
// elsewhere in the main window: the graph follows the ECU again.
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "support/GroupPagesK5Window.h"

#include <wx/aui/auibook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>

namespace
{
class MainFrameFollowKeyTest : public GroupPagesK5Window
{
protected:
    ~MainFrameFollowKeyTest() override { closeWindows(); }

    MultiValueGraph* engineGraph() const { return graphOfGroup("Engine"); }
    static bool insideGraph(wxWindow* window)
    {
        for (; window != nullptr; window = window->GetParent())
            if (dynamic_cast<MultiValueGraph*>(window) != nullptr)
                return true;
        return false;
    }
    static std::string nameOf(wxWindow* window)
    {
        return window == nullptr ? std::string("nothing") : wxString(window->GetClassInfo()->GetClassName()).utf8_string();
    }
    // The Engine tab clicked through the X server: the window is active, its tab strip has the
    // keyboard.
    void clickTheEngineTab()
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        wxAuiTabCtrl* tabs = nullptr;
        int at = 0;
        ASSERT_TRUE(notebook->FindTab(page("Engine"), &tabs, &at) && tabs != nullptr);
        const wxRect tab = tabs->GetPage(size_t(at)).rect;
        wxUIActionSimulator mouse;
        mouse.MouseMove(tabs->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
        EventPump::forMs(100);
        mouse.MouseClick();
        EventPump::forMs(500);
    }
    // Over three seconds the cursor goes on with the newest records.
    ::testing::AssertionResult followsTheEcu()
    {
        MultiValueGraph* graph = engineGraph();
        if (graph == nullptr)
            return ::testing::AssertionFailure() << "no Engine graph";
        const int before = graph->m_cursorIdx;
        EventPump::forMs(3000);
        const int now = graph->m_cursorIdx;
        const int length = historyLength();
        if (now < before + 10 || now + 2 * std::max(graph->m_resolution, 1) + 100 < length)
            return ::testing::AssertionFailure() << "the cursor stood at record " << before << " and then at " << now
                                                 << " of " << length;
        return ::testing::AssertionSuccess();
    }
};
} // namespace

// Ctrl+End acted only once a click into the graph had given it the keyboard.
TEST_F(MainFrameFollowKeyTest, CtrlEndFollowsTheEcuWhileTheKeyboardIsElsewhereInTheWindow)
{
    OpenLogWhileOnlineHook dialogs;
    ASSERT_NO_FATAL_FAILURE(startOnline());
    MultiValueGraph* graph = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (graph = engineGraph()) != nullptr && graph->isInitialized(); }, 10000));
    ASSERT_TRUE(followsTheEcu());
    // The user zooms in and goes back to the session's start, with the graph's own keys.
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(graph->runKeyCommand("MG_MAGNIFY_PLUS", false));
        EventPump::forMs(150);
    }
    ASSERT_TRUE(graph->runKeyCommand("MG_MOVE_CURSOR_GRAPH_START", false));
    ASSERT_TRUE(EventPump::until([&] { return graph->pausedNotice() == "Paused: Ctrl+End follows the ECU"; }, 5000))
        << "\"" << graph->pausedNotice() << "\"";

    ASSERT_NO_FATAL_FAILURE(clickTheEngineTab());
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr) << "the window has no keyboard";
    ASSERT_FALSE(insideGraph(focus)) << "the keyboard is in the graph";
    ASSERT_EQ(wxGetTopLevelParent(focus), frame.get()) << nameOf(focus);
    const int held = graph->m_cursorIdx;
    EventPump::forMs(1500);
    EXPECT_EQ(graph->m_cursorIdx, held) << "the paused view moved by itself";

    wxUIActionSimulator keys;
    keys.Char(WXK_END, wxMOD_CONTROL);
    EXPECT_TRUE(EventPump::until([&] { return graph->pausedNotice().empty(); }, 3000))
        << "with the keyboard in " << nameOf(focus) << ": \"" << graph->pausedNotice() << "\"";
    EXPECT_TRUE(followsTheEcu());
    EXPECT_TRUE(dialogs.unexpected.empty());
}
