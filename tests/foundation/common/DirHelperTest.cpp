/*
 * Checks the table of program directories and the file helpers around it. init lays out two trees,
 * one below the program directory and one for writable data, which moves elsewhere when QUORDIR_RW
 * is set; getDir then answers by number, and ensureDir and setEcuDir replace entries at run time.
 * This table is shared by the whole process, so a test that reads it calls init first, after
 * setting the environment. Further tests cover folder creation, dated file names, folder name
 * checks, and where files for the ECU and updated support files belong.
 */
#include "foundation/common/DirHelper.h"

#include "support/ForkedTogether.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
// Sets or removes QUORDIR_RW for one test and puts the old value back.
class EnvGuard
{
public:
    EnvGuard()
    {
        // The value is copied, because the pointer getenv returns may no longer hold it after a
        // later setenv.
        const char* v = std::getenv("QUORDIR_RW");
        m_had = v != nullptr;
        if (v)
            m_old = v;
    }
    // Runs on a failed ASSERT as well, since that returns from the test body while the fixture is
    // still destroyed normally.
    ~EnvGuard()
    {
        if (m_had)
            setenv("QUORDIR_RW", m_old.c_str(), 1);
        else
            unsetenv("QUORDIR_RW");
    }
    void set(const wxString& value) { setenv("QUORDIR_RW", value.utf8_str(), 1); }
    void unset() { unsetenv("QUORDIR_RW"); }

private:
    // Keeps a variable that was unset apart from one set to an empty text, so that each comes back
    // as it was.
    bool m_had = false;
    std::string m_old;
};

// One expected entry of the table: the number given to getDir and the place it should name.
struct DirCase
{
    unsigned id;
    // True when the directory moves along with QUORDIR_RW; the others stay below the program
    // directory.
    bool writable;
    const char* relative; // "" for the program directory itself
    // Whether init makes the directory on disk, and not just an entry for it.
    bool created;
};

// Numbers 20 and 21 are left out because they have no directory. Entries 1 and 12 start with the
// same folder, which init names without creating it. A read-only entry may lie inside a writable
// one, such as 15 below 3.
const DirCase kDirs[] = {
    {0, true, "graphics/cache", true},
    {1, true, "QUOR_Files", false},
    {2, false, "graphics", true},
    {3, true, "config", true},
    {4, false, "graphics/icons", true},
    {5, true, "quorprojects", true},
    {6, false, "", true},
    {7, true, "webcache", true},
    {8, false, "configlets", true},
    {9, false, "configfilters", true},
    {10, true, "config/hotkeys", true},
    {11, false, "defaultfirmwareconfigs", true},
    {12, true, "QUOR_Files", false},
    {13, true, "logs", true},
    {14, false, "help", true},
    {15, false, "config/defaultstatements", true},
    {16, true, "graphics/cache/maps", true},
    {17, true, "graphics/cache/maps/tiles", true},
    {18, false, "fonts", true},
    {19, false, "help2/htmls", true},
    {22, true, "config/fw_desc", true},
};

wxString expected(const wxString& root, const char* relative)
{
    // An empty relative path gives the root without a trailing separator, as getDir does.
    return *relative ? root + "/" + relative : root;
}
}

class DirHelperTest : public ::testing::Test
{
protected:
    TempDir program;
    TempDir writable;
    // Declared last, so it is destroyed first: the variable is restored before the temporary
    // directories are destroyed.
    EnvGuard env;
};

TEST_F(DirHelperTest, WithoutQuordirRwEverythingLiesBelowTheProgramDirectory)
{
    env.unset();
    DirHelper::init(program.path());
    for (const DirCase& c : kDirs)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DirHelper::getDir(c.id), expected(program.path(), c.relative));
        EXPECT_EQ(wxDirExists(DirHelper::getDir(c.id)), c.created);
    }
}

