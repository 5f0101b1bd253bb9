/*
 * Opens real dialog frames over a layout store in a temporary folder and checks their size,
 * position and what is written when they go. The frame reads its row, found by dialog title, while
 * it is built and writes it while it is destroyed. A second, direct SQLite connection plants rows
 * beforehand and reads them afterwards, so the store is not checked by itself. Windows change size
 * and disappear in the event loop, which is why the tests pump events between an action and its
 * check. Further tests cover closing, the button row, the notice for a missing configuration and
 * the late opening of the store.
 */
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "formats/description/UserDialog.h"
#include "tuning/editors/DialogsLayoutManager.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/UserDialogStepIF.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// dialogLayout.db as SQLite itself reads and writes it, beside the store under test.
class RawDb
{
public:
    explicit RawDb(const wxString& path) { sqlite3_open(path.utf8_str(), &m_db); }
    // The tests mostly use a temporary object for one call, so the connection is closed at the end
    // of the statement and holds no lock while the store writes.
    ~RawDb() { sqlite3_close(m_db); }
    // Takes several statements separated by semicolons. A failure marks the test as failed but
    // lets it go on, so the frames are still cleaned up.
    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "");
        // Does nothing when no error text was set, as SQLite accepts null here.
        sqlite3_free(error);
    }
    // "x|y|w|h|m" of the title's row, or "none".
    std::string row(const std::string& title)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT xpos, ypos, width, height, maximized FROM layout WHERE name = ?", -1,
                           &statement, nullptr);
        // The title is bound, not pasted into the SQL, so quotes in it need no escaping.
        // SQLITE_TRANSIENT makes SQLite keep its own copy.
        sqlite3_bind_text(statement, 1, title.c_str(), -1, SQLITE_TRANSIENT);
        std::string result = "none";
        if (sqlite3_step(statement) == SQLITE_ROW)
        {
            result.clear();
            for (int i = 0; i < 5; ++i)
            {
                const unsigned char* text = sqlite3_column_text(statement, i);
                // SQLite gives a null pointer for a NULL column, which is spelled out so that it
                // differs from an empty text. A stored layout reads like 40|30|330|240|1.
                result += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        // A statement left open would keep sqlite3_close from closing the connection.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

// Stands in for the step manager: it has no neighbouring dialogs to offer and only collects the
// menu ids of closed frames, in order.
class ClosingManager : public UserDialogStepIF
{
public:
    void changeToPreviousDialog(const wxString&) override {}
    void changeToNextDialog(const wxString&) override {}
    bool hasNextDialog(const wxString&) override { return false; }
    bool hasPreviousDialog(const wxString&) override { return false; }
    void unActivate(int menuId) override { closed.push_back(menuId); }
    std::vector<int> closed;
};

// A dialog of the description with this many field lines.
std::unique_ptr<UserDialog> dialogWithRows(const wxString& name, const wxString& title, int rows)
{
    auto dialog = std::make_unique<UserDialog>(name, title, 1);
    for (int i = 0; i < rows; ++i)
        dialog->addField(wxString::Format("Field %d", i), wxString::Format("sym%d", i), wxString());
    return dialog;
}

class UserDialogFrameLayoutTest : public ::testing::Test
{
protected:
    // m_path is made from m_dir, so the member order below matters: folder, path, then the store
    // that opens it.
    UserDialogFrameLayoutTest() : m_path(m_dir.file("dialogLayout.db"))
    {
        m_store.init(m_path);
        m_main = new wxFrame(nullptr, wxID_ANY, "main window");
        m_main->Show();
    }
    // Frames write their layout while they are destroyed, so any still open must go here, before
    // m_store and m_manager do.
    ~UserDialogFrameLayoutTest() override
    {
        m_main->Destroy();
        EventPump::forMs(20);
    }

    // Builds the frame against the store and returns once it is on screen, or after three seconds.
    // The extra 50 ms let late size events settle before a test measures. The caller has to
    // destroy the frame.
    UserDialogFrame* open(UserDialog& dialog)
    {
        auto* frame = new UserDialogFrame(m_main, nullptr, &m_manager, &m_store);
        frame->buildUserDialog(&dialog, nullptr, nullptr);
        EventPump::until([&] { return frame->IsShownOnScreen(); }, 3000);
        EventPump::forMs(50);
        return frame;
    }
    // The toolkit deletes a destroyed frame at idle time.
    static void destroyAndWait(UserDialogFrame* frame)
    {
        wxWeakRef<wxWindow> ref(frame);
        frame->Destroy();
        EventPump::until([&] { return !ref; }, 3000);
    }

    TempDir m_dir;
    wxString m_path;
    DialogsLayoutManager m_store;
    ClosingManager m_manager;
    wxFrame* m_main;
};
}

// The store has no row for this title, so the frame takes exactly the smallest size its sizer asks
// for and sits in the middle of the display's usable area.
TEST_F(UserDialogFrameLayoutTest, NeverOpenedDialogIsFittedAndCentred)
{
    auto dialog = dialogWithRows("fuel", "Fuel settings", 4);
    UserDialogFrame* frame = open(*dialog);
    EXPECT_EQ(frame->GetTitle(), "Fuel settings");
    EXPECT_EQ(frame->GetClientSize(), frame->GetSizer()->GetMinSize());
    const wxRect screen = wxDisplay(frame).GetClientArea();
    const wxRect rect = frame->GetRect();
    // Tolerant: decorations differ between displays.
    EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 30);
    EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 40);
    destroyAndWait(frame);
}

