#include "formats/filereaders/QUORLogParser.h"

#include "support/TempDir.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace
{
using Rows = std::vector<std::vector<double>>;

std::vector<wxString> stringsOf(std::initializer_list<const char*> items)
{
    return std::vector<wxString>(items.begin(), items.end());
}

class QUORLogParserTest : public ::testing::Test
{
protected:
    // Writes the file into the test's directory and parses it into the one description.
    void parse(const char* name, const std::string& text)
    {
        TempDir::writeText(m_dir.file(name), text);
        EXPECT_EQ(m_parser.parseFile(m_dir.file(name), true), 0) << name;
    }

    std::vector<wxString> names()
    {
        const wxArrayString& columns = m_parser.getLogDesc()->getColumnNames();
        return std::vector<wxString>(columns.begin(), columns.end());
    }

    // The samples: every row but those of the column-name lines.
    Rows rows() { return allRows(true); }
    Rows allRows(bool samplesOnly = false)
    {
        Rows out;
        const DataLogRowArray& rowArray = m_parser.getLogDesc()->getRows();
        for (size_t i = 0; i < rowArray.size(); ++i)
        {
            if (samplesOnly && m_parser.getLogDesc()->isNameRow(i))
                continue;
            const DoubleObjArray& row = *rowArray[i];
            out.emplace_back();
            for (size_t j = 0; j < row.size(); ++j)
                out.back().push_back(row[j]);
        }
        return out;
    }

    TempDir m_dir;
    QUORLogParser m_parser;
};
}

TEST_F(QUORLogParserTest, SecondLineNamesTheColumnsAndLaterLinesBecomeRows)
{
    parse("mix.xls", "Mixture log\nTime\tRPM\tMAP\tlambda\n0.1\t2500\t95.5\t0.98\n");
    EXPECT_EQ(names(), stringsOf({"Time", "RPM", "MAP", "lambda"}));
    EXPECT_EQ(rows(), (Rows{{0.1, 2500, 95.5, 0.98}}));
}

// Each file's column-name line stays as a row of zeros where it lies, listed as a name row:
// the race analysis sees a file begin there. A later file's header that does not fit the
// columns is dropped like any such line.
TEST_F(QUORLogParserTest, ColumnNameLinesStayAsMarkedRowsOfZeros)
{
    parse("a.csv", "t\nTime\tRPM\n1\t2\n3\t4\n");
    parse("b.csv", "t\nTime\tRPM\tMAP\n5\t6\n");
    parse("c.csv", "t\nTime\t2nd\n7\t8\n");
    EXPECT_EQ(allRows(), (Rows{{0, 0}, {1, 2}, {3, 4}, {5, 6}, {0, 2}, {7, 8}}));
    EXPECT_EQ(m_parser.getLogDesc()->getNameRows(), (std::vector<size_t>{0, 4}));
    EXPECT_TRUE(m_parser.getLogDesc()->isNameRow(4));
    EXPECT_FALSE(m_parser.getLogDesc()->isNameRow(3));
    EXPECT_EQ(rows(), (Rows{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
}

TEST_F(QUORLogParserTest, LinesWithAnotherNumberOfFieldsAreSkipped)
{
    parse("mix.xls", "title\na\tb\tc\td\n"
                     "0.2\t2600\t97\n"
                     "1\t\t3\t4\n"
                     "0.2\t2600\t97\t1\t\n"
                     "\n"
                     "\t1\t\t2\t3\t4\t\n"
                     "1\t2\t3\t4\t5\n");
    EXPECT_EQ(rows(), (Rows{{0.2, 2600, 97, 1}, {1, 2, 3, 4}}));
}

TEST_F(QUORLogParserTest, FieldsAreReadAsTheirLeadingCNumber)
{
    parse("values.csv", "title\nA\tB\tC\tD\tE\tF\n0,3\tabc\t12abc\t1e3\t -4.5\t+.25\n");
    EXPECT_EQ(rows(), (Rows{{0, 0, 12, 1000, -4.5, 0.25}}));
}

// A UTF-32 file decodes to whatever code points it holds, those outside Unicode included.
TEST_F(QUORLogParserTest, FieldsWithCharactersOutsideUnicodeReadAsTheirLeadingNumber)
{
    std::u32string text = U"title\nA\tB\tC\tD\n";
    text += U"12";
    text += char32_t(0x110000);
    text += U"\t";
    text += char32_t(0xD800);
    text += U"\t";
    text += char32_t(0x7FFFFFFF);
    text += U"5\t-3\n";
    std::string bytes("\xFF\xFE\0\0", 4);
    for (const char32_t c : text)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<uint32_t>(c) >> shift) & 0xFF);
    }
    parse("wide.xls", bytes);
    EXPECT_EQ(rows(), (Rows{{12, 0, 0, -3}}));
}

