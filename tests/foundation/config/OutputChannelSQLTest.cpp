/*
 * Runs the output channel queries against small SQLite files and against a copy of the shipped
 * database. An output is one byte, with the type in the low four bits and the channel in the high
 * four, so 35 is type 3 on channel 2. Most tests create the file from the fixture script and then
 * ask OutputChannelSQL, which opens it on demand, upgrades the symbols table and remembers some
 * answers. Because that cache and the open connections outlast a test, both are dropped between
 * tests, the connections first.
 */
#include "foundation/config/OutputChannelSQL.h"

#include "foundation/common/DirHelper.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include "support/LogCapture.h"
#include "support/SetAsideCopies.h"
#include "support/SettingsDir.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using SqlScript::haveSqliteCommand;
using SqlScript::quoted;

void runSql(const wxString& database, const std::string& sql)
{
    SqlScript::run(database, sql);
}

// The rows of a query, columns joined by "|", as the sqlite3 command prints them.
std::vector<std::string> rowsOf(const wxString& database, const std::string& sql)
{
    std::vector<std::string> rows;
    // With the command-line tool at hand, the file is read by a process other than the one under
    // test; without it the linked library does the reading.
    if (haveSqliteCommand())
    {
        // The statement stands between double quotes on a shell command line, so a query must not
        // contain double quotes, dollar signs or backquotes.
        FILE* out = popen(("sqlite3 " + quoted(database) + " \"" + sql + "\"").c_str(), "r");
        std::string line;
        for (int c; out && (c = std::fgetc(out)) != EOF;)
        {
            if (c == '\n')
            {
                rows.push_back(line);
                line.clear();
            }
            else
                line += char(c);
        }
        if (out)
            pclose(out);
        return rows;
    }
    // Opened read-only, so checking a file cannot create or change it. If the statement does not
    // compile, the list stays empty, and finalizing the null statement does nothing.
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
            {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Type 7 has no channel; the symbols table predates its dualsymbol column.
const char* const kFixture = R"sql(
CREATE TABLE output_types (types_id INTEGER, name TEXT, title TEXT, type TEXT, connector_type INTEGER, current TEXT, notes TEXT);
INSERT INTO output_types VALUES (0, 'inj', 'Injector', 'low side', 36, '2', 'x');
INSERT INTO output_types VALUES (3, 'ign', 'Ignition', 'coil driver', 36, '0.02', NULL);
INSERT INTO output_types VALUES (5, 'pwm', 'PWM', 'valve', 18, '3', NULL);
INSERT INTO output_types VALUES (7, 'spare', 'Spare', NULL, NULL, NULL, NULL);
CREATE TABLE output_channels (type_id INTEGER, channel_id INTEGER, pin TEXT);
INSERT INTO output_channels VALUES (0, 0, '5');
INSERT INTO output_channels VALUES (0, 1, '6');
INSERT INTO output_channels VALUES (5, 1, '12');
INSERT INTO output_channels VALUES (3, 2, '30');
INSERT INTO output_channels VALUES (3, 0, '31');
CREATE TABLE injgrouppins (bit INTEGER, pin TEXT);
INSERT INTO injgrouppins VALUES (3, '9');
INSERT INTO injgrouppins VALUES (0, '5');
INSERT INTO injgrouppins VALUES (1, '6');
CREATE TABLE ignitionmap (h2x INTEGER, dual INTEGER, type_id INTEGER, channel_id INTEGER);
INSERT INTO ignitionmap VALUES (0, 0, 3, 2);
INSERT INTO ignitionmap VALUES (4, 1, 3, 2);
INSERT INTO ignitionmap VALUES (5, 1, 3, 0);
CREATE TABLE symbols (name TEXT, fullname TEXT, s_order INTEGER);
INSERT INTO symbols VALUES ('vvti_channel', 'Camshaft Intake channel', 2);
INSERT INTO symbols VALUES ('camshaft_ex_channel', 'Camshaft Exhaust channel', 1);
INSERT INTO symbols VALUES ('fan_channel', 'Fan channel', 0);
INSERT INTO symbols VALUES ('hidden_channel', 'Hidden', -1);
)sql";

class OutputChannelSQLTest : public ::testing::Test
{
protected:
    // The settings member is built before this body runs; clearing the cache here keeps answers
    // from an earlier test's file out of this one.
    OutputChannelSQLTest() { OutputChannelSQL::clearCache(); }
    ~OutputChannelSQLTest() override
    {
        // Connections are closed while the settings member still exists, since members are
        // destroyed after this body.
        SQLiteRegistry::closeAll();
        OutputChannelSQL::clearCache();
    }

    static wxString file() { return OutputChannelSQL::getDatabasePath(); }
    static void build() { runSql(file(), kFixture); }

    SettingsDir settings;
};

std::vector<std::string> names(const OutputChannelSQL::SymbolList& symbols)
{
    std::vector<std::string> result;
    for (const auto& symbol : symbols)
        result.push_back(symbol->name.ToStdString());
    return result;
}
}

