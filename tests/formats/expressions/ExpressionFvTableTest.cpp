/*
 * Tests the table(key, "name") function and the ExpressionFvTable behind it, which reads record
 * files from the configuration directory. The fixture points that directory into a temporary root,
 * install() copies a prepared file there under a chosen name, and run() evaluates a text and
 * returns its value, success flag and log entries. Loaded tables outlive a test, so reusing a file
 * name in two tests would make the second one see the first one's records.
 */
#include "formats/expressions/ExpressionFvTable.h"

#include "RPNTestSupport.h"
#include "foundation/common/DirHelper.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

namespace
{
// Tables are cached for the whole process, so every test reads files of its own names.
class ExpressionFvTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removed before init(), so that the tests do not depend on the environment they are
        // started from.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        // File names are appended straight to this path, so it has to end in a separator.
        m_configDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    }

    // A failed copy is reported but does not end the test; the checks that follow then fail as
    // well.
    wxString install(const wxString& fixture, const wxString& name)
    {
        const wxString target = m_configDir + name;
        EXPECT_TRUE(wxCopyFile(wxString(TestPaths::dataDir()) + "/parsers/" + fixture, target));
        return target;
    }

    RPNRun run(const wxString& text) { return m_values.run(text); }

    TempDir m_root;
    wxString m_configDir;
    RPNFixtureValues m_values;
};

const wxString kInvalidKey = "invalid key!";
}

TEST_F(ExpressionFvTableTest, RecordsAreTheLinesOfFourFieldsInFileOrder)
{
    install("table_records.txt", "records.tbl");
    // A fractional key is cut toward zero: 1.9 reads record 1 and -0.5 reads record 0.
    const struct
    {
        const char* key;
        double expected;
    } cases[] = {{"0", 10.5}, {"1", 20}, {"2", 30}, {"3", 40}, {"4", 0},   {"5", 12},
                 {"6", 70},   {"1.9", 20}, {"-0.5", 10.5}, {"b", 30}};
    for (const auto& c : cases)
    {
        const RPNRun result = run(wxString::Format("table(%s, \"records.tbl\")", c.key));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.value, c.expected) << c.key;
        EXPECT_TRUE(result.log.empty()) << c.key;
    }
}

TEST_F(ExpressionFvTableTest, KeysOutsideTheTableGiveMinusOne)
{
    install("table_records.txt", "keys.tbl");
    // The fixture has records 0 to 6, so 7 is the first key past the end. The evaluation itself
    // still succeeds; the error shows only in the value -1 and the log.
    for (const char* key : {"-1", "7", "99999999999"})
    {
        const RPNRun result = run(wxString::Format("table(%s, \"keys.tbl\")", key));
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.value, -1) << key;
        ASSERT_EQ(result.log.size(), 1u);
        EXPECT_EQ(result.log[0].text, kInvalidKey);
        EXPECT_EQ(result.log[0].level, wxLOG_Error);
    }
}

TEST_F(ExpressionFvTableTest, AFileWithoutRecordsIsAnEmptyTable)
{
    install("table_no_records.txt", "empty.tbl");
    for (const char* key : {"0", "1"})
    {
        const RPNRun result = run(wxString::Format("table(%s, \"empty.tbl\")", key));
        EXPECT_EQ(result.value, -1);
        ASSERT_EQ(result.log.size(), 1u);
        EXPECT_EQ(result.log[0].text, kInvalidKey);
    }
}

TEST_F(ExpressionFvTableTest, AMissingFileGivesZeroAndIsTriedAgainAtEveryEvaluation)
{
    // A missing file gives 0, unlike the -1 of a bad key. The second round logs again because the
    // failure is not remembered, which is why installing the file afterwards is enough to get 40.
    for (int i = 0; i < 2; ++i)
    {
        const RPNRun result = run("table(0, \"later.tbl\")");
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.value, 0);
        ASSERT_EQ(result.log.size(), 1u);
        EXPECT_EQ(result.log[0].text, "file read error!");
        EXPECT_EQ(result.log[0].level, wxLOG_Error);
    }
    install("table_records.txt", "later.tbl");
    EXPECT_EQ(run("table(3, \"later.tbl\")").value, 40);
}

TEST_F(ExpressionFvTableTest, ATableIsReadOnceForTheWholeProcess)
{
    const wxString path = install("table_records.txt", "once.tbl");
    EXPECT_EQ(run("table(0, \"once.tbl\")").value, 10.5);
    // The file now says 99, but the cached 10.5 stays, for another parser and after a further
    // loadTable() too.
    TempDir::writeText(path, "a 99 b c\n");
    EXPECT_EQ(run("table(0, \"once.tbl\")").value, 10.5);
    RPNParser other;
    EXPECT_EQ(other.calculateValue("table(1, \"once.tbl\")"), 20);
    EXPECT_EQ(ExpressionFvTable::getTableValue("once.tbl", 6), 70);
    EXPECT_TRUE(ExpressionFvTable::loadTable("once.tbl"));
    EXPECT_EQ(ExpressionFvTable::getTableValue("once.tbl", 0), 10.5);
}

