/*
 * Drives the descriptor editors with input sent by xdotool and checks each outcome twice where it
 * can, in the widgets and in the SQLite file behind them. The fixture builds a flag file in a
 * temporary directory, loads it into a manager and hands that manager to the editor a test opens.
 * Windows go through placed(), which gives them focus and remembers them for TearDown. Since input
 * arrives through the event loop, the tests pump events before they read a result that comes late.
 */
#include "tools/gaugedesign/MultiGaugeDescEditor.h"
#include "tools/gaugedesign/NewGaugeDescriptorDialog.h"
#include "tools/gaugedesign/QuorFlagDescEditor.h"

#include "viewers/widgets/SqliteShell.h"
#include "DescriptorEditorSupport.h"
#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "shell/gui/HelpHelper.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>

#include <memory>
#include <string>

using namespace DescriptorEditorSupport;

namespace
{
// One flag with two states, and the tests count on these values: state 10 is the one deleted, and
// state 11 starts as 'Running' on '#00C000'.
const std::string kFlags =
    "CREATE TABLE groups (id INTEGER PRIMARY KEY, title VARCHAR(32));"
    "CREATE TABLE flags (id INTEGER PRIMARY KEY, name VARCHAR(64), title VARCHAR(32), autosize TINYINT DEFAULT '0',"
    " group_id INTEGER DEFAULT '1', help_file VARCHAR(255));"
    "CREATE TABLE states (id INTEGER PRIMARY KEY, flag_id INTEGER, value TINYINT, text VARCHAR(32), fgcolor"
    " VARCHAR(32), bgcolor VARCHAR(32), fgcolor2 VARCHAR(32), bgcolor2 VARCHAR(32), img VARCHAR(64), img2"
    " VARCHAR(64), flash_time_ms INTEGER DEFAULT '0');"
    "INSERT INTO groups VALUES (1, 'Engine');"
    "INSERT INTO flags (id, name, title) VALUES (1, 'isRunning', 'Engine');"
    "INSERT INTO states (id, flag_id, value, text, fgcolor, bgcolor) VALUES (10, 1, 0, 'Stopped', '#FFFFFF',"
    " '#808080'), (11, 1, 1, 'Running', '#000000', '#00C000');";

wxPoint centreOf(wxWindow* window)
{
    // The point is relative to the window's own client area, and halves are rounded down: a button
    // 25 wide gives x = 12.
    return wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
}

// Each click starts from the screen's corner: xdotool waits for a move that must happen.
bool clickOn(wxWindow* window)
{
    CanvasProbes::xdotool("mousemove 0 0");
    // Lets the move to the corner be handled before the pointer is sent to the window.
    EventPump::forMs(20);
    return CanvasProbes::clickAt(window, centreOf(window));
}

// The real pointer and keyboard on the editors, each test on a display of its own.
class DescriptorEditorsPointerTest : public ::testing::Test
{
protected:
    // The file must hold its tables before the manager loads it. A failed load here is fatal, so
    // the test body does not run.
    void SetUp() override
    {
        m_flagPath = m_dir.file("QuorFlags.s3db");
        sqliteShell(m_dir, m_flagPath, kFlags);
        ASSERT_TRUE(m_flags.LoadDescriptorFromFile(m_flagPath));
    }
    void TearDown() override
    {
        // Windows that a test has already seen destroyed have cleared their weak references and
        // are skipped.
        for (const wxWeakRef<wxWindow>& window : m_windows)
            if (window)
                window->Destroy();
        // Destroy() on a top-level window only schedules the deletion. Pumping here lets the
        // editors go while m_flags, which they were given by pointer, still exists.
        EventPump::forMs(30);
    }

    template <class Window>
    Window* placed(Window* window)
    {
        // Recorded before anything is checked, so TearDown closes the window even if it never
        // shows or gets focus.
        m_windows.emplace_back(window);
        window->SetPosition(wxPoint(0, 0));
        window->Show();
        window->Raise();
        EventPump::until([window] { return window->IsShownOnScreen(); }, 3000);
        EventPump::forMs(100);
        // Typed keys go to the focused window, so missing focus is reported here. EXPECT is used
        // because a fatal assertion cannot leave a function that returns a value.
        EXPECT_TRUE(CanvasProbes::focusFrame(window));
        return window;
    }

