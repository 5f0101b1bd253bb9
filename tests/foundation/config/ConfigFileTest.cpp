/*
 * Checks the settings store on real files in temporary folders: typed reads and writes, group
 * paths, saving, and what happens to files that are damaged, locked, linked or shared with another
 * copy. A ConfigFile reads its file when it is built, creating it if missing, and then works in
 * memory until save or writeToGroup writes it out. Tests therefore compare the file's text with
 * what the object returns, since the two may differ on purpose. Many cases turn on one rule: a
 * save that brings no change must not touch the user's text.
 */
#include "foundation/config/ConfigFile.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/ConfigMgrMainGui.h"
#include "foundation/config/MainGuiConfig.h"
#include "support/ForkedTogether.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::string fixture(const char* name)
{
    return TempDir::readText(wxString(TestPaths::dataDir()) + "/config/" + name);
}

// Names of the entries directly in the current group, in the order the store gives them. The index
// carries the position from one call to the next, so it must not be changed in between; an empty
// group gives an empty list.
std::vector<wxString> entriesOf(const ConfigFile& file)
{
    std::vector<wxString> names;
    wxString name;
    long index = 0;
    for (bool more = file.getFirstEntry(name, index); more; more = file.getNextEntry(name, index))
        names.push_back(name);
    return names;
}
}

TEST(ConfigFileTest, MissingFileIsCreatedEmptyAndStaysEmptyUntilSave)
{
    TempDir dir;
    const wxString path = dir.file("new.cfg");
    {
        ConfigFile file(path);
        EXPECT_TRUE(wxFileExists(path));
        EXPECT_EQ(file.read("port", "COM2"), "COM2");
        EXPECT_EQ(file.read("timeout", 10L), 10);
        // Held in memory only: the object goes out of scope without a save, so the file made at
        // construction must still be empty.
        file.write("port", "COM5");
    }
    EXPECT_EQ(TempDir::readText(path), "");
}

TEST(ConfigFileTest, ProgramSettingsRoundTripUnchanged)
{
    for (const char* name : {"k5gui.cfg", "gui.cfg"})
    {
        TempDir dir;
        const wxString path = dir.file(name);
        TempDir::writeText(path, fixture(name));
        ConfigFile file(path);
        // Nothing was written, so the save must hand back the very same text, comments and spacing
        // included.
        EXPECT_TRUE(file.save());
        EXPECT_EQ(TempDir::readText(path), fixture(name)) << name;
    }
}

