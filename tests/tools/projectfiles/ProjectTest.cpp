/*
 * Checks how a project file is read, listed, saved and refused. Each test writes XML text into a
 * temporary folder, opens it through projectFromText and compares the items, the log or the saved
 * text with what is expected. Items are turned into plain Line values so that whole lists can be
 * compared at once. The save test feeds the listed items back with a status on each, so it depends
 * on the order in which getProjectFiles lists them. The tests that read the log install a
 * recording window only while a file is being opened.
 */
#include "tools/projectfiles/Project.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"

#include "tools/projectfiles/ProjectFixture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Holds the odd spellings the reader has to cope with. "Config" does not match the type "config",
// so Upper is never listed. Inside a Group the element's tag does not matter, so Entry and Other
// both count, while Misc directly in the section does not. The flags " +7", "01" and "2" all read
// as true. Snow leaves its flags out and so shows the defaults: not active, a file, not mandatory,
// validated.
const std::string kSections = "  <ConfigFiles>\n"
                              "    <File type=\"config\" name=\"Main\" path=\"cfg/main.quorcfg\" parent=\"Base\" "
                              "active=\"1\"/>\n"
                              "    <File type=\"Config\" name=\"Upper\" path=\"u.quorcfg\" active=\"1\"/>\n"
                              "    <Group name=\"Wet\">\n"
                              "      <Entry type=\"config\" name=\"Rain\" path=\"/abs/rain.quorcfg\" active=\" +7\" "
                              "isFile=\"0\" mandatory=\"2\" validate=\"0\"/>\n"
                              "      <Other type=\"config\" name=\"Snow\" path=\"snow.quorcfg\"/>\n"
                              "    </Group>\n"
                              "    <File type=\"config\" name=\"Spare\" path=\"spare.quorcfg\" active=\"01\"/>\n"
                              "    <Misc type=\"config\" name=\"NotALine\" path=\"x\"/>\n"
                              "  </ConfigFiles>\n"
                              "  <FirmwareFiles>\n"
                              "    <File type=\"firmware_patch\" name=\"Air file\" path=\"matfactor/a.air\" active=\"1\"/>\n"
                              "  </FirmwareFiles>\n";

// A copy of an item's values that can be compared. hasParent tells only whether the parent pointer
// is set, apart from the parent's name, because the base carries the name "Base" without having a
// parent.
struct Line
{
    std::string name, type, value, parentName, group;
    bool active, isFile, mandatory, validate, hasParent;
    bool operator==(const Line& o) const
    {
        return name == o.name && type == o.type && value == o.value && parentName == o.parentName &&
               group == o.group && active == o.active && isFile == o.isFile && mandatory == o.mandatory &&
               validate == o.validate && hasParent == o.hasParent;
    }
};

// Lets gtest print a mismatch in readable form. The five flags run together as digits in the order
// active, isFile, mandatory, validate, hasParent, so Main ends in 11011.
std::ostream& operator<<(std::ostream& out, const Line& l)
{
    return out << l.name << "/" << l.type << "/" << l.value << "/" << l.parentName << "/" << l.group << "/"
               << l.active << l.isFile << l.mandatory << l.validate << l.hasParent;
}

std::vector<Line> linesOf(const FirmwareConfigItemList& items)
{
    std::vector<Line> lines;
    for (const auto& i : items)
        lines.push_back({i->name.ToStdString(), i->type.ToStdString(), i->value.ToStdString(),
                         i->parentName.ToStdString(), i->group.ToStdString(), i->active, i->isFile, i->mandatory,
                         i->validate, i->parent != nullptr});
    return lines;
}

class ProjectTest : public ::testing::Test
{
protected:
    ProjectTest()
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(program.path());
    }
    // Two separate folders, so that a path resolved against the program's cannot pass for one
    // resolved against the project's.
    TempDir program;
    TempDir dir;
};
}

