/*
 * Shows the confirmation dialog modally with different buttons and flags and checks its end codes,
 * its check box and its help. Each run hands an action to runModal, which arms it before the
 * blocking ShowModal; the action looks up controls by type or id and clicks a button that ends the
 * dialog. Help opened from the dialog blocks that action in turn, so a timer started beforehand
 * reads the help page and closes the frame. The help book is added once and serves the tests that
 * follow.
 */
#include "tools/updates/ConfirmationDialog.h"

#include "foundation/common/DirHelper.h"
#include "shell/gui/HelpHelper.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HelpWindowFinders.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
const char* const kTopic = "Connecting to the ECU";

wxCheckBox* checkBoxOf(wxWindow* dialog)
{
    return firstChildOf<wxCheckBox>(dialog);
}

// Looks at direct children only and keeps their order, which differs by platform; the caller sorts
// the ids before it compares them.
std::vector<int> buttonIdsOf(wxWindow* dialog)
{
    std::vector<int> ids;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* b = wxDynamicCast(child, wxButton))
            ids.push_back(b->GetId());
    return ids;
}

// Gives null when no window has the id or when it is not a button.
wxButton* buttonWithId(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxButton);
}

// Sends the key to the dialog's own handler, so the test depends on neither keyboard focus nor the
// window in front.
void pressF1(wxDialog* dialog)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_F1;
    key.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(key);
}

// Help shown from a modal dialog is modal itself: this reads what the help frame shows and
// closes it, so that the dialog gets its turn again.
class WhenHelpShown : public wxTimer
{
public:
    // The timer runs from construction, so the object must exist before the action that opens
    // help. Its ticks arrive inside the help frame's own loop, where the test's code can't run.
    WhenHelpShown() { Start(20); }
    void Notify() override
    {
        wxHtmlHelpFrame* frame = mainHelpFrame();
        // Before help opens there is nothing to read; these ticks don't count as polls.
        if (!frame)
            return;
        page = frame->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle();
        // The page may still be loading, so other titles are tolerated for up to 250 polls, about
        // 5 seconds at 20 ms each. After that the frame is closed anyway and the test fails on the
        // title rather than hanging.
        if (page != kTopic && ++m_polls < 250)
            return;
        // Stopped before the close, so that no further tick can act on a frame that is going away.
        Stop();
        frame->Close(true);
    }
    wxString page;

private:
    int m_polls = 0;
};

// The shipped tree with its help books, as the program lays it out.
class ConfirmationDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static local adds the book on the first test of the process only; later tests check
        // the remembered result.
        static const bool added =
            HelpHelper::addBook(DirHelper::getDir(DirHelper::DIR_HELP, true) + "../help2/quortune.hhp");
        ASSERT_TRUE(added);
    }

    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        // Destroying a top-level window only queues it in wxWidgets. Events are handled until the
        // list is empty, so no window reaches the next test or outlives the program tree.
        EventPump::until([] { return wxTopLevelWindows.empty(); });
    }

    // Shows the dialog modally, runs the action on it once it is up, returns the end code.
    int runModal(ConfirmationDialog& dialog, std::function<void(wxDialog*)> action)
    {
        // Must be made before ShowModal, which doesn't return until the action has ended the
        // dialog.
        DialogTestSupport::WhenModal<ConfirmationDialog> when(std::move(action));
        return dialog.ShowModal();
    }

    ShippedProgramTree m_tree;
};
}

TEST_F(ConfirmationDialogTest, YesAndNoEndTheDialogWithTheirIds)
{
    for (int answer : {wxID_YES, wxID_NO})
    {
        // Flags of 0 ask for no check box, so its label must not turn up among the texts compared
        // below.
        ConfirmationDialog dialog(nullptr, "3 new files are available on the server\nDownload them now?",
                                  "Information", wxDefaultPosition, wxDefaultSize, wxYES_NO, 0, "unused");
        std::vector<int> ids;
        std::vector<wxString> texts;
        const int result = runModal(dialog, [&](wxDialog* d) {
            ids = buttonIdsOf(d);
            texts = DialogTestSupport::staticTextsOf(d);
            DialogTestSupport::click(buttonWithId(d, answer));
        });
        EXPECT_EQ(result, answer);
        // Exactly Yes and No, in the order the platform's button row puts them.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{wxID_YES, wxID_NO}));
        EXPECT_EQ(texts, std::vector<wxString>{"3 new files are available on the server\nDownload them now?"});
        EXPECT_EQ(dialog.GetTitle(), "Information");
    }
    // Pins the numbers behind the names, so a change of the end codes themselves is noticed too.
    EXPECT_EQ(wxID_YES, 5103);
    EXPECT_EQ(wxID_NO, 5104);
}

