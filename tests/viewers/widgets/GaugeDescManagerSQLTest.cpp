/*
 * Drives GaugeDescManagerSQL against real SQLite files in temporary directories and checks the
 * outcome twice: through the store's own answers, and through sqliteShell, which reads the same
 * file without the store. One fixture hands the store a single prepared database by path; the
 * other writes a settings file and lets a device number choose which databases are opened. The
 * stand-alone tests set up their own surroundings, because they need a settings database that
 * cannot open, a registry entry, a shipped program tree, or no database at all. Failures are often
 * provoked with a trigger or with a directory in a file's place, so that rollback and error codes
 * can be seen. The order of calls matters: files and settings must exist before the store is
 * built, and a load comes before any work on descriptors.
 */
#include "viewers/widgets/GaugeDescManagerSQL.h"

#include "SqliteShell.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SetAsideCopies.h"
#include "support/SettingsDir.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigBase.h"
#include "viewers/widgets/ColoredArea.h"

#include <wx/colour.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Hi and Lo are NUMERIC, so SQLite keeps 1000 as an integer and 2.5 as a real, and one column can
// yield different value types row by row. The FLOAT columns turn whole numbers into reals, which
// is why later checks expect 9.0 and 2.0. The UNIQUE names are what make a duplicate insert fail.
const std::string kSchema =
    "CREATE TABLE descriptors (id INTEGER PRIMARY KEY, name VARCHAR(64) UNIQUE, type VARCHAR(32), numformat "
    "VARCHAR(16), Lo NUMERIC, Hi NUMERIC, scale INTEGER, MajorDiv INTEGER, MinorDiv INTEGER, StartAngle INTEGER, "
    "EndAngle INTEGER, unit VARCHAR(16), VD INTEGER, LD INTEGER);"
    "CREATE TABLE colored_areas (id INTEGER PRIMARY KEY, min FLOAT, max FLOAT, colorname VARCHAR(64), desc_id INTEGER);"
    "CREATE TABLE symbolgroups (id INTEGER PRIMARY KEY, title VARCHAR(64));"
    "CREATE TABLE symbols (name VARCHAR(64) UNIQUE, type VARCHAR(32), title VARCHAR(64), group_id INTEGER);";

// The ids run against the expected order on purpose: zeta has the lower id but sorts after alpha,
// and area 10 starts at 5 while area 11 starts at 1. A load that returned rows in id order would
// therefore be noticed. Symbol x9 carries type b, which no descriptor has.
const std::string kRows =
    "INSERT INTO descriptors (id, name, type, Hi, unit) VALUES (1, 'zeta', 'a', 1000, NULL), (2, 'alpha', 'a', 2.5, 'V');"
    "INSERT INTO colored_areas (id, min, max, colorname, desc_id) VALUES (10, 5, 9, 'red', 1), (11, 1, 2, 'blue', 1);"
    "INSERT INTO symbolgroups (id, title) VALUES (1, 'Engine');"
    "INSERT INTO symbols VALUES ('rpm', 'a', 'Engine speed', 1), ('x9', 'b', 'Other', 1);";

class GaugeDescStoreTest : public testing::Test
{
protected:
    // Only the file and the store are prepared here. Nothing is loaded yet, so a test that needs
    // descriptors must call LoadDescriptors itself.
    void SetUp() override
    {
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        UserLog::setWindow(&m_userLog, 5);
        m_path = SettingsDir::configDir() + "desc.s3db";
        sqliteShell(m_tmp, m_path, kSchema + kRows);
        m_store = std::make_unique<GaugeDescManagerSQL>(&m_data);
    }
    // The log was given the address of a fixture member, so it has to be detached before that
    // member is destroyed.
    void TearDown() override { UserLog::clearWindow(); }

    // Runs SQL on the database file past the store. The result is text with a newline after the
    // row, hence the "\n" in the expected strings.
    std::string shell(const std::string& sql) { return sqliteShell(m_tmp, m_path, sql); }

    // Members are destroyed in reverse order: the store goes first, while the symbol data it
    // points to and the directories holding its files still exist. Keep m_store last and
    // m_settings first.
    SettingsDir m_settings;
    TempDir m_tmp;
    MTConfigData m_data;
    RecordingUserLogWindow m_userLog;
    wxString m_path;
    std::unique_ptr<GaugeDescManagerSQL> m_store;
};

