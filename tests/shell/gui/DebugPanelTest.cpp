/*
 * Checks the log pane by sending lines through the process-wide UserLog and reading the pane back
 * as plain text with ToText(). A pane registers itself with UserLog when it is built, while its
 * HTML window appears on the first getLogWindow() call, so the point at which a test makes that
 * call is part of what it checks. UserLog outlives the single tests, which is why clearWindow()
 * stands at the start of a test, at its end or at both.
 */
#include "shell/gui/DebugPanel.h"

#include "foundation/common/UserLog.h"
#include "shell/gui/UserDialogBase.h"
#include "shell/gui/UserLogWindow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/regex.h>

#include <functional>
#include <vector>

namespace
{
// Looks at direct children only; an HTML window nested deeper in the pane would not be found.
bool hasHtmlWindow(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (wxDynamicCast(child, wxHtmlWindow))
            return true;
    return false;
}

// Stands in for the link handler and joins address and target with a bar, so one string comparison
// covers both arguments.
class RecordingDialogs : public UserDialogBase
{
public:
    void openLink(const wxString& address, const wxString& target) override { opened.push_back(address + "|" + target); }
    std::vector<wxString> opened;
};
}

TEST(DebugPanelTest, QueuedCatalogueMessagesArriveInOrderAndPlainTextsDoNot)
{
    UserLog::clearWindow();
    // The three lines are logged while no pane exists: the two QuorMessage objects are kept for
    // the next pane, the plain text between them is dropped.
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "a", "a", "first queued"));
    UserLog::log(0, "plain before any window");
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "b", "b", "second queued"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Log");
    auto* panel = new DebugPanel(frame, wxID_ANY);
    const wxString text = panel->getLogWindow()->ToText();
    EXPECT_NE(text.Find("first queued"), wxNOT_FOUND) << text;
    // Find() gives -1 for a missing text, so this comparison alone would also hold if the first
    // message were lost; the check before it rules that out.
    EXPECT_LT(text.Find("first queued"), text.Find("second queued")) << text;
    EXPECT_EQ(text.Find("plain before any window"), wxNOT_FOUND) << text;
    // The same kind of call that was dropped earlier does arrive now that a pane is there.
    UserLog::log(0, "after");
    EXPECT_NE(panel->getLogWindow()->ToText().Find("after"), wxNOT_FOUND);
    // Destroying a frame queues it for deletion at idle time, so the pane can still exist when
    // clearWindow() runs.
    frame->Destroy();
    UserLog::clearWindow();
}

TEST(DebugPanelTest, LinksAreLoggedAndGoToTheHandlerOnlyOnceOneIsSet)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Log");
    auto* panel = new DebugPanel(frame, wxID_ANY);
    LogCapture log;
    // Taken before the click to prove that the link goes to the application log and adds nothing
    // to the pane's own text.
    const wxString before = panel->getLogWindow()->ToText();
    panel->getLogWindow()->OnLinkClicked(wxHtmlLinkInfo("outputChannels", "a_channel,b_channel"));
    EXPECT_TRUE(log.contains("link=outputChannels"));
    EXPECT_EQ(panel->getLogWindow()->ToText(), before);

    RecordingDialogs dialogs;
    panel->setLinkHandler(&dialogs);
    panel->getLogWindow()->OnLinkClicked(wxHtmlLinkInfo("injOutVisual", "x"));
    // Equality with a one-element list also shows that the earlier click, made without a handler,
    // was not kept and delivered late.
    EXPECT_EQ(dialogs.opened, std::vector<wxString>({"injOutVisual|x"}));
    // The handler is a local object, while the pane lives on until the queued frame is deleted;
    // the pointer has to be taken back before this scope ends.
    panel->setLinkHandler(nullptr);
    frame->Destroy();
    UserLog::clearWindow();
}

