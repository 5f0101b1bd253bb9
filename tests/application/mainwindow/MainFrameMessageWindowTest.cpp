// The message window of a config verify and a config upload chosen from the running main window's
// menus against the standalone simulator, on a 1280 x 800 desktop with a window manager and the
// window maximised, as a tuner works: once the last box is answered, the next click on the menu
// bar through the X server opens the menu, and the message window stays where the window
// manager put it until a new message comes to it, which brings it forward.
#include "foundation/common/QuorMessage.h"
#include "shell/gui/QuorMsgListCtrl.h"

#include "support/DialogTestSupport.h"
#include "support/FileChooserAnswer.h"
#include "support/MenuClicks.h"
#include "support/RecordedBoxes.h"
#include "support/SampleK5Window.h"
#include "support/SimulatorProgramWindow.h"
#include "support/TunedConfigFile.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Every box is read a moment and answered OK (Yes where it asks); the file chooser gets the
// test's file.
class RunDialogs : public NameTheEcuHook
{
public:
    RecordedBoxes boxes;
    wxString file;

protected:
    int answer(wxDialog* dialog) override
    {
        if (wxMessageDialogBase* box = boxes.keep(dialog))
        {
            DialogTestSupport::readFor(300);
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, file);
        return wxID_NONE;
    }
};

struct RunCase
{
    const char* what;
    const char* row;
};

const RunCase kRuns[] = {
    {"ConfigVerify", "Config verify"},
    {"ConfigUpload", "Config upload"},
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.what;
}

class MainFrameMessageWindowTest : public SimulatorProgramWindow, public ::testing::WithParamInterface<RunCase>
{
protected:
    static std::set<QuorMsgListCtrl*> messageWindows()
    {
        std::set<QuorMsgListCtrl*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* messages = dynamic_cast<QuorMsgListCtrl*>(window))
                if (!messages->IsBeingDeleted())
                    found.insert(messages);
        return found;
    }
    // Whether the window manager stacks the first window above the second.
    static bool stackedAbove(wxWindow* upper, wxWindow* lower)
    {
        const std::vector<unsigned long> order = XWindows::stackingOrder();
        const auto up = std::find(order.begin(), order.end(), xWindowOf(upper));
        const auto down = std::find(order.begin(), order.end(), xWindowOf(lower));
        return up != order.end() && down != order.end() && up > down;
    }

    EcuNameFallback ecuNameFallback;
    CanvasProbes::PointerLock pointer;
};
} // namespace

TEST_P(MainFrameMessageWindowTest, TheNextClickOnTheMenuBarOpensTheMenuAndOnlyANewMessageBringsTheWindowForward)
{
    const RunCase& c = GetParam();
    RunDialogs dialogs;
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {});
    ASSERT_TRUE(startedOnline(simulator->waitForTcpPort())) << simulator->output();
    frame->Maximize(true);
    const wxSize work = wxDisplay(0u).GetClientArea().GetSize();
    ASSERT_TRUE(EventPump::until([&] { return frame->GetSize().x >= work.x * 9 / 10; }, 5000));
    EventPump::forMs(500);
    dialogs.file = tunedConfigFile(scratch, "87");
    ASSERT_FALSE(dialogs.file.empty());
    const std::set<QuorMsgListCtrl*> before = messageWindows();

    ASSERT_EQ(MenuClicks::choose(frame, {"Tools", "Firmware", c.row}), "");
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.first("Verify config") != nullptr ||
                                              dialogs.boxes.first("Verify config failed!") != nullptr; },
                                 60000))
        << dialogs.boxes.all();
    // The run's own window, once the window manager has put it on the screen.
    wxWeakRef<QuorMsgListCtrl> messages;
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (QuorMsgListCtrl* window : messageWindows())
                if (before.count(window) == 0 && window->IsShownOnScreen())
                    messages = window;
            return messages.get() != nullptr;
        },
        10000))
        << "no message window of the run";
    EventPump::forMs(1500);
    ASSERT_TRUE(liveAgain());

    // The user goes on in the main window: Help on its menu bar.
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenu* help = bar->GetMenu(static_cast<size_t>(bar->FindMenu("Help")));
    ASSERT_NE(help, nullptr);
    wxMenuItem* firstRow = help->FindItemByPosition(0);
    ASSERT_TRUE(MenuClicks::detail::pointAt(help->m_owner, true)) << "the bar's Help is not on the screen";
    EXPECT_TRUE(EventPump::until([&] { return MenuClicks::detail::mapped(firstRow->GetMenuItem()); }, 3000))
        << "the click on the menu bar did not open the menu";
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    EventPump::until([&] { return !MenuClicks::detail::mapped(firstRow->GetMenuItem()); }, 3000);
    EventPump::forMs(300);
    ASSERT_TRUE(messages);
    EXPECT_TRUE(messages->IsShown()) << "the run's messages are gone";
    EXPECT_FALSE(stackedAbove(messages.get(), frame)) << "the message window came over the main window by itself";

    messages->addMessage(QuorMessage(QuorMessage::MSG_WARNING, "later", "later", "A message after the run"));
    EXPECT_TRUE(EventPump::until([&] { return stackedAbove(messages.get(), frame); }, 3000))
        << "a new message left its window behind the main window";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(Runs, MainFrameMessageWindowTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.what); });