TEST_F(GaugeDescStoreTest, LoadsDescriptorsByNameWithAreasByMinAndRowTypes)
{
    ASSERT_TRUE(m_store->LoadDescriptors(m_path));
    QUORGaugeDescArray& list = *m_store->getDescriptors();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getName(), "alpha");
    QUORGaugeDesc* zeta = list[1];
    // The type follows the stored row value and not the declared column: 1000 is held as an
    // integer and arrives as a long.
    EXPECT_EQ(zeta->m_properties["Hi"].GetType(), "long");
    // The row holds NULL here, which reads as an empty string.
    EXPECT_EQ(zeta->m_properties["unit"].GetString(), "");
    ASSERT_EQ(zeta->m_coloredAreas.GetCount(), 2u);
    // Area 11 has min 1 and area 10 has min 5, so 11 comes first despite its higher id.
    EXPECT_EQ(zeta->m_coloredAreas[0].id, 11);
    EXPECT_EQ(zeta->m_coloredAreas[1].colorname, "red");
    // x9 was never added to m_data; the type lookup answers from the symbol rows alone.
    EXPECT_EQ(m_store->getSymbolType("x9"), "b");
    EXPECT_EQ(m_store->GetStorageType(), "SQL");
}

TEST_F(GaugeDescStoreTest, RefusesCapitalExtensionAndForeignFile)
{
    // A good load comes first so that the refusal below has something to clear: a refused file
    // must not leave the previous descriptors or symbol types behind.
    ASSERT_TRUE(m_store->LoadDescriptors(m_path));
    EXPECT_FALSE(m_store->LoadDescriptors(SettingsDir::configDir() + "x.DB"));
    EXPECT_TRUE(m_store->getDescriptors()->empty());
    EXPECT_TRUE(m_store->getSymbolType("rpm").empty());
    EXPECT_FALSE(m_userLog.m_lines.empty());

    const wxString foreign = SettingsDir::configDir() + "foreign.db";
    const std::string text = "this is no database at all, but it is long enough to be read as a header....";
    TempDir::writeText(foreign, text);
    // Kept aside; the fresh file in its place holds no descriptors either.
    EXPECT_FALSE(m_store->LoadDescriptors(foreign));
    // The whole content is compared, so a file that is not a database must survive unchanged under
    // its new name; it may be something the user still needs.
    EXPECT_EQ(SetAsideCopies::onlyCopyOf(foreign), text);
    EXPECT_TRUE(m_store->getDescriptors()->empty());
}

TEST_F(GaugeDescStoreTest, AddRefusesTakenNameAndCopiesAreasAsNewRows)
{
    ASSERT_TRUE(m_store->LoadDescriptors(m_path));
    ModalRecorder answer;
    // A refused descriptor stays with the caller, so a unique_ptr holds it. The accepted copy
    // further down is a bare pointer because the store keeps it from then on.
    auto taken = std::make_unique<QUORGaugeDesc>();
    taken->setName("<b>alpha");
    // The row is renamed behind the store's back. The loaded list still says alpha, so the name
    // can only be found taken by asking the database.
    shell("UPDATE descriptors SET name='<b>alpha' WHERE id=2;");
    EXPECT_FALSE(m_store->AddGaugeDescriptor(taken.get()));
    EXPECT_EQ(m_store->getDescriptors()->size(), 2u);
    // The user log takes HTML, so the name must appear escaped there, while the message box below
    // shows the same name as plain text.
    EXPECT_EQ(m_userLog.countContaining("<b>The '&lt;b&gt;alpha' descriptor name is alredy exist!</b></font><br>"
                                        "Please choose an other one!"),
              1u);
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].message, "The '<b>alpha' descriptor name is alredy exist!\nPlease choose an other one!");
    EXPECT_EQ(answer.shown[0].caption, "Message");

    // Index 1 is zeta, so the copy starts out with zeta's id and with area ids 11 and 10. Adding
    // it must replace these, or later saves would write into zeta's rows.
    auto* copy = new QUORGaugeDesc(*m_store->getDescriptors()->at(1));
    copy->setName("copy");
    copy->m_coloredAreas[1].max = 12.46;
    ASSERT_TRUE(m_store->AddGaugeDescriptor(copy));
    // A new descriptor goes to the end of the list. By name, copy would stand between alpha and
    // zeta, so the list is sorted only by loading.
    EXPECT_EQ(m_store->getDescriptors()->back(), copy);
    EXPECT_NE(copy->m_coloredAreas[0].id, 11);
    EXPECT_EQ(shell("SELECT count(*) FROM colored_areas WHERE desc_id=" +
                    std::string(copy->m_properties["id"].MakeString().utf8_str()) + ";"),
              "2\n");
    // Saving after the add shows that the new row ids reached the object: 12.46 lands in the
    // copy's own row, while area 10, from which it was copied, keeps its 9.0.
    ASSERT_TRUE(m_store->SaveGaugeDescriptor(copy));
    EXPECT_EQ(shell("SELECT max FROM colored_areas WHERE id=" + std::to_string(copy->m_coloredAreas[1].id) + ";"),
              "12.46\n");
    EXPECT_EQ(shell("SELECT max FROM colored_areas WHERE id=10;"), "9.0\n");

    // A key without a column fails the insert: nothing is kept, nothing taken.
    auto bad = std::make_unique<QUORGaugeDesc>();
    bad->setName("bad");
    // Property keys are used as column names, so one unknown key is enough to make the whole
    // insert fail.
    bad->m_properties["nosuchcolumn"] = wxVariant(1L);
    EXPECT_FALSE(m_store->AddGaugeDescriptor(bad.get()));
    EXPECT_EQ(shell("SELECT count(*) FROM descriptors WHERE name='bad';"), "0\n");
    // A save right after the failed add shows that the failure left no open transaction in the
    // way.
    EXPECT_TRUE(m_store->SaveGaugeDescriptor(copy));
}