TEST_F(DirHelperTest, QuordirRwMovesOnlyTheWritableTree)
{
    env.set(writable.path());
    DirHelper::init(program.path());
    for (const DirCase& c : kDirs)
    {
        SCOPED_TRACE(c.id);
        const wxString root = c.writable ? writable.path() : program.path();
        EXPECT_EQ(DirHelper::getDir(c.id), expected(root, c.relative));
        EXPECT_EQ(wxDirExists(DirHelper::getDir(c.id)), c.created);
    }
    // With the trees apart, config exists in both: the hotkeys lie only in the writable one, the
    // default statements in the program's.
    EXPECT_FALSE(wxDirExists(program.file("config/hotkeys")));
    EXPECT_TRUE(wxDirExists(program.file("config/defaultstatements")));
}

TEST_F(DirHelperTest, EmptyQuordirRwCountsAsUnset)
{
    env.set("");
    DirHelper::init(program.path());
    EXPECT_EQ(DirHelper::getDir(3), program.file("config"));
    EXPECT_EQ(DirHelper::getDir(13), program.file("logs"));
}

TEST_F(DirHelperTest, RelativeQuordirRwIsTakenFromTheCurrentDirectoryAtStart)
{
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(writable.path()));
    env.set("rw");
    DirHelper::init(program.path());
    // Going back before the checks shows that the relative value was resolved during init.
    // Resolved later, it would point below the old directory.
    wxSetWorkingDirectory(cwd);
    EXPECT_EQ(DirHelper::getDir(3), writable.file("rw/config"));
    EXPECT_TRUE(wxDirExists(writable.file("rw/config")));
}

TEST_F(DirHelperTest, SeparatorAndUnknownIds)
{
    env.unset();
    DirHelper::init(program.path());
    EXPECT_EQ(DirHelper::getSeparator(), "/");
    EXPECT_EQ(DirHelper::getDir(3, true), program.file("config/"));
    EXPECT_FALSE(DirHelper::getDir(3, true).EndsWith("//"));
    for (unsigned id : {20u, 21u, 23u, 999u})
    {
        EXPECT_EQ(DirHelper::getDir(id), "");
        // An unknown number stays empty even with the separator asked for; a lone "/" would name
        // the root of the file system.
        EXPECT_EQ(DirHelper::getDir(id, true), "");
    }
}

TEST_F(DirHelperTest, InitAgainUndoesRunTimeChanges)
{
    env.unset();
    DirHelper::init(program.path());
    // Entry 12 is the root for ECU folders; ensureDir puts another directory in its place until
    // the next init.
    DirHelper::ensureDir(12, writable.path());
    EXPECT_EQ(DirHelper::getDir(12), writable.path());
    DirHelper::init(program.path());
    EXPECT_EQ(DirHelper::getDir(12), program.file("QUOR_Files"));
}

TEST_F(DirHelperTest, EnsureDirRegistersOnlyDirectoriesThatExistOrCanBeMade)
{
    env.unset();
    DirHelper::init(program.path());
    DirHelper::ensureDir(12, writable.file("ecus"));
    EXPECT_EQ(DirHelper::getDir(12), writable.file("ecus"));
    EXPECT_TRUE(wxDirExists(writable.file("ecus")));
    // Two missing levels: only one level is created, so nothing changes.
    DirHelper::ensureDir(12, writable.file("a/b"));
    EXPECT_EQ(DirHelper::getDir(12), writable.file("ecus"));
}

TEST_F(DirHelperTest, SetEcuDirPointsAtNameDashSerialInsideTheEcuRoot)
{
    env.unset();
    DirHelper::init(program.path());
    DirHelper::ensureDir(12, writable.path());
    DirHelper::setEcuDir("1234", "Track car");
    // The folder is the name, a dash and the serial, created inside entry 12 and registered as
    // entry 1. The root therefore has to be set before the call.
    EXPECT_EQ(DirHelper::getDir(1), writable.file("Track car-1234"));
    EXPECT_TRUE(wxDirExists(writable.file("Track car-1234")));
}