// The heights 178 and 177 lie on either side of the 177.7 limit: the first is accepted, the second
// is dropped for the best size. Only the size is dropped, as the stored position of 40, 30 is
// expected in every row.
TEST_F(UserDialogFrameLayoutTest, StoredLayoutReturnsUnlessTooLowForTheRows)
{
    // Ten rows want 10 x 25.39 x 0.7 = 177.7 pixels by the rough check; a stored size that
    // passes it still never makes the frame smaller than its content fits.
    const struct
    {
        int width;
        int height;
        bool sizeKept;
    } rows[] = {{900, 700, true}, {330, 700, true}, {900, 240, true}, {330, 178, true}, {330, 177, false},
                {330, 120, false}};
    auto dialog = dialogWithRows("idle", "Idle control", 10);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        // The old row is deleted first, so each case starts from exactly one stored layout.
        RawDb(m_path).exec("DELETE FROM layout; INSERT INTO layout (name, xpos, ypos, width, height, maximized) "
                           "VALUES ('Idle control', 40, 30, " + std::to_string(row.width) + ", " +
                           std::to_string(row.height) + ", 0)");
        auto* frame = new UserDialogFrame(m_main, nullptr, &m_manager, &m_store);
        frame->buildUserDialog(dialog.get(), nullptr, nullptr);
        EventPump::forMs(50);
        EXPECT_EQ(frame->GetPosition(), wxPoint(40, 30));
        const wxSize fitted = frame->GetSizer()->ComputeFittingWindowSize(frame);
        // Content larger than 900 by 700 would hide the stored size in the first row, and the
        // comparison below would prove nothing.
        ASSERT_LT(fitted.x, 900);
        ASSERT_LT(fitted.y, 700);
        if (row.sizeKept)
            EXPECT_EQ(frame->GetSize(), wxSize(std::max(row.width, fitted.x), std::max(row.height, fitted.y)));
        else
            EXPECT_EQ(frame->GetSize(), frame->GetBestSize());
        // Every row inside the frame.
        EXPECT_GE(frame->GetClientSize().y, frame->GetSizer()->GetMinSize().y);
        // Keep the store from recording this run's size over the next row.
        frame->m_layoutMgr = nullptr;
        destroyAndWait(frame);
    }
}

TEST_F(UserDialogFrameLayoutTest, FrameDestroyedByItsOwnerStoresItsLayout)
{
    // Closed without OnClose, as the manager does when it steps to the next dialog.
    auto dialog = dialogWithRows("ign", "Ignition", 3);
    UserDialogFrame* frame = open(*dialog);
    frame->SetSize(60, 50, 350, 260);
    EventPump::forMs(50);
    // Read back from the frame, as a window manager may place or size it differently from what was
    // asked.
    const wxRect rect = frame->GetRect();
    destroyAndWait(frame);
    // Read from the file by another connection, so the layout has really been written by the time
    // the frame is gone.
    EXPECT_EQ(RawDb(m_path).row("Ignition"), wxString::Format("%d|%d|%d|%d|0", rect.x, rect.y, rect.width,
                                                              rect.height).ToStdString());
}

