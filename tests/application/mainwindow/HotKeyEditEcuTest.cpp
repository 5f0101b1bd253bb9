// The hot-key editor of the running main window reached and used through X as a user does,
// against the simulated K5: the Preferences menu walked by the keyboard opens it; a key typed
// and added there steps the cell of the fuel table grid open at the time at once, and of one
// opened afterwards, and sends each step.
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"
#include "tools/hotkeys/wxHotKeyManagerGUI.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/SampleK5Window.h"
#include "support/SqlScript.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

namespace
{
// The fixture drives the hot-key editor of the running window with real key presses and pointer
// clicks, so each test must bring the right window to the front and give it focus before it types.
// One test adds Ctrl+K in the editor and follows it from the key list to the stored profile, the
// open grid, the ECU's writes and a grid opened later. The other reaches the editor by menu keys
// alone. Since the work happens in the event loop, results are polled with a time limit rather
// than read straight after an action.
class HotKeyEditEcuTest : public SampleK5Window
{
protected:
    // Null when the window does not open, the ECU's values do not arrive within 10 s or the grid
    // is not on screen within 5 s. A grid returned can therefore be read and clicked at once.
    QUORTableEditor* openFuelGrid()
    {
        wxFrame* fuel = dynamic_cast<wxFrame*>(openDialog("Tuning", "Fuel table (VE)"));
        if (fuel == nullptr || !EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000))
            return nullptr;
        auto* grid = dynamic_cast<QUORTableEditor*>(WindowLookup::childOf<TableEditor>(fuel)->getTableControl());
        if (grid == nullptr || !EventPump::until([&] { return grid->IsShownOnScreen(); }, 5000))
            return nullptr;
        return grid;
    }
    // The grid focused by a click on the cell, as a user starts typing into it.
    bool focusCell(QUORTableEditor* grid, int row, int column)
    {
        auto* fuel = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(grid));
        fuel->Raise();
        EventPump::forMs(200);
        // The frame needs the focus first: keys typed later go to whatever window holds it, not to
        // a window named by the test.
        if (!CanvasProbes::focusFrame(fuel))
            return false;
        const wxRect cell = grid->cellRect(row, column);
        if (!CanvasProbes::clickAt(grid, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2)))
            return false;
        return EventPump::until([&] { return wxWindow::FindFocus() == grid; }, 3000);
    }
    // Finds the id by the labels without mnemonics and accelerators, one level down in the "Hotkey
    // config" submenu. The menu bar must hold a Preferences menu; a label that is not in the
    // submenu gives wxNOT_FOUND.
    int hotKeyEntry(const wxString& label)
    {
        wxMenuBar* bar = frame->GetMenuBar();
        wxMenu* preferences = bar->GetMenu(bar->FindMenu("Preferences"));
        for (wxMenuItem* item : preferences->GetMenuItems())
            if (item->GetItemLabelText() == "Hotkey config" && item->GetSubMenu())
                for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
                    if (entry->GetItemLabelText() == label)
                        return entry->GetId();
        return wxNOT_FOUND;
    }
    static wxPoint middle(wxWindow* window) { return wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2); }

    CanvasProbes::PointerLock pointer;
};
}