TEST_F(GaugeDescStoreTest, ManagesAreasAndTypesAndSymbols)
{
    ASSERT_TRUE(m_store->LoadDescriptors(m_path));
    // The id of -1 marks an area without a row. Adding it writes the new id back, here 12, one
    // above the highest existing id.
    ColoredArea area(1.5, 2.25, "green", -1);
    EXPECT_EQ(m_store->ManageColoredArea(wxID_ADD, &area, 2), 0);
    EXPECT_GT(area.id, 11);
    // An action that is neither add nor delete is answered with -2, which keeps it apart from the
    // -1 of a failed statement.
    EXPECT_EQ(m_store->ManageColoredArea(wxID_OK, &area, 2), -2);
    EXPECT_EQ(m_store->ManageColoredArea(wxID_DELETE, &area, 2), 0);
    EXPECT_EQ(shell("SELECT count(*) FROM colored_areas;"), "2\n");

    wxArrayString types;
    m_store->GetTypeList(types);
    // Both descriptors have type a, which is listed once; b occurs only on symbol x9, so the list
    // also draws on the symbols' types.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], "a");
    EXPECT_EQ(types[1], "b");

    // Type t has no descriptor yet, so adding the symbol also creates one, named from symbol, type
    // and "Gauge": x1 + t + Gauge gives x1tGauge. Type a is already served, so x2 gets none.
    EXPECT_TRUE(m_store->AddSymbol("x1", "t", "X one", "Engine"));
    EXPECT_EQ(shell("SELECT type FROM descriptors WHERE name='x1tGauge';"), "t\n");
    EXPECT_TRUE(m_store->AddSymbol("x2", "a", "X two", "Engine"));
    EXPECT_EQ(shell("SELECT count(*) FROM descriptors WHERE name='x2aGauge';"), "0\n");
    EXPECT_FALSE(m_store->AddSymbol("x1", "t", "again", "Engine"));
    // 19 is SQLITE_CONSTRAINT, raised by the UNIQUE symbol name.
    EXPECT_EQ(m_store->lastErrorCode, 19);

    // The lookup goes from the symbol to its type and from there to a descriptor. Both zeta and
    // alpha have type a; the 1000 expected here is zeta's, the row with the lower id.
    EXPECT_EQ(m_store->GetGaugeDescFieldBySymbolName("rpm", "Hi").GetLong(), 1000);
    EXPECT_TRUE(m_store->GetGaugeDescFieldBySymbolName("nosuch", "Hi").IsNull());
    // Finding no row is not an error: the value is null, and the 19 from the duplicate symbol must
    // be gone.
    EXPECT_EQ(m_store->lastErrorCode, 0);
    // The field stands for a column name, so text that names no column gives null. The title read
    // next shows that the symbols table is still there.
    EXPECT_TRUE(m_store->GetGaugeDescFieldBySymbolName("rpm", "Hi; drop table symbols").IsNull());
    EXPECT_EQ(m_store->GetSymbolFieldBySymbolName("rpm", "title").GetString(), "Engine speed");
    ColoredAreaRefArray areas;
    EXPECT_TRUE(m_store->GetColoredAreasBySymbolName("rpm", areas));
    EXPECT_EQ(areas.GetCount(), 2u);
}

