/*
 * Runs ProjectManager against real project files in temporary folders and checks both what it
 * returns and what it leaves on disk. Two fixtures aim DirHelper at those folders, one with a
 * single tree and one with a program tree beside a writable tree, so the QUORDIR_RW variable has
 * to be settled before a test asks for a path. A manager reads the recent list as it is
 * constructed, so a test writes that list first and builds the manager afterwards. Lookups hand
 * out raw pointers to projects that the manager owns, and these are used only while it lives.
 */
#include "tools/projectfiles/ProjectManager.h"

#include "foundation/common/DirHelper.h"
#include "tools/projectfiles/Project.h"

#include "tools/projectfiles/ProjectFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace
{
// A writable tree with three project files and no recent list yet.
class ProjectManagerTest : public ::testing::Test
{
protected:
    // The variable is cleared first, so that a value from the shell running the tests cannot move
    // the config folder out of root. The config folder is made by hand because the recent list is
    // written straight into it.
    ProjectManagerTest()
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(root.path());
        wxMkdir(DirHelper::getDir(DirHelper::DIR_CONFIG));
        for (const char* name : {"a", "b", "c"})
            TempDir::writeText(projects.file(wxString(name) + ".quorprj"),
                               "<QuorTuneProjectFile><ProjectSettings><set name=\"" + std::string(name) +
                                   "\"/></ProjectSettings></QuorTuneProjectFile>");
        // This one has its name on the root element and no ProjectSettings, which sets it apart
        // from a, b and c when the recent list is read.
        TempDir::writeText(projects.file("old.quorprj"), "<QuorTuneProjectFile name=\"old\"/>");
    }

    // The second argument asks for a path ending in a separator, since the file name is appended
    // directly.
    wxString recent() const { return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml"; }
    // Takes names without their extension and keeps order and repeats. A name with no file behind
    // it still gets an entry, which is how a stale path comes into the list.
    void writeRecent(const std::vector<std::string>& names) const
    {
        std::string text = "<?xml version=\"1.0\"?>\n<RecentProjects>\n";
        for (const std::string& name : names)
            text += "  <File path=\"" + projects.file(name + ".quorprj").ToStdString() + "\"/>\n";
        TempDir::writeText(recent(), text + "</RecentProjects>\n");
    }
    static std::vector<std::string> names(const ProjectManager& manager)
    {
        std::vector<std::string> result;
        for (const auto& project : manager.getProjects())
            result.push_back(project->getName().ToStdString());
        return result;
    }

    // Members are constructed before the constructor body runs, so both folders exist by the time
    // it fills them.
    TempDir root;
    TempDir projects;
};
}

TEST_F(ProjectManagerTest, TheRecentListIsReadAtTheStartAndWrittenCurrentFirst)
{
    {
        ProjectManager manager;
        EXPECT_TRUE(manager.getProjects().empty());
        // Making nothing current on an empty list must not create the recent file.
        manager.SetCurrPrj(nullptr);
        EXPECT_FALSE(wxFileExists(recent()));
        Project* a = manager.addProject(projects.file("a.quorprj"));
        ASSERT_TRUE(a);
        manager.SetCurrPrj(a);
        // Read while the manager is still alive: SetCurrPrj writes the list itself and does not
        // leave it to the destructor.
        const std::string written = TempDir::readText(recent());
        EXPECT_NE(written.find("<RecentProjects>\n <File path=\""), std::string::npos) << written;
    }
    // A project named only on its root is skipped at the start, though it opens when added;
    // one path twice gives two projects, both written back.
    writeRecent({"a", "old", "b", "c", "c", "missing"});
    ProjectManager manager;
    // Six entries become four: "old" and "missing" drop out, and the repeated c stays twice.
    EXPECT_EQ(names(manager), (std::vector<std::string>{"a", "b", "c", "c"}));
    // With two projects on one path the lookup gives the first, at index 2.
    EXPECT_EQ(manager.findProjectByPath(projects.file("c.quorprj")), manager.getProjects()[2].get());
    Project* old = manager.addProject(projects.file("old.quorprj"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->getName(), "old");
    // A failed add returns null and leaves no trace, as the five names checked below show.
    EXPECT_FALSE(manager.addProject(projects.file("missing.quorprj")));

    // The chosen project moves to the front and the others keep their order: a, b, c, c, old
    // becomes c, a, b, c, old.
    manager.SetCurrPrj(manager.getProjects()[2].get());
    EXPECT_EQ(names(manager), (std::vector<std::string>{"c", "a", "b", "c", "old"}));
    EXPECT_EQ(manager.getCurrPrj()->getName(), "c");
    const std::string written = TempDir::readText(recent());
    std::vector<std::string> order;
    // The marker path=" is 6 characters long, so a value starts at at + 6 and runs to the next
    // quote. For path="x" found at 0, the value starts at 6, the quote is at 7 and the length is 7
    // - 0 - 6 = 1.
    for (size_t at = written.find("path=\""); at != std::string::npos; at = written.find("path=\"", at + 1))
        order.push_back(written.substr(at + 6, written.find('"', at + 6) - at - 6));
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], projects.file("c.quorprj").ToStdString());
    EXPECT_EQ(order[4], projects.file("old.quorprj").ToStdString());

    // A foreign or broken recent list leaves the list empty.
    for (const char* text : {"<Other><File path=\"x\"/></Other>", "<RecentProjects>"})
    {
        TempDir::writeText(recent(), text);
        // A new manager for each text, because the list is read on construction.
        EXPECT_TRUE(ProjectManager().getProjects().empty()) << text;
    }
}