TEST_F(OutputChannelSQLTest, DisabledCodesNeedNoDatabase)
{
    LogCapture log;
    // 15, 31 and 255 all have 15 in the low four bits, the type that means disabled whatever the
    // channel. They are answered from fixed values, with pin 0 and a question mark as current.
    for (const unsigned char code : {15, 31, 255})
    {
        const std::unique_ptr<OutputType> record = OutputChannelSQL::getOutputType(code);
        ASSERT_TRUE(record) << int(code);
        EXPECT_EQ(record->code, code);
        EXPECT_EQ(record->name, "Disabled");
        EXPECT_EQ(record->pin, "0");
        EXPECT_EQ(record->current, "?");
        EXPECT_EQ(record->connector_type, 0);
        EXPECT_TRUE(record->title.empty());
        EXPECT_TRUE(record->type.empty());
        EXPECT_TRUE(OutputChannelSQL::isOutputTypeUsed(code)) << int(code);
    }
    EXPECT_EQ(log.countContaining("missing"), 0u) << "no database was asked";
    EXPECT_FALSE(wxFileName::FileExists(file()));
}

TEST_F(OutputChannelSQLTest, StatusTextsOfTheAssignmentViews)
{
    EXPECT_STREQ(OutputType::kInvalidText, "INVALID");
    EXPECT_STREQ(OutputType::kDisabledText, "Disabled");
    EXPECT_STREQ(OutputType::kConflictText, "CONFLICT");
}

TEST_F(OutputChannelSQLTest, UsedTypesComeFromTheChannelRowsOnce)
{
    build();
    // 256 does not fit the one-byte code; cut to its low byte it would be 0, a used type.
    EXPECT_FALSE(OutputChannelSQL::isOutputTypeUsed(256));
    EXPECT_FALSE(OutputChannelSQL::isOutputTypeUsed(0x07)) << "type 7 has no channel row";
    EXPECT_FALSE(OutputChannelSQL::isOutputTypeUsed(0x11)) << "type 1 is nowhere";
    EXPECT_TRUE(OutputChannelSQL::isOutputTypeUsed(0x00));
    // Type 3 on channel 7: the channel has no row, but only the type is asked about. 0x95 is type
    // 5 on channel 9 in the same way.
    EXPECT_TRUE(OutputChannelSQL::isOutputTypeUsed(0x73)) << "any channel of a used type";
    EXPECT_TRUE(OutputChannelSQL::isOutputTypeUsed(0x95));

    // The mask is read once for the run.
    runSql(file(), "DELETE FROM output_channels WHERE type_id = 5;");
    EXPECT_TRUE(OutputChannelSQL::isOutputTypeUsed(0x15));
}

TEST_F(OutputChannelSQLTest, OutputChannelsListEveryRowInStoredOrder)
{
    build();
    // Channel times 16 plus type, row by row: type 5 with channel 1 gives 21, type 3 with channel
    // 2 gives 35. Sorting would put the final 3 second.
    EXPECT_EQ(OutputChannelSQL::getOutputChannels(), (std::vector<int>{0, 16, 21, 35, 3}));
}

