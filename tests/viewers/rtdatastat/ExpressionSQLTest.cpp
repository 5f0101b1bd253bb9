/*
 * Drives the static ExpressionSQL store through its public calls and checks the resulting SQLite
 * file independently with the sqlite3 shell. Fixture tests start without a database file, so the
 * first store call in a test is what creates it, unless the test puts a file there itself. Some
 * tests write rows or a whole schema through the shell, because saving an entry never fills in a
 * colour type. The failure tests damage or lock the file and then compare the answer, the log and
 * the recorded message boxes. Ordering matters in those: entries are stored first, the damage or
 * lock follows, and the answers are read after that.
 */
#include "viewers/rtdatastat/ExpressionSQL.h"

#include "ExpressionStoreTestSupport.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using ExpressionStoreTestSupport::damageTablePages;
using ExpressionStoreTestSupport::FileLock;

namespace
{
// Compared character for character with the output of .schema, which prints the CREATE text as
// SQLite stored it. A change of spacing in the store's own statement therefore shows up here, and
// the ending ";\n" is what the shell adds.
const std::string kCreateExpressions =
    "CREATE TABLE expressions ( coloring_type INTEGER , expression_name VARCHAR(255) NOT NULL, expression TEXT, "
    "isexpression INTEGER DEFAULT '0' NULL);\n";
const std::string kCreateColors =
    "CREATE TABLE expression_colors ( coloring_type INTEGER, value FLOAT, color VARCHAR(6) );\n";
// The order counts: .schema lists the tables in the order they were made, expressions first on a
// new file. A file that already holds the colour table gives the reverse order.
const std::string kSchema = kCreateExpressions + kCreateColors;

using Pairs = std::vector<std::pair<wxString, wxString>>;

// Turns the hash entries into a vector of pairs, so one comparison covers content and list order
// together. The size check proves that an entry carries no keys besides "name" and "expr"; both
// must be present, as the iterators are dereferenced directly.
Pairs pairsOf(const ExpressionSQL::EntryList& entries)
{
    Pairs pairs;
    for (const wxStringToStringHashMap& entry : entries)
    {
        EXPECT_EQ(entry.size(), 2u);
        pairs.emplace_back(entry.find("name")->second, entry.find("expr")->second);
    }
    return pairs;
}

using Steps = std::vector<std::pair<double, double>>;

// Does the same for colour steps. The packed colour travels as a double, which holds a 24-bit
// integer exactly, so comparing with values such as 0xABCDEF needs no tolerance.
Steps stepsOf(const ExpressionSQL::ColorSteps& steps)
{
    Steps pairs;
    for (const DoubleHash& step : steps)
    {
        EXPECT_EQ(step.size(), 2u);
        pairs.emplace_back(step.find("value")->second, step.find("color")->second);
    }
    return pairs;
}

// GoogleTest builds a new fixture object for each test, so the settings directory, scratch
// directory and box recorder are not shared between tests.
class ExpressionStoreTest : public ::testing::Test
{
protected:
    std::string shell(const std::string& sql) { return ExpressionStoreTestSupport::shell(scratch, sql); }

    SettingsDir settings;
    TempDir scratch;
    ModalRecorder boxes;
};
}