TEST_F(ProjectManagerTest, LookupsStatusAndMenus)
{
    ProjectManager manager;
    Project* a = manager.addProject(projects.file("a.quorprj"));
    Project* b = manager.addProject(projects.file("b.quorprj"));
    ASSERT_TRUE(a && b);
    b->setMenuId(7001);
    // Starts at 0 so that the 1 expected below can only have been written by the lookup.
    size_t index = 0;
    EXPECT_EQ(manager.findProjectByMenuId(7001, &index), b);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(manager.findProjectByName("a"), a);
    // Names and paths are both matched with regard to case.
    EXPECT_FALSE(manager.findProjectByName("A"));
    EXPECT_FALSE(manager.findProjectByPath(projects.file("A.quorprj")));
    EXPECT_TRUE(manager.moveProject(b, 0));
    EXPECT_EQ(manager.getProjects()[0].get(), b);
    // The index is the place the new project takes: c goes in at 1 between b and a.
    EXPECT_TRUE(manager.insertProject(projects.file("c.quorprj"), 1));
    EXPECT_EQ(names(manager), (std::vector<std::string>{"b", "c", "a"}));
    // A file that does not open is refused, whatever the index.
    EXPECT_FALSE(manager.insertProject(projects.file("missing.quorprj"), 0));

    wxFrame frame(nullptr, wxID_ANY, "projects");
    wxStatusBar* bar = frame.CreateStatusBar(3);
    wxMenu menu;
    menu.Append(5001, "Upload");
    menu.Append(5002, "Verify");
    // The manager is given plain pointers to the bar and the menu, so the frame and the menu must
    // stay alive for the calls below.
    manager.m_statusBar = bar;
    // 5999 is not in the menu, so an id without an item has to be passed over.
    manager.m_projectMenus.push_back({&menu, {5001, 5002, 5999}});
    manager.showCurrentProject();
    manager.enableProjectMenus();
    // Field 2 is the last of the three. Adding and inserting projects has made none of them
    // current.
    EXPECT_EQ(bar->GetStatusText(2), "Project: none");
    EXPECT_FALSE(menu.IsEnabled(5001));
    manager.SetCurrPrj(a);
    manager.showCurrentProject();
    manager.enableProjectMenus();
    EXPECT_EQ(bar->GetStatusText(2), "Project: a");
    EXPECT_TRUE(menu.IsEnabled(5001) && menu.IsEnabled(5002));
    // A bar of fewer fields is left alone.
    wxFrame small(nullptr, wxID_ANY, "one field");
    manager.m_statusBar = small.CreateStatusBar(1);
    manager.showCurrentProject();
    EXPECT_EQ(manager.m_statusBar->GetStatusText(0), "");
}

TEST_F(ProjectManagerTest, LandedCallersGetTheBaseFirst)
{
    const auto project =
        projectFromText(projects, projectXml("1.1.52", 1,
                                             "  <FirmwareFiles>\n    <File type=\"firmware_patch\" name=\"Coolant file\" "
                                             "path=\"coolantfactor/c.clt\" active=\"1\"/>\n  </FirmwareFiles>\n"));
    ASSERT_TRUE(project);
    // The list is const here, while Project::getProjectFiles takes types out of the list it is
    // given. The size check below shows that the caller's list stays whole.
    const wxArrayString types(1, "firmware");
    const FirmwareConfigItemList hex = ProjectManager::getProjectFiles(project.get(), types);
    ASSERT_EQ(hex.size(), 2u);
    EXPECT_EQ(hex[0]->type, "base");
    // The folder in front of the hex file goes with type 1; a project of type 0 gives plain
    // quor.hex.
    EXPECT_EQ(hex[1]->value, "my_make.16x14/quor.hex");
    EXPECT_EQ(types.size(), 1u);
    const FirmwareConfigItemList patches =
        ProjectManager::getProjectFiles(project.get(), wxArrayString(1, "firmware_patch"));
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[1]->name, "Coolant file");
    // Without a project the list is empty and does not even hold the base.
    EXPECT_TRUE(ProjectManager::getProjectFiles(nullptr, types).empty());
}