// An empty entry would come back as "/" with the separator: files of the ECU at the root.
TEST_F(DirHelperTest, SetEcuDirWithoutANameOrASerialKeepsTheEcuFolder)
{
    env.unset();
    DirHelper::init(program.path());
    DirHelper::ensureDir(12, writable.path());
    struct Case
    {
        const char* serial;
        const char* name;
    };
    const Case cases[] = {{"", "Other"}, {"77", ""}, {"", ""}};
    // The folder init laid out, and one chosen for an ECU.
    for (bool chosen : {false, true})
    {
        // The order of the two passes matters, as the first needs the folder exactly as init left
        // it.
        if (chosen)
            DirHelper::setEcuDir("1234", "Track car");
        const wxString before = DirHelper::getDir(1);
        // Without this, an entry that was empty from the start would pass the comparisons below.
        ASSERT_FALSE(before.empty());
        for (const Case& c : cases)
        {
            SCOPED_TRACE(wxString::Format("chosen=%d serial='%s' name='%s'", chosen, c.serial, c.name));
            DirHelper::setEcuDir(c.serial, c.name);
            EXPECT_EQ(DirHelper::getDir(1), before);
            EXPECT_EQ(DirHelper::getDir(1, true), before + "/");
        }
    }
}

TEST_F(DirHelperTest, SetEcuDirRefusesNamesThatLeaveTheEcuRoot)
{
    env.unset();
    DirHelper::init(program.path());
    // The root is one level below the temporary directory, so that "../escape" with serial 1 would
    // land at escape-1 in a place the test can look at.
    DirHelper::ensureDir(12, writable.file("root"));
    DirHelper::setEcuDir("1", "car");
    const wxString before = DirHelper::getDir(1);
    // The serial ends up in the folder name too, so separators in it are refused just as in the
    // name. The backslash is refused even though it is an ordinary character in a POSIX path.
    for (const char* serial : {"../../etc", "a/b", "..\\x"})
    {
        DirHelper::setEcuDir(serial, "car");
        EXPECT_EQ(DirHelper::getDir(1), before) << serial;
    }
    DirHelper::setEcuDir("1", "../escape");
    EXPECT_EQ(DirHelper::getDir(1), before);
    EXPECT_FALSE(wxDirExists(writable.file("escape-1")));
}

TEST_F(DirHelperTest, MakeDirAnswersFalseOnlyForAnExistingDirectory)
{
    EXPECT_FALSE(DirHelper::makeDir(program.path()));
    EXPECT_TRUE(DirHelper::makeDir(program.file("new")));
    EXPECT_TRUE(wxDirExists(program.file("new")));
    // True does not mean that the directory was made: with the parent missing nothing is created
    // and the answer is still true. A caller who needs the directory has to check for it.
    EXPECT_TRUE(DirHelper::makeDir(program.file("missing/parent")));
    EXPECT_FALSE(wxDirExists(program.file("missing/parent")));
}

TEST_F(DirHelperTest, MakePathCreatesEveryLevel)
{
    DirHelper::makePath(program.file("a/b/c/"));
    EXPECT_TRUE(wxDirExists(program.file("a/b/c")));
    // An empty path and a bare name without a separator create nothing.
    DirHelper::makePath("");
    DirHelper::makePath("single");
    EXPECT_FALSE(wxDirExists("single"));
}

TEST_F(DirHelperTest, MakePathMakesWhatIsMissingAndLogsOnceWhatCannotBeMade)
{
    ASSERT_TRUE(wxMkdir(program.file("existing")));
    // A plain file stands where a folder is needed, which is what makes the last two cases fail.
    TempDir::writeText(program.file("plain"), "x");
    struct Case
    {
        const char* path;
        bool made;
        const char* logged; // the one error line after "cannot create folder ", @ for the directory; "" for none
    };
    const Case cases[] = {
        {"existing", true, ""},
        {"nested/new/tree", true, ""},
        {"trailing/separator/", true, ""},
        {"plain/sub/deeper", false, "'@/plain/sub/deeper' at '@/plain': File exists"},
        {"plain", false, "'@/plain': File exists"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        LogCapture capture;
        const wxString path = program.file(c.path);
        EXPECT_EQ(DirHelper::makePath(path), c.made);
        EXPECT_EQ(wxDirExists(path), c.made);
        if (!*c.logged)
        {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
            continue;
        }
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, wxLOG_Error);
        // For a deeper path the line names both the folder that was wanted and the level that
        // stopped it: plain/sub/deeper fails at plain.
        wxString line = wxString("DirHelper: cannot create folder ") + c.logged;
        line.Replace("@", program.path());
        EXPECT_EQ(capture.lines()[0].text.ToStdString(), line.ToStdString());
    }
}

