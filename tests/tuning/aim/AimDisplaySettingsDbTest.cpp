/*
 * Checks the reader of the SQLite file that holds the display's modes, dot titles and channels.
 * Tests write small databases from SQL text, open them by path and compare the returned lists,
 * order included. One test feeds broken or absent files and expects empty lists, a log line and an
 * untouched disk. Two more leave out the path, so that the QUORDIR_RW variable and DirHelper
 * decide which file is read. The last opens the shipped file and holds it against the names,
 * places and formats the program has built in.
 */
#include "tuning/aim/AimDisplaySettingsDb.h"
#include "tuning/aim/AimDisplayVocabulary.h"
#include "foundation/common/DirHelper.h"

#include "support/LogCapture.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <set>
#include <string>

namespace
{
// The tables start without rows, and tests append their own INSERT lines, so nothing but those
// rows decides a result.
const char* const kTables = R"(
CREATE TABLE aimmodes (id INTEGER, name TEXT, iscustom INTEGER, isfixedvar INTEGER, isbottom INTEGER, isaim INTEGER);
CREATE TABLE aimdotposition (isbottom INTEGER, value INTEGER, title TEXT);
CREATE TABLE aimchannels (channelname TEXT, channelid TEXT, a TEXT, b TEXT, conversion TEXT, dottop TEXT,
                          dotbottom TEXT);
)";

// A file made by the sqlite3 command in a folder of its own.
struct FixtureDb
{
    explicit FixtureDb(const std::string& sql) : path(dir.file("aimdsettings.db")) { SqlScript::run(path, sql); }
    // dir must stay declared before path: members are built in this order, and path is made by
    // calling dir. The folder also has to last as long as a reader may open the file.
    TempDir dir;
    wxString path;
};

// Keeps the order of the modes, so that comparing with list() checks the sorting as well as the
// content.
wxArrayString namesOf(const std::vector<AimDisplaySettingsDb::Mode>& modes)
{
    wxArrayString names;
    for (const auto& mode : modes)
        names.Add(mode.name);
    return names;
}

wxArrayString list(std::initializer_list<const char*> texts)
{
    wxArrayString out;
    for (const char* text : texts)
        out.Add(text);
    return out;
}

TEST(AimDisplaySettingsDbTest, AnInvalidDotRowIsLeftOutAndTheLaterOnesMoveUp)
{
    FixtureDb db(std::string(kTables) + R"(
INSERT INTO aimdotposition VALUES (0, 3, 'No Dot');
INSERT INTO aimdotposition VALUES (0, 0, 'XX.X');
INSERT INTO aimdotposition VALUES (0, 2, 'INVALID');
INSERT INTO aimdotposition VALUES (0, 1, 'X.XX');
INSERT INTO aimdotposition VALUES (1, 1, 'XX.XX');
INSERT INTO aimdotposition VALUES (1, 0, 'XXX.X');
INSERT INTO aimdotposition VALUES (1, 2, 'invalid');
INSERT INTO aimdotposition VALUES (1, 4, NULL);
)");
    AimDisplaySettingsDb reader(db.path);
    // Rows come by value, not as inserted: 0 is XX.X, 1 is X.XX, 2 is left out. No Dot has value 3
    // yet lands at index 2, so an index in this list is not always the dot value.
    EXPECT_EQ(list({"XX.X", "X.XX", "No Dot"}), reader.readDotTitles(false));
    // Only the exact mark is left out; a NULL title is an empty one.
    EXPECT_EQ(list({"XXX.X", "XX.XX", "invalid", ""}), reader.readDotTitles(true));
}

