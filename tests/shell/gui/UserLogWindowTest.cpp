/*
 * Feeds messages to the static UserLog and reads back, as plain text, what the attached window
 * shows. The fixture attaches a fresh window for each test, and the entries arrive either through
 * the log calls or through the observer that UserLog hands out, which is that same window. Since
 * UserLog outlives the tests, attaching and detaching in the right order matters as much as the
 * text itself.
 */
#include "shell/gui/UserLogWindow.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/regex.h>

#include <chrono>

namespace
{
class UserLogWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Log");
        window = new UserLogWindow(frame, wxID_ANY);
        frame->Show();
        UserLog::setWindow(window, 1);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Detaches the static log, so a later message cannot go to a window that went with its
        // frame.
        UserLog::clearWindow();
    }

    wxFrame* frame = nullptr;
    UserLogWindow* window = nullptr;
};
}

TEST_F(UserLogWindowTest, EntriesShowTheirTimeAndTextAndOutsideMarkupStaysText)
{
    UserLog::log(2, "File not found! /data/<b>run</b>.quorlog");
    // Unlike the plain text logged before it, a QuorMessage has its markup applied: the tags
    // vanish and only "Table broken" is left.
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "w", "w", "<b>Table</b> broken"));
    const wxString text = window->ToText();
    EXPECT_NE(text.Find("File not found! /data/<b>run</b>.quorlog"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("Table broken"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("<b>Table"), wxNOT_FOUND) << text;
    EXPECT_TRUE(wxRegEx("[0-9]{2}:[0-9]{2}:[0-9]{2}").Matches(text)) << text;
}

TEST_F(UserLogWindowTest, ClearingEmptiesTheWindow)
{
    UserLog::log(0, "first");
    UserLog::clear();
    EXPECT_EQ(window->ToText().Strip(wxString::both), "");
    UserLog::log(0, "second");
    EXPECT_EQ(window->ToText().Find("first"), wxNOT_FOUND);
}

TEST_F(UserLogWindowTest, ASubjectsTextsBecomeEntries)
{
    ObserverBase* observer = UserLog::getObserver();
    ASSERT_EQ(observer, static_cast<ObserverBase*>(window));
    observer->notify(wxString("Download <done>"));
    EXPECT_NE(window->ToText().Find("Download <done>"), wxNOT_FOUND);
}

TEST_F(UserLogWindowTest, ASubjectsHtmlReportIsShownFormatted)
{
    // Known tags and entities are applied, and both spellings of the line break end a line. What
    // only resembles markup has to survive as typed: the unknown <value>, the lone > and the <br
    // that is never closed.
    UserLog::getObserver()->notify(wxString("Verify config summary<br>&nbsp;&nbsp;<b>k003</b> <FONT color=\"red\">1 &lt;&gt; 2</FONT>"
                                            "<br/>key <value> and a > b, <br"));
    const wxString text = window->ToText();
    EXPECT_NE(text.Find("Verify config summary\n"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("k003 1 <> 2\n"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("key <value> and a > b, <br"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("&nbsp;"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("<b>"), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("FONT"), wxNOT_FOUND) << text;
}

TEST_F(UserLogWindowTest, ADestroyedWindowIsNoLongerTheTarget)
{
    delete window;
    // TearDown() destroys the frame only, so the test may delete this child itself; the pointer is
    // cleared because it now dangles.
    window = nullptr;
    EXPECT_EQ(UserLog::getObserver(), nullptr);
    UserLog::log(0, "dropped");
}

// A log pane made anew attaches its window before the old pane goes.
TEST_F(UserLogWindowTest, AWindowDestroyedAfterItsSuccessorCameLeavesTheSuccessorAttached)
{
    auto* successor = new UserLogWindow(frame, wxID_ANY);
    UserLog::setWindow(successor, 1);
    // The old window's destructor must detach only itself: if it cleared the target regardless,
    // the successor would stop receiving entries.
    delete window;
    window = successor;
    EXPECT_EQ(UserLog::getObserver(), static_cast<ObserverBase*>(successor));
    UserLog::log(0, "still shown");
    EXPECT_NE(successor->ToText().Find("still shown"), wxNOT_FOUND);
}

// A day of messages: the window keeps the newest rows and lays its page out once a burst,
// not once a row (which took minutes for these).
TEST_F(UserLogWindowTest, ADaysMessagesKeepTheNewestRowsAndABurstIsLaidOutOnce)
{
    // With 500 messages too many, numbers 0 to 499 drop out and 500 is the oldest one kept. The
    // full stop after each number keeps a search for "message 499." from matching 4990.
    const size_t total = UserLogWindow::kMaxRows + 500;
    const auto started = std::chrono::steady_clock::now();
    for (size_t i = 0; i < total; ++i)
    {
        UserLog::log(0, wxString::Format("message %zu.", i));
        // Runs pending events after every hundredth message (i = 99, 199, ...), so layout work
        // happens between bursts and counts towards the time limit.
        if (i % 100 == 99)
            wxYield();
    }
    const wxString text = window->ToText();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_NE(text.Find(wxString::Format("message %zu.", total - 1)), wxNOT_FOUND);
    EXPECT_NE(text.Find("message 500."), wxNOT_FOUND);
    EXPECT_EQ(text.Find("message 499."), wxNOT_FOUND);
    EXPECT_EQ(text.Find("message 0."), wxNOT_FOUND);
}
