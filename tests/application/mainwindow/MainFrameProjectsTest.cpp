// The project commands of the running main window on the sample K5: "Open..." of the
// project-upload submenu asks for a project file, makes the chosen project current, shows it
// in the status bar and lists it below the entry, from where it is chosen again.
#include "application/mainwindow/MainFrameCommands.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"
#include "tools/projects/NoProjectDialog.h"
#include "tools/projects/ProjectChooserFrame.h"
#include "tools/projects/ProjectSettingsFrame.h"
#include "tools/projects/ProjectWizard.h"
#include "tools/projects/PropertyGuiItem.h"
#include "tools/projects/Unidlg2Test.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"

#include "support/ComboEntries.h"
#include "support/DialogTestSupport.h"
#include "support/FileChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Answers the project file dialog with the path the test sets, and notes its filter.
class ProjectDialogs : public NameTheEcuHook
{
public:
    wxString path;
    std::vector<wxString> filters;
    // The titles of the project's file sets shown, each cancelled.
    std::vector<wxString> fileSets;
    // The configuration files each file set offered.
    std::vector<wxArrayString> offered;
    // The project windows in the order shown, each with what it showed; all are cancelled
    // but the no-project question, which gets noProjectAnswer.
    std::vector<wxString> windows;
    int noProjectAnswer = NoProjectDialog::ID_CANCEL_BUTTON;
    // Set, the no-project box and the wizard run on screen for the test to drive, and the
    // chooser loads the row of that name.
    bool showNoProject = false;
    bool runWizard = false;
    wxString chooseRow;
    // Typed into the settings window, which is then saved, when a name is set; the path it
    // showed while saving.
    wxString newName;
    wxString newVersion;
    wxString savedTo;

protected:
    // Answered so, the dialog runs on screen for the test to drive.
    static constexpr int kRun = -12345;

    int Enter(wxDialog* dialog) override
    {
        const int answered = NameTheEcuHook::Enter(dialog);
        return answered == kRun ? wxID_NONE : answered;
    }

    int answer(wxDialog* dialog) override
    {
        if (auto* set = dynamic_cast<Unidlg2Test*>(dialog))
        {
            fileSets.push_back(dialog->GetTitle());
            offered.push_back(set->getConfigFiles());
            return wxID_CANCEL;
        }
        if (dynamic_cast<NoProjectDialog*>(dialog))
        {
            windows.push_back("no project: " + dialog->GetTitle());
            return showNoProject ? kRun : noProjectAnswer;
        }
        if (dynamic_cast<SimpleFwDlg*>(dialog))
            return wxID_OK;
        if (auto* chooser = dynamic_cast<ProjectChooserFrame*>(dialog))
        {
            wxString rows;
            for (long row = 0; row < chooser->getList()->GetItemCount(); ++row)
                rows += " " + chooser->getList()->GetItemText(row, 0);
            windows.push_back("chooser:" + rows);
            if (chooseRow.empty())
                return wxID_CANCEL;
            for (long row = 0; row < chooser->getList()->GetItemCount(); ++row)
                if (chooser->getList()->GetItemText(row, 0) == chooseRow)
                    chooser->SelectLine(row, true);
            // Load runs as the user's click does, then the chooser is left to end itself.
            return kRun;
        }
        if (auto* settings = dynamic_cast<ProjectSettingsFrame*>(dialog))
        {
            PropertyGuiItem* name = settings->findItem("ProjectSettings", 0, "name");
            windows.push_back("settings: " + (name && name->field ? name->field->GetValue() : wxString("none")));
            PropertyGuiItem* version = settings->findItem("ProjectSettings", 0, "firmwareversion");
            if (!newName.empty() && name && name->field && version && version->field)
            {
                name->field->SetValue(newName);
                version->field->SetValue(newVersion);
                DialogTestSupport::press(*settings, ProjectSettingsFrame::ID_SAVE);
                savedTo = settings->getPathLabel()->GetLabel();
            }
            return wxID_CANCEL;
        }
        if (dynamic_cast<ProjectWizard*>(dialog))
        {
            windows.push_back("wizard: " + dialog->GetTitle());
            return runWizard ? kRun : wxID_CANCEL;
        }
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
            return wxID_NONE;
        filters.push_back(files->GetWildcard());
        return answerFileChooser(files, path);
    }
};