// Copies of the program started together lay out the same tree at the same moment: each one
// must find its tree made, whoever made a level, and none may report an error.
TEST_F(DirHelperTest, ProcessesMakingOneTreeTogetherAllSucceedWithoutAnError)
{
    // Repeated, because the processes do not collide on every run. A fresh tree per round means
    // that its levels are missing again.
    for (int round = 0; round < 20; ++round)
    {
        const wxString tree = writable.file(wxString::Format("r%d/config/hotkeys/a/b/c/d", round));
        const std::vector<int> statuses = runForkedTogether(
            6,
            [&] {
                LogCapture capture;
                // Both parts count: the call must report success, and the tree must be there when
                // it returns.
                const bool made = DirHelper::makePath(tree) && wxDirExists(tree);
                return !made ? 1 : capture.lines().empty() ? 0 : 2;
            },
            std::chrono::seconds(10));
        ASSERT_EQ(statuses.size(), 6u) << "fork failed";
        // 1: the tree was not there afterwards; 2: something was logged; -1: hung or crashed.
        for (int status : statuses)
            EXPECT_EQ(status, 0) << "round " << round;
    }
}

TEST_F(DirHelperTest, DatedFileNamesCountUpWhileTheNameIsTaken)
{
    const wxString dir = program.path() + "/";
    // The folder part of the given name is dropped and only log.csv is used. The first flag adds
    // the time and the second the date.
    const wxString first = DirHelper::makeDatedFileName("ignored/log.csv", dir, true, true);
    wxString name = first.Mid(dir.length());
    // log-YYYY.MM.DD-HH.MM.SS.csv
    ASSERT_EQ(name.length(), wxString("log-2011.05.27-10.11.12.csv").length()) << name;
    EXPECT_TRUE(name.StartsWith("log-"));
    EXPECT_TRUE(name.EndsWith(".csv"));
    // After the four characters of "log-" the year fills 4 to 7, so the first dot is at 8; month
    // and day end at 13, and the dash before the time is at 14.
    EXPECT_EQ(name[8], '.');
    EXPECT_EQ(name[14], '-');

    // A name counts as taken once its file exists, so the file has to be written before asking
    // again.
    TempDir::writeText(first, "x");
    const wxString stem = first.BeforeLast('.');
    const wxString second = DirHelper::makeDatedFileName("log.csv", dir, true, true);
    EXPECT_NE(second, first);
    EXPECT_FALSE(wxFileExists(second));
    // Within the same second the counter starts at 0.
    if (second.StartsWith(stem))
    {
        EXPECT_EQ(second, stem + "-0.csv");
    }

    const wxString plain = DirHelper::makeDatedFileName("notes", dir, false, false);
    EXPECT_EQ(plain, dir + "notes");
    TempDir::writeText(plain, "x");
    // Without date and time the counter is the only difference: notes, then notes-0, then notes-1.
    EXPECT_EQ(DirHelper::makeDatedFileName("notes", dir, false, false), dir + "notes-0");
    TempDir::writeText(dir + "notes-0", "x");
    EXPECT_EQ(DirHelper::makeDatedFileName("notes", dir, false, false), dir + "notes-1");

    const wxString dateOnly = DirHelper::makeDatedFileName("day.txt", dir, false, true);
    EXPECT_EQ(dateOnly.Mid(dir.length()).length(), wxString("day-2011.05.27.txt").length());
}