TEST_F(OutputChannelSQLTest, OutputTypeCarriesItsRowAndThePinOfItsChannel)
{
    build();
    // Codes 21 and 149: type 5 with channel 1 and with channel 9, which names channel 1.
    EXPECT_EQ(OutputChannelSQL::getPin(21), "12");
    EXPECT_EQ(OutputChannelSQL::getPin(149), "12");
    EXPECT_EQ(OutputChannelSQL::getPin(0x25), "") << "type 5 has no channel 2";

    const std::unique_ptr<OutputType> injector = OutputChannelSQL::getOutputType(0x10);
    ASSERT_TRUE(injector);
    EXPECT_EQ(injector->code, 0x10);
    EXPECT_EQ(injector->name, "inj");
    EXPECT_EQ(injector->title, "Injector");
    EXPECT_EQ(injector->type, "low side");
    EXPECT_EQ(injector->connector_type, 36);
    EXPECT_EQ(injector->current, "2");
    EXPECT_EQ(injector->pin, "6");

    const OutputType copy(*injector);
    EXPECT_EQ(copy.pin, "6");
    EXPECT_EQ(copy.connector_type, 36);

    // A type row without channels still gives a record with an empty pin; null is returned when
    // the type row itself is absent, as for 0x01.
    const std::unique_ptr<OutputType> spare = OutputChannelSQL::getOutputType(0x07);
    ASSERT_TRUE(spare);
    EXPECT_EQ(spare->pin, "") << "a type without channels";
    EXPECT_EQ(spare->connector_type, 0) << "NULL reads as 0";
    EXPECT_EQ(spare->current, "");

    EXPECT_FALSE(OutputChannelSQL::getOutputType(0x01)) << "no output_types row";
}

TEST_F(OutputChannelSQLTest, InjectorGroupPinsLeaveAnEmptyEntryForAMissingBit)
{
    build();
    // The rows are stored as bits 3, 0, 1 and come out by bit. Each entry ends with a bar, and bit
    // 2 has no row, hence the double bar before 9.
    EXPECT_EQ(OutputChannelSQL::getInjGroupPins(), "5|6||9|");
}

// In dual mode a row drives its channel and the one below it: type 3 on channel 2 gives 35 and
// then 1 * 16 + 3, 19. The single-mode row gives 35 alone.
TEST_F(OutputChannelSQLTest, IgnitionMapping)
{
    build();
    // The dual row of channel 0 has no channel below it.
    EXPECT_EQ(OutputChannelSQL::getIgnitionOutputCodes(true), (std::vector<int>{35, 19, 3}));
    EXPECT_EQ(OutputChannelSQL::getIgnitionOutputCodes(false), (std::vector<int>{35}));

    int type = 99;
    int channel = 99;
    EXPECT_TRUE(OutputChannelSQL::getIgnitionChannels(true, 4, type, channel));
    EXPECT_EQ(type, 3);
    EXPECT_EQ(channel, 2);
    // Reset to 99, so that a failed lookup can be seen to leave both outputs untouched.
    type = channel = 99;
    EXPECT_FALSE(OutputChannelSQL::getIgnitionChannels(false, 4, type, channel));
    EXPECT_EQ(type, 99);
    EXPECT_EQ(channel, 99);

    // The arguments are channel, type and mode. The same output maps to 0 in single mode and 4 in
    // dual mode; -1 means no matching row, even for channel 1, which the dual list names only as
    // the lower partner.
    EXPECT_EQ(OutputChannelSQL::getH2x(2, 3, false), 0);
    EXPECT_EQ(OutputChannelSQL::getH2x(2, 3, true), 4);
    EXPECT_EQ(OutputChannelSQL::getH2x(1, 3, true), -1);
    EXPECT_EQ(OutputChannelSQL::getH2x(2, 5, false), -1);
}