// Every file below the folder with its size and a hash of its bytes.
std::map<std::string, std::string> filesBelow(const wxString& folder)
{
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths);
    std::map<std::string, std::string> files;
    for (const wxString& path : paths)
    {
        const std::string bytes = TempDir::readText(path);
        files[path.ToStdString()] = std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

class MainFrameProjectsTest : public SampleK5Window
{
protected:
    ~MainFrameProjectsTest() override { closeWindows(); }

    // The project-upload submenu as the menu bar holds it, found by its titles.
    wxMenu* projectMenu() const
    {
        wxMenuBar* bar = frame->GetMenuBar();
        wxMenu* menu = bar->GetMenu(bar->FindMenu("Tools"));
        for (const char* title : {"Firmware", "Audi config upload"})
        {
            wxMenu* next = nullptr;
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->GetSubMenu() && item->GetItemLabelText() == title)
                    next = item->GetSubMenu();
            if (!next)
                return nullptr;
            menu = next;
        }
        return menu;
    }
    // "Open..." and the recent projects, down to the project commands.
    std::vector<wxString> labels() const
    {
        std::vector<wxString> texts;
        for (wxMenuItem* item : projectMenu()->GetMenuItems())
        {
            if (item->IsSeparator())
                break;
            texts.push_back(item->GetItemLabelText());
        }
        return texts;
    }

    ProjectDialogs dialogs;
    TempDir projects;
};
}