TEST_F(ExpressionStoreTest, FirstUseCreatesBothTablesAndFindsNothing)
{
    // Must come before any other store call: asking for the path creates nothing, while the
    // getFilters call after it makes the file and both tables.
    ASSERT_FALSE(wxFileName::FileExists(ExpressionSQL::getDatabasePath()));
    EXPECT_TRUE(ExpressionSQL::getFilters(true).empty());
    ASSERT_TRUE(wxFileName::FileExists(SettingsDir::configDir() + "expressiondb.db"));
    EXPECT_EQ(shell(".schema"), kSchema);
    EXPECT_TRUE(ExpressionSQL::getExpressions(true).empty());
    EXPECT_TRUE(ExpressionSQL::getExpressions(false).empty());
    // A name that is not stored reads as an empty text without a message box, so this answer alone
    // cannot tell a missing entry from one saved with an empty text.
    EXPECT_EQ(ExpressionSQL::getFilterByName("default_filter"), "");
    EXPECT_EQ(ExpressionSQL::getExpressionByName("default_expression"), "");
    EXPECT_TRUE(ExpressionSQL::getExpressionColor(wxString("rpm")).empty());
    EXPECT_TRUE(ExpressionSQL::getExpressionColor(1).empty());
    // A delete that finds no row answers false, yet this is not an error and raises no box.
    EXPECT_FALSE(ExpressionSQL::deleteExpression("x"));
    EXPECT_FALSE(ExpressionSQL::deleteFilter("x"));
    EXPECT_FALSE(ExpressionSQL::checkForExpression("x"));
    EXPECT_EQ(shell(".schema"), kSchema) << "the tables are made once";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ExpressionStoreTest, ANameHoldsOneFilterAndOneExpressionEachFoundOnlyAsItsKind)
{
    EXPECT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    EXPECT_EQ(ExpressionSQL::getExpressionByName("idle"), "") << "a filter is no expression";
    EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "rpm < 900");
    // The expression of the same name is an entry of its own and leaves the filter alone.
    EXPECT_TRUE(ExpressionSQL::saveExpression("idle", "rpm * 2"));
    EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "rpm < 900");
    EXPECT_EQ(ExpressionSQL::getExpressionByName("idle"), "rpm * 2");
    EXPECT_EQ(pairsOf(ExpressionSQL::getFilters(true)), (Pairs{{"idle", "rpm < 900"}}));
    EXPECT_EQ(pairsOf(ExpressionSQL::getExpressions(true)), (Pairs{{"idle", "rpm * 2"}}));
    // Reads the raw rows: the leading 1 is the result of IS NULL, so saved entries have no colour
    // type. The last column is the kind, 0 for a filter and 1 for an expression.
    EXPECT_EQ(shell("SELECT coloring_type IS NULL, expression_name, expression, isexpression FROM expressions "
                    "ORDER BY isexpression;"),
              "1|idle|rpm < 900|0\n1|idle|rpm * 2|1\n");
    EXPECT_TRUE(ExpressionSQL::checkForExpression("idle"));

    // Each delete takes its own kind only.
    EXPECT_TRUE(ExpressionSQL::deleteFilter("idle"));
    // The first call removed the row, so the repeat has nothing to delete and answers false. The
    // expression of the same name must survive both calls.
    EXPECT_FALSE(ExpressionSQL::deleteFilter("idle"));
    EXPECT_EQ(ExpressionSQL::getExpressionByName("idle"), "rpm * 2");
    EXPECT_TRUE(ExpressionSQL::getFilters(true).empty());
    EXPECT_TRUE(ExpressionSQL::deleteExpression("idle"));
    EXPECT_FALSE(ExpressionSQL::checkForExpression("idle"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ExpressionStoreTest, SavingANameAgainReplacesItsText)
{
    ASSERT_TRUE(ExpressionSQL::saveExpression("boost", "map - 100"));
    EXPECT_TRUE(ExpressionSQL::saveExpression("boost", "map - 101"));
    EXPECT_TRUE(ExpressionSQL::saveExpression("boost", "map - 101")) << "the same text again";
    EXPECT_EQ(ExpressionSQL::getExpressionByName("boost"), "map - 101");
    // The table has no unique constraint on the name, so SQLite itself would accept duplicates.
    // One row after three saves shows that the store replaces the entry rather than inserting
    // another.
    EXPECT_EQ(shell("SELECT count(*) FROM expressions;"), "1\n");
    // An empty text is a text like any other.
    EXPECT_TRUE(ExpressionSQL::saveFilter("none", ""));
    // Checked through the list, because getFilterByName would answer "" for a missing filter too.
    EXPECT_EQ(pairsOf(ExpressionSQL::getFilters(true)), (Pairs{{"none", ""}}));
}

TEST_F(ExpressionStoreTest, QuotesAndPercentSignsRoundTrip)
{
    // A single quote would end an SQL string literal, and %d or %s would be consumed by
    // printf-style formatting. If the last text ran as SQL, the table would be gone and the reads
    // below would fail.
    const std::vector<std::pair<wxString, wxString>> entries{
        {"it's", "rpm > 'a'"}, {"50%", "tps % 2 = 1 %d %s"}, {"say \"hi\"", "\"quoted\"; DROP TABLE expressions;--"}};
    for (const auto& entry : entries)
    {
        ASSERT_TRUE(ExpressionSQL::saveFilter(entry.first, entry.second)) << entry.first;
        ASSERT_TRUE(ExpressionSQL::saveExpression(entry.first, entry.second)) << entry.first;
    }
    for (const auto& entry : entries)
    {
        EXPECT_EQ(ExpressionSQL::getFilterByName(entry.first), entry.second);
        EXPECT_EQ(ExpressionSQL::getExpressionByName(entry.first), entry.second);
        EXPECT_TRUE(ExpressionSQL::checkForExpression(entry.first));
    }
    // Sorted by character code, not by insertion: '5' comes before 'i', which comes before 's'.
    EXPECT_EQ(pairsOf(ExpressionSQL::getFilters(true)), (Pairs{{"50%", "tps % 2 = 1 %d %s"},
                                                              {"it's", "rpm > 'a'"},
                                                              {"say \"hi\"", "\"quoted\"; DROP TABLE expressions;--"}}));
    for (const auto& entry : entries)
    {
        EXPECT_TRUE(ExpressionSQL::deleteFilter(entry.first)) << entry.first;
        EXPECT_TRUE(ExpressionSQL::deleteExpression(entry.first)) << entry.first;
    }
    // Three names under two kinds make six rows, and each delete has to match its quoted name
    // exactly to bring the count to zero.
    EXPECT_EQ(shell("SELECT count(*) FROM expressions;"), "0\n");
}

TEST_F(ExpressionStoreTest, NamesDifferByLetterCase)
{
    // Both saves must produce rows of their own. A lookup with SQLite's LIKE would ignore ASCII
    // letter case and mix the two, whereas "=" with the default collation keeps them apart.
    ASSERT_TRUE(ExpressionSQL::saveFilter("Idle", "a"));
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "b"));
    EXPECT_EQ(ExpressionSQL::getFilterByName("Idle"), "a");
    EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "b");
    EXPECT_EQ(ExpressionSQL::getFilterByName("IDLE"), "");
    EXPECT_FALSE(ExpressionSQL::checkForExpression("IDLE"));
    EXPECT_EQ(ExpressionSQL::getFilters(true).size(), 2u);
}