TEST_F(OutputChannelSQLTest, OrderedSymbolsLeaveOutTheUnorderedOnes)
{
    build();
    EXPECT_EQ(names(OutputChannelSQL::getSymbols(true)),
              (std::vector<std::string>{"fan_channel", "camshaft_ex_channel", "vvti_channel"}));
    const OutputChannelSQL::SymbolList all = OutputChannelSQL::getSymbols(false);
    EXPECT_EQ(names(all), (std::vector<std::string>{"hidden_channel", "fan_channel", "camshaft_ex_channel",
                                                    "vvti_channel"}));
    EXPECT_EQ(all[0]->fullname, "Hidden");
    EXPECT_EQ(all[0]->order, -1);
    EXPECT_EQ(all[1]->dualsymbol, "");
    EXPECT_EQ(all[2]->dualsymbol, "camshaft_out_type");
    EXPECT_EQ(all[3]->dualsymbol, "camshaft_out_type");
}

TEST_F(OutputChannelSQLTest, FirstOpenGivesTheSymbolsTheirDualSetting)
{
    build();
    // The call is made for its side effect: the first query opens the file and upgrades the table.
    OutputChannelSQL::getSymbols(true);
    bool hasColumn = false;
    // The table description prints one line per column; the bars on both sides keep a longer name
    // from matching.
    for (const std::string& row : rowsOf(file(), "PRAGMA table_info(symbols);"))
        hasColumn = hasColumn || row.find("|dualsymbol|VARCHAR(50)|") != std::string::npos;
    EXPECT_TRUE(hasColumn);
    const char* const query = "SELECT name, dualsymbol FROM symbols ORDER BY name;";
    const std::vector<std::string> upgraded{"camshaft_ex_channel|camshaft_out_type", "fan_channel|",
                                            "hidden_channel|", "vvti_channel|camshaft_out_type"};
    EXPECT_EQ(rowsOf(file(), query), upgraded);

    // Cleared while the program runs, it stays cleared until the next run opens the file.
    runSql(file(), "UPDATE symbols SET dualsymbol = '' WHERE name = 'vvti_channel';");
    OutputChannelSQL::getSymbols(true);
    EXPECT_EQ(rowsOf(file(), query)[3], "vvti_channel|");
    // Closing the connections and dropping the cache stands in for a new run; the next query opens
    // the file afresh and fills the value again.
    SQLiteRegistry::closeAll();
    OutputChannelSQL::clearCache();
    OutputChannelSQL::getSymbols(true);
    EXPECT_EQ(rowsOf(file(), query), upgraded);
}

TEST_F(OutputChannelSQLTest, SettingTextNamesTheTypeByItsName)
{
    build();
    // Only the entry before the first semicolon counts. The name is looked up, giving type 3 for
    // ign, and 2 * 16 + 3 is 35.
    const std::unique_ptr<OutputType> coil = OutputChannelSQL::getOutputTypeFromSetting("ign-2;inj-0");
    ASSERT_TRUE(coil);
    EXPECT_EQ(coil->code, 35);
    EXPECT_EQ(coil->name, "ign");
    EXPECT_EQ(coil->pin, "30");
    const std::unique_ptr<OutputType> injector = OutputChannelSQL::getOutputTypeFromSetting("inj-1");
    ASSERT_TRUE(injector);
    EXPECT_EQ(injector->code, 16);

    // Rejected are unknown or empty names, missing or non-numeric channels, and channels outside 0
    // to 15, since 16 would not fit in four bits. A bad first entry is not made good by a valid
    // second one. The text with quotes is looked up as a name and must not become part of the
    // statement.
    for (const char* text : {"nope-1", "inj", "inj-", "inj-x", "-1", "", ";inj-1", "inj-16", "inj--1",
                             "inj' OR '1'='1-1", "x-1;inj-1"})
        EXPECT_FALSE(OutputChannelSQL::getOutputTypeFromSetting(text)) << text;
    EXPECT_EQ(rowsOf(file(), "SELECT count(*) FROM output_types;"), std::vector<std::string>{"4"});
}

