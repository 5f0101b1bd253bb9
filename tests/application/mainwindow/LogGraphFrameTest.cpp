// The log graph in its own frame, opened from the File menu of the running main window over
// the shipped example log, driven by the keys of its built-in profile, the mouse wheel and
// its own playback, and resized up to a maximised frame.
#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "ecu/eculink/VORUPacket.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/MarkerSettingsDialog.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/loggraph/SearchDialog.h"
#include "foundation/platform/wxKeyBind.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "viewers/widgets/GaugeCarrierFrame.h"

#include "GraphKeys.h"
#include "support/FileChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/combobox.h>
#include <wx/filedlg.h>

#include <functional>
#include <memory>

namespace
{
// The ECU's name on the first connection, the file dialog answered with the example log, and
// the graph's marker and search dialogs noted and cancelled.
class FrameDialogs : public NameTheEcuHook
{
public:
    // Path given to the file chooser. It has to be set before the menu command runs, because
    // answer() reads it when the chooser comes up.
    wxString log;
    // Titles in the order the dialogs came up. They pile up across cases, so a case that compares
    // the whole list clears it first.
    std::vector<wxString> graphDialogs;

protected:
    // Sorts dialogs by their dynamic type rather than by title. The graph's two dialogs are noted
    // and cancelled, a file dialog gets the log path, and anything else is answered with
    // wxID_NONE.
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<MarkerSettingsDialog*>(dialog) != nullptr || dynamic_cast<SearchDialog*>(dialog) != nullptr)
        {
            graphDialogs.push_back(dialog->GetTitle());
            return wxID_CANCEL;
        }
        // The cast gives null for a dialog that is no file chooser, so answerFileChooser() is
        // reached only with a real one.
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
            return wxID_NONE;
        return answerFileChooser(files, log);
    }
};

// Fixture shared by the tests below. A test calls openExampleLog() first, since press(), wheel()
// and helpCardKeys() use the graph pointer without checking it.
class LogGraphFrameTest : public SampleK5Window
{
protected:
    // A destructor's body runs before the members are destroyed, so the windows are closed while
    // the dialogs member still exists.
    ~LogGraphFrameTest() override { closeWindows(); }