TEST_F(MainFrameProjectsTest, AProjectOpenedFromTheMenuBarBecomesCurrentAndIsListed)
{
    ASSERT_TRUE(loaded && opened);
    const wxString project = projects.file("car.quorprj");
    TempDir::writeText(project, "<?xml version=\"1.0\"?>\n<QuorTuneProjectFile>\n  <ProjectSettings>\n"
                                "    <set name=\"Track car\" firmwareversion=\"1.4.0\" type=\"0\"/>\n"
                                "  </ProjectSettings>\n  <ConfigFiles/>\n</QuorTuneProjectFile>\n");
    const wxString foreign = projects.file("notes.quorprj");
    TempDir::writeText(foreign, "<Notes/>");
    ASSERT_TRUE(startedOnline(15000));
    ASSERT_NE(projectMenu(), nullptr);
    EXPECT_EQ(labels(), std::vector<wxString>{"Open..."});
    ASSERT_TRUE(EventPump::until([&] { return projectMenu()->IsEnabled(MF_AUDI_CONFIG_OPEN); }, 5000));

    // Cancelled, then a file that is no project: nothing becomes current.
    command(MF_AUDI_CONFIG_OPEN);
    dialogs.path = foreign;
    command(MF_AUDI_CONFIG_OPEN);
    EXPECT_EQ(g_projectManager->getCurrPrj(), nullptr);
    EXPECT_EQ(dialogs.filters, std::vector<wxString>(2, Project::kFileFilter));

    dialogs.path = project;
    command(MF_AUDI_CONFIG_OPEN);
    ASSERT_NE(g_projectManager->getCurrPrj(), nullptr);
    EXPECT_EQ(g_projectManager->getCurrPrj()->getName(), "Track car");
    // Opened, the project's files are offered for the upload; cancelled, nothing is sent.
    EXPECT_EQ(dialogs.fileSets, std::vector<wxString>{"Upload Config Files"});
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "Project: Track car");
    EXPECT_EQ(labels(), (std::vector<wxString>{"Open...", "Track car"}));
    const std::string recent =
        TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml");
    EXPECT_NE(recent.find(project.ToStdString()), std::string::npos) << recent;

    // The same file again is the same project; the listed entry opens it without a dialog.
    command(MF_AUDI_CONFIG_OPEN);
    EXPECT_EQ(g_projectManager->getProjects().size(), 1u);
    const size_t asked = dialogs.filters.size();
    command(g_projectManager->getCurrPrj()->getMenuId());
    EXPECT_EQ(dialogs.filters.size(), asked);
    EXPECT_EQ(labels(), (std::vector<wxString>{"Open...", "Track car"}));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameProjectsTest, TheShippedSampleProjectReachesEveryProjectWindow)
{
    ASSERT_TRUE(loaded && opened);
    const wxString sample = wxString(TestPaths::programDir()) + "/quorprojects/sample-k5-1.4.0.quorprj";
    ASSERT_TRUE(wxFileExists(sample));
    ASSERT_TRUE(startedOnline(15000));
    ASSERT_TRUE(EventPump::until([&] { return projectMenu()->IsEnabled(MF_VERIFY_PROJECT); }, 5000));
    for (int id : {MF_NEW_PROJECT, MF_CHOOSE_PROJECT, MF_VERIFY_PROJECT, MF_PROJECT_SETTINGS})
        EXPECT_NE(projectMenu()->FindItem(id), nullptr);

    // No project yet: the settings ask how to find one; the recent ones offer the shipped one.
    dialogs.noProjectAnswer = NoProjectDialog::ID_RECENT;
    command(MF_PROJECT_SETTINGS);
    EXPECT_EQ(dialogs.windows,
              (std::vector<wxString>{"no project: No project selected!", "chooser: Sample K5 1.4.0"}));
    EXPECT_EQ(g_projectManager->getCurrPrj(), nullptr);

    // Opened from the file dialog instead: current, and its one configuration file offered.
    dialogs.windows.clear();
    dialogs.noProjectAnswer = NoProjectDialog::ID_OPEN;
    dialogs.path = sample;
    command(MF_VERIFY_PROJECT);
    ASSERT_NE(g_projectManager->getCurrPrj(), nullptr);
    EXPECT_EQ(g_projectManager->getCurrPrj()->getName(), "Sample K5 1.4.0");
    EXPECT_EQ(dialogs.fileSets, std::vector<wxString>{"Verify Config Files"});
    const wxString shipped = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/config_1.4.0.quorcfg";
    ASSERT_EQ(dialogs.offered.size(), 1u);
    ASSERT_EQ(dialogs.offered[0].size(), 1u);
    EXPECT_EQ(wxFileName(dialogs.offered[0][0]).GetFullPath(), wxFileName(shipped).GetFullPath());

    // With a current project, each window shows it.
    dialogs.windows.clear();
    command(MF_PROJECT_SETTINGS);
    command(MF_CHOOSE_PROJECT);
    command(MF_NEW_PROJECT);
    EXPECT_EQ(dialogs.windows, (std::vector<wxString>{"settings: Sample K5 1.4.0", "chooser: Sample K5 1.4.0",
                                                      "wizard: New project"}));
    command(MF_VERIFY_PROJECT);
    EXPECT_EQ(dialogs.fileSets, (std::vector<wxString>(2, "Verify Config Files")));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameProjectsTest, SettingsSavedForTheShippedSampleGoToItsCopyInTheWritableTreeAndComeBack)
{
    ASSERT_TRUE(loaded && opened);
    const wxString shippedFolder = wxString(TestPaths::programDir()) + "/quorprojects";
    const wxString sample = shippedFolder + "/sample-k5-1.4.0.quorprj";
    const auto shipped = filesBelow(shippedFolder);
    ASSERT_EQ(shipped.count(sample.ToStdString()), 1u);
    const wxString copy = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "sample-k5-1.4.0.quorprj";
    ASSERT_TRUE(copy.StartsWith(writable.path())) << copy;
    ASSERT_FALSE(wxFileExists(copy));
    ASSERT_TRUE(startedOnline(15000));

    // No project yet: the settings ask for one, the sample is picked from the program's tree,
    // and a new name and firmware version are saved.
    dialogs.noProjectAnswer = NoProjectDialog::ID_OPEN;
    dialogs.path = sample;
    dialogs.newName = "Track sample";
    dialogs.newVersion = "1.4.1";
    command(MF_PROJECT_SETTINGS);
    EXPECT_EQ(dialogs.windows,
              (std::vector<wxString>{"no project: No project selected!", "settings: Sample K5 1.4.0"}));
    EXPECT_EQ(dialogs.savedTo, copy);
    EXPECT_EQ(filesBelow(shippedFolder), shipped) << "the program's tree changed";
    const std::string saved = TempDir::readText(copy);
    EXPECT_NE(saved.find("name=\"Track sample\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("firmwareversion=\"1.4.1\""), std::string::npos) << saved;
    ASSERT_NE(g_projectManager->getCurrPrj(), nullptr);
    EXPECT_EQ(g_projectManager->getCurrPrj()->getPath(), copy);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "Project: Track sample");
    // The copy's configuration line still names the shipped file of the program's tree.
    const wxArrayString active = g_projectManager->getCurrPrj()->getActiveConfigFiles();
    EXPECT_EQ(active, wxArrayString(1, "defaultfirmwareconfigs/config_1.4.0.quorcfg"));

    // Picked again from the program's tree it is the same project, edits and all.
    dialogs.newName.clear();
    dialogs.windows.clear();
    command(MF_AUDI_CONFIG_OPEN);
    EXPECT_EQ(g_projectManager->getProjects().size(), 1u);
    command(MF_PROJECT_SETTINGS);
    EXPECT_EQ(dialogs.windows, std::vector<wxString>{"settings: Track sample"});

    // The next start lists the copy with the saved values.
    ProjectManager next;
    ASSERT_EQ(next.getProjects().size(), 1u);
    EXPECT_EQ(next.getProjects()[0]->getPath(), copy);
    EXPECT_EQ(next.getProjects()[0]->getName(), "Track sample");
    EXPECT_EQ(next.getProjects()[0]->getFirmwareInfo().getVersionString(), "1.4.1");
    EXPECT_EQ(filesBelow(shippedFolder), shipped) << "the program's tree changed";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A project saved from the wizard and the shipped sample are both offered by "Select recent