TEST(AimDisplaySettingsDbTest, ChannelsComeByNameAndARepeatedNameKeepsTheLaterId)
{
    FixtureDb db(std::string(kTables) + R"(
INSERT INTO aimchannels VALUES ('Water', '17', '0.1', '-1000', 'y = x/10 - 100', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Gear', '113', '1', '-1', 'y = x - 1', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Lambda', '105', '0.1', '0', 'y = x/1000', 'X.XX', 'XX.XX');
INSERT INTO aimchannels VALUES ('Gear', '114', '1', '0', 'y = x', 'XX.X', 'XXX.X');
INSERT INTO aimchannels VALUES ('Boost', 300, 5, 90000, NULL, NULL, NULL);
)");
    AimDisplaySettingsDb reader(db.path);
    // names and records run in parallel, one entry for each row, while ids maps a name to one
    // channel. The five rows with Gear twice therefore give five names and records but four ids.
    const AimDisplaySettingsDb::ChannelCatalogue catalogue = reader.readChannels();
    EXPECT_EQ(list({"Boost", "Gear", "Gear", "Lambda", "Water"}), catalogue.names);
    ASSERT_EQ(5u, catalogue.records.size());
    // Rows of the same name keep the order they were inserted in, 113 before 114. The later one
    // overwrites the earlier in the map, which is why Gear is looked up as 114 below.
    EXPECT_EQ("113", catalogue.records[1].channel);
    EXPECT_EQ("114", catalogue.records[2].channel);
    EXPECT_EQ("XXX.X", catalogue.records[2].dotBottom);
    EXPECT_EQ("X.XX", catalogue.records[3].dotTop);
    EXPECT_EQ("y = x/1000", catalogue.records[3].conversion);
    ASSERT_EQ(4u, catalogue.ids.size());
    EXPECT_EQ("114", catalogue.ids.at("Gear"));
    EXPECT_EQ("17", catalogue.ids.at("Water"));

    // Numbers stored as numbers read as text, held to the bounds of a typed value; NULL is empty.
    const AIMCustomValues& boost = catalogue.records[0];
    // Too large numbers are brought down to the upper bound: 300 to 255, 5 to 2.0 and 90000 to
    // 57343.0. The channel reads as a whole number, a and b with one decimal.
    EXPECT_EQ("255", boost.channel);
    EXPECT_EQ("2.0", boost.a);
    EXPECT_EQ("57343.0", boost.b);
    // The map holds the corrected number too, not the stored 300.
    EXPECT_EQ("255", catalogue.ids.at("Boost"));
    EXPECT_TRUE(boost.conversion.empty() && boost.dotTop.empty() && boost.dotBottom.empty());
}

TEST(AimDisplaySettingsDbTest, TheAimFlagAndTheRowSelectTheModeListsWhateverTheirLength)
{
    std::string sql = kTables;
    // Twelve top modes of the AiM dash, given out of order; more than a slot's 8 places.
    for (int i = 11; i >= 0; --i)
        sql += "INSERT INTO aimmodes VALUES (" + std::to_string(100 + i) + ", 'aim top " + std::to_string(i) + "', " +
               std::to_string(i % 3 == 0) + ", " + std::to_string(i % 2) + ", 0, 1);\n";
    // The isaim value must match exactly: 'other kind' has 2 and may turn up in neither bottom
    // list. The two orbel top rows are inserted with id 2 first, so their order in the result
    // comes from the id.
    sql += R"(
INSERT INTO aimmodes VALUES (2, 'orbel top b', 1, 0, 0, 0);
INSERT INTO aimmodes VALUES (1, 'orbel top a', 0, 1, 0, 0);
INSERT INTO aimmodes VALUES (5, 'aim bottom', 0, 0, 1, 1);
INSERT INTO aimmodes VALUES (6, 'orbel bottom', 7, NULL, 1, 0);
INSERT INTO aimmodes VALUES (7, 'other kind', 0, 0, 1, 2);
)";
    FixtureDb db(sql);
    AimDisplaySettingsDb reader(db.path);

    const auto aimTop = reader.readModes(false, true);
    ASSERT_EQ(12u, aimTop.size());
    // Index i must be the row with id 100 + i, which holds only if the reader sorts by id.
    for (size_t i = 0; i < aimTop.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(wxString::Format("aim top %d", int(i)), aimTop[i].name);
        EXPECT_EQ(i % 3 == 0, aimTop[i].isCustom);
        EXPECT_EQ(i % 2 == 1, aimTop[i].isFixedVar);
    }
    EXPECT_EQ(list({"orbel top a", "orbel top b"}), namesOf(reader.readModes(false, false)));
    EXPECT_EQ(list({"aim bottom"}), namesOf(reader.readModes(true, true)));
    const auto orbelBottom = reader.readModes(true, false);
    ASSERT_EQ(1u, orbelBottom.size());
    EXPECT_EQ("orbel bottom", orbelBottom[0].name);
    EXPECT_TRUE(orbelBottom[0].isCustom) << "any non-zero flag is set";
    // The NULL flag in this row reads as not set.
    EXPECT_FALSE(orbelBottom[0].isFixedVar);
}

// One way a file can be unusable, with the outcome of each of the three reads. A false flag is a
// demand too: that read must still return something although another table is broken.
struct BrokenCase
{
    const char* what;
    // Fills the fixture folder's file; null leaves it missing.
    void (*make)(const wxString& path);
    // The reads that fail and log (modes, dots, channels).
    bool modesFail;
    bool dotsFail;
    bool channelsFail;
};

void writeGarbage(const wxString& path)
{
    // An SQLite file begins with a fixed header text, which these bytes lack. There are more than
    // 4096 of them, so the file is neither empty nor merely short.
    TempDir::writeText(path, std::string("this is no database at all, only bytes \x01\x02\x03") +
                                 std::string(4096, '\x7f'));
}