TEST_F(ExpressionStoreTest, ListsAreOrderedByNameOrByText)
{
    // The texts run against the names, and the insertion order b, c, a matches neither sort. A
    // list returned unsorted or sorted by the wrong column therefore fails: true sorts by name,
    // false by text.
    ASSERT_TRUE(ExpressionSQL::saveExpression("b", "x1"));
    ASSERT_TRUE(ExpressionSQL::saveExpression("c", "x0"));
    ASSERT_TRUE(ExpressionSQL::saveExpression("a", "x2"));
    ASSERT_TRUE(ExpressionSQL::saveFilter("z", "f1"));
    ASSERT_TRUE(ExpressionSQL::saveFilter("y", "f2"));
    EXPECT_EQ(pairsOf(ExpressionSQL::getExpressions(true)), (Pairs{{"a", "x2"}, {"b", "x1"}, {"c", "x0"}}));
    EXPECT_EQ(pairsOf(ExpressionSQL::getExpressions(false)), (Pairs{{"c", "x0"}, {"b", "x1"}, {"a", "x2"}}));
    EXPECT_EQ(pairsOf(ExpressionSQL::getFilters(true)), (Pairs{{"y", "f2"}, {"z", "f1"}}));
    EXPECT_EQ(pairsOf(ExpressionSQL::getFilters(false)), (Pairs{{"z", "f1"}, {"y", "f2"}}));
}

TEST_F(ExpressionStoreTest, ARowWithoutTextListsAnEmptyText)
{
    // The shell writes past the store, so the tables have to exist before the INSERT runs.
    ExpressionSQL::checkDb();
    // The expression column allows NULL, which the store must turn into an empty text instead of
    // dropping the row.
    shell("INSERT INTO expressions (expression_name, expression, isexpression) VALUES ('bare', NULL, 1);");
    EXPECT_EQ(pairsOf(ExpressionSQL::getExpressions(true)), (Pairs{{"bare", ""}}));
    EXPECT_EQ(ExpressionSQL::getExpressionByName("bare"), "");
}

TEST_F(ExpressionStoreTest, ColourStepsComeInValueOrderWithTheirPackedColour)
{
    ExpressionSQL::checkDb();
    // The rows go in out of order. SQLite sorts NULL first, and that value reads as 0, so 'ABCDEF'
    // leads the list. '010203' packs to 1 * 65536 + 2 * 256 + 3 = 66051. An empty, NULL or
    // five-digit colour becomes 0, but its step stays in the list.
    shell("INSERT INTO expression_colors VALUES (1, 10, '010203'), (1, 5, '0000ff'), (1, 20, ''), "
          "(1, NULL, 'ABCDEF'), (1, 30, NULL), (1, 40, '12345'), (2, 1, 'ffffff');");
    EXPECT_EQ(stepsOf(ExpressionSQL::getExpressionColor(1)),
              (Steps{{0, 0xABCDEF}, {5, 255}, {10, 66051}, {20, 0}, {30, 0}, {40, 0}}));
    EXPECT_EQ(stepsOf(ExpressionSQL::getExpressionColor(2)), (Steps{{1, 0xFFFFFF}}));
    EXPECT_TRUE(ExpressionSQL::getExpressionColor(3).empty());
}