TEST_F(DirHelperTest, SvnChecks)
{
    env.unset();
    DirHelper::init(program.path());
    EXPECT_FALSE(DirHelper::isSvnCheckout());
    // The checkout test looks for a .svn folder in the program directory, at the time of the call.
    ASSERT_TRUE(wxMkdir(program.file(".svn")));
    EXPECT_TRUE(DirHelper::hasSvnFolder(program.path()));
    EXPECT_TRUE(DirHelper::isSvnCheckout());

    TempDir::writeText(program.file("tracked.txt"), "x");
    TempDir::writeText(program.file("loose.txt"), "x");
    DirHelper::makePath(program.file(".svn/text-base"));
    // A file counts as tracked when .svn/text-base beside it holds its name with .svn-base added;
    // lying in a checkout is not enough, as loose.txt shows.
    TempDir::writeText(program.file(".svn/text-base/tracked.txt.svn-base"), "x");
    EXPECT_TRUE(DirHelper::isUnderSvn(program.file("tracked.txt")));
    EXPECT_FALSE(DirHelper::isUnderSvn(program.file("loose.txt")));
    EXPECT_FALSE(DirHelper::isUnderSvn(writable.file("tracked.txt")));
}

TEST(DirHelperFolderNameTest, OnlyNamesOfOnePlainFolderPass)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // Dots are refused only where they make up the whole name as "." or "..", so "..-1234" passes.
    // Separators of either kind and control characters are refused anywhere in the name.
    const Case cases[] = {
        {"Track car-1234", true}, {"v1.2-R77", true}, {"..-1234", true}, {".hidden", true},
        {"", false},        {".", false},         {"..", false},      {"a/b", false},
        {"../x", false},    {"a\\b", false},      {"tab\there", false}, {"line\nbreak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirHelper::isSafeFolderName(c.name), c.safe) << c.name;
    // Put together from parts because a name from the table, being a C string, would end at the
    // zero character.
    EXPECT_FALSE(DirHelper::isSafeFolderName(wxString("nul") + wxUniChar(0) + "x"));
    // What the toolkit reads from F4 90 8D 9D: one value past U+10FFFF, which no path holds.
    EXPECT_FALSE(DirHelper::isSafeFolderName(wxString::FromUTF8("#firmware_\xF4\x90\x8D\x9D" "el_1")));
    // Half of a surrogate pair is no character by itself.
    EXPECT_FALSE(DirHelper::isSafeFolderName(wxString("k5_") + wxUniChar(0xD800)));
}

TEST_F(DirHelperTest, TheProgramTreeIsWhatLiesOutsideTheWritableTree)
{
    // Apart, as an installed program has them; and one tree, as a developer's build has it.
    struct Case
    {
        bool apart;
        const char* path; // below the program directory unless it starts with "rw:"
        bool inProgram;
    };
    // With the trees apart, whatever lies below the program directory belongs to the program,
    // QUOR_Files included. In one tree only the read-only directories do, even default statements
    // inside the writable config. Paths with ".." are judged by where they lead:
    // defaultfirmwareconfigs/../QUOR_Files is writable.
    const Case cases[] = {
        {true, "", true},
        {true, "defaultfirmwareconfigs/config_1.4.00.quorcfg", true},
        {true, "QUOR_Files/x.quorcfg", true},
        {true, "defaultfirmwareconfigs/../graphics", true},
        {true, "rw:", false},
        {true, "rw:QUOR_Files/x.quorcfg", false},
        {false, "defaultfirmwareconfigs", true},
        {false, "defaultfirmwareconfigs/", true},
        {false, "defaultfirmwareconfigs/sub/config.quorcfg", true},
        {false, "config/defaultstatements/a.txt", true},
        {false, "QUOR_Files/x.quorcfg", false},
        {false, "config/gui.cfg", false},
        {false, "", false},
        {false, "defaultfirmwareconfigs/../QUOR_Files", false},
    };
    for (const Case& c : cases)
    {
        if (c.apart)
            env.set(writable.path());
        else
            env.unset();
        // init comes after the change to the environment, which it reads to place the writable
        // tree.
        DirHelper::init(program.path());
        const wxString text = wxString::FromUTF8(c.path);
        const wxString path = text.StartsWith("rw:") ? writable.file(text.Mid(3)) : program.file(text);
        EXPECT_EQ(DirHelper::isInProgramTree(path), c.inProgram) << c.path << " apart " << c.apart;
    }
    EXPECT_FALSE(DirHelper::isInProgramTree(""));
}

TEST_F(DirHelperTest, TheWritableTreeInsideTheProgramDirectoryIsStillWritable)
{
    env.set(program.file("rw"));
    DirHelper::init(program.path());
    EXPECT_FALSE(DirHelper::isInProgramTree(program.file("rw/QUOR_Files")));
    // rwx merely begins with the same letters as rw; the comparison has to stop at a whole folder
    // name.
    EXPECT_TRUE(DirHelper::isInProgramTree(program.file("rwx")));
    EXPECT_TRUE(DirHelper::isInProgramTree(program.file("defaultfirmwareconfigs")));
}

TEST_F(DirHelperTest, FilesForTheEcuNeverGoIntoTheProgramTree)
{
    env.set(writable.path());
    DirHelper::init(program.path());
    EXPECT_EQ(DirHelper::getEcuSaveDir(), writable.file("QUOR_Files"));
    EXPECT_EQ(DirHelper::getEcuSaveDir(true), writable.file("QUOR_Files/"));

    // A shipped configuration opened: the working folder follows it, the saves do not.
    const wxString shipped = DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS);
    DirHelper::ensureDir(DirHelper::DIR_ECU, shipped);
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU), shipped);
    // The save folder is the last ECU folder outside the program tree, so opening a shipped
    // configuration leaves it unchanged.
    EXPECT_EQ(DirHelper::getEcuSaveDir(), writable.file("QUOR_Files"));

    // The ECU's own folder, then a folder of the user's: each takes the saves in turn.
    DirHelper::ensureDir(DirHelper::DIR_ECU_ROOT, writable.path());
    DirHelper::setEcuDir("1234", "Track car");
    EXPECT_EQ(DirHelper::getEcuSaveDir(), writable.file("Track car-1234"));
    DirHelper::ensureDir(DirHelper::DIR_ECU, shipped);
    // The shipped folder is passed over again, and the saves stay with the folder chosen for the
    // ECU instead of falling back to QUOR_Files.
    EXPECT_EQ(DirHelper::getEcuSaveDir(), writable.file("Track car-1234"));
    TempDir elsewhere;
    DirHelper::ensureDir(DirHelper::DIR_ECU, elsewhere.path());
    EXPECT_EQ(DirHelper::getEcuSaveDir(), elsewhere.path());
}