void modesOnly(const wxString& path)
{
    // A valid database with just one of the tables. Its row is a top mode of the AiM kind, which
    // is what the test asks for, so that list is not empty.
    SqlScript::run(path, "CREATE TABLE aimmodes (id INTEGER, name TEXT, iscustom INTEGER, isfixedvar INTEGER, "
                         "isbottom INTEGER, isaim INTEGER);\nINSERT INTO aimmodes VALUES (1, 'RPM', 0, 1, 0, 1);");
}

void columnMissing(const wxString& path)
{
    // The channel table is made again with two of its seven columns, so a row is there but the
    // read of the others fails. Dot titles have one row and must still come back. The mode table
    // exists without rows, so its list is empty too and the case marks it true.
    SqlScript::run(path, std::string(kTables) +
                             "DROP TABLE aimchannels;\nCREATE TABLE aimchannels (channelname TEXT, channelid TEXT);\n"
                             "INSERT INTO aimchannels VALUES ('Gear', '113');\n"
                             "INSERT INTO aimdotposition VALUES (0, 0, 'XX.X');");
}

TEST(AimDisplaySettingsDbTest, ABrokenOrMissingFileGivesEmptyListsAndALogLineAndIsNeverWritten)
{
    const BrokenCase cases[] = {
        {"missing file", nullptr, true, true, true},
        {"garbage bytes", writeGarbage, true, true, true},
        {"missing tables", modesOnly, false, true, true},
        {"missing column", columnMissing, true, false, true},
    };
    for (const BrokenCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const wxString path = dir.file("aimdsettings.db");
        if (c.make)
            c.make(path);
        // Taken before the reader exists, to be compared with the bytes found after all three
        // reads.
        const std::string before = c.make ? TempDir::readText(path) : std::string();

        // Capturing starts before the reader is made, so a line logged while opening the file
        // counts as well.
        LogCapture log;
        AimDisplaySettingsDb reader(path);
        const auto modes = reader.readModes(false, true);
        const wxArrayString dots = reader.readDotTitles(false);
        const auto channels = reader.readChannels();

        EXPECT_EQ(c.modesFail, modes.empty());
        EXPECT_EQ(c.dotsFail, dots.empty());
        EXPECT_TRUE(channels.names.empty() && channels.records.empty() && channels.ids.empty());
        const size_t failures = log.countContaining("AimDisplaySettingsDb::");
        // Only a lower limit: one line for the file is enough, whether one read or all three came
        // back empty.
        EXPECT_GE(failures, size_t(c.modesFail || c.dotsFail || c.channelsFail ? 1 : 0));
        EXPECT_GE(log.countContaining(path), 1u) << "the log line names the file";
        if (c.make)
        {
            EXPECT_EQ(before, TempDir::readText(path)) << "the file is only read";
        }
        else
        {
            // SQLite by default creates a missing file when it opens one, so the reader must not
            // leave an empty database behind.
            EXPECT_FALSE(wxFileName::FileExists(path)) << "no file is made";
        }
        // SQLite keeps its rollback journal under this name while it writes, next to the database.
        EXPECT_FALSE(wxFileName::FileExists(path + "-journal"));
    }
}