TEST_F(ExpressionStoreTest, ExpressionsOfOneTextBringAllTheirScales)
{
    ASSERT_TRUE(ExpressionSQL::saveExpression("ve", "VEcorr / VE"));
    // The explicit wxString picks the lookup by expression text; the integer overload takes a
    // colour type directly. A newly saved entry has a NULL type, which matches no scale.
    EXPECT_TRUE(ExpressionSQL::getExpressionColor(wxString("VEcorr / VE")).empty()) << "a saved entry has no scale";
    ASSERT_TRUE(ExpressionSQL::saveExpression("ve2", "VEcorr / VE"));
    ASSERT_TRUE(ExpressionSQL::saveExpression("other", "rpm"));
    // Gives the two entries with the same text the types 7 and 8. The lookup by text then merges
    // both scales by value: 0.9 from 7, 1.0 from 8, 1.1 from 7. The 0.95 step of type 9 belongs to
    // another text and must not appear between them.
    shell("UPDATE expressions SET coloring_type = 7 WHERE expression_name = 've';"
          "UPDATE expressions SET coloring_type = 8 WHERE expression_name = 've2';"
          "UPDATE expressions SET coloring_type = 9 WHERE expression_name = 'other';"
          "INSERT INTO expression_colors VALUES (7, 0.9, '0000ff'), (7, 1.1, 'ff0000'), (8, 1.0, '00ff00'), "
          "(9, 0.95, '010203');");
    EXPECT_EQ(stepsOf(ExpressionSQL::getExpressionColor(wxString("VEcorr / VE"))),
              (Steps{{0.9, 255}, {1.0, 0x00FF00}, {1.1, 0xFF0000}}));
    EXPECT_EQ(stepsOf(ExpressionSQL::getExpressionColor(wxString("rpm"))), (Steps{{0.95, 66051}}));
    // Deleting the entry leaves its scale in the file.
    ASSERT_TRUE(ExpressionSQL::deleteExpression("other"));
    EXPECT_EQ(shell("SELECT count(*) FROM expression_colors WHERE coloring_type = 9;"), "1\n");
}

// Needs no fixture, since packColor works on its argument alone.
TEST(ExpressionStoreColor, OnlySixHexadecimalDigitsMakeAColour)
{
    // Several bad inputs are six characters long, so a length check is not enough: a sign, a
    // leading space or a "0x" prefix would pass a parser such as strtol. The last one has six
    // characters but seven UTF-8 bytes. Black also packs to 0, so the result does not tell it from
    // an unusable text.
    const std::vector<std::pair<wxString, long>> cases{
        {"010203", 66051},  {"0000ff", 255}, {"0000FF", 255}, {"FfFfFf", 0xFFFFFF}, {"", 0},
        {"12345", 0},       {"1234567", 0},  {"12 345", 0},   {"-00001", 0},        {"0x1234", 0},
        {"#12345", 0},      {"00000g", 0},   {" 00000", 0},   {"red", 0},           {wxString::FromUTF8("00000\xc3\xa9"), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpressionSQL::packColor(c.first), c.second) << c.first;
}

TEST_F(ExpressionStoreTest, SymbolNamesComeFromTheDescriptorManager)
{
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    // With no manager registered, the list has to come back empty rather than fail.
    QuorContextHelper::setObject(wxS("GaugeDescManager"), nullptr);
    EXPECT_TRUE(ExpressionSQL::getSymbolNames().empty());

    MTConfigData data;
    for (const char* name : {"rpm", "map"})
        data.addSymbol(Symbol::newConstant(name, 0, 0));
    GaugeDescManager manager(&data);
    manager.setSymbolRecord({"t", "rpm", "Engine speed", "Engine"});
    manager.setSymbolRecord({"t", "map", "Manifold pressure", "Engine"});
    // This record names a symbol that was never added to data, so it must be missing from the
    // result.
    manager.setSymbolRecord({"t", "gone", "Not in this firmware", "Engine"});
    QuorContextHelper::setObject(wxS("GaugeDescManager"), &manager);
    const wxArrayString names = ExpressionSQL::getSymbolNames();
    // The manager lives on the stack, so it is unregistered before it goes out of scope; otherwise
    // the context would keep a dangling pointer for later tests. The names are collected before
    // this.
    QuorContextHelper::setObject(wxS("GaugeDescManager"), nullptr);
    // "Engine speed" sorts before "Manifold pressure", so rpm leads although map would come first
    // by name.
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), (std::vector<wxString>{"rpm", "map"}))
        << "the manager's order: by title";
    EXPECT_FALSE(wxFileName::FileExists(ExpressionSQL::getDatabasePath())) << "no database work";
}

