#include "shell/gui/HelpHelper.h"

#include "foundation/common/DirHelper.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The books as the program's start gives them: read only when a controller is first used.
// A process of its own, so no book was read before.
class HelpBooksWhenUsedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("QUORDIR_RW", m_rw.path().utf8_str(), 1);
        DirHelper::init(TestPaths::programDir());
        static const bool given = [] {
            const wxString help = DirHelper::getDir(DirHelper::DIR_HELP, true);
            HelpHelper::addEmbeddedBookWhenUsed(help + "quortune.hhp");
            HelpHelper::addEmbeddedBookWhenUsed(help + "dialogs/dialogs.hhp");
            HelpHelper::addBookWhenUsed(help + "../help2/quortune.hhp");
            return true;
        }();
        (void)given;
    }

    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        waitFor([] { return wxTopLevelWindows.empty(); });
        unsetenv("QUORDIR_RW");
    }

    TempDir m_rw;
};
} // namespace

// The first use pays for reading the books; printed, with a second use beside it.
TEST_F(HelpBooksWhenUsedTest, TheFirstUseOfEachHelpReadsItsBooksAndFindsEveryTopic)
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, "Dialog", wxPoint(100, 50), wxSize(400, 300));
    owner->Show();

    wxStopWatch first;
    ASSERT_TRUE(HelpHelper::toggleContextHelp(owner, "ECU Communication Dialog"));
    const long contextFirst = first.Time();
    ASSERT_FALSE(HelpHelper::toggleContextHelp(owner, "ECU Communication Dialog"));
    wxStopWatch second;
    ASSERT_TRUE(HelpHelper::toggleContextHelp(owner, "Context help"));
    const long contextSecond = second.Time();
    ASSERT_FALSE(HelpHelper::toggleContextHelp(owner, "Context help"));

    first.Start();
    EXPECT_TRUE(HelpHelper::displayHelp("Connecting to the ECU"));
    const long mainFirst = first.Time();
    second.Start();
    EXPECT_TRUE(HelpHelper::displayHelp("log file"));
    const long mainSecond = second.Time();
    // The main help holds the second help tree only, as when its books were read at start.
    EXPECT_FALSE(HelpHelper::displayHelp("Dialog windows"));

    std::printf("help first use: context help %ld ms (again %ld ms), main help %ld ms (again %ld ms)\n",
                contextFirst, contextSecond, mainFirst, mainSecond);
}