TEST_F(ProjectTest, FilesAreListedByTypeAfterTheBase)
{
    const auto project = projectFromText(dir, projectXml("1.0.73", 0, kSections));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->getName(), "car");
    EXPECT_EQ(project->getFirmwareInfo().getVersionString(), "1.0.73");

    const Line base{"Base", "base", dir.path().ToStdString(), "Base", "", true, false, true, true, false};
    wxArrayString none;
    // With no types asked for, the base still comes, alone.
    EXPECT_EQ(linesOf(project->getProjectFiles(none)), std::vector<Line>{base});

    wxArrayString types;
    for (const char* type : {"config", "header", "firmware_patch", "firmware"})
        types.Add(type);
    const FirmwareConfigItemList files = project->getProjectFiles(types);
    // The call changes its argument: "header" and "firmware" are answered by built-in entries and
    // taken out, which leaves the types that are looked up in the file's sections.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], "config");
    EXPECT_EQ(types[1], "firmware_patch");
    // The header and hex entries come right after the base, even though "firmware" was asked for
    // last. The rest follow by type and, within a type, in file order.
    const std::vector<Line> expected = {
        base,
        {"Global header", "header", "", "", "", false, true, true, true, false},
        {"Hex file", "firmware", "quor.hex", "", "", false, true, true, true, false},
        {"Main", "config", "cfg/main.quorcfg", "Base", "", true, true, false, true, true},
        {"Rain", "config", "/abs/rain.quorcfg", "", "Wet", true, false, true, false, false},
        {"Snow", "config", "snow.quorcfg", "", "Wet", false, true, false, true, false},
        {"Spare", "config", "spare.quorcfg", "", "", true, true, false, true, false},
        {"Air file", "firmware_patch", "matfactor/a.air", "", "", true, true, false, true, false},
    };
    EXPECT_EQ(linesOf(files), expected);
    // A "Base" parent resolves against the project's folder, none against the program's.
    EXPECT_EQ(files[3]->getAbsolutePath(), dir.path() + "/cfg/main.quorcfg");
    EXPECT_EQ(files[5]->getAbsolutePath(), DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "snow.quorcfg");
    // An absolute path is returned as it stands, with no folder put in front.
    EXPECT_EQ(files[4]->getAbsolutePath(), "/abs/rain.quorcfg");

    // Rain and Spare are active too, but the result holds Main alone, the first active one and the
    // only one of them with a parent.
    EXPECT_EQ(project->getActiveConfigFiles(), wxArrayString(1, dir.path() + "/cfg/main.quorcfg"));
}

TEST_F(ProjectTest, SettingsComeFromTheSettingsElementOrTheRoot)
{
    // An empty version means that the version is not compared. The spaces in " 1.0.9 " are
    // dropped, and a missing version reads as 0.0.0. In the last case a ProjectSettings element
    // without a set is present, so the root's name and type are not used in its place, and one
    // error is logged.
    const struct
    {
        std::string xml;
        std::string name, version;
        int type;
        const char* hex;
        size_t errors;
    } cases[] = {
        {projectXml("1.1.49", 1, ""), "car", "1.1.49", 1, "my_make.16x14/quor.hex", 0},
        {"<QuorTuneProjectFile name=\"old\" firmwareversion=\" 1.0.9 \" type=\"1\"/>", "old", "1.0.9", 1,
         "my_make.16x14/quor.hex", 0},
        {"<QuorTuneProjectFile name=\"old\"/>", "old", "0.0.0", 0, "quor.hex", 0},
        {"<QuorTuneProjectFile name=\"x\" type=\"2\"><ProjectSettings/></QuorTuneProjectFile>", "", "", 0, "quor.hex",
         1},
    };
    for (const auto& c : cases)
    {
        RecordingUserLogWindow log;
        UserLog::setWindow(&log, 5);
        const auto project = projectFromText(dir, c.xml);
        // The window is a local of this loop, so it is taken out of UserLog before it goes out of
        // scope, and before an assertion can leave the loop early.
        UserLog::clearWindow();
        ASSERT_TRUE(project) << c.xml;
        EXPECT_EQ(project->getName().ToStdString(), c.name);
        if (!c.version.empty())
        {
            EXPECT_EQ(project->getFirmwareInfo().getVersionString().ToStdString(), c.version);
        }
        EXPECT_EQ(project->getType(), c.type);
        wxArrayString types(1, "firmware");
        // Index 1, because the base comes first even when a single type is asked for.
        EXPECT_EQ(project->getProjectFiles(types)[1]->value, c.hex);
        EXPECT_EQ(log.countContaining("<b>Wrong project file!</b>"), c.errors) << c.xml;
        if (c.errors)
        {
            EXPECT_EQ(log.m_lines[0].first, 2);
        }
    }
    // A different root, an unclosed root and plain text all give a null project, as does a path
    // with no file.
    for (const std::string& foreign :
         {std::string("<Other/>"), std::string("<QuorTuneProjectFile>"), std::string("not xml at all")})
        EXPECT_FALSE(projectFromText(dir, foreign)) << foreign;
    EXPECT_FALSE(Project::open(dir.file("missing.quorprj")));
}

