/*
 * Checks the store that keeps typed preferences in a text file, one "type;name = value" line each,
 * closed by an end line that shows the file was written whole. Most tests write raw text, read it
 * with a fresh store and look at the values, or set values, write them and read the file back. The
 * later ones cover files that are missing, damaged, unreadable or cut short, where the rule is
 * that the user's data is not lost: what was not understood is copied aside or left alone. A store
 * touches the file only in its read, write and save calls, so the order of these calls matters in
 * each test.
 */
#include "foundation/config/QTPreferencesIni.h"

#include "foundation/config/QTPreferencesException.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
class QTPreferencesIniTest : public ::testing::Test
{
protected:
    wxString path() const { return dir.file("preferences/qtsettings.ini"); }
    void writeFile(const std::string& text)
    {
        // On a second call in the same test the folder is already there and wxMkdir fails. The
        // result is not looked at, so a test may replace the file as often as it needs.
        wxMkdir(dir.file("preferences"));
        TempDir::writeText(path(), text);
    }
    // A new store is used so that the values can come only from the file, not from what a test set
    // in memory.
    QTPreferencesIni readBack()
    {
        QTPreferencesIni store(path());
        store.ReadPreferences();
        return store;
    }

    TempDir dir;
};
}

TEST_F(QTPreferencesIniTest, TypedLinesGiveTheirTypeOnly)
{
    writeFile("i;count = 12\n");
    QTPreferencesIni store = readBack();
    EXPECT_EQ(store.getLong("count"), 12);
    // A name read with the wrong type counts as absent: without a default the getter throws, and
    // with one it returns the default, as the "x" below shows.
    EXPECT_THROW(store.getString("count"), QTPreferencesException);
    EXPECT_THROW(store.getDouble("count"), QTPreferencesException);
    EXPECT_EQ(store.getString("count", "x"), "x");
    try
    {
        store.getLong("absent");
        // Reached only if nothing was thrown. FAIL records the failure and returns; it throws
        // nothing the catch below could take.
        FAIL();
    }
    catch (const QTPreferencesException& e)
    {
        EXPECT_EQ(e.getMessage(), "not found");
    }
}

TEST_F(QTPreferencesIniTest, BlanksAroundNameAndValueGoAndInnerOnesStay)
{
    writeFile("s;   my name   =   two words here   \n");
    EXPECT_EQ(readBack().getString("my name"), "two words here");
}

// One line form. The type picks the getter, and the expected value is held as text so that one
// struct serves long, double and string. With "none" the name must be absent and the expected text
// is not used.
struct LineCase
{
    const char* file;
    const char* name;
    const char* type;
    const char* expected;
};

class QTPreferencesLineTest : public QTPreferencesIniTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(QTPreferencesLineTest, ReadsEachLineForm)
{
    writeFile(GetParam().file);
    QTPreferencesIni store = readBack();
    const wxString type = GetParam().type;
    if (type == "none")
    {
        // Defaults that the file does not contain show that the name is held neither as a number
        // nor as a string.
        EXPECT_EQ(store.getLong(GetParam().name, -7), -7);
        EXPECT_EQ(store.getString(GetParam().name, "none"), "none");
        return;
    }
    if (type == "long")
        EXPECT_EQ(wxString::Format("%ld", store.getLong(GetParam().name)), GetParam().expected);
    else if (type == "double")
        EXPECT_EQ(wxString::FromCDouble(store.getDouble(GetParam().name), 6), GetParam().expected);
    else
        EXPECT_EQ(store.getString(GetParam().name), wxString::FromUTF8(GetParam().expected));
}