TEST_F(HotKeyEditEcuTest, AKeyAddedInTheEditorStepsTheCellOfTheOpenGridAtOnceAndOfOneOpenedAfterwards)
{
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());
    const Symbol* cells = MTConfigData::getGlobal()->getSymbol("v");
    ASSERT_NE(cells, nullptr);

    // The weak reference empties itself when the grid is destroyed, which is how the test later
    // knows that the closed window is really gone.
    wxWeakRef<QUORTableEditor> before(openFuelGrid());
    ASSERT_TRUE(before);
    ASSERT_TRUE(focusCell(before.get(), 5, 5));
    const double start = before->getCellValue(5, 5);
    // The key is to raise the cell twice, to start + 1 and start + 2. The margin of 5 keeps the
    // table's upper limit from swallowing a step.
    ASSERT_LT(start, before->getMaxValue() - 5.0);
    ASSERT_TRUE(CanvasProbes::key("ctrl+k"));
    EventPump::forMs(300);
    ASSERT_EQ(before->getCellValue(5, 5), start) << "Ctrl+K is bound already";

    const int entry = hotKeyEntry("Table editor");
    ASSERT_NE(entry, wxNOT_FOUND);
    command(entry);
    wxHotKeyManagerGUI* editor = nullptr;
    // The condition also stores the window it finds, so editor is set once the wait succeeds.
    ASSERT_TRUE(EventPump::until([&] {
        return (editor = dynamic_cast<wxHotKeyManagerGUI*>(windowTitled("HotKey managing for Table editor"))) != nullptr;
    }));
    auto* commands = dynamic_cast<wxListBox*>(editor->FindWindow(wxHotKeyManagerGUI::ID_COMMANDS));
    auto* keys = dynamic_cast<wxListBox*>(editor->FindWindow(wxHotKeyManagerGUI::ID_SHORTCUTS));
    auto* keyEntry = dynamic_cast<wxTextCtrlHotKey*>(editor->FindWindow(wxHotKeyManagerGUI::ID_KEY_ENTRY));
    auto* add = dynamic_cast<wxButton*>(editor->FindWindow(wxHotKeyManagerGUI::ID_ADD));
    ASSERT_TRUE(commands && keys && keyEntry && add);
    int raise = wxNOT_FOUND;
    for (unsigned i = 0; i < commands->GetCount(); ++i)
        if (commands->GetString(i).StartsWith("Raise by the small step"))
            raise = static_cast<int>(i);
    ASSERT_NE(raise, wxNOT_FOUND);
    commands->SetSelection(raise);
    // SetSelection sends no event of its own, so the choice is announced by hand for the editor to
    // react to it.
    wxCommandEvent chosen(wxEVT_LISTBOX, wxHotKeyManagerGUI::ID_COMMANDS);
    chosen.SetEventObject(commands);
    commands->GetEventHandler()->ProcessEvent(chosen);
    // Counted after the command is chosen and before the key is added. With 2 keys here, the list
    // must grow to 3 and the new one stands at index 2.
    const size_t keysBefore = keys->GetCount();

    editor->Raise();
    ASSERT_TRUE(EventPump::until([&] { return keyEntry->IsShownOnScreen(); }, 5000));
    EventPump::forMs(200);
    ASSERT_TRUE(CanvasProbes::focusFrame(editor));
    ASSERT_TRUE(CanvasProbes::clickAt(keyEntry, middle(keyEntry)));
    ASSERT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == keyEntry; }, 3000));
    ASSERT_TRUE(CanvasProbes::key("ctrl+k"));
    EXPECT_TRUE(EventPump::until([&] { return keyEntry->GetValue() == "Ctrl+K" && add->IsEnabled(); }, 3000))
        << keyEntry->GetValue();
    ASSERT_TRUE(CanvasProbes::clickAt(add, middle(add)));
    ASSERT_TRUE(EventPump::until([&] { return keys->GetCount() == keysBefore + 1; }, 3000));
    EXPECT_EQ(keys->GetString(static_cast<unsigned>(keysBefore)), "Ctrl+K");
    // The key must already be in the stored profile while the editor is still open, and exactly
    // once.
    const wxString profile = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true) + "QUORTableEditor_Default.db";
    EXPECT_EQ(SqlScript::rows(profile, "SELECT COUNT(*) FROM hotkeys WHERE keystring='Ctrl+K';"),
              (std::vector<std::string>{"1"}));

    // The grid open since before the edit takes the new key at once, as the editor's user
    // expects of a key just set.
    ASSERT_TRUE(focusCell(before.get(), 5, 5));
    // Taken before the key press, so a higher count afterwards comes from this step and not from
    // earlier traffic.
    size_t writes = persona->megatune().writes().size();
    ASSERT_TRUE(CanvasProbes::key("ctrl+k"));
    EXPECT_TRUE(EventPump::until([&] { return before->getCellValue(5, 5) == start + 1; }, 3000))
        << before->getCellValue(5, 5) << " from " << start;
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().writes().size() > writes; }, 5000));

    wxGetTopLevelParent(before.get())->Close(true);
    // Closing destroys the window only at a later turn of the event loop. Without this wait the
    // next open could find the old grid instead of making a new one.
    ASSERT_TRUE(EventPump::until([&] { return !before; }, 5000)) << "the fuel table's window stayed";
    QUORTableEditor* after = openFuelGrid();
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(focusCell(after, 5, 5));
    writes = persona->megatune().writes().size();
    ASSERT_TRUE(CanvasProbes::key("ctrl+k"));
    // The first step outlives the closed window: a cell that began at 60 was left at 61, and the
    // new grid raises it to 62.
    EXPECT_TRUE(EventPump::until([&] { return after->getCellValue(5, 5) == start + 2; }, 3000))
        << after->getCellValue(5, 5) << " from " << start;
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().writes().size() > writes; }, 5000));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(HotKeyEditEcuTest, TheKeyboardOpensTheEditorThroughThePreferencesMenu)
{
    NameTheEcuHook dialogs;
    ASSERT_TRUE(startedOnline());
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenu* preferences = bar->GetMenu(bar->FindMenu("Preferences"));
    wxMenuItem* config = nullptr;
    for (wxMenuItem* item : preferences->GetMenuItems())
        if (item->GetItemLabelText() == "Hotkey config")
            config = item;
    ASSERT_TRUE(config && config->GetSubMenu());
    const int graph = hotKeyEntry("Graph");
    ASSERT_NE(graph, wxNOT_FOUND);
    // The items the menus light up as the keys walk them.
    int highlighted = wxID_NONE;
    const auto lit = [&](wxMenuEvent& event) {
        highlighted = event.GetMenuId();
        // Skip lets the frame's other highlight handlers run as well.
        event.Skip();
    };
    // Unbinds on every way out, including the early return of a failed ASSERT, because the handler
    // refers to locals of this test while the frame lives on. It keeps a reference to the listener
    // since Unbind matches a functor by its address; a copy would not be found.
    struct Listening
    {
        wxFrame* frame;
        decltype(lit)& listener;
        ~Listening() { frame->Unbind(wxEVT_MENU_HIGHLIGHT, listener); }
    } listening{frame.get(), lit};
    frame->Bind(wxEVT_MENU_HIGHLIGHT, lit);
    // Presses the key until the wanted item is lit, at most 40 times, and presses nothing when it
    // is lit already.
    const auto walkTo = [&](const char* key, int id) {
        for (int step = 0; step < 40 && highlighted != id; ++step)
        {
            CanvasProbes::key(key);
            EventPump::forMs(60);
        }
        return highlighted == id;
    };
    frame->Raise();
    EventPump::forMs(300);
    ASSERT_TRUE(CanvasProbes::focusFrame(frame.get()));
    // Preferences by its mnemonic; its first item lights up.
    ASSERT_TRUE(CanvasProbes::key("alt+p"));
    EXPECT_TRUE(EventPump::until([&] { return highlighted == preferences->FindItemByPosition(0)->GetId(); }, 2000))
        << highlighted;
    ASSERT_TRUE(walkTo("Down", config->GetId())) << "Hotkey config was not reached";
    ASSERT_TRUE(CanvasProbes::key("Right"));
    // Time for the submenu to open and light an item before walkTo looks; a Down sent too early
    // could step past the entry.
    EventPump::forMs(300);
    ASSERT_TRUE(walkTo("Down", graph)) << "Graph was not reached";
    ASSERT_TRUE(CanvasProbes::key("Return"));
    EXPECT_TRUE(EventPump::until([&] { return windowTitled("HotKey managing for Graph") != nullptr; }, 5000))
        << WindowLookup::windowTitles();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