namespace
{
// One operation on a store whose table pages are damaged: what it logs, what its box says
// (nothing for none) and whether it answered as failed.
struct FailureCase
{
    const char* operation;
    // Reduces the different return types to one bool: an empty text or list, or a false answer,
    // counts as failed.
    std::function<bool()> answersFailed;
    const char* logged;
    const char* shown;
};

// Shared because this text is both the expected log of the check's own case and an extra log line
// in the two save cases.
const char* const kSaveCheck = "ExpressionSQL::checkForExpression() database error";
}

TEST_F(ExpressionStoreTest, EveryOperationReportsAFailureOnADamagedFileWithItsOwnText)
{
    // Stored while the file is still intact, so that an empty or false answer later comes from the
    // damage and not from a missing entry.
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    ASSERT_TRUE(ExpressionSQL::saveExpression("ve", "VEcorr / VE"));
    damageTablePages(scratch);
    // The log text and the box text are separate fields, as they do not agree for every operation.
    // Both list calls report under the same text, so that message alone does not tell which list
    // failed.
    const std::vector<FailureCase> cases{
        {"getExpressionByName", [] { return ExpressionSQL::getExpressionByName("ve").empty(); },
         "ExpressionSQL::getExpressionByName() database error", "ExpressionSQL::getExpresisonByName() database error"},
        {"getFilterByName", [] { return ExpressionSQL::getFilterByName("idle").empty(); },
         "ExpressionSQL::getFilterByName() database error", "ExpressionSQL::getFilterByName() database error"},
        {"getExpressions", [] { return ExpressionSQL::getExpressions(true).empty(); },
         "ExpressionSQL::getFilters() database error", "ExpressionSQL::getFilters() database error"},
        {"getFilters", [] { return ExpressionSQL::getFilters(false).empty(); },
         "ExpressionSQL::getFilters() database error", "ExpressionSQL::getFilters() database error"},
        {"getExpressionColor text", [] { return ExpressionSQL::getExpressionColor(wxString("VEcorr / VE")).empty(); },
         "ExpressionSQL::getExpressionColor() database error", "ExpressionSQL::getExpressionColor() database error"},
        {"getExpressionColor type", [] { return ExpressionSQL::getExpressionColor(1).empty(); },
         "ExpressionSQL::getExpressionColor() database error", "ExpressionSQL::getExpressionColor() database error"},
        {"saveExpression", [] { return !ExpressionSQL::saveExpression("ve", "x"); },
         "ExpressionSQL::saveExpression() database error", "ExpressionSQL::saveExpression() database error"},
        {"saveFilter", [] { return !ExpressionSQL::saveFilter("idle", "x"); },
         "ExpressionSQL::saveFilter() database error", "ExpressionSQL::saveFilter() database error"},
        {"deleteExpression", [] { return !ExpressionSQL::deleteExpression("ve"); },
         "ExpressionSQL::deleteExpression() database error", "ExpressionSQL::deleteExpression() database error"},
        {"deleteFilter", [] { return !ExpressionSQL::deleteFilter("idle"); },
         "ExpressionSQL::deleteFilter() database error", "ExpressionSQL::deleteFilter() database error"},
        {"checkForExpression", [] { return !ExpressionSQL::checkForExpression("idle"); }, kSaveCheck, ""},
    };
    for (const FailureCase& c : cases)
    {
        // A new capture and recorder for each case keep the counts of one operation out of the
        // next.
        LogCapture log;
        ModalRecorder shown;
        EXPECT_TRUE(c.answersFailed()) << c.operation;
        EXPECT_EQ(log.count(c.logged), 1u) << c.operation;
        // rfind with position 0 can only match at the start, so this is a prefix test: true for
        // "saveFilter", false for "getFilters".
        const bool save = std::string(c.operation).rfind("save", 0) == 0;
        // A save asks first whether the name is there; that check only logs.
        EXPECT_EQ(log.count(kSaveCheck), save || std::string(c.shown).empty() ? 1u : 0u) << c.operation;
        if (std::string(c.shown).empty())
        {
            EXPECT_TRUE(shown.shown.empty()) << c.operation;
            continue;
        }
        // Fatal on purpose, because the checks below index the first box.
        ASSERT_EQ(shown.shown.size(), 1u) << c.operation;
        EXPECT_EQ(shown.shown[0].message, c.shown) << c.operation;
        EXPECT_EQ(shown.shown[0].caption, "Error") << c.operation;
        // The mask keeps only the button and icon bits, so any other style flag in the box does
        // not affect the comparison.
        EXPECT_EQ(shown.shown[0].style & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK), wxOK | wxICON_EXCLAMATION)
            << c.operation;
    }
}