// Settings live in one table per gauge name, created by the first save and widened when a later
// save brings a new key. The name has a space in it, so it only works as a quoted identifier.
TEST_F(GaugeDescStoreTest, SettingsTablesGrowAndReadBackTyped)
{
    wxVariantHash settings;
    settings["title"] = wxVariant(wxString("t"));
    settings["ratio"] = wxVariant(0.5);
    settings["count"] = wxVariant(3L);
    settings["shown"] = wxVariant(true);
    wxVariant red;
    red << wxColour(255, 0, 0);
    settings["colour"] = red;
    // Gauge id 0 is refused and creates no table, which is why the read that follows still answers
    // -2.
    EXPECT_EQ(m_store->SaveGaugeSettings("GPS route", 0, settings), -1);
    EXPECT_EQ(m_store->GetGaugeSettings("GPS route", 1, settings), -2);
    ASSERT_EQ(m_store->SaveGaugeSettings("GPS route", 1, settings), 0);
    const std::string db = std::string(m_store->settingsPath.utf8_str());
    const std::string info = sqliteShell(m_tmp, m_store->settingsPath,
                                         "SELECT name, type FROM pragma_table_info('GPS route') ORDER BY name;");
    // Declared "integer"; SQLite reports that one type in its own spelling.
    EXPECT_EQ(info, "colour|varchar(255)\ncount|INTEGER\ngauge_id|INTEGER\nratio|float\nshown|boolean\ntitle|varchar(255)\n");
    EXPECT_EQ(sqliteShell(m_tmp, m_store->settingsPath, "SELECT colour FROM \"GPS route\";"), "@wxColor@#ff0000\n");

    wxVariantHash later = settings;
    later["extra"] = wxVariant(7L);
    // This save adds the column extra to the existing table, so the older row of gauge 1 now holds
    // NULL there.
    ASSERT_EQ(m_store->SaveGaugeSettings("GPS route", 2, later), 0);
    wxVariantHash read;
    // A NULL column must not overwrite what the caller already has, so a default put in before the
    // read survives.
    read["extra"] = wxVariant(wxString("keep"));
    ASSERT_EQ(m_store->GetGaugeSettings("GPS route", 1, read), 0);
    EXPECT_EQ(read["extra"].GetString(), "keep");
    EXPECT_EQ(read["gauge_id"].GetLong(), 1);
    // SQLite has no boolean storage, so true is kept as 1 and returns as a long. Callers must not
    // expect the type they saved.
    EXPECT_EQ(read["shown"].GetType(), "long");
    EXPECT_EQ(read["shown"].GetLong(), 1);
    wxColour back;
    back << read["colour"];
    EXPECT_EQ(back, wxColour(255, 0, 0));
    // The table exists but has no row for gauge 9, so the answer is -3 and not the -2 of a missing
    // or empty table name.
    EXPECT_EQ(m_store->GetGaugeSettings("GPS route", 9, read), -3);
    EXPECT_EQ(m_store->GetGaugeSettings("", 1, read), -2);
    EXPECT_EQ(m_store->SaveGaugeSettings("", 1, settings), -1);
    wxVariantHash none;
    // Without a single value there is nothing to write, and the save reports -1.
    EXPECT_EQ(m_store->SaveGaugeSettings("Empty", 1, none), -1);
}

// Colours share text columns with ordinary strings, so the mark in front is the only thing that
// tells them apart on reading.
TEST(GaugeSettingsText, ColourMarkRoundTrips)
{
    wxVariant red;
    red << wxColour(255, 0, 0);
    EXPECT_EQ(GaugeDescManagerSQL::settingToText(red), "@wxColor@#ff0000");
    EXPECT_EQ(GaugeDescManagerSQL::settingFromText("@wxColor@#00ff00").GetType(), "wxColour");
    EXPECT_EQ(GaugeDescManagerSQL::settingFromText("plain").GetString(), "plain");
    // A damaged colour is not taken, and an invalid colour is never written as one.
    EXPECT_TRUE(GaugeDescManagerSQL::settingFromText("@wxColor@nocolour").IsNull());
    wxVariant invalid;
    invalid << wxColour();
    EXPECT_EQ(GaugeDescManagerSQL::settingToText(invalid), "");
}