namespace
{
// Builds an item as an editor of the list would hand it over. The parent pointer and the group
// keep their defaults; only the parent's name is set.
std::unique_ptr<FirmwareConfigItem> line(const char* name, const char* type, const char* path, int status,
                                         bool active = true, const char* parent = "Base")
{
    auto item = std::make_unique<FirmwareConfigItem>();
    item->name = name;
    item->type = type;
    item->value = path;
    item->parentName = parent;
    item->active = active;
    item->status = status;
    return item;
}

// Cuts off everything up to and including the first "?>", so the text must begin with an XML
// declaration. Comparing without it leaves the writer free to spell the declaration its own way.
std::string withoutDeclaration(const std::string& text)
{
    return text.substr(text.find("?>") + 2);
}
}

TEST_F(ProjectTest, SavedEditsTouchOnlyTheirElementsAndKeepTheLayout)
{
    const std::string original = projectXml("1.0.73", 0, kSections);
    const auto project = projectFromText(dir, original);
    ASSERT_TRUE(project);
    wxArrayString types(1, "config");
    // Gives base, Main, Rain, Snow and Spare at indexes 0 to 4, and the edits below rely on these
    // places. The vector owns the items, so it must outlive the raw pointers in list.
    FirmwareConfigItemList items = project->getProjectFiles(types);
    // An unchanged list writes the file back as it was.
    std::vector<FirmwareConfigItem*> list;
    for (auto& item : items)
        list.push_back(item.get());
    ASSERT_TRUE(project->saveProject(list));
    const std::string again = TempDir::readText(project->getPath());
    EXPECT_EQ(withoutDeclaration(again), withoutDeclaration(original));

    // Changed, deleted, added behind a line and behind the base (which has no element), an
    // item named like the project, and one with an empty name.
    items[1]->status = FirmwareConfigItem::STATUS_CHANGED; // Main
    items[1]->value = "cfg/new.quorcfg";
    items[1]->active = false;
    // Deleted items stay in the list handed to saveProject: the status is what removes the
    // element, not the item's absence.
    items[2]->status = FirmwareConfigItem::STATUS_DELETED; // Rain
    items[3]->status = FirmwareConfigItem::STATUS_CHANGED; // Snow: no "active" to rewrite
    items[3]->value = "snow2.quorcfg";
    auto added = line("Added", "config", "added.quorcfg", FirmwareConfigItem::STATUS_ADDED, false);
    auto first = line("First", "config", "first.quorcfg", FirmwareConfigItem::STATUS_ADDED);
    // The settings element is also named "car". Deleting this item must not take that element
    // away, which is checked below on the saved text.
    auto car = line("car", "config", "car.quorcfg", FirmwareConfigItem::STATUS_DELETED);
    // No line in the file has an empty name, so this change has nothing to act on and must not
    // make the save fail.
    auto empty = line("", "config", "", FirmwareConfigItem::STATUS_CHANGED);
    // First stands behind the base and Added behind Main. Their order here decides their order in
    // the file, though not a place next to those neighbours.
    list = {items[0].get(), first.get(), items[1].get(), added.get(),  items[2].get(),
            items[3].get(), car.get(),   empty.get(),    items[4].get()};
    ASSERT_TRUE(project->saveProject(list));
    const std::string saved = TempDir::readText(project->getPath());
    EXPECT_NE(saved.find("<File type=\"config\" name=\"Main\" path=\"cfg/new.quorcfg\" parent=\"Base\" active=\"0\"/>"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("Rain"), std::string::npos);
    // Found without an active attribute: a change rewrites the attributes an element has and does
    // not add this one.
    EXPECT_NE(saved.find("<Other type=\"config\" name=\"Snow\" path=\"snow2.quorcfg\"/>"), std::string::npos);
    EXPECT_NE(saved.find("<set name=\"car\" firmwareversion=\"1.0.73\" type=\"0\"/>"), std::string::npos);
    // Both new lines end their section, after its last element.
    const size_t misc = saved.find("<Misc");
    const size_t firstAt = saved.find("name=\"First\"");
    const size_t addedAt = saved.find("<File type=\"config\" name=\"Added\" path=\"added.quorcfg\" parent=\"Base\" "
                                      "active=\"0\"/>");
    // Checked before the comparisons, because npos is the largest size_t and would make firstAt <
    // addedAt true for a line that is not there.
    ASSERT_NE(addedAt, std::string::npos) << saved;
    EXPECT_LT(misc, firstAt);
    EXPECT_LT(firstAt, addedAt);
    EXPECT_LT(addedAt, saved.find("</ConfigFiles>"));
    // Kept white space is not re-indented.
    EXPECT_NE(saved.find("<Group name=\"Wet\">\n      \n      <Other"), std::string::npos) << saved;
    // The shell returns 0 only when xmllint is installed; elsewhere this extra check that the
    // saved file is well formed is skipped.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    {
        EXPECT_EQ(std::system(("xmllint --noout '" + project->getPath().ToStdString() + "'").c_str()), 0);
    }

    // A file that cannot be written is reported.
    const std::string path = dir.file("x.quorprj").ToStdString();
    const auto blocked = projectFromText(dir, original, "x.quorprj");
    ASSERT_TRUE(blocked);
    // The project is already loaded, so its file can be swapped for a folder of the same name. A
    // folder cannot be opened for writing, whatever rights the test runs with.
    wxRemoveFile(path);
    wxMkdir(path);
    EXPECT_FALSE(blocked->saveFile());
}