TEST_F(QUORLogParserTest, AOneLineFileLeavesTheNamesToTheNextFile)
{
    parse("a.xls", "only a title\n");
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(rows().empty());
    parse("b.xls", "title\nRPM\tMAP\n1000\t40\n");
    EXPECT_EQ(names(), stringsOf({"RPM", "MAP"}));
    EXPECT_EQ(rows(), (Rows{{1000, 40}}));
}

TEST_F(QUORLogParserTest, NoRowIsKeptBeforeAnyFileHasNamedItsColumns)
{
    // An empty header names nothing; its empty data line must not become a row that the
    // next file's columns would not fit.
    parse("a.xls", "title\n\n\n");
    EXPECT_TRUE(rows().empty());
    parse("b.xls", "title\nRPM\n1000\n");
    EXPECT_EQ(names(), stringsOf({"RPM"}));
    EXPECT_EQ(rows(), (Rows{{1000}}));
}

TEST_F(QUORLogParserTest, LaterHeadersAreNotComparedWithTheNames)
{
    parse("a.xls", "t\nRPM\tMAP\n1\t2\n");
    parse("b.xls", "t\nlambda\tTPS\n3\t4\n");
    EXPECT_EQ(names(), stringsOf({"RPM", "MAP"}));
    EXPECT_EQ(rows(), (Rows{{1, 2}, {3, 4}}));
}

TEST_F(QUORLogParserTest, ADirectoryOfLogsGivesOneSetOfNamesAndEveryFilesRows)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.file("day2"), wxS_DIR_DEFAULT, 0));
    TempDir::writeText(m_dir.file("run1.csv"), "race 1\nTime\tRPM\n0\t3000\n1\t3500\n");
    TempDir::writeText(m_dir.file("day2/run2.csv"), "race 2\nTime\tRPM\n0\t4000\n");
    TempDir::writeText(m_dir.file("notes.txt"), "x\nTime\tRPM\n9\t9\n");
    EXPECT_EQ(m_parser.parseDirectory(m_dir.path(), "*.csv"), 2);
    const QUORDataLogDesc* desc = m_parser.getLogDesc();
    EXPECT_EQ(names(), stringsOf({"Time", "RPM"}));
    ASSERT_NE(desc->getFileList(), nullptr);
    ASSERT_EQ(desc->getFileList()->size(), 2u);

    // Rows follow the order of the file list.
    Rows expected;
    for (const wxString& file : *desc->getFileList())
    {
        if (file.EndsWith("run1.csv"))
            expected.insert(expected.end(), {{0, 3000}, {1, 3500}});
        else
            expected.push_back({0, 4000});
    }
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(m_parser.getLogDesc(), desc);
}

// A link back up the tree would list the same logs again at every level of the loop.
TEST_F(QUORLogParserTest, ADirectoryWalkReadsEachLogOnceThroughLinkLoops)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.file("sub/deeper"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TempDir::writeText(m_dir.file("run.csv"), "t\nTime\tRPM\n0\t1000\n");
    TempDir::writeText(m_dir.file("sub/deeper/run2.csv"), "t\nTime\tRPM\n0\t2000\n");
    ASSERT_EQ(0, symlink("..", m_dir.file("sub/deeper/up").fn_str()));
    ASSERT_EQ(0, symlink(m_dir.path().fn_str(), m_dir.file("sub/top").fn_str()));
    // A link to a folder outside the walk is followed.
    TempDir elsewhere;
    TempDir::writeText(elsewhere.file("away.csv"), "t\nTime\tRPM\n0\t3000\n");
    ASSERT_EQ(0, symlink(elsewhere.path().fn_str(), m_dir.file("linked").fn_str()));
    EXPECT_EQ(m_parser.parseDirectory(m_dir.path(), "*.csv"), 3);
    EXPECT_EQ(rows().size(), 3u);
}