// A value starts after the first "=", so "a=b=c" stays whole, and a repeated name keeps its last
// value. A number is read as far as it goes: "42abc" gives 42 and "abc" gives 0. A complete line
// without "=" still gives an empty or zero value. The index is part of the test name because
// "noequals" occurs three times and GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Lines, QTPreferencesLineTest,
    ::testing::Values(LineCase{"x;other = 1\n", "other", "none", ""},
                      LineCase{"\n\nplain = 1\n", "plain", "none", ""},
                      LineCase{"s;url = a=b=c\n", "url", "string", "a=b=c"},
                      LineCase{"i;n = 1\ni;n = 2\n", "n", "long", "2"},
                      LineCase{"i;noequals\n", "noequals", "long", "0"},
                      LineCase{"f;noequals\n", "noequals", "double", "0.000000"},
                      LineCase{"s;noequals\n", "noequals", "string", ""},
                      LineCase{"i;partial = 42abc\n", "partial", "long", "42"},
                      LineCase{"i;word = abc\n", "word", "long", "0"},
                      LineCase{"f;real = 2.5x\n", "real", "double", "2.500000"},
                      LineCase{"i;crlf = 5\r\n", "crlf", "long", "5"},
                      LineCase{"\xEF\xBB\xBFs;bom = \xC3\xA4\n", "bom", "string", "\xC3\xA4"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST_F(QTPreferencesIniTest, WrittenValuesComeBackWithTheirTypes)
{
    QTPreferencesIni store(path());
    store.setLong("quorlogpreferences", 2);
    store.setDouble("ratio", 0.1234567);
    store.setString("text", "a = b");
    store.setString("padded", "  inner  ");
    // A name has one value of one type. Setting it again as a string replaces the long, so reading
    // the long back throws.
    store.setLong("changes", 1);
    store.setString("changes", "now text");
    store.WritePreferences();
    EXPECT_TRUE(store.lastWriteSucceeded());

    QTPreferencesIni back = readBack();
    EXPECT_EQ(back.getLong("quorlogpreferences"), 2);
    // Compared at six decimals: 0.1234567 rounds to 0.123457, so digits beyond the sixth are not
    // checked.
    EXPECT_EQ(wxString::FromCDouble(back.getDouble("ratio"), 6), "0.123457");
    EXPECT_EQ(back.getString("text"), "a = b");
    // The blanks around the value do not survive the round trip, since reading strips both ends.
    EXPECT_EQ(back.getString("padded"), "inner");
    EXPECT_EQ(back.getString("changes"), "now text");
    EXPECT_THROW(back.getLong("changes"), QTPreferencesException);
}

// Each read starts from an empty set. If the second read only added to the first, "b" would still
// be 2 and not the default 99.
TEST_F(QTPreferencesIniTest, AReadReplacesTheValuesAndALostNameGivesItsDefault)
{
    writeFile("i;a = 1\ni;b = 2\n");
    QTPreferencesIni store(path());
    store.ReadPreferences();
    writeFile("i;a = 3\n");
    store.ReadPreferences();
    EXPECT_EQ(store.getLong("a"), 3);
    EXPECT_EQ(store.getLong("b", 99), 99);
}

TEST_F(QTPreferencesIniTest, AMissingFileLogsAndIsCreatedByTheFirstWrite)
{
    LogCapture log;
    QTPreferencesIni store(path());
    store.ReadPreferences();
    EXPECT_TRUE(log.containsAtAnyLine(
        "virtual void QTPreferencesIni::ReadPreferences() in line:# Profile file not found: " + path()));
    store.setLong("x", 1);
    store.WritePreferences();
    EXPECT_TRUE(wxFileExists(path()));
    // The whole file is compared, which fixes the line format and the place of the end line. No
    // ".bak" follows, as there was no earlier file to keep.
    EXPECT_EQ(TempDir::readText(path()), "i;x = 1\ne;written_whole = 1\n");
    EXPECT_FALSE(wxFileExists(path() + ".bak"));
}

// The second line has no known type, so it would be lost by a rewrite. The good line is still
// used, the first write puts the old bytes unchanged into ".bak", and the new file holds the value
// read together with the one set.
TEST_F(QTPreferencesIniTest, ADamagedFileIsKeptAsACopyBeforeItIsReplaced)
{
    const std::string damaged = "i;good = 1\n\x01\x02garbage that is no preference\n";
    writeFile(damaged);
    LogCapture log;
    QTPreferencesIni store(path());
    store.ReadPreferences();
    EXPECT_EQ(store.getLong("good"), 1);
    store.setLong("other", 2);
    store.WritePreferences();
    ASSERT_TRUE(wxFileExists(path() + ".bak"));
    EXPECT_EQ(TempDir::readText(path() + ".bak"), damaged);
    QTPreferencesIni back = readBack();
    EXPECT_EQ(back.getLong("good"), 1);
    EXPECT_EQ(back.getLong("other"), 2);
}

// In the literal, "b" stands in a string of its own because it is a hexadecimal digit and would
// otherwise be taken into the escape before it.
TEST_F(QTPreferencesIniTest, BytesAboveUnicodeAreReadSoThatTheFileCanBeWrittenBack)
{
    // F4 9A 8C 8A looks like a four-byte character but stands above U+10FFFF.
    const std::string odd = "i;count = 3\ns;name = a\xf4\x9a\x8c\x8a" "b\n";
    writeFile(odd);
    QTPreferencesIni store(path());
    store.ReadPreferences();
    EXPECT_EQ(store.getLong("count"), 3);
    // The "a", the four bytes taken one by one and the "b" make 1 + 4 + 1 = 6 characters. Dropping
    // the text or failing the whole read would lose the user's value.
    EXPECT_EQ(store.getString("name").length(), 6u) << "one character a byte";
    store.setLong("other", 2);
    store.WritePreferences();
    QTPreferencesIni back = readBack();
    EXPECT_EQ(back.getLong("count"), 3);
    EXPECT_EQ(back.getLong("other"), 2);
    EXPECT_EQ(back.getString("name"), store.getString("name"));
}

TEST_F(QTPreferencesIniTest, AnUnreadableFileIsNeverOverwrittenWithoutACopy)
{
    writeFile("i;kept = 1\n");
    ::chmod(path().fn_str(), 0);
    QTPreferencesIni store(path());
    store.ReadPreferences();
    // Root can read a file whatever its mode, so the copy would succeed and the case under test
    // would not arise.
    if (::access(path().fn_str(), R_OK) == 0)
        GTEST_SKIP() << "running with rights that read any file";
    store.setLong("new", 1);
    store.WritePreferences();
    // Neither copy nor replacement was possible: the user's file stays as it was.
    ::chmod(path().fn_str(), 0600);
    EXPECT_FALSE(store.lastWriteSucceeded());
    EXPECT_EQ(TempDir::readText(path()), "i;kept = 1\n");
}

// The target name belongs to a folder, so no file can be written there. WritePreferences does not
// throw; the failure shows only in lastWriteSucceeded.
TEST_F(QTPreferencesIniTest, AFailedWriteIsReported)
{
    wxMkdir(dir.file("blocked"));
    QTPreferencesIni blocked(dir.file("blocked"));
    blocked.setLong("x", 1);
    blocked.WritePreferences();
    EXPECT_FALSE(blocked.lastWriteSucceeded());
}

// The copy has an empty file name, so it is not tied to the file of the store it came from.
TEST(QTPreferencesBaseTest, ACopyTakesTheValuesButNoFile)
{
    QTPreferencesIni store("some/file.ini");
    store.setDouble("d", 1.5);
    QTPreferencesIni copy(store);
    EXPECT_DOUBLE_EQ(copy.getDouble("d"), 1.5);
    EXPECT_TRUE(copy.getFileName().empty());
}

TEST(QTPreferencesPathTest, TheFileLivesInTheWritableConfigurationTreeNotTheWorkingDirectory)
{
    // The settings tree is set up before the default name is asked for, since that name is built
    // from the configuration folder.
    SettingsDir dir;
    const wxString path = QTPreferencesIni::defaultFileName();
    EXPECT_EQ(path, dir.configDir() + "preferences/qtsettings.ini");
    EXPECT_TRUE(wxIsAbsolutePath(path));
    QTPreferencesIni store(path);
    store.setString("where", "here");
    store.WritePreferences();
    EXPECT_TRUE(store.lastWriteSucceeded());
    EXPECT_EQ(TempDir::readText(path), "s;where = here\ne;written_whole = 1\n");
}

// A file the program wrote ends with the end line; without it, what the file holds is used and
// the user is told where it ends. A line cut before its "=" gives no preference.
TEST_F(QTPreferencesIniTest, AFileWithoutItsEndLineIsToldWhereItEnds)
{
    const std::string lead = "The settings file preferences/qtsettings.ini does not end with the line this program "
                             "writes last: it may have been cut short, or written by an older version or by hand.";
    const std::string tail = " Any preference it lacks takes its default.";
    // An empty told text means the file counts as whole. A cut line that already has its "=" is
    // used and its name is reported, as with "port"; one cut earlier is reported as not read.
    const struct
    {
        const char* what;
        std::string file;
        std::string told;
    } cases[] = {
        {"whole", "i;a = 1\ne;written_whole = 1\n", ""},
        {"whole, written on another system", "i;a = 1\r\ne;written_whole = 1\r\n", ""},
        {"whole but its last line end", "i;a = 1\ne;written_whole = 1", ""},
        {"empty", "", ""},
        {"an older version's file", "i;a = 1\n", lead + " It ends at line 1." + tail},
        {"the end line not last", "e;written_whole = 1\ni;a = 1\n", lead + " It ends at line 2." + tail},
        {"cut inside a value", "i;a = 1\ns;port = /dev/tt",
         lead + " It ends inside line 2 (port), whose value may be cut short." + tail},
        {"cut inside a name", "i;a = 1\ns;po", lead + " It ends inside line 2, which is not read." + tail},
        {"cut inside a type", "i;a = 1\ns", lead + " It ends inside line 2, which is not read." + tail},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeFile(c.file);
        QTPreferencesIni store = readBack();
        EXPECT_EQ(store.cutReport().ToStdString(), c.told);
        EXPECT_EQ(store.lacksEndLine(), !c.told.empty());
        // Each file but the empty one sets "a" to 1, so the value must come through whether or not
        // the file was cut.
        EXPECT_EQ(store.getLong("a", -1), c.file.empty() ? -1 : 1);
        EXPECT_EQ(store.getLong("written_whole", -1), -1) << "the end line is no preference";
        // "po" and "s" are the remains of the cut name and the cut type. Neither may turn into a
        // preference.
        EXPECT_EQ(store.getString("po", "none"), "none");
        EXPECT_EQ(store.getLong("s", -1), -1);
        EXPECT_EQ(TempDir::readText(path()), c.file) << "reading changed the file";
        // Read whole, nothing is rewritten; read cut, the file is written whole, nothing is
        // kept aside, since every line was understood.
        EXPECT_TRUE(store.saveWholeIfCut());
        const std::string after = TempDir::readText(path());
        if (c.told.empty())
        {
            EXPECT_EQ(after, c.file);
            continue;
        }
        EXPECT_FALSE(wxFileExists(path() + ".bak"));
        // The end line is 20 characters long with its line feed: 2 for "e;", 13 for the name, 4
        // for " = 1" and 1 for the line end.
        EXPECT_EQ(after.substr(after.size() - 20), "e;written_whole = 1\n") << after;
        QTPreferencesIni again = readBack();
        EXPECT_EQ(again.cutReport(), "") << after;
        EXPECT_EQ(again.getLong("a"), 1);
    }
}

// Written whole at the end of a run, the file gets what it held when read: a choice made in
// memory and not saved is not written, and a file with lines of something else is left alone.
TEST_F(QTPreferencesIniTest, ACutFileIsWrittenWholeFromWhatItHeldOnly)
{
    writeFile("i;a = 1\ns;port = /dev/tt");
    QTPreferencesIni store = readBack();
    // Both changes stay in memory only. After the save "a" must still be 1 and "chosen" must be
    // absent, or an unsaved choice would have reached the file.
    store.setLong("a", 5);
    store.setLong("chosen", 7);
    ASSERT_TRUE(store.saveWholeIfCut());
    QTPreferencesIni back = readBack();
    EXPECT_EQ(back.getLong("a"), 1);
    EXPECT_EQ(back.getString("port"), "/dev/tt");
    EXPECT_EQ(back.getLong("chosen", -1), -1);
    EXPECT_EQ(back.cutReport(), "");

    const std::string foreign = "i;a = 1\nsomething else\n";
    writeFile(foreign);
    QTPreferencesIni other = readBack();
    EXPECT_NE(other.cutReport(), "");
    // True here does not mean that the file was rewritten: the second line was not understood, so
    // the file is left as it is and the call still reports success.
    EXPECT_TRUE(other.saveWholeIfCut());
    EXPECT_EQ(TempDir::readText(path()), foreign);
}
