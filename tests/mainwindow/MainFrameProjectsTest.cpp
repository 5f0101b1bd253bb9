// The project commands of the running main window on the sample K5: "Open..." of the
// project-upload submenu asks for a project file, makes the chosen project current, shows it
// in the status bar and lists it below the entry, from where it is chosen again.
#include "gui/Project.h"
#include "gui/ProjectManager.h"
#include "projects/Unidlg2Test.h"
#include "mainwindow/MainFrameCommands.h"

#include "support/FileChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>
#include <wx/statusbr.h>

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

protected:
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<Unidlg2Test*>(dialog))
        {
            fileSets.push_back(dialog->GetTitle());
            return wxID_CANCEL;
        }
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
            return wxID_NONE;
        filters.push_back(files->GetWildcard());
        return answerFileChooser(files, path);
    }
};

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
    std::vector<wxString> labels() const
    {
        std::vector<wxString> texts;
        for (wxMenuItem* item : projectMenu()->GetMenuItems())
            texts.push_back(item->GetItemLabelText());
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