    // The frame the File menu opens for the example log, with its graph initialised.
    MultiValueGraph* openExampleLog()
    {
        // Set before start() and the menu command, so the path is ready by the time the chooser
        // asks for it.
        dialogs.log = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
        start();
        // A missing menu item gives null here, which the callers' ASSERT_NE turns into a failure
        // listing the open windows.
        const int item = menuItem("File", "Open Log file to separated frame");
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        EventPump::until(
            [&] {
                // The main window is in this list too, so the frame is picked by type, by being
                // shown and by holding a graph. The graph member is assigned inside the condition,
                // as soon as such a frame is found, and therefore possibly before the graph is
                // initialised.
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* carrier = dynamic_cast<GaugeCarrierFrame*>(window))
                        if (carrier->IsShown() && (graph = WindowLookup::childOf<MultiValueGraph>(carrier)) != nullptr)
                        {
                            logFrame = carrier;
                            return graph->isInitialized();
                        }
                return false;
            },
            10000);
        // When the wait runs out, graph may be null or may point to a graph that is not
        // initialised yet. Testing both again turns either outcome into null.
        return graph != nullptr && graph->isInitialized() ? graph : nullptr;
    }

    // A key as the user presses it on the graph: down, then up; true when the graph took it.
    bool press(int code, int modifiers = 0, bool shift = false, wxEventType type = wxEVT_KEY_DOWN)
    {
        // Ctrl and Alt travel as bits in modifiers, while Shift is a parameter of its own.
        // MOD_CONTROL | MOD_ALT, for example, passes true for both flags.
        return pressOn(graph, code, (modifiers & wxKeyBind::MOD_CONTROL) != 0, (modifiers & wxKeyBind::MOD_ALT) != 0,
                       shift, type);
    }

    void wheel(int rotation, bool control)
    {
        // With a delta of 120, a rotation of 120 is one notch away from the user and -120 one
        // notch towards the user.
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetControlDown(control);
        // Half the width across and 20 pixels below the top of the graph rectangle, so the pointer
        // is over the lanes and not over the toolbar or the ruler.
        event.SetPosition(wxPoint(graph->getGraphRect().GetWidth() / 2, graph->getGraphRect().y + 20));
        event.SetEventObject(graph);
        // ProcessEvent() runs the handlers before it returns, unlike a queued event, so a test can
        // read the graph's state right after the call.
        graph->GetEventHandler()->ProcessEvent(event);
    }

    // The keys the help card gives on the row of the command's title; its columns stand in
    // pairs of texts, the titles and then their keys.
    std::string helpCardKeys(const wxString& title) const
    {
        const bcLabel* card = graph->getHelpLabel();
        // Levels go 0, 2, 4 up to 254, with the keys of level 254 in 255, the highest value a
        // uint8_t holds. The counter is an int, so it can pass that limit and end the loop instead
        // of wrapping to 0.
        for (int level = 0; level + 1 < 256; level += 2)
        {
            if (!card->hasTextItem(static_cast<uint8_t>(level)))
                continue;
            // Passing '\0' as the escape character switches escaping off, so a backslash in the
            // card's text stays an ordinary character and cannot join two rows.
            const wxArrayString titles = wxSplit(card->getText(static_cast<uint8_t>(level)), '\n', '\0');
            const wxArrayString keys = wxSplit(card->getText(static_cast<uint8_t>(level + 1)), '\n', '\0');
            const int row = titles.Index(title);
            // Titles and keys are matched by row number. A key column shorter than its titles
            // gives "no keys" instead of an index past the end, which a failure message can tell
            // apart from "no row".
            if (row != wxNOT_FOUND)
                return row < static_cast<int>(keys.size()) ? keys[row].ToStdString() : "no keys";
        }
        return "no row";
    }
    static int descEditors()
    {
        // Destroying a top level window is delayed, so a closed editor may still be in the list.
        // IsBeingDeleted() keeps it out of the count. The profile name follows the label's prefix,
        // hence the match on the start only.
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetLabel().StartsWith("Multi Graph Desc editor for profile: ") && !window->IsBeingDeleted())
                ++count;
        return count;
    }
    static void closeDescEditors()
    {
        // Destroy() only marks a top level window for later deletion, so the list can be walked
        // while its windows are being closed.
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetLabel().StartsWith("Multi Graph Desc editor for profile: "))
                window->Destroy();
        // Runs the events queued by the closing. The argument true makes a nested call return
        // quietly instead of raising an assertion.
        wxTheApp->Yield(true);
    }

    FrameDialogs dialogs;
    // Both pointers are filled in by openExampleLog() and only observe: the windows belong to
    // wxWidgets and are not deleted through them.
    GaugeCarrierFrame* logFrame = nullptr;
    MultiValueGraph* graph = nullptr;
};
} // namespace