// The setting reader's finding: a four-byte form past U+10FFFF. Read as the program reads
// outside bytes it is no text, and nothing that is no character reaches the statement.
TEST_F(OutputChannelSQLTest, SettingBytesPastUnicodeNameNoOutput)
{
    build();
    const std::string finding("\x01\xF4\x96\x91\x8D\x2D\x34", 7);
    const wxString setting = UnicodeText::fromUtf8(finding);
    // Whatever the conversion makes of the bytes must be encodable, since the name is next handed
    // to SQLite.
    EXPECT_TRUE(UnicodeText::isEncodable(setting));
    EXPECT_FALSE(OutputChannelSQL::getOutputTypeFromSetting(setting));
    // Text beyond ASCII is looked up like any other name.
    EXPECT_FALSE(OutputChannelSQL::getOutputTypeFromSetting(UnicodeText::fromUtf8("inj\xC2\xB0-1")));
    EXPECT_EQ(rowsOf(file(), "SELECT count(*) FROM output_types;"), std::vector<std::string>{"4"});
}

TEST_F(OutputChannelSQLTest, StoredBytesThatAreNoUtf8ReadAsNoText)
{
    build();
    // Hexadecimal blobs cast to TEXT put malformed bytes into the file, as SQLite does not check
    // them. Each bad column must read as empty without spoiling its neighbours: type and
    // connector_type keep their values.
    runSql(file(), "INSERT INTO output_types VALUES (6, CAST(X'F496918D' AS TEXT), CAST(X'EDA080' AS TEXT), "
                   "CAST(X'6F6BC2B0' AS TEXT), 36, CAST(X'C080' AS TEXT), NULL);\n"
                   "INSERT INTO output_channels VALUES (6, 1, CAST(X'F4908080' AS TEXT));\n"
                   "INSERT INTO injgrouppins VALUES (4, CAST(X'F496918D' AS TEXT));\n");
    const std::unique_ptr<OutputType> record = OutputChannelSQL::getOutputType(6 + 1 * 16);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "");
    EXPECT_EQ(record->title, "");
    EXPECT_EQ(record->current, "");
    EXPECT_EQ(record->pin, "");
    EXPECT_EQ(record->type, wxString(L"ok\u00B0"));
    EXPECT_EQ(record->connector_type, 36);
    EXPECT_EQ(OutputChannelSQL::getPin(6 + 1 * 16), "");
    EXPECT_EQ(OutputChannelSQL::getInjGroupPins(), "5|6||9||");
    // What was read can be bound again.
    EXPECT_FALSE(OutputChannelSQL::getOutputTypeFromSetting(record->title + "-1"));
}

TEST_F(OutputChannelSQLTest, MissingFileIsReportedOnceAndNeverCreated)
{
    // Several different queries meet the missing file before the log is counted, so the single
    // message shows that the report is not repeated per query.
    LogCapture log;
    EXPECT_TRUE(OutputChannelSQL::getSymbols(true).empty());
    EXPECT_TRUE(OutputChannelSQL::getInjGroupPins().empty());
    EXPECT_EQ(OutputChannelSQL::getPin(0), "");
    EXPECT_FALSE(OutputChannelSQL::getOutputType(0));
    EXPECT_FALSE(OutputChannelSQL::getOutputTypeFromSetting("inj-1"));
    EXPECT_TRUE(OutputChannelSQL::getOutputChannels().empty());
    EXPECT_FALSE(OutputChannelSQL::isOutputTypeUsed(0));
    EXPECT_TRUE(OutputChannelSQL::getIgnitionOutputCodes(true).empty());
    EXPECT_EQ(OutputChannelSQL::getH2x(0, 0, false), -1);
    EXPECT_FALSE(OutputChannelSQL::openDatabase());
    EXPECT_EQ(log.countContaining("the output channel database is missing: " + file()), 1u);
    EXPECT_FALSE(wxFileName::FileExists(file()));

    // Put in place later, it is read by the next question.
    build();
    EXPECT_EQ(OutputChannelSQL::getInjGroupPins(), "5|6||9|");
}

