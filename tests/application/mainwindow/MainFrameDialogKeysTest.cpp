// The settings dialogs and tool windows of the running main window as a user types in them,
// through the X server under a window manager: in ECU Communication Escape closes without
// saving and Return saves to the settings file; Tab walks ECU Communication and QuorTune
// Preferences in the order their controls stand on the screen; HotKey managing and the help
// window close on Escape.
#include "foundation/config/ConfigFile.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/gui/HelpHelper.h"
#include "tools/settings/QTPreferencesDialog.h"

#include "support/DialogTestSupport.h"
#include "support/MenuRows.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/WindowsOpenedSince.h"

#include <wx/bookctrl.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using DialogTestSupport::ModalGuard;
using DialogTestSupport::WhenModal;

namespace
{
bool sameRow(const wxRect& a, const wxRect& b)
{
    const int ca = a.y + a.height / 2, cb = b.y + b.height / 2;
    return (ca >= b.y && ca < b.GetBottom()) || (cb >= a.y && cb < a.GetBottom());
}

// Whether b stands after a in reading order: in the same row and to its right, or lower down.
bool standsAfter(const wxRect& a, const wxRect& b)
{
    if (sameRow(a, b))
        return b.x > a.x;
    return b.y + b.height / 2 > a.y + a.height / 2;
}

std::string nameOf(wxWindow* w)
{
    std::ostringstream out;
    const wxRect r = w->GetScreenRect();
    out << wxString(w->GetClassInfo()->GetClassName()) << " \"" << w->GetLabel().Left(30) << "\" at " << r.x << ","
        << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

// The controls Tab typed through the X server visits, from the focused one on, until it comes
// back to one it visited; at most 80 steps.
std::vector<wxWindow*> tabWalk(wxWindow* first)
{
    std::vector<wxWindow*> walk{first};
    wxUIActionSimulator keys;
    int inside = 0;
    for (int step = 0; step < 80; ++step)
    {
        keys.Char(WXK_TAB);
        EventPump::forMs(120);
        wxWindow* focus = wxWindow::FindFocus();
        // A combo box's drop-down button is a stop of the toolkit's own, no window of ours.
        if (focus == nullptr && ++inside <= 2)
            continue;
        if (focus == nullptr)
        {
            ADD_FAILURE() << "Tab from " << nameOf(walk.back()) << " left the focus nowhere";
            break;
        }
        inside = 0;
        if (focus == walk.back())
        {
            ADD_FAILURE() << "Tab did not leave " << nameOf(focus);
            break;
        }
        if (std::find(walk.begin(), walk.end(), focus) != walk.end())
            break;
        walk.push_back(focus);
    }
    return walk;
}

// The first pair of the walk that goes against the reading order; empty when none does.
std::string outOfOrder(const std::vector<wxWindow*>& walk)
{
    for (size_t i = 1; i < walk.size(); ++i)
        if (!standsAfter(walk[i - 1]->GetScreenRect(), walk[i]->GetScreenRect()))
            return "Tab goes from " + nameOf(walk[i - 1]) + " to " + nameOf(walk[i]);
    return std::string();
}

// The focusable control that stands first on the screen: the topmost row's leftmost.
wxWindow* firstControl(wxWindow* top)
{
    std::vector<wxWindow*> controls;
    std::vector<wxWindow*> pending{top};
    while (!pending.empty())
    {
        wxWindow* w = pending.back();
        pending.pop_back();
        for (wxWindow* child : w->GetChildren())
            if (!child->IsTopLevel() && child->IsShownOnScreen() && child->IsEnabled())
            {
                if (dynamic_cast<wxControl*>(child) != nullptr && !wxDynamicCast(child, wxStaticText) &&
                    !wxDynamicCast(child, wxStaticBox) && !wxDynamicCast(child, wxStaticBitmap) &&
                    !wxDynamicCast(child, wxStaticLine) && !wxDynamicCast(child, wxBookCtrlBase) &&
                    child->CanAcceptFocus())
                    controls.push_back(child);
                pending.push_back(child);
            }
    }
    wxWindow* first = nullptr;
    for (wxWindow* c : controls)
        if (first == nullptr || standsAfter(c->GetScreenRect(), first->GetScreenRect()))
            first = c;
    return first;
}

// Cancels the toolkit's message boxes, which no test here expects, and names them: a box
// nobody answers would hold the test to its time-out.
class UnexpectedBoxes : public wxModalDialogHook
{
public:
    UnexpectedBoxes() { Register(); }
    ~UnexpectedBoxes() override { Unregister(); }
    std::vector<std::string> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr)
            return wxID_NONE;
        seen.push_back((box->GetTitle() + ": " + box->GetMessage()).ToStdString());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class MainFrameDialogKeysTest : public SampleK5Window
{
protected:
    void SetUp() override
    {
        // The help book the program adds at its start; once a process, its controller outlives
        // the tests.
        static const bool added = [] {
            HelpHelper::addBookWhenUsed(wxString(TestPaths::programDir()) + "/help2/quortune.hhp");
            return true;
        }();
        (void)added;
        ASSERT_TRUE(loaded && opened);
        ASSERT_TRUE(startedOnline());
        ASSERT_TRUE(EventPump::until([&] { return frame->IsActive(); }, 5000)) << "the main window has no focus";
    }

    void TearDown() override
    {
        for (const std::string& box : boxes.seen)
            ADD_FAILURE() << "an unexpected message box: " << box;
    }

    // The question for a new ECU's name, answered; every other dialog runs.
    EcuNameFallback ecuName;
    UnexpectedBoxes boxes;

    int row(const char* menu, const char* label, const char* submenu = nullptr)
    {
        return MenuRows::rowId(frame->GetMenuBar(), MenuRows::MenuRow{menu, label, submenu});
    }

    // Runs the modal dialog the command opens; the action types into it once it has the
    // focus. A dialog the action leaves open is ended after 20 s.
    template <class Dialog>
    void inModal(int command, const std::function<void(Dialog*)>& action)
    {
        ASSERT_NE(command, wxNOT_FOUND);
        std::unique_ptr<ModalGuard> guard;
        bool ran = false;
        WhenModal<Dialog> typist([&](Dialog* dialog) {
            ran = true;
            guard = std::make_unique<ModalGuard>(*dialog, 20000);
            if (!EventPump::until([dialog] { return dialog->IsShownOnScreen() && dialog->IsActive(); }, 5000))
            {
                ADD_FAILURE() << "the dialog never had the focus";
                return;
            }
            EventPump::forMs(200);
            action(dialog);
        });
        this->command(command);
        EXPECT_TRUE(ran) << "no dialog came up";
    }

    static wxTextCtrl* timeoutField(ECUConfigPanel* dialog)
    {
        return wxDynamicCast(dialog->FindWindow(ECUConfigPanel::ID_TIMEOUT), wxTextCtrl);
    }
};
} // namespace

TEST_F(MainFrameDialogKeysTest, EscapeInEcuCommunicationClosesItAndSavesNothing)
{
    const wxString settings = getConfigFilePath(0);
    ASSERT_FALSE(settings.empty());
    const std::string before = TempDir::readText(settings);
    ASSERT_NE(before.find("timeout=200"), std::string::npos) << before;
    int code = 0;
    inModal<ECUConfigPanel>(row("Preferences", "ECU Communication"), [&](ECUConfigPanel* dialog) {
        ASSERT_TRUE(ScreenInput::typeInto(timeoutField(dialog), "345"));
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(EventPump::until([dialog] { return !dialog->IsModal(); }, 3000)) << "Escape left it open";
        code = dialog->GetReturnCode();
    });
    EXPECT_NE(code, ModalGuard::kStuck);
    EXPECT_EQ(TempDir::readText(settings), before) << "Escape wrote the settings";
    EXPECT_TRUE(liveFramesResume());
}

TEST_F(MainFrameDialogKeysTest, ReturnInEcuCommunicationSavesTheFieldsToTheSettingsFile)
{
    const wxString settings = getConfigFilePath(0);
    ASSERT_FALSE(settings.empty());
    inModal<ECUConfigPanel>(row("Preferences", "ECU Communication"), [&](ECUConfigPanel* dialog) {
        ASSERT_TRUE(ScreenInput::typeInto(timeoutField(dialog), "345"));
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(EventPump::until(
            [&] {
                std::istringstream lines(TempDir::readText(settings));
                std::string line;
                while (std::getline(lines, line))
                    if (line == "timeout=345")
                        return true;
                return false;
            },
            5000))
            << "Return did not save:\n"
            << TempDir::readText(settings);
        if (dialog->IsModal())
            dialog->Close();
    });
    EXPECT_TRUE(liveFramesResume());
}

TEST_F(MainFrameDialogKeysTest, TabWalksTheSettingsDialogsInTheOrderTheirControlsStandOnTheScreen)
{
    const auto walkFromTheFirst = [](wxDialog* dialog) {
        wxWindow* first = firstControl(dialog);
        ASSERT_NE(first, nullptr);
        // Not clicked: a click on a choice opens its list.
        first->SetFocus();
        EventPump::forMs(150);
        ASSERT_EQ(wxWindow::FindFocus(), first) << nameOf(first);
        const std::vector<wxWindow*> walk = tabWalk(first);
        EXPECT_GE(walk.size(), 3u);
        EXPECT_EQ(outOfOrder(walk), "");
        for (wxWindow* w : walk)
            EXPECT_EQ(wxGetTopLevelParent(w), dialog) << nameOf(w) << " is outside the dialog";
        dialog->Close();
    };
    {
        SCOPED_TRACE("ECU Communication");
        inModal<ECUConfigPanel>(row("Preferences", "ECU Communication"), walkFromTheFirst);
    }
    {
        SCOPED_TRACE("QuorTune Preferences");
        inModal<QTPreferencesDialog>(row("Preferences", "QuorTune Preferences..."), walkFromTheFirst);
    }
}

TEST_F(MainFrameDialogKeysTest, EscapeClosesHotKeyManagingAndTheHelpWindow)
{
    struct Case
    {
        MenuRows::MenuRow row;
        const char* title;
    };
    const Case cases[] = {
        {{"Preferences", "Table editor", "Hotkey config"}, "HotKey managing for Table editor"},
        {{"Preferences", "Log graph", "Hotkey config"}, "HotKey managing for Log graph"},
        {{"Help", "Help Topics"}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(MenuRows::pathOf(c.row));
        const WindowsOpenedSince before;
        const int item = MenuRows::rowId(frame->GetMenuBar(), c.row);
        ASSERT_NE(item, wxNOT_FOUND);
        command(item);
        wxTopLevelWindow* opened = nullptr;
        ASSERT_TRUE(EventPump::until(
            [&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted() &&
                        static_cast<wxTopLevelWindow*>(w)->IsActive())
                        opened = static_cast<wxTopLevelWindow*>(w);
                return opened != nullptr;
            },
            8000))
            << "no window took the focus";
        if (c.title != nullptr)
        {
            EXPECT_EQ(opened->GetTitle(), c.title);
        }
        EventPump::forMs(300);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(EventPump::until(
            [&] {
                return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), opened) ==
                           wxTopLevelWindows.end() ||
                       !opened->IsShown() || opened->IsBeingDeleted();
            },
            3000))
            << "\"" << opened->GetTitle() << "\" stayed open on Escape";
        // Back to the main window for the next one.
        EXPECT_TRUE(EventPump::until([&] { return frame->IsActive(); }, 3000)) << "the focus did not come back";
    }
}