// A project file lists a few files on short lines. One swollen to megabytes on a single line,
// or into one text of many lines or entities, is refused in a moment naming the line, before
// the XML library joins its text piece by piece; the shipped project and a valid file open.
TEST_F(ProjectTest, ASwollenLineOrTextIsRefusedAtOnceNamingItsLineAndValidFilesOpen)
{
    // Stays 64 KiB under the size limit, so that the head, the tail and the tags still fit and a
    // refusal comes from the long line or text, not from the size of the file.
    const size_t kSwollen = Project::kMaxFileBytes - 64 * 1024;
    struct Case
    {
        const char* what;
        std::string xml;
        // Empty for a file that opens.
        std::string named;
    };
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorTuneProjectFile>\n"
                             "  <ProjectSettings>\n    <set name=\"car\" firmwareversion=\"1.4.0\" type=\"0\"/>\n"
                             "  </ProjectSettings>\n";
    const std::string tail = "</QuorTuneProjectFile>\n";
    // Each round adds 10 characters, so no single line is long and only the text as a whole is.
    std::string shortLines;
    for (size_t i = 0; shortLines.size() < kSwollen; ++i)
        shortLines += "abcdefghi\n";
    // Five characters in the file stand for one in the text, so this text is far shorter once
    // parsed than it is on disk.
    std::string entities;
    while (entities.size() < kSwollen)
        entities += "&amp;";
    std::string blankLines(kSwollen, '\n');
    const std::string shipped = TempDir::readText(TestPaths::source("/resources/tree/quorprojects/sample-k5-1.4.0.quorprj"));
    const Case cases[] = {
        {"an attribute on one line",
         head + "  <ConfigFiles>\n    <File type=\"config\" name=\"" + std::string(kSwollen, 'n') +
             "\" path=\"a.quorcfg\"/>\n  </ConfigFiles>\n" + tail,
         "line 7"},
        {"a text on one line", head + "  <ConfigFiles>" + std::string(kSwollen, 't') + "</ConfigFiles>\n" + tail,
         "line 6"},
        {"a text of short lines", head + "  <ConfigFiles>\n" + shortLines + "</ConfigFiles>\n" + tail, "line 7"},
        {"blank lines", head + "  <ConfigFiles>\n" + blankLines + "</ConfigFiles>\n" + tail, "line 7"},
        {"a text of entities", head + "  <ConfigFiles>\n" + entities + "\n</ConfigFiles>\n" + tail, "line 7"},
        {"the shipped project", shipped, ""},
        {"a project with text and a long path",
         head + "  <ConfigFiles>\n    note &amp; more\n    <File type=\"config\" name=\"x\" path=\"" +
             std::string(1000, 'p') + ".quorcfg\"/>\n\n\n  </ConfigFiles>\n" + tail,
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An empty text would be refused like a broken project, so a sample that was not read is
        // caught here first.
        ASSERT_FALSE(shipped.empty());
        RecordingUserLogWindow log;
        UserLog::setWindow(&log, 5);
        const wxLongLong start = wxGetLocalTimeMillis();
        const auto project = projectFromText(dir, c.xml);
        // The span covers writing the file as well as opening it, so the limit of 1000 ms leaves
        // room for the disk.
        const wxLongLong took = wxGetLocalTimeMillis() - start;
        UserLog::clearWindow();
        EXPECT_LT(took, 1000);
        if (c.named.empty())
        {
            EXPECT_TRUE(project);
            continue;
        }
        EXPECT_FALSE(project);
        // One message per refusal. The check below leaves the case if there is none, as the
        // following lines read the first entry.
        EXPECT_EQ(log.m_lines.size(), 1u);
        if (log.m_lines.empty())
            continue;
        EXPECT_TRUE(log.m_lines[0].second.Contains(c.named)) << log.m_lines[0].second;
        // Keeps the message short, so it cannot be quoting the swollen line in full.
        EXPECT_LT(log.m_lines[0].second.length(), 400u);
    }
}