// project..." of the no-project box, whose buttons show their labels whole; the saved one,
// picked there, opens and is made current.
TEST_F(MainFrameProjectsTest, TheRecentChoiceOffersASavedProjectAndTheShippedOne)
{
    ASSERT_TRUE(loaded && opened);
    ASSERT_TRUE(startedOnline(15000));
    ASSERT_TRUE(EventPump::until([&] { return projectMenu()->IsEnabled(MF_NEW_PROJECT); }, 5000));

    // Saved from the wizard, not loaded.
    const wxString saved = projects.file("hill.quorprj");
    dialogs.runWizard = true;
    dialogs.path = saved;
    bool wizardDriven = false;
    DialogTestSupport::WhenModal<ProjectWizard> wizard([&](ProjectWizard* shown) {
        DialogTestSupport::ModalGuard guard(*shown, 10000);
        SimpleFwPanel& panel = *shown->getFirmwareDialog()->getPanel();
        const std::vector<wxString> devices = comboEntries(panel.getDeviceCombo());
        if (!devices.empty())
            chooseEntry(panel.getDeviceCombo(), devices.front());
        const std::vector<wxString> versions = comboEntries(panel.getVersionCombo());
        if (!versions.empty())
            chooseEntry(panel.getVersionCombo(), versions.front());
        const std::vector<wxString> types = comboEntries(panel.getTypeCombo());
        if (!types.empty())
            chooseEntry(panel.getTypeCombo(), types.front());
        DialogTestSupport::press(*shown, ProjectWizard::ID_SELECT);
        shown->getNameField()->SetValue("Hill climb");
        wizardDriven = true;
        DialogTestSupport::press(*shown, ProjectWizard::ID_SAVE);
        if (shown->IsModal())
            shown->EndModal(wxID_CANCEL);
    });
    command(MF_NEW_PROJECT);
    ASSERT_TRUE(wizardDriven);
    ASSERT_TRUE(wxFileExists(saved)) << "the wizard saved nothing";
    EXPECT_EQ(g_projectManager->getCurrPrj(), nullptr);
    const std::string recent =
        TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml");
    EXPECT_NE(recent.find(saved.ToStdString()), std::string::npos) << recent;

    // The settings ask for a project: the box shows, its buttons whole, and its recent
    // choice lists both; the saved one is loaded.
    dialogs.windows.clear();
    dialogs.showNoProject = true;
    dialogs.chooseRow = "Hill climb";
    std::vector<wxString> narrow;
    bool boxFits = false;
    DialogTestSupport::WhenModal<NoProjectDialog> box([&](NoProjectDialog* shown) {
        DialogTestSupport::ModalGuard guard(*shown, 10000);
        EventPump::until([&] { return shown->IsShownOnScreen(); }, 5000);
        EventPump::forMs(100);
        for (int id : {NoProjectDialog::ID_OPEN, NoProjectDialog::ID_RECENT, NoProjectDialog::ID_CANCEL_BUTTON})
        {
            auto* button = wxDynamicCast(shown->FindWindow(id), wxButton);
            if (!button || button->GetSize().GetWidth() < button->GetTextExtent(button->GetLabel()).GetWidth() + 8)
                narrow.push_back(button ? button->GetLabel() : wxString::Format("button %d", id));
        }
        boxFits = shown->GetSize().GetWidth() <= 1280 && shown->GetSize().GetHeight() <= 800;
        DialogTestSupport::press(*shown, NoProjectDialog::ID_RECENT);
    });
    DialogTestSupport::WhenModal<ProjectChooserFrame> chooser([&](ProjectChooserFrame* shown) {
        DialogTestSupport::ModalGuard guard(*shown, 10000);
        DialogTestSupport::press(*shown, ProjectChooserFrame::ID_LOAD);
        if (shown->IsModal())
            shown->EndModal(wxID_CANCEL);
    });
    command(MF_PROJECT_SETTINGS);
    EXPECT_TRUE(narrow.empty()) << narrow.front();
    EXPECT_TRUE(boxFits);
    ASSERT_EQ(dialogs.windows.size(), 3u);
    EXPECT_EQ(dialogs.windows[0], "no project: No project selected!");
    EXPECT_TRUE(dialogs.windows[1].Contains(" Hill climb")) << dialogs.windows[1];
    EXPECT_TRUE(dialogs.windows[1].Contains(" Sample K5 1.4.0")) << dialogs.windows[1];
    ASSERT_NE(g_projectManager->getCurrPrj(), nullptr);
    EXPECT_EQ(g_projectManager->getCurrPrj()->getPath(), saved);
    EXPECT_EQ(dialogs.windows[2], "settings: Hill climb");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "Project: Hill climb");
    // The shipped one is listed at its copy in the writable tree, the program's tree untouched.
    const wxString copy = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "sample-k5-1.4.0.quorprj";
    EXPECT_NE(g_projectManager->findProjectByPath(copy), nullptr);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
