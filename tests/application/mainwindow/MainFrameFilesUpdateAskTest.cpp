// The support-file updater's question on the running main window, answered with the real
// pointer through xdotool: policy 0 asks nothing at the start, a check by the user asks, "No"
// with "Do not ask me again until newer updates are available" ticked settles the list so
// that the next start asks nothing, and "Yes" brings a newer list's files.
#include "FilesUpdateWindow.h"

#include "support/DialogTestSupport.h"
#include "support/XWindows.h"

#include <wx/checkbox.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace FilesUpdate;

namespace
{
struct Asked
{
    wxString title;
    std::vector<wxString> texts;
    wxString checkBoxLabel;
};

// A point of the window in screen coordinates, its middle.
wxPoint middleOf(wxWindow* window)
{
    const wxSize size = window->GetSize();
    return window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

class MainFrameFilesUpdateAskTest : public FilesUpdateWindow
{
protected:
    ~MainFrameFilesUpdateAskTest() override
    {
        if (m_clicker.joinable())
            m_clicker.join();
    }

    // Once the question is on screen, clicks the check box when asked to, then the button,
    // from a thread of its own while the dialog's loop runs.
    void answerWith(int button, bool tick)
    {
        m_answer = std::make_unique<DialogTestSupport::WhenModal<ConfirmationDialog>>([this, button,
                                                                                       tick](ConfirmationDialog* d) {
            EventPump::until([d] { return d->IsShownOnScreen(); }, 5000);
            EventPump::forMs(200);
            asked.push_back({d->GetTitle(), DialogTestSupport::staticTextsOf(d), wxString()});
            wxCheckBox* box = nullptr;
            for (wxWindow* child : d->GetChildren())
                if (auto* found = wxDynamicCast(child, wxCheckBox))
                    box = found;
            if (box)
                asked.back().checkBoxLabel = box->GetLabel();
            const wxPoint boxAt = box ? middleOf(box) : wxPoint();
            const wxPoint buttonAt = middleOf(d->FindWindow(button));
            const int pid = getpid();
            m_clicker = std::thread([boxAt, buttonAt, tick, pid, this] {
                const unsigned long window = XWindows::waitForWindow("Information", pid, std::chrono::milliseconds(5000));
                if (window == 0)
                    return;
                const auto click = [](const wxPoint& at) {
                    return xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
                           xdotool("click 1");
                };
                bool ok = true;
                if (tick)
                {
                    ok = click(boxAt);
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
                clicked = ok && click(buttonAt);
            });
        });
    }
    void clickerDone()
    {
        if (m_clicker.joinable())
            m_clicker.join();
    }

    std::vector<Asked> asked;
    std::atomic<bool> clicked{false};

private:
    std::unique_ptr<DialogTestSupport::WhenModal<ConfirmationDialog>> m_answer;
    std::thread m_clicker;
};
}

TEST_F(MainFrameFilesUpdateAskTest, TheQuestionIsAnsweredAndTheAnswerIsKeptUntilANewerList)
{
    ASSERT_TRUE(loaded && opened);
    serve(serverBase() + "/files|r7", {{"one.ini", "1\n"}, {"two.ini", "2\n"}});
    // Policy 0, as shipped: nothing is asked at the start.
    start(updateSettings(nullptr));
    EventPump::forMs(1500);
    EXPECT_EQ(web.requestCount(), 0u);

    // The user asks: the question comes, and No with the box ticked settles the list.
    answerWith(wxID_NO, true);
    updateManually();
    ASSERT_TRUE(EventPump::until([&] { return clicked && !updater()->isChecking() && !asked.empty(); }, 20000));
    EventPump::until([&] { return wxFileExists(stateFile()); }, 3000);
    clickerDone();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Information");
    EXPECT_EQ(asked[0].texts, std::vector<wxString>{"2 new files are available on the server\nDownload them now?"});
    EXPECT_EQ(asked[0].checkBoxLabel, "Do not ask me again until newer updates are available");
    // The window the user's check opened says what came of the question.
    EXPECT_TRUE(windowSays("2 new files are available on the server\nNothing was downloaded.", 3000))
        << windowMessages();
    EXPECT_EQ(TempDir::readText(stateFile()), "r7\n");
    EXPECT_FALSE(landed("one.ini"));
    EXPECT_EQ(web.requestCount(), 1u);
    // The user's check raised the policy for the rest of this run.
    EXPECT_EQ(updater()->getPolicy(), 1);

    // Started again with the question policy: the same list asks nothing.
    closeWindows();
    start(updateSettings("1"));
    ASSERT_TRUE(web.waitForRequests(2, 10000));
    EventPump::forMs(1500);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(landed("one.ini"));

    // A newer list asks again; Yes brings its files.
    serve(serverBase() + "/files|r8", {{"one.ini", "1\n"}, {"two.ini", "2\n"}});
    clicked = false;
    answerWith(wxID_YES, false);
    updateManually();
    ASSERT_TRUE(windowSays("All files have been downloaded", 20000)) << windowMessages();
    clickerDone();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(readFile("one.ini"), "1\n");
    EXPECT_EQ(readFile("two.ini"), "2\n");
    EXPECT_EQ(TempDir::readText(stateFile()), "r8\n");
    EXPECT_TRUE(watchdog.abandoned.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
}