// The cases run in order on one graph, and some build on the one before: Alt+Down expects the
// scale Alt+Up left, Ctrl+PageUp uses the markers set for Ctrl+PageDown, and F1, H, T, L and Space
// come in pairs that toggle and toggle back. Moving or removing one case can break its neighbour.
TEST_F(LogGraphFrameTest, EveryKeyOfTheBuiltInProfileDoesItsCommandOnTheOpenedLog)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_NE(openExampleLog(), nullptr) << WindowLookup::windowTitles();
    const int count = graph->recordCount();
    // The cases use fixed record numbers such as 20, 300, 450 and 560, which need a log of this
    // length.
    ASSERT_EQ(count, 600);
    const int ctrl = wxKeyBind::MOD_CONTROL;
    const int alt = wxKeyBind::MOD_ALT;

    // What a key may change, read before and after it.
    struct State
    {
        int cursor, selection, first, last, magnify, resolution;
    };
    // Reads the graph afresh at each call. The loop calls it after a case's setup, so the check
    // compares with the state the key actually met.
    const auto now = [&] {
        return State{graph->m_cursorIdx,       graph->m_selectionIdx,  graph->firstVisibleIndex(),
                     graph->lastVisibleIndex(), graph->m_magnifyRatio, graph->m_resolution};
    };
    using Check = std::function<void(const State& before)>;
    using Setup = std::function<void()>;
    const Setup none = [] {};
    // Gives back a setup that sets the symbol when the case runs, not when the table is built. The
    // name is captured as a pointer, which is fine for the string literals passed here.
    const auto select = [&](const char* name) { return [this, name] { graph->m_selectedSymbol = name; }; };
    // The event type stands last with a default, so rows for plain key presses can leave it out.
    // The '+' typed with Shift sets wxEVT_CHAR.
    struct Case
    {
        const char* name;
        int code;
        int modifiers;
        bool shift;
        Setup setup;
        Check check;
        wxEventType type = wxEVT_KEY_DOWN;
    } cases[] = {
        {"Right", WXK_RIGHT, 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor + 1); }},
        {"Left", WXK_LEFT, 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor - 1); }},
        {"keypad Right", WXK_NUMPAD_RIGHT, 0, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor + 1); }},
        {"keypad Left", WXK_NUMPAD_LEFT, 0, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor - 1); }},
        {"Ctrl+Right", WXK_RIGHT, ctrl, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor + 10); }},
        {"Ctrl+Left", WXK_LEFT, ctrl, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor - 10); }},
        {"Shift+Right selects from the old cursor", WXK_RIGHT, 0, true, none,
         [&](const State& b) {
             // From cursor 300 with no selection, the cursor goes to 301 and the selection index
             // becomes 300, the place the move started from.
             EXPECT_EQ(graph->m_cursorIdx, b.cursor + 1);
             EXPECT_EQ(graph->m_selectionIdx, b.cursor);
         }},
        {"Home", WXK_HOME, 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.first); }},
        {"End", WXK_END, 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.last); }},
        {"PageDown", WXK_PAGEDOWN, 0, false, [&] { graph->jumpCursorTo(20); },
         [&](const State& b) {
             // A page is last minus first, one less than the number of records in view. With
             // records 0 to 399 in view, for example, the cursor would go from 20 to 419.
             EXPECT_EQ(graph->m_cursorIdx, b.cursor + (b.last - b.first));
             // A page on, up to the log's end.
             EXPECT_GT(graph->firstVisibleIndex(), b.first);
             EXPECT_EQ(graph->lastVisibleIndex(), count - 1);
         }},
        {"PageUp", WXK_PAGEUP, 0, false, [&] { graph->jumpCursorTo(560); },
         [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor - (b.last - b.first)); }},
        {"keypad PageDown", WXK_NUMPAD_PAGEDOWN, 0, false, [&] { graph->jumpCursorTo(20); },
         [&](const State& b) { EXPECT_EQ(graph->m_cursorIdx, b.cursor + (b.last - b.first)); }},
        {"Ctrl+Home", WXK_HOME, ctrl, false, none, [&](const State&) { EXPECT_EQ(graph->m_cursorIdx, 0); }},
        {"Ctrl+End", WXK_END, ctrl, false, none,
         [&](const State&) {
             // Indices start at 0, so the last of the 600 records is 599.
             EXPECT_EQ(graph->m_cursorIdx, count - 1);
             EXPECT_EQ(graph->lastVisibleIndex(), count - 1);
         }},
        {"Up", WXK_UP, 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, b.magnify + 1); }},
        {"Down", WXK_DOWN, 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, b.magnify - 1); }},
        {"+ typed with Shift", '+', 0, true, none,
         [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, b.magnify + 1); }, wxEVT_CHAR},
        {"-", '-', 0, false, none, [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, b.magnify - 1); }},
        {"keypad +", WXK_NUMPAD_ADD, 0, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, b.magnify + 1); }},
        {"keypad -", WXK_NUMPAD_SUBTRACT, 0, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, b.magnify - 1); }},
        {"Ctrl+Up", WXK_UP, ctrl, false, none,
         [&](const State& b) { EXPECT_EQ(graph->m_magnifyRatio, 2 * b.magnify); }},
        {"Ctrl+Down", WXK_DOWN, ctrl, false, [&] { graph->setMagnifyZoom(4, 1, true); },
         [&](const State&) { EXPECT_EQ(graph->m_magnifyRatio, 2); }},
        {"A shows the whole log", 'A', 0, false, none,
         [&](const State&) {
             EXPECT_EQ(graph->firstVisibleIndex(), 0);
             EXPECT_EQ(graph->lastVisibleIndex(), count - 1);
         }},
        {"Backspace goes back a zoom", WXK_BACK, 0, false, [&] { graph->setMagnifyZoom(5, 1, true); },
         [&](const State&) { EXPECT_EQ(graph->m_magnifyRatio, 2); }},
        {"S zooms to the selection", 'S', 0, false,
         [&] {
             // The selection index is worked out before the cursor moves. From cursor 300 this
             // gives 295 to 305; with the lines swapped it would be 300 to 305.
             graph->m_selectionIdx = graph->m_cursorIdx - 5;
             graph->m_cursorIdx += 5;
         },
         [&](const State& b) {
             // The view may be wider than the selection but has to contain both ends, 295 and 305,
             // at a magnification above the 2 each case starts from.
             EXPECT_LE(graph->firstVisibleIndex(), b.selection);
             EXPECT_GE(graph->lastVisibleIndex(), b.cursor);
             EXPECT_GT(graph->m_magnifyRatio, b.magnify);
         }},
        {"Z goes to the zoom box", 'Z', 0, false, none,
         [&](const State&) {
             // The focus may arrive only after further events, hence the wait. Afterwards the
             // box's list is closed and the keyboard goes back to the graph, so the next case
             // starts from the graph again.
             wxComboBox* box = graph->getToolbar()->getZoomBox();
             EXPECT_TRUE(EventPump::until([box] { return wxWindow::FindFocus() == box; }, 2000));
             box->Dismiss();
             graph->SetFocus();
         }},
        {"M shows the zoom", 'M', 0, false, none, [&](const State&) { EXPECT_TRUE(graph->needsRedraw()); }},
        // In a window with menus Tab is the window's key to the next window, which wins over the
        // graph's.
        {"Tab moves the keyboard on and selects nothing", WXK_TAB, 0, false, select(""),
         [&](const State&) { EXPECT_EQ(graph->m_selectedSymbol, ""); }},
        {"Ctrl+N selects the one after", 'N', ctrl, false, select("rpm"),
         [&](const State&) { EXPECT_EQ(graph->m_selectedSymbol, "throttle"); }},
        {"Ctrl+P selects the one before", 'P', ctrl, false, select("throttle"),
         [&](const State&) { EXPECT_EQ(graph->m_selectedSymbol, "rpm"); }},
        {"Alt+Up scales the selected symbol up", WXK_UP, alt, false, select("rpm"),
         [&](const State&) { EXPECT_NEAR(graph->getSymbolScale("rpm"), 1.2, 1e-9); }},
        {"Alt+Down scales it down", WXK_DOWN, alt, false, select("rpm"),
         [&](const State&) { EXPECT_NEAR(graph->getSymbolScale("rpm"), 1.0, 1e-9); }},
        {"Alt+Home resets its scale", WXK_HOME, alt, false,
         [&] {
             // Starts from 1.6 because the case before leaves the scale at 1.0, where a key that
             // did nothing would pass as well.
             graph->m_selectedSymbol = "rpm";
             graph->setSymbolScale("rpm", 1.6);
         },
         [&](const State&) { EXPECT_EQ(graph->getSymbolScale("rpm"), 1.0); }},
        {"Ctrl+Alt+Home resets every scale", WXK_HOME, ctrl | alt, false,
         [&] { graph->setSymbolScale("map", 0.4); },
         [&](const State&) { EXPECT_EQ(graph->getSymbolScale("map"), 1.0); }},
        {"Alt+PageUp moves the selected symbol up", WXK_PAGEUP, alt, false, select("rpm"),
         [&](const State&) { EXPECT_EQ(graph->m_symbolShifts["rpm"], -10); }},
        {"Alt+PageDown moves it down", WXK_PAGEDOWN, alt, false, select("rpm"),
         [&](const State&) { EXPECT_EQ(graph->m_symbolShifts["rpm"], 0); }},
        {"Alt+End resets its offset", WXK_END, alt, false,
         [&] {
             // An offset of 30 makes the reset visible, since the case before has already brought
             // it back to 0. Offsets grow downwards: moving up gave -10.
             graph->m_selectedSymbol = "rpm";
             graph->m_symbolShifts["rpm"] = 30;
         },
         [&](const State&) { EXPECT_EQ(graph->m_symbolShifts["rpm"], 0); }},
        {"Ctrl+Alt+End resets every offset", WXK_END, ctrl | alt, false, [&] { graph->m_symbolShifts["map"] = -20; },
         [&](const State&) { EXPECT_EQ(graph->m_symbolShifts["map"], 0); }},
        {"F1 shows the help", WXK_F1, 0, false, none,
         [&](const State&) {
             EXPECT_TRUE(graph->getHelpLabel()->IsShown());
             EXPECT_EQ(helpCardKeys("Show/hide help"), "F1, H");
             EXPECT_EQ(helpCardKeys("Zoom in"), "Up, +, NumPad Add");
         }},
        {"F1 again hides it", WXK_F1, 0, false, none,
         [&](const State&) { EXPECT_FALSE(graph->getHelpLabel()->IsShown()); }},
        {"H shows it too", 'H', 0, false, none, [&](const State&) { EXPECT_TRUE(graph->getHelpLabel()->IsShown()); }},
        {"H again hides it", 'H', 0, false, none,
         [&](const State&) { EXPECT_FALSE(graph->getHelpLabel()->IsShown()); }},
        {"T hides the toolbar", 'T', 0, false, none,
         [&](const State&) {
             // With the toolbar gone, the lanes start right below the caption and the time ruler.
             // The next T brings the toolbar back for the cases that follow.
             EXPECT_FALSE(graph->getToolbar()->IsShown());
             EXPECT_EQ(graph->getGraphRect().y, graph->m_captionSize + graph->m_timeRulerBarSize);
         }},
        {"T shows it", 'T', 0, false, none, [&](const State&) { EXPECT_TRUE(graph->getToolbar()->IsShown()); }},
        {"Ctrl+PageDown jumps to the next marker", WXK_PAGEDOWN, ctrl, false,
         [&] {
             // Two marked records on either side of the starting cursor: from 300 the next is 450
             // and the one before is 100. They stay in place for the Ctrl+PageUp case, which has
             // no setup of its own.
             graph->m_markerRecords[1] = wxArrayInt();
             graph->m_markerRecords[1].Add(100);
             graph->m_markerRecords[1].Add(450);
             graph->m_markers[1]["show"] = true;
         },
         [&](const State&) { EXPECT_EQ(graph->m_cursorIdx, 450); }},
        {"Ctrl+PageUp to the one before", WXK_PAGEUP, ctrl, false, none,
         [&](const State&) { EXPECT_EQ(graph->m_cursorIdx, 100); }},
        {"E opens the descriptor editor", 'E', 0, false, closeDescEditors,
         [&](const State&) { EXPECT_EQ(descEditors(), 1); }},
        {"Ctrl+E opens it on the node", 'E', ctrl, false, closeDescEditors,
         [&](const State&) { EXPECT_EQ(descEditors(), 1); }},
        {"Ctrl+Alt+E opens it on the symbol", 'E', ctrl | alt, false, select("rpm"),
         [&](const State&) {
             // This case's setup only selects a symbol, so the editor opened by Ctrl+E has not
             // been closed. A count of 1 therefore also shows that the key did not add a second
             // editor.
             EXPECT_EQ(descEditors(), 1);
             closeDescEditors();
         }},
        {"K opens the marker settings", 'K', 0, false, [&] { dialogs.graphDialogs.clear(); },
         [&](const State&) {
             // Comparing the whole list checks the title and also that exactly one dialog came up.
             // answer() has cancelled it by then, so the test is not left waiting in it.
             EXPECT_EQ(dialogs.graphDialogs, std::vector<wxString>{"Show or hide markers:"});
         }},
        {"Ctrl+F opens the search", 'F', ctrl, false, [&] { dialogs.graphDialogs.clear(); },
         [&](const State&) {
             EXPECT_EQ(dialogs.graphDialogs, std::vector<wxString>{"Search in log with expression..."});
         }},
        {"Delete clears the search result", WXK_DELETE, 0, false,
         [&] { graph->m_searchResults.Add(RangeList::Range(10, 20)); },
         [&](const State&) { EXPECT_TRUE(graph->m_searchResults.IsEmpty()); }},
        {"L unlocks: the cursor keys rest", 'L', 0, false, none,
         [&](const State& b) {
             // The graph starts out locked, so the first L unlocks it. The Right key is still
             // taken, as press() returns true, but the cursor stays at 300.
             EXPECT_FALSE(graph->m_locked);
             EXPECT_TRUE(press(WXK_RIGHT));
             EXPECT_EQ(graph->m_cursorIdx, b.cursor);
         }},
        {"L locks again", 'L', 0, false, none,
         [&](const State& b) {
             EXPECT_TRUE(graph->m_locked);
             EXPECT_TRUE(press(WXK_RIGHT));
             EXPECT_EQ(graph->m_cursorIdx, b.cursor + 1);
         }},
        {"Space plays the log", WXK_SPACE, 0, false, none, [&](const State&) { EXPECT_TRUE(graph->isPlaying()); }},
        {"Space again pauses it", WXK_SPACE, 0, false, none,
         [&](const State&) { EXPECT_FALSE(graph->isPlaying()); }},
    };
    // Runs each case as reset, setup, snapshot, key, check. The checks are EXPECTs, so one failing
    // key does not stop the rest.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each key from one view: two pixels a record, the cursor in the middle of the log.
        graph->m_selectionIdx = -1;
        // Backspace relies on this zoom being set just before its setup: the setup goes on to 5,
        // and going back a zoom has to return to 2.
        graph->setMagnifyZoom(2, 1, true);
        graph->jumpCursorTo(300);
        // Cleared so that the M case, which has no setup, sees a pending redraw only if its key
        // asked for one.
        graph->m_needsRedraw = false;
        // Comes before the snapshot so that the expectations count from the prepared state: for
        // PageDown before.cursor is 20, not 300.
        c.setup();
        const State before = now();
        EXPECT_TRUE(press(c.code, c.modifiers, c.shift, c.type)) << "the graph takes the key";
        c.check(before);
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();

    // Keys bound to nothing, and the select modifier alone, go on to the default handling.
    const int cursor = graph->m_cursorIdx;
    // False means the graph did not take the key.
    EXPECT_FALSE(press('Q'));
    EXPECT_FALSE(press(WXK_SHIFT, 0, true));
    EXPECT_EQ(graph->m_cursorIdx, cursor);
}