TEST(AimDisplaySettingsDbTest, TheWritableCopyComesBeforeTheProgramsOwn)
{
    TempDir program;
    TempDir writable;
    // The variable names the writable tree and init the program's own. Both folders are new and
    // empty, so the files made below are the only candidates.
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(program.path());
    const wxString shipped = program.file("config/aimdsettings.db");
    const wxString own = writable.file("config/aimdsettings.db");
    EXPECT_EQ(own, AimDisplaySettingsDb::defaultPath()) << "with neither, the writable place is named";

    ASSERT_TRUE(wxFileName::Mkdir(program.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The single title says which file was read, so the checks cover the content as well as the
    // path.
    SqlScript::run(shipped, std::string(kTables) + "INSERT INTO aimdotposition VALUES (0, 0, 'shipped');");
    EXPECT_EQ(shipped, AimDisplaySettingsDb::defaultPath());
    EXPECT_EQ(list({"shipped"}), AimDisplaySettingsDb().readDotTitles(false));

    SqlScript::run(own, std::string(kTables) + "INSERT INTO aimdotposition VALUES (0, 0, 'own');");
    // Both files now exist and the writable one wins. The path was the shipped one a moment ago in
    // the same process, so it has to be worked out anew for each call.
    EXPECT_EQ(own, AimDisplaySettingsDb::defaultPath());
    EXPECT_EQ(list({"own"}), AimDisplaySettingsDb().readDotTitles(false));
    // The environment belongs to the whole process, and the folder it names goes away with this
    // test, so later tests must not see it.
    wxUnsetEnv("QUORDIR_RW");
}

// A fresh writable tree has no copy of its own: the program's serves, and nothing is copied.
TEST(AimDisplaySettingsDbTest, AFreshWritableTreeReadsTheShippedFile)
{
    TempDir writable;
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(TestPaths::programDir());
    // Both sides go through wxFileName, so that a different way of writing the separators does not
    // count as a different path.
    EXPECT_EQ(wxFileName(wxString(TestPaths::programDir()) + "/config/aimdsettings.db").GetFullPath(),
              wxFileName(AimDisplaySettingsDb::defaultPath()).GetFullPath());
    {
        // The inner block ends the reader's life before the check below, so a file made while
        // reading or closing would be found.
        AimDisplaySettingsDb reader;
        EXPECT_EQ(8u, reader.readModes(false, true).size());
    }
    EXPECT_FALSE(wxFileName::FileExists(writable.file("config/aimdsettings.db")));
    wxUnsetEnv("QUORDIR_RW");
}

// The file that ships: 8 modes a list, custom modes exactly at the custom channels' places and
// named after them, the standard and fixed kinds known by name, and channels whose numbers and
// dot titles need no correcting.
TEST(AimDisplaySettingsDbTest, TheShippedFileFitsTheDisplaysPlaces)
{
    const wxString path = wxString(TestPaths::programDir()) + "/config/aimdsettings.db";
    ASSERT_TRUE(wxFileName::FileExists(path)) << path;
    AimDisplaySettingsDb reader(path);
    // The mode names that must carry the fixed flag; any other name must not.
    const std::set<wxString> standard = {"Lambda", "EGT", "ANALOG", "RPM", "Afr"};
    for (bool aim : {true, false})
        for (bool bottom : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (aim ? "AiM " : "Orbel ") << (bottom ? "bottom" : "top"));
            const auto modes = reader.readModes(bottom, aim);
            ASSERT_EQ(8u, modes.size());
            for (int position = 0; position < 8; ++position)
            {
                const AimDisplaySettingsDb::Mode& mode = modes[size_t(position)];
                SCOPED_TRACE(mode.name);
                // The function asks for the top row where the loop has bottom, hence the negation.
                // A negative result means the place is not a custom one.
                const int channel = AimDisplayVocabulary::customChannelAt(!bottom, position);
                EXPECT_EQ(channel >= 0, mode.isCustom);
                if (channel >= 0)
                {
                    // The channel number is appended without a space: channel 2 would be "AIM
                    // Custom2" in an AiM list and "Blank C2" in an Orbel one.
                    EXPECT_EQ(wxString(aim ? "AIM Custom" : "Blank C") << channel, mode.name);
                }
                EXPECT_EQ(standard.count(mode.name) == 1, mode.isFixedVar);
                if (!mode.isCustom && !mode.isFixedVar)
                {
                    // A mode that is neither custom nor fixed must be known to the vocabulary by
                    // name. A channel of "-" is accepted only for names starting with Blank.
                    EXPECT_TRUE(AimDisplayVocabulary::getAimValueKind(mode.name).channel != "-" ||
                                mode.name.StartsWith("Blank"));
                }
            }
        }

    const wxArrayString top = reader.readDotTitles(false);
    const wxArrayString bottom = reader.readDotTitles(true);
    EXPECT_EQ(list({"XX.X", "X.XX", "No Dot"}), top);
    EXPECT_EQ(list({"XXX.X", "XX.XX", "X.XXX", "No Dot"}), bottom);
    // The list's places are the dot positions, but for the top row's third entry (value 3).
    for (size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(AimDisplayVocabulary::dotFormat(true, i == 2 ? 3 : int(i)), top[i]);
    for (size_t i = 0; i < bottom.size(); ++i)
        EXPECT_EQ(AimDisplayVocabulary::dotFormat(false, int(i)), bottom[i]);

    const auto catalogue = reader.readChannels();
    ASSERT_FALSE(catalogue.records.empty());
    EXPECT_EQ(catalogue.records.size(), catalogue.names.size());
    // The map keeps one entry for a repeated name, so equal sizes mean that no channel overwrote
    // another.
    EXPECT_EQ(catalogue.names.size(), catalogue.ids.size()) << "no name twice";
    for (const AIMCustomValues& record : catalogue.records)
    {
        SCOPED_TRACE(record.channel);
        // The search respects case, so a channel's dot title must be spelled exactly like an entry
        // of the list for its row.
        EXPECT_NE(wxNOT_FOUND, top.Index(record.dotTop, true));
        EXPECT_NE(wxNOT_FOUND, bottom.Index(record.dotBottom, true));
        EXPECT_FALSE(record.conversion.empty());
        long id = -1;
        // ToLong succeeds only if the whole text is a number. The upper limit is the 255 to which
        // larger channel numbers are cut, so an id within it is read as stored.
        EXPECT_TRUE(record.channel.ToLong(&id) && id > 0 && id <= 255);
    }
}
}