    std::string flagShell(const std::string& sql) { return sqliteShell(m_dir, m_flagPath, sql); }

    // Members are destroyed in reverse order, so the lock, being first, is held until all the
    // others are gone, and m_flags goes before the directory with its file.
    CanvasProbes::PointerLock m_lock;
    SettingsDir m_settings;
    ProjectPictures m_pictures{DirHelper::DIR_ICONS, "icons/", {"remove-16.png", "colorize16c.png"}};
    TempDir m_dir;
    wxString m_flagPath;
    QuorFlagDescManager m_flags;
    std::vector<wxWeakRef<wxWindow>> m_windows;
};
} // namespace

TEST_F(DescriptorEditorsPointerTest, AClickOnAStatesDeleteButtonRemovesTheRowItSitsIn)
{
    QuorFlagDescEditor* editor = placed(new QuorFlagDescEditor(nullptr, &m_flags));
    ASSERT_EQ(editor->getStateRows().size(), 2u);
    wxWindow* button = nullptr;
    // The map leads from button id to state id, so the button is searched for by value. It stays
    // null if state 10 has no button.
    for (const auto& [id, state] : editor->getDeleteButtons())
        if (state == 10)
            button = editor->getStatesPanel()->FindWindow(id);
    ASSERT_NE(button, nullptr);
    // The click destroys the button, so only a weak reference can still be asked about it
    // afterwards.
    wxWeakRef<wxWindow> clicked(button);
    ASSERT_TRUE(clickOn(button));
    EXPECT_TRUE(destroyedSoon(clicked));
    EXPECT_EQ(editor->getStateRows().count(10), 0u);
    EXPECT_EQ(flagShell("SELECT group_concat(id) FROM states;"), "11\n");
    // State 11 must sit in grid row 2 after the deletion. rowOf gives -1 for a control that has
    // left the grid, so a lost cell fails here too.
    EXPECT_EQ(rowOf(editor->getStateGrid(), editor->getStateRows().at(11)[0].control), 2);
}

TEST_F(DescriptorEditorsPointerTest, TypedAndChosenCellsAreSavedByTheSaveButton)
{
    QuorFlagDescEditor* editor = placed(new QuorFlagDescEditor(nullptr, &m_flags));
    // Cells are reached by index within a row: 1 is the state's text and 3 its bgcolor, as the
    // query at the end confirms.
    wxWindow* text = editor->getStateRows().at(11)[1].control;
    ASSERT_TRUE(clickOn(text));
    // Selects the old text 'Running' so that the typed word replaces it instead of being inserted
    // into it.
    ASSERT_TRUE(CanvasProbes::key("ctrl+a"));
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 30 Idle"));
    EventPump::forMs(100);
    EXPECT_EQ(cellText(text), "Idle");
    EXPECT_TRUE(editor->getSaveButton()->IsEnabled());

    // Must be in place before the click, which would otherwise open a real dialog.
    ColorSetupPanel::setColourDialogRunner([](wxWindow*, const wxColour&, wxColour& chosen) {
        chosen = wxColour(255, 0, 0);
        return static_cast<int>(wxID_OK);
    });
    wxWindow* colourButton = editor->getStateRows().at(11)[3].control->FindWindow(0);
    ASSERT_NE(colourButton, nullptr);
    EXPECT_TRUE(m_pictures.samePixels(dynamic_cast<wxBitmapButton*>(colourButton)->GetBitmapLabel().ConvertToImage(),
                                      "colorize16c.png"));
    // The result is kept and asserted only after the runner is reset. The runner is static, so a
    // fatal assertion in between would leave it set for later tests.
    const bool chose = clickOn(colourButton);
    ColorSetupPanel::setColourDialogRunner(nullptr);
    ASSERT_TRUE(chose);
    EXPECT_EQ(cellText(editor->getStateRows().at(11)[3].control), "#FF0000");

    ASSERT_TRUE(clickOn(editor->getSaveButton()));
    // The button turning disabled again is the sign that the save is done, so the file is queried
    // only after it.
    EXPECT_TRUE(EventPump::until([editor] { return !editor->getSaveButton()->IsEnabled(); }, 2000));
    EXPECT_EQ(flagShell("SELECT text, fgcolor, bgcolor FROM states WHERE id = 11;"), "Idle|#000000|#FF0000\n");
}