// Goes through the sizes in order on one frame, so the graph also has to follow from maximised to
// small and back, not just fit a fresh window.
TEST_F(LogGraphFrameTest, TheGraphAndItsCurvesFillTheFrameAtEverySize)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_NE(openExampleLog(), nullptr) << WindowLookup::windowTitles();
    const wxRect screen = wxGetClientDisplayRect();
    struct Size
    {
        // A row without maximise whose client size is wxDefaultSize leaves the frame untouched,
        // which is how the first row checks the size it opened with.
        const char* name;
        wxSize client;
        bool maximise;
    } sizes[] = {
        {"as opened", wxDefaultSize, false},
        {"maximised", wxDefaultSize, true},
        {"small", wxSize(500, 400), false},
        {"wide and low", wxSize(1200, 300), false},
        {"maximised again", wxDefaultSize, true},
        {"as it opened", wxSize(800, 600), false},
    };
    for (const Size& size : sizes)
    {
        SCOPED_TRACE(size.name);
        if (size.maximise)
        {
            logFrame->Maximize(true);
            // Without a window manager the request alone changes nothing.
            logFrame->SetSize(screen);
        }
        else if (size.client != wxDefaultSize)
        {
            // Leaves the maximised state first, so that the client size is set on a normal frame.
            logFrame->Maximize(false);
            logFrame->SetClientSize(size.client);
        }
        // Resizing reaches the graph through events. The result of the wait is not used, as the
        // assertion below reports a graph that never caught up.
        EventPump::until([&] { return graph->GetClientSize() == logFrame->GetClientSize(); }, 3000);
        // Equal sizes do not show that the layers have been redrawn, so events run a little longer
        // before the bitmaps are read.
        EventPump::forMs(100);
        const wxSize client = graph->GetClientSize();
        ASSERT_EQ(client, logFrame->GetClientSize()) << "the graph is the frame's whole client area";
        const int width = client.GetWidth();
        const int height = client.GetHeight();

        // The lanes span the width and everything between the reserves.
        const int top = graph->topReserve();
        // The height left for the lanes is what the two reserves and one separator do not use.
        // With a height of 600, a top of 60, a bottom of 40 and a separator of 1, that would be
        // 499.
        EXPECT_EQ(graph->getGraphRect(),
                  wxRect(0, top, width, height - graph->bottomReserve() - top - graph->m_cellSeparator));
        EXPECT_EQ(graph->getStatusLineRect().GetWidth(), width);

        // The shown records reach from the left edge to the right edge...
        const auto& columns = graph->getColumns();
        // Has to be fatal, because front() and back() on an empty container are undefined.
        ASSERT_FALSE(columns.empty());
        const int cw = graph->columnWidth();
        // The first column may start left of the edge when the width is not a multiple of the
        // column width. With a width of 800 and columns 3 wide, the last starts at 797 and the
        // first of 267 at -1.
        EXPECT_LE(columns.front()->x, 0);
        EXPECT_EQ(columns.back()->x + cw, width);

        // ...and so do the drawn curves: the left tenth of the curve layer holds pixels.
        wxBitmap* curves = graph->getLayerBitmap(MultiValueGraph::LAYER_COLUMNS);
        ASSERT_NE(curves, nullptr);
        const wxImage image = curves->ConvertToImage();
        // Fatal as well, since the loop below takes its x positions from width and would read
        // outside a narrower image.
        ASSERT_EQ(image.GetWidth(), width);
        int drawnLeft = 0;
        int drawnRight = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < width / 10; ++x)
            {
                // Counts pixels that are not fully transparent. At a width of 800 the left strip
                // is x 0 to 79, and the mirrored right strip is 799 down to 720.
                drawnLeft += image.GetAlpha(x, y) > 0 ? 1 : 0;
                drawnRight += image.GetAlpha(width - 1 - x, y) > 0 ? 1 : 0;
            }
        EXPECT_GT(drawnLeft, 0);
        EXPECT_GT(drawnRight, 0);
        wxBitmap* backdrop = graph->getLayerBitmap(MultiValueGraph::LAYER_BACKDROP);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->GetSize(), client);
    }
}