namespace
{
// A program tree of its own, read only for the program, beside a writable tree.
class ProjectWorkingPathTest : public ::testing::Test
{
protected:
    ProjectWorkingPathTest()
    {
        // Set before init, so that the writable tree is a different folder from the program's.
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(program.path());
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run later.
    ~ProjectWorkingPathTest() override { wxUnsetEnv("QUORDIR_RW"); }

    static std::string project(const std::string& name)
    {
        return "<QuorTuneProjectFile>\n  <ProjectSettings><set name=\"" + name +
               "\"/></ProjectSettings>\n</QuorTuneProjectFile>\n";
    }
    wxString copyOf(const wxString& relative) const
    {
        return DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + relative;
    }

    TempDir program;
    TempDir writable;
};
}

TEST_F(ProjectWorkingPathTest, AShippedProjectIsWorkedOnAsItsCopyInTheWritableTree)
{
    // Checked first, since otherwise the copies would not land in the writable tree and the cases
    // below would prove nothing.
    ASSERT_TRUE(DirHelper::getDir(DirHelper::DIR_PROJECTS).StartsWith(writable.path()));
    // Below the shipped projects folder the relative path is kept, so cars/b.quorprj stays in
    // cars. From elsewhere in the program's tree only the file name is kept.
    const struct
    {
        const char* what;
        wxString shipped;
        wxString copy;
    } cases[] = {
        {"in the shipped projects folder", "quorprojects/a.quorprj", "a.quorprj"},
        {"in a folder of it", "quorprojects/cars/b.quorprj", "cars/b.quorprj"},
        {"elsewhere in the program's tree", "defaultfirmwareconfigs/c.quorprj", "c.quorprj"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString shipped = program.file(c.shipped);
        wxFileName::Mkdir(wxFileName(shipped).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(shipped, project(c.what));
        // workingPath makes the copy as well as naming it, which is why the copy can be read on
        // the next line.
        EXPECT_EQ(ProjectManager::workingPath(shipped), copyOf(c.copy));
        EXPECT_EQ(TempDir::readText(copyOf(c.copy)), project(c.what));
        const std::unique_ptr<Project> opened = ProjectManager::getProject(shipped);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->getPath(), copyOf(c.copy));
    }

    // The copy holds the user's edits from then on: it is not made again.
    TempDir::writeText(copyOf("a.quorprj"), project("edited"));
    EXPECT_EQ(ProjectManager::workingPath(program.file("quorprojects/a.quorprj")), copyOf("a.quorprj"));
    EXPECT_EQ(ProjectManager::getProject(program.file("quorprojects/a.quorprj"))->getName(), "edited");
    EXPECT_EQ(TempDir::readText(program.file("quorprojects/a.quorprj")), project("in the shipped projects folder"));

    // A project of the writable tree, and a shipped file that is no project, stay where they are.
    const wxString own = writable.file("mine.quorprj");
    TempDir::writeText(own, project("mine"));
    EXPECT_EQ(ProjectManager::workingPath(own), own);
    const wxString notes = program.file("quorprojects/notes.quorprj");
    TempDir::writeText(notes, "<Notes/>");
    // The root element decides, not the extension: the path comes back unchanged and no copy is
    // made.
    EXPECT_EQ(ProjectManager::workingPath(notes), notes);
    EXPECT_FALSE(wxFileExists(copyOf("notes.quorprj")));
    EXPECT_FALSE(ProjectManager::getProject(notes));

    // Where no copy can be made (a file stands where its folder goes), nothing opens.
    const wxString blocked = program.file("quorprojects/blocked/d.quorprj");
    wxFileName::Mkdir(wxFileName(blocked).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TempDir::writeText(blocked, project("d"));
    // A plain file named "blocked" takes the place of the folder that blocked/d.quorprj needs.
    TempDir::writeText(copyOf("blocked"), "a file");
    // An empty path reports the failure. The shipped path is not handed back, so edits cannot end
    // up in the program's tree.
    EXPECT_EQ(ProjectManager::workingPath(blocked), wxString());
    EXPECT_FALSE(ProjectManager::getProject(blocked));
}