TEST_F(ConfirmationDialogTest, OnlyFlagBitTwoAddsTheCheckBox)
{
    struct Case
    {
        int flags;
        // True when flags & 2 is set: 3 is binary 11 and has the box, 4 is binary 100 and has not.
        bool hasBox;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}})
    {
        ConfirmationDialog dialog(nullptr, "Question", "Information", wxDefaultPosition, wxDefaultSize, wxYES_NO,
                                  c.flags, "Do not ask me again until newer updates are available");
        const int result = runModal(dialog, [](wxDialog* d) {
            // The cases without a box skip this part and just answer No.
            if (wxCheckBox* box = checkBoxOf(d))
            {
                EXPECT_FALSE(box->GetValue()) << "starts unticked";
                EXPECT_EQ(box->GetLabel(), "Do not ask me again until newer updates are available");
                box->SetValue(true);
            }
            DialogTestSupport::click(buttonWithId(d, wxID_NO));
        });
        EXPECT_EQ(result, wxID_NO);
        EXPECT_EQ(checkBoxOf(&dialog) != nullptr, c.hasBox) << c.flags;
        // Read after the modal show has returned, before the dialog goes.
        bool value = !c.hasBox;
        EXPECT_EQ(dialog.getCheckBoxValue(value), c.hasBox) << c.flags;
        EXPECT_EQ(value, c.hasBox) << c.flags;
    }
}

TEST_F(ConfirmationDialogTest, F1ShowsTheHelpTopicAndTheDialogStays)
{
    ConfirmationDialog dialog(nullptr, "Question", "Information", wxDefaultPosition, wxDefaultSize, wxYES_NO, 3,
                              "Do not ask again");
    dialog.setHelpTopic(kTopic);
    bool stillModal = false;
    WhenHelpShown help;
    const int result = runModal(dialog, [&](wxDialog* d) {
        pressF1(d);
        // Reached once the timer has closed the help frame; the dialog must still be waiting for
        // its answer then.
        stillModal = d->IsModal();
        DialogTestSupport::click(buttonWithId(d, wxID_YES));
    });
    EXPECT_EQ(help.page, kTopic);
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(result, wxID_YES);
}

TEST_F(ConfirmationDialogTest, F1WithoutATopicChangesNothing)
{
    ConfirmationDialog dialog(nullptr, "Question", "Information", wxDefaultPosition, wxDefaultSize, wxYES_NO, 0, "");
    bool stillModal = false;
    const int result = runModal(dialog, [&](wxDialog* d) {
        pressF1(d);
        // Leaves time for a help frame to appear, otherwise the check for none below could pass
        // too early.
        EventPump::forMs(50);
        stillModal = d->IsModal();
        DialogTestSupport::click(buttonWithId(d, wxID_NO));
    });
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(mainHelpFrame(), nullptr);
    EXPECT_EQ(result, wxID_NO);
}

TEST_F(ConfirmationDialogTest, TheHelpButtonShowsTheTopicAndKeepsAsking)
{
    ConfirmationDialog dialog(nullptr, "Question", "Information", wxDefaultPosition, wxDefaultSize,
                              wxYES_NO | wxHELP, 0, "");
    dialog.setHelpTopic(kTopic);
    bool stillModal = false;
    WhenHelpShown help;
    const int result = runModal(dialog, [&](wxDialog* d) {
        // With a topic set, Help opens the page and does not end the dialog, so a second click is
        // needed to finish.
        DialogTestSupport::click(buttonWithId(d, wxID_HELP));
        stillModal = d->IsModal();
        DialogTestSupport::click(buttonWithId(d, wxID_NO));
    });
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(help.page, kTopic);
    EXPECT_EQ(result, wxID_NO);

    // Without a topic there is nothing to show: Help answers like any button.
    ConfirmationDialog bare(nullptr, "Question", "Information", wxDefaultPosition, wxDefaultSize,
                            wxOK | wxCANCEL | wxHELP, 0, "");
    // The same button without a topic ends the dialog with wxID_HELP, so a caller that offers Help
    // without one must expect that code.
    EXPECT_EQ(runModal(bare, [](wxDialog* d) { DialogTestSupport::click(buttonWithId(d, wxID_HELP)); }), wxID_HELP);
    ConfirmationDialog okCancel(nullptr, "Question", "Information", wxDefaultPosition, wxDefaultSize,
                                wxOK | wxCANCEL, 0, "");
    EXPECT_EQ(runModal(okCancel, [](wxDialog* d) { DialogTestSupport::click(buttonWithId(d, wxID_CANCEL)); }),
              wxID_CANCEL);
}