TEST_F(LogGraphFrameTest, TheWheelScrollsTheLogAndWithCtrlZooms)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_NE(openExampleLog(), nullptr) << WindowLookup::windowTitles();
    // Starts from the beginning of the log, where there are later records to scroll to. That is
    // why the test scrolls towards the user first: at the start there would be nothing earlier to
    // reach.
    ASSERT_TRUE(press(WXK_HOME, wxKeyBind::MOD_CONTROL));
    const int cursor = graph->m_cursorIdx;
    const int first = graph->firstVisibleIndex();
    const int magnify = graph->m_magnifyRatio;
    wheel(-120, false);
    EXPECT_GT(graph->firstVisibleIndex(), first) << "towards the user: later records";
    const int later = graph->firstVisibleIndex();
    wheel(120, false);
    EXPECT_LT(graph->firstVisibleIndex(), later) << "away from the user: earlier records";
    // Scrolling moves the view alone; the cursor keeps its record.
    EXPECT_EQ(graph->m_cursorIdx, cursor);
    wheel(120, true);
    EXPECT_EQ(graph->m_magnifyRatio, magnify + 1) << "Ctrl and away: zoom in";
    wheel(-120, true);
    EXPECT_EQ(graph->m_magnifyRatio, magnify) << "Ctrl and towards: zoom out";
}