// Device 0 uses the keys at the top of the settings file, device 1 the group devices/k5 and device
// 2 the group devices/orbel, which names nothing but a descriptor file. The settings must be
// written before the store is built and init is called.
class DescriptorLoadingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        const wxString dir = SettingsDir::configDir();
        // The single descriptor in each database bears the file's own name, so the name loaded
        // tells which file was opened.
        for (const char* name : {"root", "k5", "orbel"})
            sqliteShell(m_tmp, dir + name + ".s3db",
                        kSchema + "INSERT INTO descriptors (id, name, type) VALUES (1, '" + name + "', 'a');");
        // A profile store, marked by a table of its own.
        sqliteShell(m_tmp, dir + "graphdefault.db",
                    "CREATE TABLE profiles (id INTEGER, title TEXT); CREATE TABLE fromdefault (x);");
        SettingsDir::writeFile(0, "descriptorFile=root.s3db\nmultigraphDescFile=graphroot.db\n"
                                  "multigraphDefaultDescFile=graphdefault.db\nflagFile=flags.db\n"
                                  "diffGaugeFile=diff.db\ncolsGaugeFile=cols.db\n"
                                  "[devices/k5]\ndescriptorFile=k5.s3db\nmultigraphDescFile=graphk5.db\n"
                                  "multigraphDefaultDescFile=graphdefault.db\nflagFile=flags.db\n"
                                  "diffGaugeFile=diff.db\ncolsGaugeFile=cols.db\n"
                                  "[devices/orbel]\ndescriptorFile=orbel.s3db\n");
        m_store = std::make_unique<GaugeDescManagerSQL>(&m_data);
        m_store->init();
    }

    SettingsDir m_settings;
    TempDir m_tmp;
    MTConfigData m_data;
    std::unique_ptr<GaugeDescManagerSQL> m_store;
};

TEST_F(DescriptorLoadingTest, DeviceTypeChoosesTheGroup)
{
    struct Case
    {
        int device;
        const char* name;
    };
    // The same store is reused for all three devices, so a count of one also shows that a load
    // replaces the previous list.
    for (const Case& c : {Case{1, "k5"}, Case{2, "orbel"}, Case{0, "root"}})
    {
        SCOPED_TRACE(c.device);
        LogCapture log;
        m_store->LoadDescriptors(c.device);
        ASSERT_EQ(m_store->getDescriptors()->size(), 1u);
        EXPECT_EQ(m_store->getDescriptors()->front()->getName(), c.name);
        EXPECT_TRUE(log.contains("GaugeDescManager::LoadDescriptors() START"));
        EXPECT_EQ(log.countContaining("flagDescFile: "), 1u);
    }
    // The missing profile file started as a copy of the default one.
    EXPECT_EQ(sqliteShell(m_tmp, SettingsDir::configDir() + "graphk5.db",
                          "SELECT count(*) FROM sqlite_master WHERE name='fromdefault';"),
              "1\n");
}

// Copying the default is meant only for a missing file. The table mine exists in this profile
// alone and would vanish if graphdefault.db were copied over it.
TEST_F(DescriptorLoadingTest, ExistingProfileFileIsNotReplaced)
{
    const wxString profile = SettingsDir::configDir() + "graphroot.db";
    // An older file of the store, with a table of the user's beside.
    sqliteShell(m_tmp, profile, "CREATE TABLE profiles (id INTEGER, title TEXT); CREATE TABLE mine (x);");
    m_store->LoadDescriptors(0);
    EXPECT_NE(sqliteShell(m_tmp, profile, "SELECT name FROM sqlite_master WHERE name='mine';").find("mine"),
              std::string::npos);
}