// Sized below its content, as a drag of its corner would, the frame keeps every control whole.
TEST_F(UserDialogFrameLayoutTest, AFrameSizedBelowItsContentKeepsEveryControlWhole)
{
    auto dialog = dialogWithRows("ign", "Ignition", 6);
    UserDialogFrame* frame = open(*dialog);
    frame->SetSize(60, 50, 120, 90);
    EventPump::forMs(50);
    const wxRect inside(wxPoint(0, 0), frame->GetClientSize());
    // Walks the window tree with a stack. Only windows without children are measured, since these
    // are the controls a user sees cut off.
    std::vector<wxWindow*> pending(frame->GetChildren().begin(), frame->GetChildren().end());
    size_t controls = 0;
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        // Popups are not bound to the frame's area, and hidden windows take no part in the layout.
        // Skipping one also skips everything inside it.
        if (window->IsTopLevel() || !window->IsShown())
            continue;
        for (wxWindow* child : window->GetChildren())
            pending.push_back(child);
        if (!window->GetChildren().empty())
            continue;
        ++controls;
        // A window's position is relative to its own parent, so it goes through screen coordinates
        // to reach the frame's client area, where nested controls can be compared.
        const wxRect rect(frame->ScreenToClient(window->GetScreenPosition()), window->GetSize());
        EXPECT_TRUE(inside.Contains(rect)) << window->GetClassInfo()->GetClassName() << " at " << rect.x << ","
                                           << rect.y << " " << rect.width << "x" << rect.height << " outside "
                                           << inside.width << "x" << inside.height;
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
    }
    // At least one control for each of the six fields. Without this, a walk that found nothing
    // would pass.
    EXPECT_GE(controls, 6u);
    destroyAndWait(frame);
}

// The planted row ends in 0 and must come back with only that digit changed to 1. The four numbers
// before it have to survive, or the frame would lose the size to return to when it is no longer
// maximized.
TEST_F(UserDialogFrameLayoutTest, MaximizedFrameStoresOnlyThatItWasMaximized)
{
    RawDb(m_path).exec("INSERT INTO layout (name, xpos, ypos, width, height, maximized) "
                       "VALUES ('Boost', 40, 30, 330, 240, 0)");
    auto dialog = dialogWithRows("boost", "Boost", 3);
    UserDialogFrame* frame = open(*dialog);
    frame->Maximize(true);
    EventPump::until([&] { return frame->IsMaximized(); }, 2000);
    if (!frame->IsMaximized())
    {
        // GTEST_SKIP returns from the test, so the frame is destroyed first.
        destroyAndWait(frame);
        GTEST_SKIP() << "this display has no window manager that maximizes";
    }
    destroyAndWait(frame);
    EXPECT_EQ(RawDb(m_path).row("Boost"), "40|30|330|240|1");
}

TEST_F(UserDialogFrameLayoutTest, AStoreErrorWhenTheFrameGoesIsLoggedNotThrown)
{
    auto dialog = dialogWithRows("ign", "Ignition", 2);
    UserDialogFrame* frame = open(*dialog);
    wxWeakRef<wxWindow> ref(frame);
    // Taking the table away while the frame is open makes the write at its destruction fail. An
    // exception there would come out of the event loop's deletion of the window, hence the log
    // line instead.
    RawDb(m_path).exec("DROP TABLE layout");
    LogCapture log;
    destroyAndWait(frame);
    // The weak reference must be null: the failed write may not stop the deletion.
    EXPECT_FALSE(ref) << "the frame stayed";
    EXPECT_EQ(log.countContaining("layout of Ignition not stored"), 1u);

    // The store is still usable: with its table back, the next frame's layout is kept.
    RawDb(m_path).exec("CREATE TABLE layout (name VARCHAR(128) UNIQUE, xpos INTEGER, ypos INTEGER, width INTEGER, "
                       "height INTEGER, maximized INTEGER(1))");
    frame = open(*dialog);
    const wxRect rect = frame->GetRect();
    destroyAndWait(frame);
    EXPECT_EQ(RawDb(m_path).row("Ignition"), wxString::Format("%d|%d|%d|%d|0", rect.x, rect.y, rect.width,
                                                              rect.height).ToStdString());
}

// Goes through the close event, unlike the tests that destroy the frame directly. The manager must
// hear of it and the layout must be stored on this path too.
TEST_F(UserDialogFrameLayoutTest, CloseTellsTheManagerItsMenuIdThenTheFrameGoes)
{
    auto dialog = dialogWithRows("ign", "Ignition", 2);
    UserDialogFrame* frame = open(*dialog);
    frame->setMenuId(4711);
    wxWeakRef<wxWindow> ref(frame);
    LogCapture log;
    EXPECT_TRUE(frame->Close(false));
    EventPump::until([&] { return !ref; }, 3000);
    EXPECT_FALSE(ref);
    // Comparing the whole list also catches a second notice for the same close.
    EXPECT_EQ(m_manager.closed, std::vector<int>{4711});
    EXPECT_EQ(log.countContainingAtAnyLine("void UserDialogFrameBase::OnClose() in line:# m_stViewersCtrl: "), 1u);
    EXPECT_EQ(log.countContainingAtAnyLine("void UserDialogFrameBase::OnClose() in line:# udMgr: "), 1u);
    EXPECT_NE(RawDb(m_path).row("Ignition"), "none");
}

