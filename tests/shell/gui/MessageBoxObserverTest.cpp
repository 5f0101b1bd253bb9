/*
 * Checks that a text notification is logged and shown in one OK box, while the number, title and
 * subject notifications leave no trace. A modal hook answers the box, so no test waits for a user.
 * Hook and log capture must exist before notify is called.
 */
#include "shell/gui/MessageBoxObserver.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <vector>

namespace
{
// Answers every modal dialog with OK at once and remembers what it would have shown.
class AnswerOk : public wxModalDialogHook
{
public:
    struct Shown
    {
        wxString message;
        wxString caption;
        long style;
    };

    AnswerOk() { Register(); }
    ~AnswerOk() override { Unregister(); }

    std::vector<Shown> shown;

protected:
    // A result other than wxID_NONE makes wxWidgets skip the dialog and hand this value to the
    // caller of ShowModal.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        // Other dialogs are recorded with blank fields, so they still count.
        if (box)
            shown.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
        else
            shown.push_back({"", "", 0});
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};
}

TEST(MessageBoxObserverTest, ATextIsLoggedThenShownInABoxWithOk)
{
    AnswerOk hook;
    LogCapture log;
    MessageBoxObserver observer;
    // The percent sign shows that the text is not used as a printf format.
    observer.notify(wxString("Cannot open 100% of the file"));

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "MessageBoxObserver::notify: Cannot open 100% of the file");
    ASSERT_EQ(hook.shown.size(), 1u);
    EXPECT_EQ(hook.shown[0].message, "Cannot open 100% of the file");
    EXPECT_EQ(hook.shown[0].caption, wxMessageBoxCaptionStr);
    EXPECT_TRUE(hook.shown[0].style & wxOK);
    EXPECT_FALSE(hook.shown[0].style & wxCANCEL);
}

TEST(MessageBoxObserverTest, NumbersAndStartsShowNothing)
{
    AnswerOk hook;
    LogCapture log;
    MessageBoxObserver observer;
    // Calling through the base reaches its overloads even where the derived class hides them.
    ObserverBase& base = observer;
    base.notify(1);
    base.notify(1, 2);
    base.notify("title", "message", 3);
    base.notify(4, &observer);
    EXPECT_TRUE(hook.shown.empty());
    EXPECT_TRUE(log.lines().empty());
}