TEST_F(GaugeDescStoreTest, AFailedSaveLeavesEveryRowAsItWas)
{
    ASSERT_TRUE(m_store->LoadDescriptors(m_path));
    QUORGaugeDesc* zeta = m_store->getDescriptors()->at(1);
    // Index 0 is area 11 with max 2. Its update and that of the unit succeed before area 10 is
    // refused, so there is something to take back.
    zeta->m_coloredAreas[0].max = 3.5;
    zeta->m_properties["unit"] = wxVariant(wxString("changed"));
    // The second area's row refuses its update: the unit and the first area must not stay.
    shell("CREATE TRIGGER refuse BEFORE UPDATE ON colored_areas WHEN old.id = 10 BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // RAISE(ABORT) undoes only the statement that hit the trigger. The changes made before it
    // disappear only if the store rolls back its transaction.
    EXPECT_FALSE(m_store->SaveGaugeDescriptor(zeta));
    EXPECT_EQ(shell("SELECT unit IS NULL FROM descriptors WHERE id=1;"), "1\n");
    EXPECT_EQ(shell("SELECT max FROM colored_areas WHERE id=11;"), "2.0\n");
    // The connection is usable afterwards: no transaction was left open.
    shell("DROP TRIGGER refuse;");
    // The failed save left the edits in the object, so saving again without changes now writes
    // them.
    EXPECT_TRUE(m_store->SaveGaugeDescriptor(zeta));
    EXPECT_EQ(shell("SELECT unit FROM descriptors WHERE id=1;"), "changed\n");

    // A failing area insert takes the new descriptor row back with it.
    shell("CREATE TRIGGER refuse BEFORE INSERT ON colored_areas BEGIN SELECT RAISE(ABORT, 'no'); END;");
    auto copy = std::make_unique<QUORGaugeDesc>(*zeta);
    copy->setName("copy");
    EXPECT_FALSE(m_store->AddGaugeDescriptor(copy.get()));
    EXPECT_EQ(shell("SELECT count(*) FROM descriptors WHERE name='copy';"), "0\n");
    // The object must not keep ids of rows that were rolled back, so the copy still carries the 11
    // it was made with.
    EXPECT_EQ(copy->m_coloredAreas[0].id, 11);
    EXPECT_EQ(m_store->getDescriptors()->size(), 2u);
    ColoredArea area(1, 2, "red", -1);
    EXPECT_EQ(m_store->ManageColoredArea(wxID_ADD, &area, 1), -1);
    EXPECT_EQ(area.id, -1);
}

TEST_F(GaugeDescStoreTest, FailedSettingsStatementsAreNeverReportedAsDone)
{
    wxVariantHash settings;
    settings["title"] = wxVariant(wxString("t"));
    ASSERT_EQ(m_store->SaveGaugeSettings("Digital", 1, settings), 0);
    sqliteShell(m_tmp, m_store->settingsPath,
                "CREATE TRIGGER refuse BEFORE UPDATE ON Digital BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // Gauge 1 already has a row, so this save becomes an update and meets the trigger. The old t
    // must remain, and the result must be -1.
    settings["title"] = wxVariant(wxString("u"));
    EXPECT_EQ(m_store->SaveGaugeSettings("Digital", 1, settings), -1);
    EXPECT_EQ(sqliteShell(m_tmp, m_store->settingsPath, "SELECT title FROM Digital;"), "t\n");
}

TEST(GaugeDescSettingsFile, ClosedSettingsDatabaseAnswersMinusOne)
{
    SettingsDir settings;
    // Something that is no file stands where the settings database goes.
    ASSERT_TRUE(wxFileName::Mkdir(SettingsDir::configDir() + "GaugesSettings.db", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    GaugeDescManagerSQL store(nullptr);
    wxVariantHash values;
    values["a"] = wxVariant(1L);
    // Both calls answer -1 when the database is not open. For reading, this differs from -2 and
    // -3, which need an open database to look in.
    EXPECT_EQ(store.SaveGaugeSettings("Digital", 1, values), -1);
    EXPECT_EQ(store.GetGaugeSettings("Digital", 1, values), -1);
}

TEST(GaugeDescRegistry, TheStoreIsFoundByItsClassName)
{
    SettingsDir settings;
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    // The registry outlives a single test, so the entry is emptied first; an object left from
    // elsewhere would spoil the null check.
    QuorContextHelper::setObject(wxS("GaugeDescManager"), nullptr);
    EXPECT_EQ(GaugeDescManager::getInstance(), nullptr);

    GaugeDescManagerSQL store(nullptr);
    EXPECT_STREQ(store.GetClassInfo()->GetClassName(), L"GaugeDescManager");
    // No name is passed here, so the object is filed under its class name. The SQL store reports
    // the name of its base, and that is the name getInstance looks up.
    QuorContextHelper::setObject(&store);
    EXPECT_EQ(GaugeDescManager::getInstance(), &store);

    wxObject other;
    // An object of another class under the right name must give null and not a wrongly cast
    // pointer.
    QuorContextHelper::setObject(wxS("GaugeDescManager"), &other);
    EXPECT_EQ(GaugeDescManager::getInstance(), nullptr);
    // The entry points to a local object and has to be cleared before the test returns.
    QuorContextHelper::setObject(wxS("GaugeDescManager"), nullptr);
}

TEST_F(DescriptorLoadingTest, HintsNameTheGroupOfTheDeviceKind)
{
    // Directories where the profile files should be: neither store can open its file.
    const wxString dir = SettingsDir::configDir();
    for (const char* name : {"diff.db", "cols.db"})
        ASSERT_TRUE(wxFileName::Mkdir(dir + name, wxS_DIR_DEFAULT, 0));
    struct Case
    {
        int device;
        const char* diffHint;
        const char* colsHint;
    };
    // Both groups name the same diff.db and cols.db, so the same two opens fail each time and only
    // the group in the hint changes. For device 0 the hint has no group name after /devices/.
    for (const Case& c : {Case{0, "(/devices/diffGaugeFile)", "(/devices/colsGaugeFile)"},
                          Case{1, "(/devices/k5/diffGaugeFile)", "(/devices/k5/colsGaugeFile)"}})
    {
        SCOPED_TRACE(c.device);
        RecordingUserLogWindow userLog;
        UserLog::setWindow(&userLog, 5);
        m_store->LoadDescriptors(c.device);
        // The window is local to this pass of the loop, so it is detached before it goes out of
        // scope.
        UserLog::clearWindow();
        EXPECT_EQ(userLog.countContaining(c.diffHint), 1u);
        EXPECT_EQ(userLog.countContaining(c.colsHint), 1u);
    }
}

TEST_F(DescriptorLoadingTest, AStoreThatFailsIsToldAndTheLaterOnesStillLoad)
{
    const wxString dir = SettingsDir::configDir();
    // The log graph's store cannot open a directory.
    ASSERT_TRUE(wxFileName::Mkdir(dir + "graphroot.db", wxS_DIR_DEFAULT, 0));
    sqliteShell(m_tmp, dir + "flags.db",
                "CREATE TABLE groups (id INTEGER PRIMARY KEY, title VARCHAR(32));"
                "CREATE TABLE flags (id INTEGER PRIMARY KEY, name VARCHAR(64), title VARCHAR(32), autosize TINYINT, "
                "group_id INTEGER, help_file VARCHAR(255));"
                "INSERT INTO groups VALUES (1, 'g'); INSERT INTO flags VALUES (1, 'f1', 'Flag one', 0, 1, NULL);");
    sqliteShell(m_tmp, dir + "cols.db",
                "CREATE TABLE profiles (id INTEGER PRIMARY KEY, name VARCHAR(64), min_value FLOAT, max_value FLOAT);"
                "INSERT INTO profiles VALUES (7, 'mine', 0, 1);");
    RecordingUserLogWindow userLog;
    UserLog::setWindow(&userLog, 5);
    // One failing store makes the whole load return false, yet the flag and column stores must
    // still be filled, and the missing diff.db created.
    EXPECT_FALSE(m_store->LoadDescriptors(0));
    UserLog::clearWindow();
    EXPECT_EQ(userLog.countContaining("multigraphDescFile"), 1u);
    EXPECT_EQ(m_store->getFlagDescManager()->getFlagDesc("f1")->properties["title"].GetString(), "Flag one");
    EXPECT_TRUE(m_store->getColsGaugeDescMgr()->hasDescriptor(7));
    EXPECT_TRUE(wxFileName::FileExists(dir + "diff.db"));
}

TEST(DescriptorLoadingShipped, MissingKeysAndFilesComeFromTheProgramTree)
{
    TempDir program;
    TempDir writable;
    TempDir tmp;
    const wxString shippedDir = program.file("config/");
    ASSERT_TRUE(wxFileName::Mkdir(shippedDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TempDir::writeText(shippedDir + "k5gui.cfg", "[devices/k5]\ndescriptorFile=shipped.s3db\nflagFile=shippedflags.db\n");
    sqliteShell(tmp, shippedDir + "shipped.s3db", kSchema + "INSERT INTO descriptors (id, name, type) VALUES (1, 'ours', 'a');");
    // Both directory roots are in place before the configuration files are registered. No user
    // settings file exists yet, so the keys for k5 can only come from the shipped one.
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(program.path());
    ConfigBase::registerConfigFiles();
    const wxString userDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    {
        GaugeDescManagerSQL store(nullptr);
        store.init();
        store.LoadDescriptors(1);
        ASSERT_EQ(store.getDescriptors()->size(), 1u);
        EXPECT_EQ(store.getDescriptors()->front()->getName(), "ours");
        // The user's copy takes the edits; the program's file stays as shipped.
        EXPECT_TRUE(wxFileName::FileExists(userDir + "shipped.s3db"));
        auto* added = new QUORGaugeDesc;
        added->setName("mine");
        ModalRecorder answers;
        ASSERT_TRUE(store.AddGaugeDescriptor(added));
        EXPECT_EQ(sqliteShell(tmp, shippedDir + "shipped.s3db", "SELECT count(*) FROM descriptors;"), "1\n");
        // Two rows: the shipped descriptor that came with the copy, and the one just added.
        EXPECT_EQ(sqliteShell(tmp, userDir + "shipped.s3db", "SELECT count(*) FROM descriptors;"), "2\n");
    }
    {
        // A key of the user's own settings wins over the shipped one.
        sqliteShell(tmp, userDir + "own.s3db", kSchema + "INSERT INTO descriptors (id, name, type) VALUES (1, 'own', 'a');");
        TempDir::writeText(userDir + "k5gui.cfg", "[devices/k5]\ndescriptorFile=own.s3db\n");
        // The files are registered anew so that the user settings file written just now is taken
        // into account.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        GaugeDescManagerSQL store(nullptr);
        store.init();
        store.LoadDescriptors(1);
        ASSERT_EQ(store.getDescriptors()->size(), 1u);
        EXPECT_EQ(store.getDescriptors()->front()->getName(), "own");
    }
    ConfigBase::destroyConfigFiles();
    // The variable belongs to the whole process and would otherwise point later tests at a removed
    // directory.
    wxUnsetEnv("QUORDIR_RW");
}

// Works on the base class, with records set by hand and no database. Symbol s4 has no record and
// the record unknown has no symbol, so neither may turn up among the known ones.
TEST(GaugeDescSymbols, QueriesSortAndFilterKnownSymbols)
{
    MTConfigData data;
    for (const char* name : {"s1", "s2", "s3", "s4"})
        data.addSymbol(Symbol::newConstant(name, 0, 0));
    GaugeDescManager store(&data);
    store.setSymbolRecord({"t", "s1", "ABD", "Engine"});
    store.setSymbolRecord({"t", "s2", "abc", "engine"});
    store.setSymbolRecord({"t", "s3", "Lam", "lambda"});
    store.setSymbolRecord({"t", "unknown", "Unknown", "Lambda"});
    std::vector<GaugeSymbolRecord> records{{"t", "old", "abd0", "x"}};
    store.getKnownSymbols(records);
    // The entry already in the vector is kept and sorted in with the rest: old plus s1, s2 and s3
    // makes four. Case is ignored, which puts abc before ABD; a comparison by character code would
    // put ABD first.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].title, "abc");
    EXPECT_EQ(records[1].title, "ABD");
    EXPECT_EQ(records[2].title, "abd0");
    wxArrayString groups;
    store.getSymbolGroups(groups);
    // Engine, engine and lambda count as three groups, since case matters here. Calling again with
    // the filled array must not raise the number.
    EXPECT_EQ(store.getSymbolGroups(groups), 3);
    std::vector<GaugeSymbolRecord> lambda;
    // Only the record unknown has the group Lambda with a capital, and it is not a known symbol,
    // so the result is empty.
    EXPECT_EQ(store.getSymbolsOfGroup("Lambda", lambda), 0);
    // Lookups by name do not filter: type and title are also given for a symbol the data does not
    // know.
    EXPECT_EQ(store.getSymbolType("unknown"), "t");
    EXPECT_EQ(store.getSymbolTitle("unknown"), "Unknown");
}
} // namespace