// Two frames of the same dialog are open together, to show that each gets its own panel although
// the panel id is the same for both.
TEST_F(UserDialogFrameLayoutTest, UserDialogGetsTheButtonRowBelowItsContent)
{
    auto dialog = dialogWithRows("ign", "Ignition", 2);
    LogCapture log;
    UserDialogFrame* first = open(*dialog);
    UserDialogFrame* second = open(*dialog);
    EXPECT_EQ(log.countAtAnyLine("void UserDialogFrameBase::addControlPanel() in line:# "), 2u);
    for (UserDialogFrame* frame : {first, second})
    {
        ASSERT_NE(frame->m_controlPanel, nullptr);
        EXPECT_EQ(frame->m_controlPanel->GetId(), UserDialogFrameBase::controlPanelId());
        // Exactly two items, the content at index 0 and the buttons at index 1. A later test
        // relies on this order to find the content.
        ASSERT_EQ(frame->GetSizer()->GetItemCount(), 2u);
        EXPECT_EQ(frame->GetSizer()->GetItem(size_t(1))->GetWindow(), frame->m_controlPanel);
        EXPECT_EQ(frame->m_stViewersCtrl->m_dialogName, "ign");
        EXPECT_EQ(frame->m_stViewersCtrl->getDialogManager(), &m_manager);
        // Refresh, Send, Burn, Close, Import, "<" and ">".
        for (int id : {1, 2, 4, 16, 128, 1024, 2048})
            EXPECT_NE(frame->m_controlPanel->FindWindow(id), nullptr) << id;
        // The other powers of two up to 2048 must have no window in this row of buttons.
        for (int id : {8, 32, 64, 256, 512})
            EXPECT_EQ(frame->m_controlPanel->FindWindow(id), nullptr) << id;
    }
    destroyAndWait(first);
    destroyAndWait(second);
}

// A frame that opens while there is no configuration, or loses it, keeps the size of its
// content: when the content returns, it is laid out at its own size at once, never in a
// frame fitted to the notice alone (where a scrolled page has no room for its bar).
TEST_F(UserDialogFrameLayoutTest, TheNoticeKeepsTheSizeOfTheContentItStandsFor)
{
    auto dialog = dialogWithRows("wbo", "Wide-band sensor calibration", 12);
    UserDialogFrame* frame = open(*dialog);
    // The cast picks the index overload, as a plain 0 would also convert to the window and sizer
    // pointers that GetItem accepts.
    wxWindow* content = frame->GetSizer()->GetItem(size_t(0))->GetWindow();
    ASSERT_NE(content, nullptr);
    const wxSize withContent = frame->GetSize();
    const wxSize least = frame->GetMinSize();
    const int contentHeight = content->GetSize().y;
    // The content has to be tall, or a frame shrunk to the notice would hardly differ from one
    // that kept its size.
    ASSERT_GT(contentHeight, 200);

    frame->showConfiguration(false);
    EXPECT_FALSE(content->IsShown());
    // Fitted again as a frame placed while the notice shows is.
    frame->Fit();
    EventPump::forMs(50);
    // Fit would shrink the frame to the notice if the notice did not ask for the height of the
    // content it replaces.
    EXPECT_GE(frame->GetSize().y, withContent.y);

    frame->showConfiguration(true);
    EXPECT_TRUE(content->IsShown());
    // No events are pumped after the content returns, so the height must already be right when
    // showConfiguration comes back.
    EXPECT_GE(content->GetSize().y, contentHeight) << "laid out before the frame had room for it";
    // Whatever held the size open during the notice must not remain as a new lower limit.
    EXPECT_EQ(frame->GetMinSize(), least);
    destroyAndWait(frame);
}

// Building the factory must not touch the disk; the file appears only with openStores. SQLite
// creates a missing file but not a missing folder, so the second case ends with no file and a null
// layout manager, and without an exception.
TEST(UserDialogFrameFactoryStoreTest, TheLayoutStoreOpensAtItsFirstUseNotWithTheFactory)
{
    TempDir dir;
    const struct
    {
        const char* name;
        wxString path;
        bool opens;
    } cases[] = {
        {"a store of its own", dir.file("dialogLayout.db"), true},
        {"a folder that is not there", dir.file("missing/dialogLayout.db"), false},
    };
    for (const auto& c : cases)
    {
        // A new factory for each case, gone at the end of the round and so before the temporary
        // folder.
        UserDialogFrameFactory factory(c.path);
        EXPECT_FALSE(wxFileExists(c.path)) << c.name;
        factory.openStores();
        EXPECT_EQ(wxFileExists(c.path), c.opens) << c.name;
        EXPECT_EQ(factory.getLayoutManager() != nullptr, c.opens) << c.name;
    }
}