TEST_F(DescriptorEditorsPointerTest, ProfileLinesAreAddedAndDeletedByClicks)
{
    const wxString path = m_dir.file("ColsGaugeDesc.db");
    wxVariantHash props;
    props["id"] = wxVariant(0L);
    props["name"] = wxVariant(wxS("dafault"));
    MultiSymbolGaugeDescMgr store{MultiSymbolGaugeDesc(props), MultiSymbolGaugeDescMgr::profileTables()};
    // The first load has to leave a profiles table in the new file, since the insert below needs
    // one. The second load lets the store read the row 'Boost'.
    ASSERT_TRUE(store.LoadFromFile(path, "colsGaugeFile"));
    sqliteShell(m_dir, path, "INSERT INTO profiles (id, name) VALUES (1, 'Boost');");
    ASSERT_TRUE(store.LoadFromFile(path, "colsGaugeFile"));
    GaugeDescManager descriptors;
    // Opened without a gauge: there is nobody to tell.
    MultiGaugeDescEditor* editor = placed(
        new MultiGaugeDescEditor(nullptr, "Columns gauge descriptor editor", &descriptors, &store, true, nullptr, -1));
    wxWindow* add = editor->getLinesPanel()->FindWindow(MultiGaugeDescEditor::ID_ADD_LINE);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(clickOn(add));
    // The click is handled in the event loop, so the row is awaited. The file must then hold one
    // symbol, 'rpm', under profile 1.
    ASSERT_TRUE(EventPump::until([editor] { return editor->getLineRows().size() == 1; }, 2000));
    EXPECT_EQ(sqliteShell(m_dir, path, "SELECT profile_id, symbol_name FROM symbols;"), "1|rpm\n");

    // Exactly one line was asserted above, so the first entry of the button map is taken as that
    // line's button.
    wxWindow* remove = editor->getLinesPanel()->FindWindow(editor->getDeleteButtons().begin()->first);
    ASSERT_NE(remove, nullptr);
    wxWeakRef<wxWindow> clicked(remove);
    ASSERT_TRUE(clickOn(remove));
    EXPECT_TRUE(destroyedSoon(clicked));
    EXPECT_TRUE(editor->getLineRows().empty());
    EXPECT_EQ(sqliteShell(m_dir, path, "SELECT count(*) FROM symbols;"), "0\n");
}

TEST_F(DescriptorEditorsPointerTest, F1InTheDescriptorDialogOpensItsHelpTopic)
{
    // The book has to be registered before F1 is pressed, or there is no topic to open.
    ASSERT_TRUE(HelpHelper::addMainBook(wxString(TestPaths::programDir()) + "/help2/quortune.hhp"));
    GaugeDescManager descriptors;
    placed(new NewGaugeDescriptorDialog(nullptr, &descriptors));
    ASSERT_TRUE(CanvasProbes::key("F1"));
    wxHtmlHelpFrame* help = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&help] {
            // The help window is a frame of its own, not a child of the dialog, so it is looked
            // for among all top-level windows.
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame))
                    help = frame;
            return help != nullptr;
        },
        5000));
    // The test did not create this frame through placed(), so it is added by hand for TearDown to
    // destroy.
    m_windows.emplace_back(help);
    wxHtmlWindow* page = help->GetHelpWindow()->GetHtmlWindow();
    // The page may load after the frame appears, so its title is awaited. On failure the title
    // found is printed.
    EXPECT_TRUE(EventPump::until([page] { return page->GetOpenedPageTitle() == "Add new symbol descriptor"; }, 5000))
        << page->GetOpenedPageTitle();
}
