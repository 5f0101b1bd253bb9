/*
 * Drives the project dialogs through real modal runs: the wizard for new projects, the chooser,
 * the settings window and the box shown when no project is open. An action runs inside each modal
 * loop, sets fields and presses buttons, while a hook answers the dialogs opened from there, so
 * nobody has to be at the screen. The tests then compare the result code, the logged lines and the
 * bytes of the saved files. The hook, the log window and the writable folders are shared by the
 * steps of a test, so recorded boxes and lines add up unless a step clears them.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FwDeviceTable.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"
#include "tools/projects/NoProjectDialog.h"
#include "tools/projects/ProjectChooserFrame.h"
#include "tools/projects/ProjectSettingsFrame.h"
#include "tools/projects/ProjectWizard.h"

#include "tools/projectfiles/ProjectFixture.h"
#include "support/ComboEntries.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using DialogTestSupport::press;

namespace
{
// A run that the action leaves open ends after ten seconds instead of hanging.
int runModal(wxDialog& dialog, std::function<void()> action)
{
    DialogTestSupport::ModalGuard guard(dialog, 10000);
    // The qualified name is needed, as a plain runModal would call this function again.
    return DialogTestSupport::runModal(dialog, std::move(action));
}
}

namespace
{
// Answers the firmware selector, the file dialog and the message boxes as the test sets.
class ProjectHooks : public wxModalDialogHook
{
public:
    ProjectHooks() { Register(); }
    ~ProjectHooks() override { Unregister(); }

    int selectorAnswer = wxID_OK;
    // Left empty, the file dialog counts as cancelled.
    wxString path;
    int boxAnswer = wxID_YES;
    int fileDialogs = 0;
    // The folder each file dialog started in.
    std::vector<wxString> directories;
    std::vector<wxString> boxes;

protected:
    int Enter(wxDialog* dialog) override
    {
        // The firmware selector never appears. The choice is made beforehand in its panel, and
        // this answer only decides between OK and Cancel.
        if (dynamic_cast<SimpleFwDlg*>(dialog))
            return selectorAnswer;
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            ++fileDialogs;
            directories.push_back(files->GetDirectory());
            return answerFileChooser(files, path);
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetTitle() + ": " + box->GetMessage());
            return boxAnswer;
        }
        // Lets a dialog run as usual. The wizard and the chooser are modal themselves and pass
        // through this hook, so another answer would end them before their action ran.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// A writable tree with two installed firmware versions and the sensor patch files.
class ProjectWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device table is shared by the whole program, so entries from an earlier test would
        // otherwise still be there.
        FwDeviceTable::table().clear();
        for (const char* folder : {"firmware_1.1.84", "firmware_1.1.52"})
        {
            const wxString base = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + folder;
            wxFileName::Mkdir(base + "/my_make.16x14", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            // Each version gets one hex file of its own and one in the tables folder below it, so
            // both the PS2 and the non-PS2 choice find a firmware.
            TempDir::writeText(base + "/quor.hex", ":00000001FF\n");
            TempDir::writeText(base + "/my_make.16x14/quor.hex", ":00000001FF\n");
        }
        UserLog::setWindow(&log, 5);
    }
    // The log window is a member of the fixture and UserLog keeps its address, so it is taken out
    // before the members are destroyed.
    void TearDown() override { UserLog::clearWindow(); }

    // Usable only once the test has made the wizard, as the pointer is empty until then.
    SimpleFwPanel& panel() { return *wizard->getFirmwareDialog()->getPanel(); }
    // Sets the lists of the selector that is never shown. A press of ID_SELECT has to follow for
    // the wizard to take the choice over.
    void pick(const wxString& version, const wxString& type)
    {
        chooseEntry(panel().getDeviceCombo(), "k5");
        chooseEntry(panel().getVersionCombo(), version);
        chooseEntry(panel().getTypeCombo(), type);
    }
    // Gives an empty text when nothing was logged, so a comparison fails instead of reading the
    // end of an empty list.
    std::string lastLog() const { return log.m_lines.empty() ? std::string() : log.m_lines.back().second.ToStdString(); }

    SettingsDir tree;
    TempDir out;
    RecordingUserLogWindow log;
    ProjectHooks hooks;
    // Declared last and so destroyed first, while the hook, the log window and the folders it uses
    // still exist.
    std::unique_ptr<ProjectWizard> wizard;
};
}

// A name typed in the file dialog without the project extension is saved with it, so the
// program's project lists find it; the question about replacing asks of that file.
TEST_F(ProjectWizardTest, ANameTypedWithoutTheExtensionIsSavedWithIt)
{
    FirmwareInfo device;
    device.setDevice(1);
    wizard = std::make_unique<ProjectWizard>(device, nullptr);
    // A dot in the name does not count as an extension: "track.v2" gets the project extension
    // added, not its ".v2" replaced. An extension in capitals is recognised and kept as typed.
    struct Row
    {
        const char* typed;
        const char* saved;
    } rows[] = {{"lap-day", "lap-day.quorprj"}, {"track.v2", "track.v2.quorprj"}, {"Upper.QUORPRJ", "Upper.QUORPRJ"}};
    // One wizard serves all rows, so a later save also shows that an earlier one left it usable.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.typed);
        const int result = runModal(*wizard, [&] {
            pick("1.1.84", "non-PS2");
            press(*wizard, ProjectWizard::ID_SELECT);
            wizard->getNameField()->SetValue("lap");
            hooks.path = out.file(row.typed);
            press(*wizard, ProjectWizard::ID_SAVE);
            // A save that failed leaves the wizard open: ended here, as the checks say.
            if (wizard->IsModal())
                wizard->EndModal(wxID_ABORT);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(wizard->getSavedPath(), out.file(row.saved));
        EXPECT_TRUE(Project::open(out.file(row.saved)));
        // In the third row the typed and the saved name are the same, and there the typed file has
        // to exist.
        if (wxString(row.typed) != row.saved)
        {
            EXPECT_FALSE(wxFileExists(out.file(row.typed)));
        }
    }
    // Typed again without the extension: the existing project is what the question names, and
    // a No keeps it.
    const std::string before = TempDir::readText(out.file("lap-day.quorprj"));
    hooks.boxAnswer = wxID_NO;
    // Boxes recorded by the saves above would otherwise count in the check for exactly one
    // question.
    hooks.boxes.clear();
    runModal(*wizard, [&] {
        // With another name, a save made against the No would change the bytes and so be noticed.
        wizard->getNameField()->SetValue("another");
        hooks.path = out.file("lap-day");
        press(*wizard, ProjectWizard::ID_SAVE);
        if (wizard->IsModal())
            wizard->EndModal(wxID_CANCEL);
    });
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].find(out.file("lap-day.quorprj")), wxNOT_FOUND) << hooks.boxes[0];
    EXPECT_EQ(TempDir::readText(out.file("lap-day.quorprj")), before);
}

// One wizard goes through several modal runs. The name, the firmware and the path set in the hook
// carry over from run to run, so the later steps rely on the earlier ones and cannot be reordered
// freely.
TEST_F(ProjectWizardTest, ChecksComeInOrderAndASaveWritesTheProjectDocument)
{
    FirmwareInfo device;
    device.setDevice(1);
    wizard = std::make_unique<ProjectWizard>(device, nullptr);
    EXPECT_EQ(wizard->GetTitle(), "New project");
    int result = runModal(*wizard, [&] {
        // No firmware yet, and no name either: the firmware is asked for first.
        press(*wizard, ProjectWizard::ID_SAVE);
        EXPECT_EQ(lastLog(), "Firmware not found! Choose a firmware.");
        // The first value of a logged line is its level: 2 for the refusals here, 4 for the saved
        // project further down.
        EXPECT_EQ(log.m_lines.back().first, 2);
        pick("1.1.84", "non-PS2");
        press(*wizard, ProjectWizard::ID_SELECT);
        EXPECT_FALSE(wizard->getSelection().empty());
        press(*wizard, ProjectWizard::ID_SAVE);
        EXPECT_EQ(lastLog(), "The project name field is empty!");
        // Blanks are a name; a cancelled file dialog writes and says nothing.
        wizard->getNameField()->SetValue("  ");
        // Counted before the press, so equal numbers after it mean that the cancelled dialog
        // logged nothing.
        const size_t lines = log.m_lines.size();
        press(*wizard, ProjectWizard::ID_SAVE);
        // The first file dialog of the test, so the two refused saves above stopped before they
        // opened one.
        EXPECT_EQ(hooks.fileDialogs, 1);
        EXPECT_EQ(log.m_lines.size(), lines);
        // In the writable tree's projects folder, never in the program's own.
        ASSERT_EQ(hooks.directories.size(), 1u);
        // Compared as folders and not as texts, because a separator at the end would make equal
        // folders differ.
        EXPECT_TRUE(wxFileName::DirName(hooks.directories[0])
                        .SameAs(wxFileName::DirName(DirHelper::getDir(DirHelper::DIR_PROJECTS))))
            << hooks.directories[0];
        // A file that cannot be written (a folder stands where it is first written): the
        // error, no file, no path, and another try works.
        wxMkdir(out.file("blocked.quorprj.saving"));
        hooks.path = out.file("blocked.quorprj");
        press(*wizard, ProjectWizard::ID_SAVE);
        EXPECT_FALSE(wxFileExists(out.file("blocked.quorprj")));
        // Only a part is searched for, since markup stands before this text and the path after it.
        EXPECT_NE(lastLog().find("Could not saved the project file.</font><br>File: "), std::string::npos);
        EXPECT_TRUE(wizard->getSavedPath().empty());
        // Both & and < are allowed in the file name but have a meaning in the log, which is shown
        // as markup. The name on disk has to keep them while the logged one has them escaped.
        hooks.path = out.file("a&b<.quorprj");
        press(*wizard, ProjectWizard::ID_SAVE);
    });
    EXPECT_EQ(result, wxID_OK);
    const wxString saved = out.file("a&b<.quorprj");
    EXPECT_EQ(wizard->getSavedPath(), saved);
    EXPECT_EQ(log.m_lines.back().first, 4);
    EXPECT_EQ(lastLog(), "<b>New project created and file saved.</b></font><br>File: " +
                             out.file("a&amp;b&lt;.quorprj").ToStdString() +
                             "<br>The project holds firmware 1.1.84 with 16x14 tables (from the installed firmware "
                             "set), no sensor patch, and no configuration file yet: add them in its configuration set "
                             "once it is chosen.");
    const std::string text = TempDir::readText(saved);
    // The two blanks of the name arrive unshortened, non-PS2 is written as type 1, and the two
    // file groups are present though empty.
    EXPECT_NE(text.find("<QuorTuneProjectFile>\n <ProjectSettings>\n  <set name=\"  \" firmwareversion=\"1.1.84\" "
                        "type=\"1\"/>\n </ProjectSettings>\n <ConfigFiles/>\n <FirmwareFiles/>\n"),
              std::string::npos)
        << text;
    // The command succeeds only where xmllint is installed; elsewhere this check is skipped and
    // the reading back below has to do.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    {
        // The single quotes keep the shell from taking the & and < of the file name as its own
        // signs.
        EXPECT_EQ(std::system(("xmllint --noout '" + saved.ToStdString() + "'").c_str()), 0);
    }
    const std::unique_ptr<Project> project = Project::open(saved);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->getName(), "  ");
    EXPECT_EQ(project->getType(), 1);

    // "Save and Load" writes the same bytes over it once the user agrees; a refusal keeps it.
    result = runModal(*wizard, [&] {
        hooks.boxAnswer = wxID_NO;
        press(*wizard, ProjectWizard::ID_SAVE_AND_LOAD);
        // The first box of the whole test: the saves above went to paths without a file and so
        // asked nothing.
        EXPECT_EQ(hooks.boxes.size(), 1u);
        hooks.boxAnswer = wxID_YES;
        press(*wizard, ProjectWizard::ID_SAVE_AND_LOAD);
    });
    // wxID_APPLY tells the caller to load the project as well, while a plain save ends with
    // wxID_OK.
    EXPECT_EQ(result, wxID_APPLY);
    EXPECT_EQ(TempDir::readText(saved), text);

    // A changed choice that the user then cancels keeps the earlier list, while the version
    // follows the choice the selector shows.
    result = runModal(*wizard, [&] {
        pick("1.1.52", "PS2");
        hooks.selectorAnswer = wxID_CANCEL;
        press(*wizard, ProjectWizard::ID_SELECT);
        hooks.path = out.file("b.quorprj");
        press(*wizard, ProjectWizard::ID_SAVE);
    });
    EXPECT_EQ(result, wxID_OK);
    // Version 1.1.52 and type 0 are those set by pick, although the selector itself was answered
    // with Cancel.
    EXPECT_NE(TempDir::readText(out.file("b.quorprj")).find("firmwareversion=\"1.1.52\" type=\"0\""), std::string::npos);
    EXPECT_EQ(runModal(*wizard, [&] { press(*wizard, ProjectWizard::ID_CANCEL_BUTTON); }), wxID_CANCEL);
}

// The window says what a project saved now holds, and the file holds just that: the firmware by
// its version and tables, the chosen patches, no configuration. The window keeps its size.
TEST_F(ProjectWizardTest, TheWindowSaysWhatTheProjectHolds)
{
    FirmwareInfo device;
    device.setDevice(1);
    wizard = std::make_unique<ProjectWizard>(device, nullptr);
    const wxString none = "No firmware chosen yet: the project names the firmware it is made for.";
    EXPECT_EQ(wizard->getContentsText()->GetLabel(), none);
    // In the second row the parenthesis follows the version directly, so the text also shows that
    // no tables are mentioned for PS2.
    const struct
    {
        const char* version;
        const char* tables;
        const char* said;
        const char* written;
    } cases[] = {
        {"1.1.84", "non-PS2", "firmware 1.1.84 with 16x14 tables", "firmwareversion=\"1.1.84\" type=\"1\""},
        {"1.1.52", "PS2", "firmware 1.1.52 (from", "firmwareversion=\"1.1.52\" type=\"0\""},
    };
    wizard->Show();
    // Taken once while the window shows the short first text; the longer texts of both rounds must
    // not change it.
    const wxSize size = wizard->GetSize();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        const wxString path = out.file(wxString(c.version) + ".quorprj");
        const int result = runModal(*wizard, [&] {
            pick(c.version, c.tables);
            press(*wizard, ProjectWizard::ID_SELECT);
            EXPECT_EQ(wizard->GetSize(), size);
            const wxString said = wizard->getContentsText()->GetLabel();
            EXPECT_NE(said.Find(c.said), wxNOT_FOUND) << said;
            EXPECT_NE(said.Find("no sensor patch"), wxNOT_FOUND) << said;
            EXPECT_NE(said.Find("no configuration file"), wxNOT_FOUND) << said;
            // The wrapped text fits the room kept for it.
            wxClientDC dc(wizard->getContentsText());
            // A device context starts with a font of its own, so without this line the height
            // would be measured for other letters than the label shows.
            dc.SetFont(wizard->getContentsText()->GetFont());
            EXPECT_LE(dc.GetMultiLineTextExtent(said).GetHeight(), wizard->getContentsText()->GetSize().GetHeight());
            wizard->getNameField()->SetValue("car");
            hooks.path = path;
            press(*wizard, ProjectWizard::ID_SAVE);
            if (wizard->IsModal())
                wizard->EndModal(wxID_ABORT);
        });
        // Stops here on a failed save, because the checks below read the file it should have
        // written.
        ASSERT_EQ(result, wxID_OK);
        const std::string text = TempDir::readText(path);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        EXPECT_NE(text.find("<ConfigFiles/>"), std::string::npos) << text;
        EXPECT_NE(text.find("<FirmwareFiles/>"), std::string::npos) << text;
    }
}

// Replaced without a question, a project file picked by mistake in the file dialog would be
// lost; the wizard asks first and keeps the file on a no.
TEST_F(ProjectWizardTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSoSinceAWrongPickWouldLoseIt)
{
    FirmwareInfo device;
    device.setDevice(1);
    wizard = std::make_unique<ProjectWizard>(device, nullptr);
    const wxString path = out.file("kept.quorprj");
    // A short document that the wizard would not write itself, so any replacement shows in the
    // bytes.
    TempDir::writeText(path, "<QuorTuneProjectFile/>\n");
    hooks.path = path;
    const int result = runModal(*wizard, [&] {
        pick("1.1.84", "non-PS2");
        press(*wizard, ProjectWizard::ID_SELECT);
        wizard->getNameField()->SetValue("car");
        // No comes first: the file keeps its bytes, no path is reported and the wizard stays open.
        // The same press with Yes then replaces the file and ends the run.
        hooks.boxAnswer = wxID_NO;
        press(*wizard, ProjectWizard::ID_SAVE);
        EXPECT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(TempDir::readText(path), "<QuorTuneProjectFile/>\n");
        EXPECT_TRUE(wizard->getSavedPath().empty());
        EXPECT_TRUE(wizard->IsModal());
        hooks.boxAnswer = wxID_YES;
        press(*wizard, ProjectWizard::ID_SAVE);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(wizard->getSavedPath(), path);
    EXPECT_NE(TempDir::readText(path).find("<set name=\"car\""), std::string::npos);
}

namespace
{
// The three projects are added in a fixed order, and the tests use that order as row numbers: 0 to
// 2 are these, and projects added later follow from 3.
class ProjectChooserTest : public ::testing::Test
{
protected:
    ProjectChooserTest()
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(root.path());
        wxMkdir(DirHelper::getDir(DirHelper::DIR_CONFIG));
        manager = std::make_unique<ProjectManager>();
        for (const char* name : {"first", "second", "third"})
        {
            const wxString path = root.file(wxString(name) + ".quorprj");
            TempDir::writeText(path, projectXml("1.0.0", 0, ""));
            manager->addProject(path);
        }
    }
    TempDir root;
    // Owns the projects. The pointers the tests compare are valid only as long as the manager
    // lives, and so it is declared before the hook and outlives each chooser.
    std::unique_ptr<ProjectManager> manager;
    ProjectHooks hooks;
};
}

TEST_F(ProjectChooserTest, RowsFollowTheManagerAndLoadHandsBackThePickedProject)
{
    ProjectChooserFrame chooser(manager.get(), nullptr);
    wxListCtrl* list = chooser.getList();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(1, 1), root.file("second.quorprj"));
    // The first row is selected from the start, so Load has a project without any click.
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    EXPECT_EQ(chooser.GetSize().GetWidth(), list->GetColumnWidth(0) + list->GetColumnWidth(1) + 22);
    EXPECT_FALSE(chooser.FindWindow(ProjectChooserFrame::ID_CREATE)->IsEnabled());
    // The rows are numbered 0 to 2, so 3 is one past the end and is refused.
    EXPECT_FALSE(chooser.SelectLine(3, true));

    int result = runModal(chooser, [&] {
        // The button is off, and pressing it all the same must not close the window.
        press(chooser, ProjectChooserFrame::ID_CREATE);
        EXPECT_TRUE(chooser.IsModal());
        chooser.SelectLine(2, true);
        press(chooser, ProjectChooserFrame::ID_LOAD);
    });
    EXPECT_EQ(result, wxID_OK);
    // The address is compared, so the chooser has to hand out the manager's own project and not a
    // copy.
    EXPECT_EQ(chooser.getSelectedProject(), manager->getProjects()[2].get());

    // An activated row (double click, Enter) loads too; Escape cancels.
    result = runModal(chooser, [&] {
        chooser.SelectLine(1, true);
        // No row is set in the event, so row 1 can come only from the selection made just before.
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activated.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(activated);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(chooser.getSelectedProject(), manager->getProjects()[1].get());
    result = runModal(chooser, [&] {
        // Sent to the list, which has the focus when a user presses the key, so the chooser has to
        // listen there as well.
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(escape);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// With several rows selected Load would take the topmost, so a double click on a lower row
// would load another project than the one clicked: one row is selected at a time.
TEST_F(ProjectChooserTest, OneRowIsSelectedAtATimeSoAnActivatedRowLoadsItselfNotARowAboveIt)
{
    ProjectChooserFrame chooser(manager.get(), nullptr);
    wxListCtrl* list = chooser.getList();
    ASSERT_EQ(list->GetItemCount(), 3);
    // Row 0 was selected when the window opened. If it stayed selected, the count would be 2 and
    // the topmost selected row would be 0 instead of 2.
    chooser.SelectLine(2, true);
    EXPECT_EQ(list->GetSelectedItemCount(), 1);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2);
    const int result = runModal(chooser, [&] {
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activated.SetEventObject(list);
        activated.m_itemIndex = 2;
        list->GetEventHandler()->ProcessEvent(activated);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(chooser.getSelectedProject(), manager->getProjects()[2].get());
}

TEST_F(ProjectChooserTest, WithoutAProjectLoadSaysSoAndStays)
{
    // Takes the place of the fixture's manager, which already holds three projects.
    ProjectManager empty;
    ProjectChooserFrame chooser(&empty, nullptr);
    EXPECT_TRUE(chooser.IsEmpty());
    // The cast applies before the division: a width of 404 gives 400 and then 100. Below a width
    // of 8 the quarter would be 0.
    const int quarter = static_cast<int16_t>(chooser.getList()->GetSize().GetWidth() - 4) / 4;
    EXPECT_GT(quarter, 0);
    const int result = runModal(chooser, [&] {
        press(chooser, ProjectChooserFrame::ID_LOAD);
        EXPECT_TRUE(chooser.IsModal());
        press(chooser, ProjectChooserFrame::ID_CANCEL_BUTTON);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // Exactly one box, from the press of Load; opening an empty chooser and cancelling it say
    // nothing.
    EXPECT_EQ(hooks.boxes, std::vector<wxString>{"Project error: Wrong project file"});
    EXPECT_EQ(chooser.getSelectedProject(), nullptr);
}

TEST(NoProjectDialogTest, ButtonsReturnTheirNumbersAndTheLayoutHoldsWhenWidened)
{
    NoProjectDialog dialog(nullptr, wxID_ANY, "Anything");
    EXPECT_EQ(dialog.GetTitle(), "No project selected!");
    // The buttons carry the ids 0, 1 and 2, and each id is also the result of the run. The same
    // dialog is used again each time, so ending a run must leave it fit for the next.
    for (int id : {0, 1, 2})
        EXPECT_EQ(runModal(dialog, [&] { press(dialog, id); }), id);
    EXPECT_EQ(runModal(dialog, [&] { dialog.Close(); }), wxID_CANCEL);

    dialog.SetSize(dialog.GetSize().GetWidth() + 300, dialog.GetSize().GetHeight());
    // Called by hand because the dialog is not shown at this point, so the new size need not have
    // reached its sizers yet.
    dialog.Layout();
    const wxRect open = dialog.FindWindow(0)->GetRect();
    const wxRect recent = dialog.FindWindow(1)->GetRect();
    const wxRect cancel = dialog.FindWindow(2)->GetRect();
    EXPECT_LT(open.GetRight(), recent.GetLeft());
    // Of the 300 pixels added, more than 250 have to end up between the second and the last
    // button: the first two stay at the left while Cancel moves with the right edge.
    EXPECT_GT(cancel.GetLeft(), recent.GetRight() + 250);
    wxWindow* icon = nullptr;
    wxWindow* text = nullptr;
    // The icon and the text are found by their class among the children.
    for (wxWindow* child : dialog.GetChildren())
    {
        if (wxDynamicCast(child, wxStaticBitmap))
            icon = child;
        else if (wxDynamicCast(child, wxStaticText))
            text = child;
    }
    ASSERT_TRUE(icon && text);
    EXPECT_LT(icon->GetRect().GetRight(), text->GetRect().GetLeft());
    EXPECT_LT(icon->GetRect().GetLeft(), 20);
}

// Shown on screen, each button is as wide as its label needs, the box fits a small screen,
// and Escape closes it as a refusal.
TEST(NoProjectDialogTest, ShownButtonsFitTheirLabelsAndEscapeCancels)
{
    NoProjectDialog dialog(nullptr);
    const int result = runModal(dialog, [&] {
        // The sizes are final only once the window is on the screen and its first events are
        // handled, so it waits up to five seconds for the one and a tenth of a second for the
        // other.
        EventPump::until([&] { return dialog.IsShownOnScreen(); }, 5000);
        EventPump::forMs(100);
        for (int id : {0, 1, 2})
        {
            auto* button = wxDynamicCast(dialog.FindWindow(id), wxButton);
            // Inside the lambda this leaves the action only. The dialog then stays open until the
            // guard ends it.
            ASSERT_NE(button, nullptr);
            const wxSize text = button->GetTextExtent(button->GetLabel());
            EXPECT_GE(button->GetSize().GetWidth(), text.GetWidth() + 8) << button->GetLabel();
            EXPECT_GE(button->GetSize().GetHeight(), text.GetHeight()) << button->GetLabel();
        }
        EXPECT_LE(dialog.GetSize().GetWidth(), 1280);
        EXPECT_LE(dialog.GetSize().GetHeight(), 800);
        // Escape as the toolkit hands it over, at the focused button, from where it climbs.
        wxWindow* focused = dialog.FindWindow(0);
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(focused);
        focused->GetEventHandler()->ProcessEvent(escape);
        // The end of the run may take a few events to arrive; after three seconds the check of the
        // result decides.
        EventPump::until([&] { return !dialog.IsModal(); }, 3000);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

namespace
{
// Holds what the page model must pass over, a comment and loose text, next to three elements with
// differing attributes: only B has active, and C has no path.
const std::string kSettingsSections = "  <!-- files -->\n  <ConfigFiles>\n"
                                      "    <File type=\"config\" name=\"A\" path=\"a\"/>\n    text\n"
                                      "    <File type=\"config\" name=\"B\" path=\"b\" active=\"1\"/>\n"
                                      "    <File type=\"config\" name=\"C\"/>\n  </ConfigFiles>\n";

class ProjectSettingsTest : public ProjectChooserTest
{
protected:
    // The file has to be written before addProject, which reads it. The manager keeps the project,
    // and the tests hold the bare pointer.
    Project* add(const char* name, const std::string& xml)
    {
        const wxString path = root.file(wxString(name) + ".quorprj");
        TempDir::writeText(path, xml);
        return manager->addProject(path);
    }
};
}

TEST_F(ProjectSettingsTest, PagesShowEveryGroupAndSaveWritesOnlyNameAndVersion)
{
    const std::string xml = projectXml("1.0.73", 1, kSettingsSections);
    Project* full = add("full", xml);
    // Has neither a firmware version nor any file group, which is what the checks on the second
    // project need.
    Project* bare = add("bare", "<QuorTuneProjectFile><ProjectSettings><set name=\"bare\"/></ProjectSettings>"
                                "</QuorTuneProjectFile>");
    ASSERT_TRUE(full && bare);
    {
        // The inner block destroys this window before the full one is built for the same project.
        ProjectSettingsFrame only(nullptr, full, manager.get(), ProjectSettingsFrame::MODE_SETTINGS_ONLY);
        ASSERT_EQ(only.getNotebook()->GetPageCount(), 1u);
        EXPECT_EQ(only.getNotebook()->GetPageText(0), "ProjectSettings");
    }
    ProjectSettingsFrame settings(nullptr, full, manager.get());
    EXPECT_EQ(settings.GetTitle(), "car settings");
    EXPECT_EQ(settings.getPathLabel()->GetLabel(), full->getPath());
    // Two pages and not three, as this project has no FirmwareFiles group and an absent group gets
    // no page.
    ASSERT_EQ(settings.getNotebook()->GetPageCount(), 2u);
    EXPECT_EQ(settings.getNotebook()->GetPageText(1), "ConfigFiles");
    // Three elements, three grids side by side; the text between them gives no field.
    settings.Show();
    // A page that is not in front may not have been laid out, and its fields would then have no
    // useful positions to compare.
    settings.getNotebook()->SetSelection(1);
    settings.Layout();
    const int x0 = settings.findItem("ConfigFiles", 0, "type")->field->GetPosition().x;
    const int x1 = settings.findItem("ConfigFiles", 1, "type")->field->GetPosition().x;
    const int x2 = settings.findItem("ConfigFiles", 2, "name")->field->GetPosition().x;
    EXPECT_LT(x0, x1);
    EXPECT_LT(x1, x2);
    // Elements count from 0, so index 3 would exist only if the loose text were taken for an
    // element.
    EXPECT_EQ(settings.findItem("ConfigFiles", 3, "type"), nullptr);
    EXPECT_NE(settings.findItem("ConfigFiles", 1, "active"), nullptr);

    // A project without the files group loses that page; a missing attribute's field is off.
    settings.getProjectList()->SetSelection(4);
    // SetSelection sends no event in wx, so the window learns of the change from this one. Row 4
    // is the bare project: three come from the fixture, and full is at 3.
    wxCommandEvent chosen(wxEVT_LISTBOX, settings.getProjectList()->GetId());
    chosen.SetInt(4);
    settings.getProjectList()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(settings.getNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(settings.GetTitle(), "bare settings");
    // The field exists although the attribute does not; it is there but switched off.
    EXPECT_FALSE(settings.findItem("ProjectSettings", 0, "firmwareversion")->field->IsEnabled());
    EXPECT_EQ(settings.findItem("ProjectSettings", 0, "name")->field->GetValue(), "bare");

    // Back to the full project: pages of its own again, then a save of a new name.
    settings.getProjectList()->SetSelection(3);
    chosen.SetInt(3);
    settings.getProjectList()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(settings.getNotebook()->GetPageCount(), 2u);
    wxFrame frame(nullptr, wxID_ANY, "main");
    // The manager keeps a bare pointer to the bar, which belongs to a frame that ends with this
    // test.
    manager->m_statusBar = frame.CreateStatusBar(3);
    // Makes the project the current one, so that saving its new name has to show in the status bar
    // too.
    manager->SetCurrPrj(full);
    settings.findItem("ProjectSettings", 0, "name")->field->SetValue("renamed");
    settings.findItem("ProjectSettings", 0, "firmwareversion")->field->SetValue("1.1.84");
    // Sets the text from code, which works on a read-only field too. The expected file keeps the
    // path "a", so save must not pick this value up.
    settings.findItem("ConfigFiles", 0, "path")->field->ChangeValue("ignored");
    ASSERT_TRUE(settings.save());
    // Built from the source text with one replacement, so the comment, the loose text and the
    // spacing have to survive the save as well.
    std::string expected = xml;
    const std::string from = "name=\"car\" firmwareversion=\"1.0.73\"";
    expected.replace(expected.find(from), from.size(), "name=\"renamed\" firmwareversion=\"1.1.84\"");
    const std::string written = TempDir::readText(full->getPath());
    // Both texts are compared from behind the XML declaration, as its exact form is not part of
    // the promise; the 2 skips the "?>" itself.
    EXPECT_EQ(written.substr(written.find("?>") + 2), expected.substr(expected.find("?>") + 2));
    EXPECT_EQ(full->getName(), "renamed");
    EXPECT_EQ(full->getFirmwareInfo().getVersionString(), "1.1.84");
    EXPECT_EQ(settings.GetTitle(), "renamed settings");
    EXPECT_EQ(settings.getProjectList()->GetString(3), "renamed");
    EXPECT_EQ(manager->m_statusBar->GetStatusText(2), "Project: renamed");
    // The frame is destroyed at the end of this test but the manager only with the fixture, so the
    // pointer is cleared first.
    manager->m_statusBar = nullptr;
}

// Save stores the name and the firmware version only; an edit typed into any other field would
// be lost without a word, so those fields show their values read-only.
TEST_F(ProjectSettingsTest, FieldsSaveDoesNotStoreAreReadOnlySoNoEditIsSilentlyLost)
{
    Project* full = add("full", projectXml("1.0.73", 1, kSettingsSections));
    ASSERT_NE(full, nullptr);
    ProjectSettingsFrame settings(nullptr, full, manager.get());
    // Two fields that save stores and three that it does not, taken from both pages and from
    // different elements.
    const struct
    {
        const char* group;
        int element;
        const char* attribute;
        bool editable;
    } cases[] = {
        {"ProjectSettings", 0, "name", true},
        {"ProjectSettings", 0, "firmwareversion", true},
        {"ProjectSettings", 0, "type", false},
        {"ConfigFiles", 0, "path", false},
        {"ConfigFiles", 1, "active", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const PropertyGuiItem* item = settings.findItem(c.group, c.element, c.attribute);
        // Stops before the field is used, as findItem gives null for an attribute that is not
        // there.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->field->IsEditable(), c.editable);
    }
}

TEST_F(ProjectSettingsTest, TheModelLeavesTextAndCommentsOutAndSaveWithoutSettingsDoesNothing)
{
    // A project without the ProjectSettings group: its name stands on the root element, so there
    // is nothing for save to write into.
    Project* old = add("old", "<QuorTuneProjectFile name=\"old\"><Files><!-- c --><File a=\"1\"/>x</Files>"
                              "</QuorTuneProjectFile>");
    ASSERT_TRUE(old);
    const std::vector<ProjectSettingsFrame::Group> groups = ProjectSettingsFrame::pageModel(old->getRoot(), 0);
    // One group with one element and one attribute: the comment and the "x" beside the element are
    // left out of the model.
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].elements.size(), 1u);
    EXPECT_EQ(groups[0].elements[0].size(), 1u);
    // The mode keeps the ProjectSettings group alone, and this document has none, so no page is
    // left.
    EXPECT_TRUE(ProjectSettingsFrame::pageModel(old->getRoot(), ProjectSettingsFrame::MODE_SETTINGS_ONLY).empty());
    ProjectSettingsFrame settings(nullptr, old, manager.get());
    const std::string before = TempDir::readText(old->getPath());
    // Refused by its return value, and the comparison below shows that the file was not rewritten
    // either.
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(TempDir::readText(old->getPath()), before);
}