TEST_F(LogGraphFrameTest, PlaybackMovesTheCursorTheViewAndTheLogAndSpacePausesIt)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_NE(openExampleLog(), nullptr) << WindowLookup::windowTitles();
    // The cast gives access to getCursor(), which the test compares with the graph's own cursor.
    auto* history = dynamic_cast<LogHistoryMgr*>(graph->getLogHistory());
    ASSERT_NE(history, nullptr);
    // The start of the log in view, the cursor a little before the view's right edge.
    ASSERT_TRUE(press(WXK_HOME, wxKeyBind::MOD_CONTROL));
    ASSERT_TRUE(press(WXK_END));
    // Steps of 10 until the cursor is at most 25 records from the edge, with no step if it is
    // already there. At 100 ms a record, playback then needs about 2.5 seconds to reach the edge,
    // inside the 5000 allowed below.
    while (graph->m_cursorIdx < graph->lastVisibleIndex() - 25)
        ASSERT_TRUE(press(WXK_RIGHT, wxKeyBind::MOD_CONTROL));
    const int start = graph->m_cursorIdx;
    const int first = graph->firstVisibleIndex();
    ASSERT_TRUE(press(WXK_SPACE));
    // The example log holds a record every 100 ms.
    EXPECT_TRUE(EventPump::until([&] { return graph->firstVisibleIndex() > first; }, 5000))
        << "the view scrolls on with the cursor";
    EXPECT_GT(graph->m_cursorIdx, start);
    EXPECT_LE(graph->m_cursorIdx, graph->lastVisibleIndex());
    EXPECT_EQ(history->getCursor(), graph->m_cursorIdx) << "the log's current record follows";
    // Each record played is drawn: a pending redraw lasts only a tick, so count the paints.
    auto paints = std::make_shared<int>(0);
    // The handler stays bound to the graph after the test body ends, so it shares ownership of the
    // counter instead of referring to a local. Skip() passes the event on to the graph's own paint
    // handling, which would otherwise not run.
    graph->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        event.Skip();
    });
    EXPECT_TRUE(EventPump::until([&] { return *paints >= 3; }, 3000)) << "playing draws nothing";

    ASSERT_TRUE(press(WXK_SPACE));
    const int paused = graph->m_cursorIdx;
    // Long enough for about four records at 100 ms each, so playback that went on would move the
    // cursor.
    EventPump::forMs(400);
    EXPECT_EQ(graph->m_cursorIdx, paused);
    EXPECT_EQ(history->getCursor(), paused);
}