// The support-file updater writes into the writable tree; a shipped file is read from there
// once it has an updated copy, and only then.
TEST_F(DirHelperTest, AShippedFileIsReadFromItsUpdatedCopyWhenThereIsOne)
{
    env.set(writable.path());
    DirHelper::init(program.path());
    EXPECT_EQ(DirHelper::getUpdatesDir(), writable.file("updates"));
    EXPECT_EQ(DirHelper::getUpdatesDir(true), writable.file("updates") + "/");
    for (const char* shipped : {"config/GDDesc.xml", "preferences/preferences.xml"})
    {
        // preferences is not among the directories init creates, so the parent folder is made
        // before the file is written.
        ASSERT_TRUE(DirHelper::makePath(wxFileName(program.file(shipped)).GetPath()));
        TempDir::writeText(program.file(shipped), "shipped");
    }
    ASSERT_TRUE(DirHelper::makePath(writable.file("updates/config")));
    TempDir::writeText(writable.file("updates/config/GDDesc.xml"), "updated");
    // Same relative path, but in the user's own config and not below updates, so it must not be
    // taken for an updated copy.
    TempDir::writeText(writable.file("config/GDDesc.xml"), "the user's");
    const wxString updated = writable.file("updates/config/GDDesc.xml");
    const struct
    {
        wxString path;
        wxString read;
    } cases[] = {
        {program.file("config/GDDesc.xml"), updated},
        {program.file("config/../config/GDDesc.xml"), updated},
        // No update of it: the shipped one.
        {program.file("preferences/preferences.xml"), program.file("preferences/preferences.xml")},
        // A folder of the updates is no file to read.
        {program.file("config"), program.file("config")},
        // Not of the program folder, or the copy itself.
        {writable.file("config/GDDesc.xml"), writable.file("config/GDDesc.xml")},
        {updated, updated},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The path is brought to its plain form first, so config/../config/GDDesc.xml finds the
        // same copy. A path that is already the updated copy comes back unchanged.
        EXPECT_EQ(DirHelper::updatedFile(c.path), c.read);
    }
}