TEST_F(OutputChannelSQLTest, FileWithoutTablesGetsNoneAndAnswersEmpty)
{
    // This is a valid SQLite file; the lack of the channel tables alone is enough to have it
    // replaced.
    runSql(file(), "CREATE TABLE unrelated (x INTEGER);");
    LogCapture log;
    EXPECT_TRUE(OutputChannelSQL::getSymbols(false).empty());
    EXPECT_TRUE(OutputChannelSQL::getInjGroupPins().empty());
    EXPECT_FALSE(OutputChannelSQL::getOutputType(0));
    EXPECT_EQ(OutputChannelSQL::getPin(0), "");
    // No channel database: kept aside whole, and no table is made in the fresh file.
    EXPECT_TRUE(rowsOf(file(), "SELECT name FROM sqlite_master WHERE type = 'table';").empty());
    const wxArrayString copies = SetAsideCopies::of(file());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(rowsOf(copies[0], "SELECT name FROM sqlite_master WHERE type = 'table';"),
              std::vector<std::string>{"unrelated"});
    // Queries against the empty file fail inside SQLite; the error is logged and turned into an
    // empty answer.
    EXPECT_GE(log.countContaining("SQlite3Exception catched"), 3u);
}

// The file the program ships, read as the program reads it: from the program's own config
// folder when the writable tree has none.
TEST(OutputChannelSQLShippedTest, ShippedFileDescribesTheK5Outputs)
{
    // Works on a copy in a temporary program folder, so the shipped file cannot be altered by a
    // query that upgrades it.
    const wxString shipped = wxString(TestPaths::programDir()) + "/config/outputchannels.s3db";
    ASSERT_TRUE(wxFileName::FileExists(shipped)) << shipped;
    TempDir program;
    TempDir writable;
    ASSERT_TRUE(wxFileName::Mkdir(program.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString copy = program.file("config/outputchannels.s3db");
    ASSERT_TRUE(wxCopyFile(shipped, copy));
    const std::string before = TempDir::readText(copy);
    // Set before DirHelper::init, so that it is in place when the folders are worked out.
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(program.path());
    OutputChannelSQL::clearCache();

    // The injector output test of the ECU drives eight injector-group bits; each drives the
    // injector channel of its number.
    const wxString pins = OutputChannelSQL::getInjGroupPins();
    EXPECT_EQ(pins, "7|19|8|20|9|18|6|17|");
    wxArrayString bitPins = wxSplit(pins, '|');
    for (int bit = 0; bit < 8; ++bit)
    {
        // Type 0 is the injector, so the code is just the channel times 16: bit 2 gives 32, whose
        // pin must be the third entry, 8.
        const std::unique_ptr<OutputType> injector = OutputChannelSQL::getOutputType(static_cast<unsigned char>(16 * bit));
        ASSERT_TRUE(injector) << bit;
        EXPECT_EQ(injector->pin, bitPins[size_t(bit)]) << bit;
        EXPECT_TRUE(injector->connector_type == 18 || injector->connector_type == 36);
    }
    // Every ignition output lands on a channel with a pin, in both modes.
    for (const bool dual : {false, true})
    {
        const std::vector<int> codes = OutputChannelSQL::getIgnitionOutputCodes(dual);
        EXPECT_EQ(codes.size(), 8u) << dual;
        for (const int code : codes)
        {
            // A negative code would turn into some other valid byte in the cast below.
            ASSERT_GE(code, 0);
            EXPECT_FALSE(OutputChannelSQL::getPin(static_cast<unsigned char>(code)).empty()) << code;
        }
    }
    for (const int code : OutputChannelSQL::getOutputChannels())
        EXPECT_TRUE(OutputChannelSQL::getOutputType(static_cast<unsigned char>(code))) << code;
    // Guards against a loop that matches nothing: without either symbol, the check inside would
    // not run and the test would still pass.
    bool camshaft = false;
    for (const auto& symbol : OutputChannelSQL::getSymbols(true))
        if (symbol->name == "vvti_channel" || symbol->name == "camshaft_ex_channel")
        {
            camshaft = true;
            EXPECT_EQ(symbol->dualsymbol, "camshaft_out_type");
        }
    EXPECT_TRUE(camshaft);

    EXPECT_TRUE(TempDir::readText(copy) == before) << "an up-to-date file is not written";
    EXPECT_FALSE(wxFileName::FileExists(writable.file("config/outputchannels.s3db")));
    // Closed and cleared before the temporary folders go, and the variable is removed so that
    // later tests do not pick up this path.
    SQLiteRegistry::closeAll();
    OutputChannelSQL::clearCache();
    wxUnsetEnv("QUORDIR_RW");
}
