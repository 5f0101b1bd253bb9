// The directory chooser of the dialogs, answered in its stead: the chosen folder with its
// separator, nothing when cancelled, and kept relative to a base only when the user says so.
#include "tools/projects/DirectorySelect.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <vector>

namespace
{
// Answers the chooser with the folder set and the relative-path question as set.
class DirectoryAnswers : public wxModalDialogHook
{
public:
    DirectoryAnswers()
    {
        // From here on wx asks Enter before it runs a modal dialog, and the answer ends that
        // dialog without showing it. Unregister has to follow before the object goes, because wx
        // keeps a pointer to the hook.
        Register();
        // The lambda holds this object's address and reads chosen at call time, so a test can
        // change the answer between two calls without installing it again.
        DirectorySelect::setChooser([this](wxWindow*, const wxString&, const wxString& start) {
            startedAt = start;
            return chosen;
        });
    }
    ~DirectoryAnswers() override
    {
        // The installed lambda would point to a dead object, and a later call of the chooser would
        // run it.
        DirectorySelect::setChooser(nullptr);
        Unregister();
    }

    // Empty stands for a cancelled chooser.
    wxString chosen;
    int question = wxID_NO;
    std::vector<wxString> asked;
    wxString startedAt;
    // Titles of dialogs that are not message boxes. They are cancelled so that the run goes on,
    // and the test checks at its end that there were none.
    std::vector<wxString> unexpected;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            asked.push_back(box->GetTitle() + ": " + box->GetMessage());
            return question;
        }
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
}

TEST(DirectorySelectTest, TheChosenFolderComesWithItsSeparatorAndRelativeOnlyWhenKept)
{
    TempDir tree;
    wxFileName::Mkdir(tree.file("sub/deeper"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    DirectoryAnswers answers;
    // The chosen folder is still empty here, so the result is empty and no question comes up,
    // although the last argument allows one.
    EXPECT_EQ(DirectorySelect::selectDirectory(nullptr, "Pick", tree.path(), tree.path(), true), wxString());
    EXPECT_EQ(answers.startedAt, tree.path());
    EXPECT_TRUE(answers.asked.empty());

    answers.chosen = tree.file("sub/deeper");
    EXPECT_EQ(DirectorySelect::selectDirectory(nullptr, "Pick", tree.path(), tree.path(), false),
              tree.file("sub/deeper") + "/");
    EXPECT_TRUE(answers.asked.empty());
    // The question is put this time, but its answer is still the default No, so the full path
    // comes back.
    EXPECT_EQ(DirectorySelect::selectDirectory(nullptr, "Pick", tree.path(), tree.path(), true),
              tree.file("sub/deeper") + "/");
    answers.question = wxID_YES;
    EXPECT_EQ(DirectorySelect::selectDirectory(nullptr, "Pick", tree.path(), tree.path(), true), "sub/deeper/");
    // Two entries, one from the call answered No and one from the call answered Yes; the call with
    // false added none.
    EXPECT_EQ(answers.asked, std::vector<wxString>(2, "Question: Keep this as a relative path?"));
    // Outside the base there is nothing to keep relative.
    answers.chosen = tree.file("sub");
    // The answer is still Yes, so the full path is due to the place of the folder: sub lies above
    // the base sub/deeper.
    EXPECT_EQ(DirectorySelect::selectDirectory(nullptr, "Pick", tree.path(), tree.file("sub/deeper"), true),
              tree.file("sub") + "/");
    EXPECT_TRUE(answers.unexpected.empty());
}

// A separator at the end of the base makes no difference, and one at the end of the path is kept.
// A path that climbs out through "..", a relative path and an empty base each give the path back
// unchanged, with its ".." unresolved.
TEST(DirectorySelectTest, PathsBelowTheBaseBecomeRelativeOthersStayAsGiven)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* expected;
    };
    const Case cases[] = {
        {"/t/p/a.txt", "/t/p", "a.txt"},
        {"/t/p/s/a.txt", "/t/p/", "s/a.txt"},
        {"/t/p/s/", "/t/p", "s/"},
        {"/t/q/a.txt", "/t/p", "/t/q/a.txt"},
        {"/t/p/../q/a.txt", "/t/p", "/t/p/../q/a.txt"},
        {"rel/a.txt", "/t/p", "rel/a.txt"},
        {"/t/p/a.txt", "", "/t/p/a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectorySelect::relativeInside(c.path, c.base), c.expected) << c.path << " in " << c.base;
}