TEST_F(LogGraphFrameTest, ARecordReplayedIntoTheLiveDataMovesTheGraphThere)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    ASSERT_NE(openExampleLog(), nullptr) << WindowLookup::windowTitles();
    auto* history = dynamic_cast<LogHistoryMgr*>(graph->getLogHistory());
    ASSERT_NE(history, nullptr);
    // The road of a replay: the player's packet handed back to the history with its record.
    const auto replay = [&](int record) {
        // playPacket() fills in the pointer through its second argument. An ASSERT inside a lambda
        // leaves only the lambda, so after a failure the test goes on with the caller's next line.
        const VORUPacket* packet = nullptr;
        history->playPacket(history->getPacketIndex(record), packet);
        ASSERT_NE(packet, nullptr);
        history->addPacket(*packet, record);
    };
    ASSERT_TRUE(press(WXK_HOME, wxKeyBind::MOD_CONTROL));
    // Replayed without checks of its own, so the first checked record, 11, is a step on from an
    // earlier replay.
    replay(10);
    // Single steps forward, a short jump, a jump far down the log and one back to near its start,
    // so the graph has to follow in both directions.
    for (int record : {11, 12, 40, 550, 5})
    {
        SCOPED_TRACE(record);
        replay(record);
        EXPECT_EQ(graph->m_cursorIdx, record);
        // The cursor alone is not enough: the view has to have moved as well, so that the replayed
        // record is in sight.
        EXPECT_GE(record, graph->firstVisibleIndex());
        EXPECT_LE(record, graph->lastVisibleIndex());
    }
}
