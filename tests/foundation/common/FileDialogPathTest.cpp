/*
 * Checks that FileDialogPath returns the full path of the file chosen in a wxFileDialog, and
 * nothing when the choice was cancelled or empty. Most tests answer the dialog through a modal
 * hook, so ask() returns without a window appearing; one shows the real dialog and answers it from
 * a timer. The last test reads the program's sources as text and reports files that use a file
 * dialog without going through FileDialogPath.
 */
#include "foundation/common/FileDialogPath.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Answers the next file dialog without showing it, as the user would: the answer picks the
// file on the dialog and returns the button.
class FileDialogAnswer : public wxModalDialogHook
{
public:
    // The hook works from construction to destruction, so the object must be alive while the
    // dialog is asked.
    explicit FileDialogAnswer(std::function<int(wxFileDialog*)> answer) : m_answer(std::move(answer)) { Register(); }
    ~FileDialogAnswer() override { Unregister(); }

    int shown = 0;

protected:
    // Any result but wxID_NONE makes ShowModal return that value at once without showing the
    // dialog. A dialog of another kind is cancelled, but counted too.
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        return files ? m_answer(files) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxFileDialog*)> m_answer;
};

// Selects the file on the chooser, which takes effect once it has read the folder.
void pick(wxFileDialog* dialog, const wxString& path)
{
    dialog->SetPath(path);
    // Events have to be handled before the dialog reports the selection, so this waits for a first
    // path that is not empty.
    EventPump::until(
        [dialog] {
            wxArrayString paths;
            dialog->GetPaths(paths);
            return !paths.empty() && !paths[0].empty();
        },
        3000);
}

// Both folders hold a file of the same name. A result put together from the starting folder and
// the bare name would thus name an existing file, but the wrong one, and the comparison would show
// it.
class FileDialogPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxFileName::Mkdir(dir.file("start"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(dir.file("elsewhere"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        TempDir::writeText(dir.file("elsewhere/track.quorlog"), "log");
        TempDir::writeText(dir.file("start/track.quorlog"), "a file of the same name where the dialog starts");
        frame = new wxFrame(nullptr, wxID_ANY, "file dialogs");
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    std::unique_ptr<wxFileDialog> dialog(long style = wxFD_OPEN)
    {
        return std::make_unique<wxFileDialog>(frame, "Open", dir.file("start"), wxEmptyString,
                                              "Log files (*.quorlog)|*.quorlog|Any files (*.*)|*.*", style);
    }

    TempDir dir;
    wxFrame* frame = nullptr;
};
}

TEST_F(FileDialogPathTest, APathInAnotherFolderIsTheOneChosen)
{
    const wxString chosen = dir.file("elsewhere/track.quorlog");
    FileDialogAnswer answer([&](wxFileDialog* d) {
        pick(d, chosen);
        return wxID_OK;
    });
    auto files = dialog();
    EXPECT_EQ(FileDialogPath::ask(*files), chosen);
    EXPECT_EQ(answer.shown, 1);
}

TEST_F(FileDialogPathTest, CancelOrAnOkWithoutAFileChoosesNothing)
{
    // In the first row the dialog does hold a path, so the result must depend on the button and
    // not just on the selection.
    const struct
    {
        const char* what;
        int button;
        bool pickFile;
    } rows[] = {
        {"cancelled with a file selected", wxID_CANCEL, true},
        {"cancelled", wxID_CANCEL, false},
        {"OK without a file", wxID_OK, false},
    };
    for (const auto& row : rows)
    {
        FileDialogAnswer answer([&](wxFileDialog* d) {
            if (row.pickFile)
                pick(d, dir.file("elsewhere/track.quorlog"));
            return row.button;
        });
        auto files = dialog();
        EXPECT_EQ(FileDialogPath::ask(*files), wxString()) << row.what;
    }
}

TEST_F(FileDialogPathTest, SeveralFilesComeBackWithTheirFolders)
{
    FileDialogAnswer answer([&](wxFileDialog* d) {
        pick(d, dir.file("elsewhere/track.quorlog"));
        return wxID_OK;
    });
    auto files = dialog(wxFD_OPEN | wxFD_MULTIPLE);
    const wxArrayString paths = FileDialogPath::askMany(*files);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], dir.file("elsewhere/track.quorlog"));
}

TEST_F(FileDialogPathTest, TheShownNativeDialogAnsweredWithOkGivesThePathItSelected)
{
    // The real dialog on the screen. The toolkit's own modal loop runs it, so it never counts
    // as modal to WhenModal; it is found as a shown window instead. Its OK takes the folder
    // from where the chooser stands, which is not where a path typed in full points.
    const wxString chosen = dir.file("elsewhere/track.quorlog");
    std::unique_ptr<wxFileDialog> files = dialog();
    wxFileDialog* raw = files.get();
    bool seen = false;
    wxTimer act;
    // ask() blocks in the modal loop, so the answer has to come from an event that this loop
    // delivers. The timer polls until the window is up.
    act.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen || !raw->IsShown())
            return;
        seen = true;
        // Stopped before pick(), which handles events itself and could otherwise let this timer
        // fire again.
        act.Stop();
        pick(raw, chosen);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(raw);
        raw->GetEventHandler()->ProcessEvent(ok);
    });
    act.Start(50);
    // Nobody else answers a dialog that stays up.
    wxTimer giveUp;
    // Cancelling makes ask() return, so a dialog that was not answered ends in a failed check
    // instead of a hanging test.
    giveUp.Bind(wxEVT_TIMER, [raw](wxTimerEvent&) { raw->EndModal(wxID_CANCEL); });
    giveUp.StartOnce(15000);
    const wxString path = FileDialogPath::ask(*files);
    giveUp.Stop();
    act.Stop();
    ASSERT_TRUE(seen) << "the dialog was never seen on the screen";
    EXPECT_EQ(path, chosen);
}

TEST(FileDialogCallersTest, EveryFileDialogInTheSourcesIsReadThroughTheSharedStep)
{
    const wxString src = TestPaths::source("/src");
    wxArrayString files;
    wxDir::GetAllFiles(src, &files, "*.cpp", wxDIR_FILES | wxDIR_DIRS);
    std::vector<std::string> users;
    std::vector<std::string> bypassing;
    for (const wxString& file : files)
    {
        // This file holds the shared step itself and so has to read the dialog directly.
        if (wxFileName(file).GetName() == "FileDialogPath")
            continue;
        const std::string text = TempDir::readText(file);
        // The space or parenthesis after the name keeps out longer names that merely begin the
        // same.
        if (text.find("wxFileDialog ") == std::string::npos && text.find("wxFileDialog(") == std::string::npos)
            continue;
        users.push_back(file.ToStdString());
        // The text is also a prefix of FileDialogPath::askMany, so either call counts.
        if (text.find("FileDialogPath::ask") == std::string::npos)
            bypassing.push_back(file.ToStdString() + ": reads its dialog itself");
        // The folder and the name apart miss a path the user typed in full.
        for (const char* joined : {"GetDirectory()", "GetFilename()", "GetFilenames("})
            if (text.find(joined) != std::string::npos)
                bypassing.push_back(file.ToStdString() + ": " + joined);
    }
    // A scan that found no sources would leave the list of offenders empty as well and pass
    // unnoticed.
    EXPECT_GE(users.size(), 5u) << "the scan sees the dialogs it is there for";
    std::string list;
    for (const std::string& item : bypassing)
        list += "\n  " + item;
    EXPECT_TRUE(bypassing.empty()) << list;
}