TEST_F(ExpressionStoreTest, ADamagedFileAtFirstUseIsSetAsideAndTheStoreStartsAfresh)
{
    // A run of one repeated byte lacks the header string that every SQLite file begins with, so it
    // cannot be read as a database.
    const std::string damaged(4096, '\x5a');
    TempDir::writeText(ExpressionSQL::getDatabasePath(), damaged);
    // The call that meets the damaged file must itself succeed, storing its entry in the
    // replacement.
    EXPECT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    EXPECT_EQ(shell(".schema"), kSchema);
    wxArrayString copies;
    // Without wxDIR_DIRS the search stays in the configuration directory itself, so a copy in a
    // subdirectory would not count.
    wxDir::GetAllFiles(SettingsDir::configDir(), &copies, "expressiondb.db*.bak", wxDIR_FILES);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(TempDir::readText(copies[0]), damaged) << "the old file is kept";
}

// Each of these waits for the store's lock time-out of a few seconds.
TEST_F(ExpressionStoreTest, AFailedCreateIsReportedAndTheOtherTableStillChecked)
{
    // Makes the file with only the colour table before the store's first use, leaving the
    // expressions table as the one still to be created.
    shell(kCreateColors + "INSERT INTO expression_colors VALUES (1, 2, '0000ff');");
    LogCapture log;
    std::vector<std::pair<double, double>> steps;
    {
        // The lock blocks writing but not reading: creating the missing table fails, yet the
        // colour row can still be read. The steps are collected inside the block and compared
        // after the lock is released.
        FileLock lock("IMMEDIATE");
        steps = stepsOf(ExpressionSQL::getExpressionColor(1));
    }
    EXPECT_EQ(steps, (Steps{{2, 255}}));
    EXPECT_EQ(log.count("ExpressionSQL::checkDb() database error"), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "ExpressionSQL::checkDb() database error");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    // Once the lock is gone the next use makes the missing table.
    EXPECT_TRUE(ExpressionSQL::getFilters(true).empty());
    // The colour table was there first, so the schema order is the reverse of kSchema.
    EXPECT_EQ(shell(".schema"), kCreateColors + kCreateExpressions);
}

TEST_F(ExpressionStoreTest, ASaveOnALockedFileFailsAndTheSavedTextStays)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    {
        FileLock lock("IMMEDIATE");
        EXPECT_FALSE(ExpressionSQL::saveFilter("idle", "rpm < 800"));
        // Read while the lock is still held, so it shows both that reading works and that the
        // refused text was not stored.
        EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "rpm < 900") << "readers still get in";
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "ExpressionSQL::saveFilter() database error");
    // Repeated after the lock is released, to show that the failed save does not take effect
    // later.
    EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "rpm < 900");
}

TEST_F(ExpressionStoreTest, AFileLockedForAllFailsTheListsInsideAndTheColoursOutside)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    // Taken only after the save has created the file and tables, and held until the test ends.
    // With a filter stored, the empty list below can only mean a failed read.
    FileLock lock("EXCLUSIVE");
    LogCapture log;
    EXPECT_TRUE(ExpressionSQL::getFilters(true).empty());
    EXPECT_EQ(log.count("ExpressionSQL::getFilters() database error"), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "ExpressionSQL::getFilters() database error");
    // Opening and the table tests come before these operations' own guard.
    EXPECT_THROW(ExpressionSQL::getExpressionColor(1), wxSQLite3Exception);
    // Still the one box from getFilters: the exception reaches the caller without a box of its
    // own.
    EXPECT_EQ(boxes.shown.size(), 1u);
}