// The pane's HTML window comes when the log is first wanted, not with the pane; every way in
// that the user log has takes its lines meanwhile, and all of them show then, in order.
TEST(DebugPanelTest, WhatIsLoggedBeforeItsWindowIsMadeShowsThereInOrder)
{
    struct Arrival
    {
        const char* what;
        std::function<void()> log;
        // Shown in the window, in this order; null for a line that must not show.
        const char* shown;
    };
    // The rows run in this order. The first two must vanish because "clear" follows them, and the
    // five after it must survive. "second <line>" has to show its brackets literally, whereas the
    // tags given to logHtml() must act as mark-up and disappear from the text.
    const std::vector<Arrival> arrivals = {
        {"line cleared away", [] { UserLog::log(UserLog::KIND_INFO, "cleared line"); }, nullptr},
        {"message cleared away", [] { UserLog::logMessage(QuorMessage(QuorMessage::MSG_INFO, "c", "c", "cleared message")); },
         nullptr},
        {"clear", [] { UserLog::clear(); }, nullptr},
        {"catalogue message", [] { UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "a", "a", "first line")); },
         "first line"},
        {"plain text", [] { UserLog::log(UserLog::KIND_WARNING, "second <line>"); }, "second <line>"},
        {"mark-up", [] { UserLog::logHtml(UserLog::KIND_ERROR, "<b>third</b> line"); }, "third line"},
        {"a subject's text", [] { UserLog::getObserver()->notify(wxString("fourth line")); }, "fourth line"},
        {"warning message", [] { UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "e", "e", "fifth line")); },
         "fifth line"},
    };
    UserLog::clearWindow();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Log");
    auto* panel = new DebugPanel(frame, wxID_ANY);
    frame->Show();
    // Building the pane is enough to register an observer; the row that notifies it directly would
    // otherwise call through null.
    ASSERT_NE(UserLog::getObserver(), nullptr);
    for (const Arrival& arrival : arrivals)
        arrival.log();
    // Must come before getLogWindow(), which makes the window: logging alone may not create it.
    EXPECT_FALSE(hasHtmlWindow(panel));

    const wxString text = panel->getLogWindow()->ToText();
    EXPECT_TRUE(hasHtmlWindow(panel));
    EXPECT_EQ(panel->getLogWindow(), panel->getLogWindow());
    // Starting at -1, the value of wxNOT_FOUND, lets one comparison check two things: a missing
    // line gives -1 and fails, and a line out of order gives a position below the previous one and
    // fails too.
    int previous = -1;
    size_t shown = 0;
    for (const Arrival& arrival : arrivals)
    {
        SCOPED_TRACE(arrival.what);
        if (!arrival.shown)
            continue;
        ++shown;
        const int at = text.Find(arrival.shown);
        EXPECT_GT(at, previous) << text;
        previous = at;
    }
    EXPECT_EQ(text.Find("cleared"), wxNOT_FOUND) << text;
    // Each row with the time it came.
    wxString rest = text;
    size_t times = 0;
    wxRegEx time("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    while (time.Matches(rest))
    {
        size_t start = 0, length = 0;
        time.GetMatch(&start, &length);
        // Cuts the text behind the match, so the next pass finds the following time and the loop
        // ends when none is left; the five shown rows must give five times.
        rest = rest.Mid(start + length);
        ++times;
    }
    EXPECT_EQ(times, shown) << text;
    // The window is the pane's, sized with it.
    frame->SetClientSize(400, 300);
    panel->SetSize(frame->GetClientSize());
    panel->Layout();
    EXPECT_EQ(panel->getLogWindow()->GetSize(), panel->GetClientSize());
    frame->Destroy();
    UserLog::clearWindow();
}

TEST(DebugPanelTest, APaneWhoseWindowWasNeverMadeGoesWithoutATrace)
{
    UserLog::clearWindow();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Log");
    auto* panel = new DebugPanel(frame, wxID_ANY);
    UserLog::log(UserLog::KIND_INFO, "held line");
    EXPECT_FALSE(hasHtmlWindow(panel));
    // A child window may be deleted directly: its destructor takes it out of the frame's child
    // list, so destroying the frame later does not delete it twice.
    delete panel;
    // The held log withdrew from the user log with the pane.
    EXPECT_EQ(UserLog::getObserver(), nullptr);
    // Logging once more after the pane is gone would reach a dangling observer if the pane had
    // stayed registered.
    UserLog::log(UserLog::KIND_INFO, "nobody hears this");
    frame->Destroy();
}