TEST(ConfigFileTest, WritingTheValuesAFileHoldsLeavesItByteForByteAsTheUserWroteIt)
{
    // Needed by the viewer case below and removed at the end, because the environment outlives
    // this test.
    wxSetEnv("TB_CONFIG_TEST_HOME", "/home/tuner");
    const struct
    {
        const char* text;
        // Writes values equal to those in the text, each in the type a caller would use, so the
        // save has nothing new to store.
        std::function<void(ConfigFile&)> write;
    } cases[] = {
        {"timeout = 317\n", [](ConfigFile& f) { f.write("timeout", 317L); }},
        {"[gps]\nport = /dev/pts/7\nbaudrate=7200\n",
         [](ConfigFile& f) {
             // The sections are reached by full paths; finding the same value there must not
             // reorder or rewrite them.
             f.write("/gps/port", "/dev/pts/7");
             f.write("/gps/baudrate", wxString("7200"));
         }},
        {"; set at the car\n\nhalf=0.50\ncount=007\n",
         [](ConfigFile& f) {
             // Numbers are compared by value and not by their text: 0.50 equals 0.5 and 007 equals
             // 7, so the user's spelling stays. The comment and the blank line must survive as
             // well.
             f.write("half", 0.5);
             f.write("count", 7L);
         }},
        {"flag=1\noff=0\n",
         [](ConfigFile& f) {
             f.write("flag", true);
             f.write("off", false);
         }},
        // What a window read, expanded, and wrote back: the reference stays a reference.
        {"viewer=$TB_CONFIG_TEST_HOME/bin\n", [](ConfigFile& f) { f.write("viewer", "/home/tuner/bin"); }},
        {"a=1\r\nb=two words\r\n",
         [](ConfigFile& f) {
             // The Windows line ends must not be turned into plain ones.
             f.write("a", "1");
             f.write("b", "two words");
         }},
        {"no final line end=1", [](ConfigFile& f) { f.write("no final line end", "1"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        TempDir dir;
        const wxString path = dir.file("k5gui.cfg");
        TempDir::writeText(path, c.text);
        ConfigFile file(path);
        c.write(file);
        // True also when there was nothing to write; a caller cannot tell from the result whether
        // the file was touched.
        EXPECT_TRUE(file.save());
        EXPECT_EQ(TempDir::readText(path), c.text);
    }
    wxUnsetEnv("TB_CONFIG_TEST_HOME");
}

TEST(ConfigFileTest, ASaveWithNothingNewLeavesTheFileAndOneWithAChangeWritesIt)
{
    TempDir dir;
    const wxString path = dir.file("k5gui.cfg");
    TempDir::writeText(path, "timeout = 317\nport=COM1\n");
    ConfigFile file(path);
    // Another copy of the program saved meanwhile: a save that brings nothing keeps its file.
    TempDir::writeText(path, "timeout=200\nport=COM4\n");
    // Compared with what this object read at the start, 317, and not with the 200 now on disk, so
    // it counts as no change.
    file.write("timeout", 317L);
    EXPECT_TRUE(file.save());
    EXPECT_EQ(TempDir::readText(path), "timeout=200\nport=COM4\n");

    // A real change writes the whole state held in memory. The port goes back to COM1, which this
    // object read at the start, and the other copy's COM4 is lost: the last one to save wins.
    file.write("timeout", 250L);
    EXPECT_TRUE(file.save());
    EXPECT_EQ(TempDir::readText(path), "timeout=250\nport=COM1\n");
    // Saved once, the next save without news leaves it again.
    TempDir::writeText(path, "timeout=9\n");
    EXPECT_TRUE(file.save());
    EXPECT_EQ(TempDir::readText(path), "timeout=9\n");
}

// A file read without the end line a save writes last (an older version's whole file, one by
// hand, one cut short) gets it at the next save even with nothing new, and the start stops
// telling; one the program wrote whole stays byte for byte, as does an empty one.
TEST(ConfigFileTest, ASaveWithNothingNewEndsAFileReadWithoutItsEndLineAndLeavesAWholeOne)
{
    // The closing group and its key are taken from the class, so the expected texts follow if the
    // names change.
    const std::string end = std::string("[") + ConfigFile::kEndGroup + "]\n" + ConfigFile::kEndKey + "=1\n";
    const struct
    {
        const char* name;
        std::string text;
        std::string saved;
        // Part of the report expected for this text; empty means that no report may be given.
        const char* told;
    } cases[] = {
        {"written whole by the program", "port=COM1\ntimeout=200\n" + end, "port=COM1\ntimeout=200\n" + end, ""},
        {"an older version's whole file", "port=COM1\ntimeout=200\n", "port=COM1\ntimeout=200\n" + end,
         " It ends at line 2. No connection setting is missing: none takes its default."},
        {"by hand, the port only", "port=COM1\n", "port=COM1\n" + end,
         " It ends at line 1. It lacks timeout: these take their defaults."},
        {"cut inside its last line", "port=COM1\ntimeout=20", "port=COM1\ntimeout=20\n" + end,
         " It ends inside line 2, whose value may be cut short."},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const wxString path = dir.file("k5gui.cfg");
        TempDir::writeText(path, c.text);
        // The second argument names the keys whose absence the report mentions. Stores opened
        // without it, as in the tests above, save a text that lacks the end line without adding
        // one.
        ConfigFile file(path, {"port", "timeout"});
        const wxString told = file.cutReport();
        if (*c.told == 0)
            EXPECT_EQ(told, "");
        else
        {
            // The first part is the same for each incomplete file; the part from the table then
            // says where the text stops and what that means. With "timeout=20" and no line end,
            // the last value itself is in doubt, while complete lines leave just the question of
            // missing keys.
            EXPECT_TRUE(told.Contains(" does not end with the line this program writes last: it may have been cut "
                                      "short, or written by an older version or by hand.")) << told;
            EXPECT_TRUE(told.Contains(c.told)) << told;
        }
        // The line is missing exactly where the save is expected to change the text, so the whole
        // file and the empty one give false.
        EXPECT_EQ(file.lacksEndLine(), c.text != c.saved);
        ASSERT_TRUE(file.save());
        EXPECT_EQ(TempDir::readText(path), c.saved);
        // After the save the object must know that its file is complete, or the same report would
        // come up again.
        EXPECT_FALSE(file.lacksEndLine());
        EXPECT_EQ(file.cutReport(), "");
        // Ended once, the next save without news leaves the file again.
        TempDir::writeText(path, "port=COM9\n");
        ASSERT_TRUE(file.save());
        EXPECT_EQ(TempDir::readText(path), "port=COM9\n");
        // The object above still counts its file as ended, but a new one judges the text now on
        // disk, which again has no end line.
        EXPECT_EQ(ConfigFile(path, {"port", "timeout"}).lacksEndLine(), true);
    }
}

// Started without a writable tree of its own, the program takes the shipped settings as its
// file: a newcomer's first start must not read them as cut short or written by hand.
TEST(ConfigFileTest, TheShippedSettingsReadAsAFileTheProgramWroteWhole)
{
    TempDir dir;
    const wxString path = dir.file("k5gui.cfg");
    const std::string shipped = TempDir::readText(wxString(TestPaths::sourceDir() + "/resources/tree/config/k5gui.cfg"));
    // An empty file gives no report either, so a settings file that could not be found would pass
    // the checks below unnoticed.
    ASSERT_FALSE(shipped.empty());
    TempDir::writeText(path, shipped);
    ConfigFile file(path, {"port"});
    EXPECT_EQ(file.cutReport(), "");
    EXPECT_FALSE(file.lacksEndLine());
    ASSERT_TRUE(file.save());
    EXPECT_EQ(TempDir::readText(path), shipped);
}

TEST(ConfigFileTest, ReadsTypedValuesFromGroupsAndPaths)
{
    TempDir dir;
    TempDir::writeText(dir.file("k5gui.cfg"), fixture("k5gui.cfg"));
    ConfigFile file(dir.file("k5gui.cfg"));

    EXPECT_EQ(file.read("port", ""), "COM3");
    EXPECT_EQ(file.read("/communication/tcp/timeout", 0L), 250);
    EXPECT_DOUBLE_EQ(file.read("graphics_quality_factor", 1.0), 0.75);
    EXPECT_TRUE(file.read("comm_enabled", false));
    // The value holds a blank, and so does the group name in the next line; neither needs quoting.
    EXPECT_EQ(file.read("/devices/k5/layoutFile", ""), "k5 layout.xml");
    EXPECT_EQ(file.read("/sessions/track day/params/LAUNCH", 1L), 0);

    file.setPath("/communication");
    EXPECT_EQ(file.read("mode", ""), "TCP");
    // The group part is resolved from the current group, so this reads /communication/tcp/ip.
    EXPECT_EQ(file.read("tcp/ip", ""), "192.168.1.20:5000");
    EXPECT_EQ(file.getPath(), "/communication") << "a key with a group part leaves the current group";
    file.setPath("/");
    EXPECT_EQ(file.getPath(), "/");
    // Without a leading slash a path goes on from the current group: communication, then tcp,
    // gives /communication/tcp.
    file.setPath("communication");
    file.setPath("tcp");
    EXPECT_EQ(file.getPath(), "/communication/tcp");
    file.setPath("..");
    EXPECT_EQ(file.getPath(), "/communication");
    // Doubled slashes, "." and a slash at the end are dropped, so different spellings lead to the
    // same group.
    file.setPath("/sessions//track day/./params/");
    EXPECT_EQ(file.getPath(), "/sessions/track day/params");
    EXPECT_EQ(entriesOf(file), (std::vector<wxString>{"ALS", "LAUNCH"}));
    EXPECT_EQ(file.read("/sessions/./track day/params/ALS", 0L), 1);
    // From /sessions/track day/params the "." stays and the ".." goes up one level.
    file.setPath("./..");
    EXPECT_EQ(file.getPath(), "/sessions/track day");
    // A group that is not in the file can still be the current one; it just has no entries.
    file.setPath("/not/there/yet");
    EXPECT_EQ(file.getPath(), "/not/there/yet");
    EXPECT_EQ(file.getNumberOfEntries(false), 0u);
}

TEST(ConfigFileTest, HandEditedLinesTheToolkitStumblesOverAreReadPastWithAWarning)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* key;
        const char* value;
    };
    // Sections of the same name are taken together: z=3 is found although [a] came up before, and
    // [a/] means the same group, so x keeps its 1. A line without a name is skipped and the line
    // after it is still read.
    const Case cases[] = {
        {"a group named twice", "[a]\nx=1\n[b]\ny=2\n[a]\nz=3\n", "/a/z", "3"},
        {"a group named again with a slash", "[a]\nx=1\n[a/]\nz=3\n", "/a/x", "1"},
        {"an entry without a name", "=x\nport=COM2\n", "port", "COM2"},
        {"a blank name before the sign", "  = COM2\nport=COM3\n", "port", "COM3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir::writeText(dir.file("k5gui.cfg"), c.text);
        LogCapture log;
        // The test program fails on every toolkit assertion; these must not reach it.
        ConfigFile file(dir.file("k5gui.cfg"));
        EXPECT_EQ(file.read(c.key, ""), c.value);
        EXPECT_GE(log.countContaining("was read past"), 1u);
        EXPECT_TRUE(file.save()) << "a file read past its odd lines can still be saved";
    }
}

TEST(ConfigFileTest, MissingOrUnconvertibleValuesGiveTheDefaults)
{
    TempDir dir;
    // The blanks after 12 do not stop the conversion, while "abc" is no number at all.
    TempDir::writeText(dir.file("a.cfg"), "text=abc\nnum=12  \nyes=yes\ntrue=true\ntwo=2\nreal=2.5\n");
    ConfigFile file(dir.file("a.cfg"));

    wxString text = "unchanged";
    // Without a default a failed read leaves the variable as it was; with one it stores the
    // default. The result is false both times, so a caller can tell a default from a stored value.
    EXPECT_FALSE(file.read("missing", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(file.read("missing", text, "dflt"));
    EXPECT_EQ(text, "dflt");
    EXPECT_TRUE(file.read("text", text, "dflt"));
    EXPECT_EQ(text, "abc");

    long number = 0;
    EXPECT_TRUE(file.read("num", number));
    EXPECT_EQ(number, 12);
    // Text that does not convert counts as missing: false is returned and the default 7 replaces
    // the 12.
    EXPECT_FALSE(file.read("text", number, 7L));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(file.read("text", 8L), 8);
    EXPECT_EQ(file.readLong("num", 9), 12);
    EXPECT_EQ(file.readLong("text", 9), 9);
    EXPECT_EQ(file.readLong("missing", 500), 500);

    double real = 0;
    EXPECT_TRUE(file.read("real", real));
    EXPECT_DOUBLE_EQ(real, 2.5);
    EXPECT_FALSE(file.read("text", real, 1.5));
    EXPECT_DOUBLE_EQ(real, 1.5);

    bool flag = false;
    // Booleans are stored as digits, so the words "yes" and "true" do not convert and act like a
    // missing key, giving whichever default is passed.
    for (const char* key : {"yes", "true", "missing"})
    {
        EXPECT_FALSE(file.read(key, flag)) << key;
        EXPECT_FALSE(file.read(key, flag, true)) << key;
        EXPECT_TRUE(flag) << key;
        EXPECT_TRUE(file.read(key, true)) << key;
        EXPECT_FALSE(file.read(key, false)) << key;
    }
    {
        LogCapture log;
        // 2 is neither of the digits the store writes, but any such number other than 0 reads as
        // true.
        EXPECT_TRUE(file.read("two", flag));
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(file.hasEntry("missing")) << "a default is never written back";
}

TEST(ConfigFileTest, WritesBooleansAsDigitsAndRealsWithSixDigits)
{
    TempDir dir;
    const wxString path = dir.file("w.cfg");
    ConfigFile file(path);
    EXPECT_TRUE(file.write("flag", true));
    EXPECT_TRUE(file.write("off", false));
    // Six significant digits are kept, so 1234567 is stored as 1.23457e+06 and would read back as
    // 1234570. A real that needs more digits does not survive a round trip.
    EXPECT_TRUE(file.write("real", 1234567.0));
    EXPECT_TRUE(file.write("half", 0.5));
    EXPECT_TRUE(file.write("count", 42L));
    EXPECT_TRUE(file.write("/gps/port", "/dev/ttyUSB0"));
    EXPECT_TRUE(file.write("/gps/baudrate", 4800));
    // Values are kept as text whatever type they were written with, so the entry type does not
    // tell a long from a string.
    EXPECT_EQ(file.getEntryType("count"), EntryString);
    EXPECT_EQ(file.getEntryType("nothing"), EntryUnknown);
    // Five entries stand directly in the root; counting subgroups adds the two in [gps], which
    // makes seven.
    EXPECT_EQ(file.getNumberOfEntries(false), 5u);
    EXPECT_EQ(file.getNumberOfEntries(true), 7u);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(TempDir::readText(path),
              "flag=1\noff=0\nreal=1.23457e+06\nhalf=0.5\ncount=42\n[gps]\nport=/dev/ttyUSB0\nbaudrate=4800\n");

    ConfigFile again(path);
    EXPECT_TRUE(again.read("flag", false));
    EXPECT_DOUBLE_EQ(again.read("half", 0.0), 0.5);
}

TEST(ConfigFileTest, GroupOperationsRestoreTheCurrentGroup)
{
    TempDir dir;
    const wxString path = dir.file("g.cfg");
    TempDir::writeText(path, "[devices/k5]\nlayoutFile=a.xml\n");
    ConfigFile file(path);
    // This group is not in the file, and it must still be put back after each call below.
    file.setPath("/audio");
    EXPECT_EQ(file.readFromGroup("/devices/k5", "layoutFile", "none"), "a.xml");
    EXPECT_EQ(file.readFromGroup("/devices/orbel", "layoutFile", "none"), "none");
    EXPECT_EQ(file.getPath(), "/audio");

    // Unlike write, this also saves at once: the text below is on disk without a call to save.
    EXPECT_TRUE(file.writeToGroup("/devices/orbel", "groupFile", "g.xml"));
    EXPECT_EQ(file.getPath(), "/audio");
    EXPECT_EQ(TempDir::readText(path), "[devices/k5]\nlayoutFile=a.xml\n[devices/orbel]\ngroupFile=g.xml\n");

    file.setPath("/sessions");
    EXPECT_EQ(file.getPath(), "/sessions") << "setPath is not restored";
}

TEST(ConfigFileTest, EnvironmentReferencesAreExpandedOnReading)
{
    TempDir dir;
    wxSetEnv("TB_CONFIG_TEST_DIR", "/opt/viewer");
    TempDir::writeText(dir.file("e.cfg"), "viewer=$TB_CONFIG_TEST_DIR/bin\n");
    ConfigFile file(dir.file("e.cfg"));
    EXPECT_EQ(file.read("viewer", ""), "/opt/viewer/bin");
    // The default goes through the same expansion as a stored value, so a caller may pass a
    // reference there too.
    EXPECT_EQ(file.read("missing", "${TB_CONFIG_TEST_DIR}"), "/opt/viewer");
    wxUnsetEnv("TB_CONFIG_TEST_DIR");
}

TEST(ConfigFileTest, ChangesWithoutSaveAreLost)
{
    TempDir dir;
    const wxString path = dir.file("k5gui.cfg");
    TempDir::writeText(path, fixture("k5gui.cfg"));
    {
        ConfigFile file(path);
        file.write("port", "COM9");
        // A flush does not count as a save here, so COM9 must be gone with the object.
        file.flush();
    }
    EXPECT_EQ(TempDir::readText(path), fixture("k5gui.cfg"));
}

TEST(ConfigFileTest, FailedSaveIsReportedAndLeavesTheFileWhole)
{
    TempDir dir;
    const wxString sub = dir.file("cfg");
    // The file gets a folder of its own so that the folder can be moved away without touching the
    // rest of the temporary tree.
    ASSERT_TRUE(wxMkdir(sub));
    const wxString path = sub + "/k5gui.cfg";
    TempDir::writeText(path, fixture("k5gui.cfg"));
    ConfigFile file(path);
    file.write("port", "COM9");

    // The folder swapped for a plain file: no temporary file can be made beside the target,
    // whoever runs the test.
    ASSERT_TRUE(wxRenameFile(sub, dir.file("moved")));
    TempDir::writeText(sub, "in the way");
    {
        LogCapture log;
        EXPECT_FALSE(file.save());
        // The save inside fails, but the new value stays in memory beside COM9 and goes out with
        // the next save that works.
        EXPECT_FALSE(file.writeToGroup("/audio", "sampleRate", "8000"));
    }
    // The current group is put back on the failing path as well.
    EXPECT_EQ(file.getPath(), "/");
    ASSERT_TRUE(wxRemoveFile(sub));
    ASSERT_TRUE(wxRenameFile(dir.file("moved"), sub));
    EXPECT_EQ(TempDir::readText(path), fixture("k5gui.cfg"));

    // The failed attempts must not have marked the changes as stored, or this save would find
    // nothing new and leave both out.
    EXPECT_TRUE(file.save()) << "a later save tries again";
    const ConfigFile reread(path);
    EXPECT_EQ(reread.read("/audio/sampleRate", ""), "8000");
    EXPECT_EQ(reread.read("port", ""), "COM9");
}

// A held-back save is no failure: the change holds in memory for the run, the caller goes on
// as after a save, and the user hears once, for every file held back, that nothing is saved.
TEST(ConfigFileTest, AFileHeldBackForAnotherCopyIsNeverReplacedItsChangesHoldForTheRunAndTheUserIsToldOnce)
{
    TempDir dir;
    const wxString path = dir.file("gui.cfg");
    const std::string planted = "[layout]\n[layout/maingui]\nx=60\ny=60\nwidth=640\nheight=480\n";
    TempDir::writeText(path, planted);
    const wxString otherPath = dir.file("k5gui.cfg");
    TempDir::writeText(otherPath, "port=COM2\n");
    struct stat before;
    // The inode is kept for later: a save that replaces the file by a new one would change it even
    // if the text came out the same.
    ASSERT_EQ(::stat(path.fn_str(), &before), 0);
    // The notice is shared by the whole program, so anything left from an earlier test would spoil
    // the check at the end.
    WriteTroubleNotice::reset();
    RecordingUserLogWindow userLog;
    UserLog::setWindow(&userLog, UserLog::kDefaultLevel);

    ConfigFile file(path);
    ConfigFile other(otherPath);
    EXPECT_FALSE(file.refusesSaving());
    file.refuseSaving("another copy keeps it");
    // Two files in the same folder are held back, so the user must get one message for both and
    // not one for each.
    other.refuseSaving("another copy keeps it");
    EXPECT_TRUE(file.refusesSaving());
    MainGuiConfig state;
    state.setRect(wxRect(10, 20, 800, 600));
    {
        LogCapture log;
        // Returns true although nothing reaches the disk, so the caller goes on as usual.
        EXPECT_TRUE(ConfigMgrMainGui(&file).save(&state));
        EXPECT_TRUE(file.writeToGroup("/layout/other", "width", "900"));
        EXPECT_TRUE(other.writeToGroup("/", "port", "COM7"));
        // The log, unlike the message to the user, gets a line for each save held back: two for
        // gui.cfg, from the window state and from the group write, and one for k5gui.cfg.
        EXPECT_EQ(log.countContaining("not saved, another copy keeps it: " + path), 2u);
        EXPECT_EQ(log.countContaining("not saved, another copy keeps it: " + otherPath), 1u);
    }
    // The window is a local object, and a failing ASSERT leaves the test at once, so it is
    // detached before the first one that follows.
    UserLog::clearWindow();
    ASSERT_EQ(userLog.m_lines.size(), 1u);
    EXPECT_EQ(userLog.m_lines[0].first, 1) << "a warning";
    EXPECT_EQ(userLog.m_lines[0].second,
              "Settings are not saved: another copy keeps it (" + dir.path() +
                  "). What you change in this TuneBench lasts until it closes; the settings files stay as the other "
                  "one saves them.");
    // A message of success would contradict the warning the user has just been given.
    EXPECT_EQ(userLog.countContaining("saved to"), 0u);
    // Held in memory for this copy, on disk as it was.
    EXPECT_EQ(file.read("/layout/maingui/width", 0L), 800);
    EXPECT_EQ(other.read("port", ""), "COM7");
    EXPECT_EQ(TempDir::readText(otherPath), "port=COM2\n");
    struct stat after;
    ASSERT_EQ(::stat(path.fn_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(TempDir::readText(path), planted);
    EXPECT_TRUE(WriteTroubleNotice::takeText().empty()) << "a save held back on purpose is told as a failure";
}

TEST(ConfigFileTest, StoreInAMissingDirectoryStartsEmptyAndCannotSave)
{
    TempDir dir;
    LogCapture log;
    ConfigFile file(dir.file("no/such/k5gui.cfg"));
    EXPECT_EQ(file.read("port", "COM2"), "COM2");
    // Writing works in memory and succeeds; the missing folder shows up when the store is saved.
    EXPECT_TRUE(file.write("port", "COM1"));
    EXPECT_FALSE(file.save());
}

// Copies of the program started together create the same settings file at once: the one that
// finds it made a moment ago has it too, and nobody reports an error.
TEST(ConfigFileTest, CopiesCreatingOneFileTogetherAllHaveItWithoutAnError)
{
    TempDir dir;
    // Each round uses a new path, because the processes compete just for the creation and a file
    // that exists would end the contest.
    for (int round = 0; round < 20; ++round)
    {
        const wxString path = dir.file(wxString::Format("k5gui-%d.cfg", round));
        const std::vector<int> statuses = runForkedTogether(
            6,
            [&] {
                // Set up inside the child, so that each process collects its own log lines.
                LogCapture capture;
                const bool made = ConfigFile::createIfMissing(path) && wxFileExists(path);
                // Having no file outweighs a logged line, so 2 means that the file is there but
                // something was reported on the way.
                return !made ? 1 : capture.lines().empty() ? 0 : 2;
            },
            std::chrono::seconds(10));
        ASSERT_EQ(statuses.size(), 6u) << "fork failed";
        // 1: no file afterwards; 2: something was logged; -1: hung or crashed.
        for (int status : statuses)
            EXPECT_EQ(status, 0) << "round " << round;
    }
}

TEST(ConfigFileTest, AFileThatCannotBeCreatedIsReportedOnceWithItsPath)
{
    TempDir dir;
    LogCapture capture;
    const wxString path = dir.file("no/such/k5gui.cfg");
    EXPECT_FALSE(ConfigFile::createIfMissing(path));
    // One failure gives one line; a second line from the toolkit for the same file would fail
    // here.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, wxLOG_Error);
    EXPECT_EQ(capture.lines()[0].text.ToStdString(),
              "ConfigFile: cannot create '" + path.ToStdString() + "': No such file or directory");
}

TEST(ConfigFileTest, FileThatCannotBeReadIsNeverOverwritten)
{
    TempDir dir;
    // Latin-1, a code point past Unicode and an encoded surrogate: the last two the toolkit
    // decodes but cannot write back.
    for (const std::string content : {"name=M\xfcller\n", "name=\xf4\x90\x80\x80\n", "name=\xed\xa0\x80\n"})
    {
        SCOPED_TRACE(content);
        const wxString bad = dir.file("undecodable.cfg");
        TempDir::writeText(bad, content);
        {
            LogCapture log;
            ConfigFile file(bad);
            // The change is accepted in memory, but after a failed read the object does not know
            // the file's content, so a save would replace it with this single entry.
            file.write("name", "x");
            EXPECT_FALSE(file.save());
        }
        EXPECT_EQ(TempDir::readText(bad), content);
    }

    // For root the permission bits do not prevent reading, so the case cannot be set up there.
    if (geteuid() != 0)
    {
        const wxString locked = dir.file("locked.cfg");
        TempDir::writeText(locked, "port=COM3\n");
        // The owner may write but not read. The save must therefore be refused because the read
        // failed, as the mode itself would let a write through.
        chmod(locked.utf8_str(), 0200);
        LogCapture log;
        ConfigFile file(locked);
        EXPECT_EQ(file.read("port", "none"), "none");
        EXPECT_FALSE(file.save());
        // Made readable again so that the text can be compared.
        chmod(locked.utf8_str(), 0600);
        EXPECT_EQ(TempDir::readText(locked), "port=COM3\n");
    }
}

TEST(ConfigFileTest, UniqueFileNameKeepsSafeCharactersAndCounts)
{
    TempDir dir;
    const wxString folder = dir.path() + "/";
    // The blank and the exclamation mark are dropped, not replaced.
    EXPECT_EQ(makeUniqueFileName("My cfg!", folder, "db"), "Mycfg.db");
    TempDir::writeText(folder + "Mycfg.db", "");
    // A taken name gets a counter before the extension, starting at 0 and going up until a name is
    // free.
    EXPECT_EQ(makeUniqueFileName("My cfg!", folder, "db"), "Mycfg-0.db");
    TempDir::writeText(folder + "Mycfg-0.db", "");
    EXPECT_EQ(makeUniqueFileName("My cfg!", folder, "db"), "Mycfg-1.db");
    // Dots and slashes are dropped too, so the name cannot lead out of the given folder.
    EXPECT_EQ(makeUniqueFileName("../../etc/passwd", folder, "db"), "etcpasswd.db");
}

TEST(ConfigFileTest, RegistryHandsOutOneStorePerFile)
{
    TempDir root;
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(root.path());
    // The names have to be registered after the folder is set, since the paths below lie inside
    // it; the registry then hands out one object for each index.
    ConfigBase::registerConfigFiles();
    ConfigFile* settings = getConfigFile(0);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getFilePath(), DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg");
    EXPECT_EQ(getConfigFile(0), settings);
    EXPECT_EQ(getConfigFile(1)->getFilePath(), DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gui.cfg");
    // An index past the registered files gives null and does not create a store.
    EXPECT_EQ(getConfigFile(2), nullptr);
    EXPECT_EQ(getConfigFilePath(1), DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gui.cfg");

    settings->write("port", "COM4");
    EXPECT_EQ(getConfigFile(0)->read("port", ""), "COM4");
    // Destroying does not save: COM4 was written in memory alone, so the file on disk is still
    // empty below.
    ConfigBase::destroyConfigFiles();
    EXPECT_EQ(getConfigFilePath(0), "") << "names are gone after destroying";
    EXPECT_EQ(TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg"), "");
    // A second call with nothing left to destroy must be harmless.
    ConfigBase::destroyConfigFiles();
}

// A settings file that is a link: the settings live in the file it names, which a first start
// makes when its folder is there; the link itself stays, and nothing outside its target is
// made or replaced.
TEST(ConfigFileTest, ALinkKeepsTheSettingsInTheFileItNames)
{
    struct Case
    {
        const char* name;
        const char* linkTo;     // relative to the link's folder, or absolute below the temp dir
        const char* existing;   // content of the target before the start, nullptr: none
        // What save must return. Where it is false, the target cannot be reached and must not
        // appear.
        bool saves;
        const char* logged;     // part of the one error line, nullptr: nothing logged
    };
    const Case cases[] = {
        {"dangling link, folder there", "../elsewhere/gui.cfg", nullptr, true, nullptr},
        {"dangling link through a second link", "hop.cfg", nullptr, true, nullptr},
        {"link to a file", "../elsewhere/gui.cfg", "[layout]\nx=7\n", true, nullptr},
        {"link into a missing folder", "../nowhere/gui.cfg", nullptr, false, "is a link into the missing folder"},
        {"links in a loop", "loop.cfg", nullptr, false, "lead nowhere"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(wxMkdir(dir.file("config")));
        ASSERT_TRUE(wxMkdir(dir.file("elsewhere")));
        const std::string link = dir.file("config/gui.cfg").ToStdString();
        // A link may be made before its target exists, which gives the dangling cases. The text is
        // stored as it stands and resolved from the folder the link lies in.
        ASSERT_EQ(::symlink(c.linkTo, link.c_str()), 0);
        if (std::string(c.linkTo) == "hop.cfg")
        {
            // The path to the target then takes two steps: gui.cfg names hop.cfg, and that names
            // the file in the other folder.
            ASSERT_EQ(::symlink("../elsewhere/gui.cfg", dir.file("config/hop.cfg").utf8_str()), 0);
        }
        if (std::string(c.linkTo) == "loop.cfg")
        {
            // gui.cfg names loop.cfg and loop.cfg names gui.cfg again, so following them never
            // arrives at a file.
            ASSERT_EQ(::symlink("gui.cfg", dir.file("config/loop.cfg").utf8_str()), 0);
        }
        const wxString target = dir.file("elsewhere/gui.cfg");
        if (c.existing)
            TempDir::writeText(target, c.existing);

        LogCapture capture;
        {
            ConfigFile file(dir.file("config/gui.cfg"));
            if (c.existing)
            {
                // Proves that the object read through the link and did not start empty, in which
                // case the save below would drop x.
                EXPECT_EQ(file.read("/layout/x", ""), "7");
            }
            file.write("/layout/y", "9");
            EXPECT_EQ(file.save(), c.saves);
        }
        // Just the store's own error lines are counted; what the toolkit may log for the same path
        // is left aside.
        std::vector<std::string> errors;
        for (const auto& line : capture.lines())
            if (line.level == wxLOG_Error && line.text.Contains("ConfigFile: "))
                errors.push_back(line.text.ToStdString());
        if (c.logged)
        {
            // Opening and saving both meet the bad link, and still one error is expected for the
            // two together.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        }
        else
        {
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
        struct stat st;
        // lstat looks at the link itself; stat would follow it, and a link replaced by a plain
        // file would go unseen.
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        if (c.saves)
        {
            const std::string text = TempDir::readText(target);
            EXPECT_NE(text.find("y=9"), std::string::npos) << text;
            if (c.existing)
            {
                // The old entry must be there beside the new one, so the target was extended and
                // not started afresh.
                EXPECT_NE(text.find("x=7"), std::string::npos) << text;
            }
        }
        else
        {
            // A link that cannot be followed must not make the store create the target or the
            // folder it lacks.
            EXPECT_FALSE(wxFileExists(target));
            EXPECT_FALSE(wxDirExists(dir.file("nowhere")));
        }
    }
}
