/*
 * Sends entries to the user log and reads them back as plain text from the window set as its
 * target. Entries arrive by three routes: plain log calls, message objects, and texts passed to
 * the window as an observer. The tests fix which of these treat markup as formatting and which
 * keep it as literal text.
 */
#include "gui/UserLogWindow.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/regex.h>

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
        // Destroying a frame is deferred, so the log window still exists when it is removed as the
        // target on the next line.
        frame->Destroy();
        UserLog::clearWindow();
    }

    wxFrame* frame = nullptr;
    UserLogWindow* window = nullptr;
};
}

TEST_F(UserLogWindowTest, EntriesShowTheirTimeAndTextAndOutsideMarkupStaysText)
{
    // The same tag is used on both routes: in a plain log text it stays visible, while in a
    // QuorMessage it is formatting and disappears, leaving "Table broken".
    UserLog::log(2, "File not found! /data/<b>run</b>.quorlog");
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
    // Whitespace is stripped, so line breaks left in an empty page do not count as content.
    EXPECT_EQ(window->ToText().Strip(wxString::both), "");
    UserLog::log(0, "second");
    EXPECT_EQ(window->ToText().Find("first"), wxNOT_FOUND);
}

TEST_F(UserLogWindowTest, ASubjectsTextsBecomeEntries)
{
    ObserverBase* observer = UserLog::getObserver();
    // The window itself is the observer. The cast matters because the base part may lie at another
    // address than the window.
    ASSERT_EQ(observer, static_cast<ObserverBase*>(window));
    observer->notify(wxString("Download <done>"));
    EXPECT_NE(window->ToText().Find("Download <done>"), wxNOT_FOUND);
}

TEST_F(UserLogWindowTest, ASubjectsHtmlReportIsShownFormatted)
{
    // Known tags and entities are converted: a br becomes a line break, and "1 &lt;&gt; 2" reads
    // "1 <> 2". The unknown tag "<value>", the lone ">" and the unfinished "<br" at the end must
    // survive as text.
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
    // A deleted child window removes itself from its parent, so the frame can still be destroyed
    // normally in TearDown. Logging without a target must simply return.
    delete window;
    window = nullptr;
    EXPECT_EQ(UserLog::getObserver(), nullptr);
    UserLog::log(0, "dropped");
}