TEST_F(ExpressionFvTableTest, NamesAreCaseSensitive)
{
    // Needs a file system that tells case apart; otherwise the second name would open the same
    // file.
    install("table_records.txt", "Case.tbl");
    EXPECT_EQ(run("table(0, \"Case.tbl\")").value, 10.5);
    const RPNRun result = run("table(0, \"case.tbl\")");
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(result.log.size(), 1u);
}

TEST_F(ExpressionFvTableTest, NamesThatWouldLeaveTheConfigurationDirectoryAreRefused)
{
    // A readable table right outside the directory, and one in a sub-directory.
    TempDir::writeText(m_root.file("outside.tbl"), "a 5 b c\n");
    ASSERT_TRUE(wxMkdir(m_configDir + "sub"));
    TempDir::writeText(m_configDir + "sub/inner.tbl", "a 6 b c\n");
    // The first two names lead to files that exist, so their 0 comes from the refusal and not from
    // a missing file. "a..b" is refused too, although it names no other directory.
    for (const char* name : {"../outside.tbl", "sub/inner.tbl", "sub\\\\inner.tbl", "..", "/etc/hostname", "a..b"})
    {
        const wxString text = wxString::Format("table(0, \"%s\")", name);
        const RPNRun result = run(text);
        ASSERT_TRUE(result.ok) << name;
        EXPECT_EQ(result.value, 0) << name;
        // The refusal is logged first, then the same read error that a missing file gives.
        ASSERT_EQ(result.log.size(), 2u) << name;
        EXPECT_TRUE(result.log[0].text.StartsWith("table(): refused the table name")) << result.log[0].text;
        EXPECT_EQ(result.log[1].text, "file read error!");
    }
    EXPECT_FALSE(ExpressionFvTable::loadTable("../outside.tbl"));
    EXPECT_FALSE(ExpressionFvTable::isAllowedName(""));
    EXPECT_TRUE(ExpressionFvTable::isAllowedName("lambda.txt"));
}

// A UTF-32 file decodes to whatever code points it holds, those outside Unicode included.
TEST_F(ExpressionFvTableTest, ValuesWithCharactersOutsideUnicodeReadAsTheirLeadingNumber)
{
    // 0x110000 is the first value past the end of Unicode and 0xD800 is a lone surrogate. The
    // first follows the digits 12, which still count; the second stands alone in its field and
    // reads as 0.
    std::u32string text = U"a 12";
    text += char32_t(0x110000);
    text += U" x y\nb ";
    text += char32_t(0xD800);
    text += U" x y\nc 3 x y\n";
    // Byte order mark of little-endian UTF-32. The length is given because the mark holds two NUL
    // bytes.
    std::string bytes("\xFF\xFE\0\0", 4);
    for (const char32_t c : text)
    {
        // Lowest byte first, so 0x110000 is written as 00 00 11 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<uint32_t>(c) >> shift) & 0xFF);
    }
    TempDir::writeText(m_configDir + "wide.tbl", bytes);
    ASSERT_TRUE(ExpressionFvTable::loadTable("wide.tbl"));
    EXPECT_EQ(ExpressionFvTable::getTableValue("wide.tbl", 0), 12);
    EXPECT_EQ(ExpressionFvTable::getTableValue("wide.tbl", 1), 0);
    EXPECT_EQ(ExpressionFvTable::getTableValue("wide.tbl", 2), 3);
}

TEST_F(ExpressionFvTableTest, LookingUpATableNeverReadIsAnError)
{
    // getTableValue() does not load a file by itself, so this name must not be loaded anywhere
    // else in the process.
    LogCapture log;
    EXPECT_EQ(ExpressionFvTable::getTableValue("never-read.tbl", 0), -1);
    EXPECT_TRUE(log.contains("table not found!"));
}

TEST(ExpressionFvTableSplitTest, BlanksSemicolonsAndTabsSeparateAndRunsCountAsOne)
{
    // Separators at either end produce no empty fields, so " ;a " has one field and "; \t" has
    // none.
    const struct
    {
        const char* line;
        std::vector<wxString> fields;
    } cases[] = {
        {"a b", {"a", "b"}},
        {"a;;b\t c", {"a", "b", "c"}},
        {" ;a ", {"a"}},
        {"", {}},
        {"; \t", {}},
        {"x 1.5 y z", {"x", "1.5", "y", "z"}},
    };
    for (const auto& c : cases)
    {
        const wxArrayString fields = ExpressionFvTable::splitLine(c.line);
        EXPECT_EQ(std::vector<wxString>(fields.begin(), fields.end()), c.fields) << c.line;
    }
}
