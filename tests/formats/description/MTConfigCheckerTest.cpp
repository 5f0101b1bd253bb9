/*
 * Runs MTConfigChecker over small hand-built descriptions and compares three things: the log file
 * it writes, the captured program log and what is left in the description. The fixture points
 * DirHelper at a temporary tree and sets up five symbols that the table and dialog entries hit or
 * miss on purpose. A test fills the description first, then calls run(), or openLog(), single
 * checks and closeLog() in that order. The checker edits the description it is given, so the
 * containers are examined only after the check.
 */
#include "formats/description/MTConfigChecker.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <vector>

namespace
{
// Raises a counter of the test on destruction, which shows that a table erased from the map was
// really freed and not merely dropped.
struct Counted : QuorTableDesc
{
    explicit Counted(int& destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++m_destroyed; }
    int& m_destroyed;
};

// A description with the symbols rpm, map, ve (configuration) and rpmRT, mapRT (live).
class MTConfigCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before DirHelper::init, so that a value inherited from the environment plays no
        // part in the test.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        // The version becomes part of the log name, configVerify-1.2.31.log, which logFile() reads
        // back.
        m_data.setVersion("1.2.31");
        for (const char* name : {"rpm", "map", "ve"})
            m_data.getSymbolMgr().addSymbol(Symbol::newConstant(name, 1, 0, 5));
        for (const char* name : {"rpmRT", "mapRT"})
        {
            Symbol* live = Symbol::newConstant(name, 0, 0, 1);
            // Clearing the flag is what makes rpmRT and mapRT live symbols; left set, they would
            // count as configuration symbols like the three above.
            live->m_isConst = false;
            m_data.getSymbolMgr().addSymbol(live);
        }
    }

    // Takes the configuration names for x, y and z first, then the live ones. The two groups treat
    // an empty name differently: an empty live name is accepted silently, an empty configuration
    // name is an error. The description holds the new table under its name, and tests do not
    // delete it.
    QuorTableDesc* table(const wxString& name, const char* x, const char* y, const char* z, const char* xrt,
                         const char* yrt, const char* zrt)
    {
        auto* desc = new Counted(m_destroyed);
        desc->name = name;
        desc->xSTSymbol = x;
        desc->ySTSymbol = y;
        desc->zSTSymbol = z;
        desc->xRTSymbol = xrt;
        desc->yRTSymbol = yrt;
        desc->zRTSymbol = zrt;
        m_data.m_tableDescs[name] = desc;
        return desc;
    }

    std::string logFile() const { return TempDir::readText(m_root.file("logs/configVerify-1.2.31.log")); }

    // Reduces a menu to the names its items open, in menu order; the visible labels are left out.
    static std::vector<wxString> targets(const UserMenu& menu)
    {
        std::vector<wxString> names;
        for (const UserMenuItem& item : menu.items)
            names.push_back(item.name);
        return names;
    }

    TempDir m_root;
    MTConfigData m_data;
    int m_destroyed = 0;
};
}

TEST_F(MTConfigCheckerTest, SoundDescriptionGivesAnEmptyLog)
{
    table("veTable", "rpm", "map", "ve", "rpmRT", "mapRT", "");
    table("full", "rpm", "map", "ve", "rpmRT", "mapRT", "rpmRT");
    m_data.m_userMenus.addItem("Tuning", "veTable", "VE Table");
    // A separator names no table or dialog, yet the menu check has to keep it, hence two items at
    // the end.
    m_data.m_userMenus.addItem("Tuning", "std_separator", "");
    // An interpolation widget opens from a menu entry like any editor.
    m_data.m_interpolationWidgets["tpsLine"] = new InterpolationWidgetDescriptor;
    m_data.m_userMenus.addItem("Settings", "tpsLine", "Throttle calibration line");
    // Old text is planted so that the empty log below proves the run starts the file afresh
    // instead of appending.
    TempDir::writeText(m_root.file("logs/configVerify-1.2.31.log"), "old run\r\n");

    MTConfigChecker checker(&m_data);
    EXPECT_EQ(checker.getLogFileName(), DirHelper::getDir(DirHelper::DIR_LOGS, true) + "configVerify-1.2.31.log");
    LogCapture log;
    checker.run();
    EXPECT_EQ(logFile(), "");
    EXPECT_EQ(m_data.m_tableDescs.size(), 2u);
    EXPECT_EQ(m_data.m_userMenus.getMenu(0)->items.size(), 2u);
    EXPECT_EQ(targets(*m_data.m_userMenus.getMenu(1)), std::vector<wxString>{"tpsLine"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MTConfigCheckerTest, MissingLiveSymbolIsOnlyAWarning)
{
    // Only the live x name is unknown here, so the table has to survive; the empty live z name
    // adds no line.
    table("veTable", "rpm", "map", "ve", "nope", "mapRT", "");
    MTConfigChecker checker(&m_data);
    LogCapture log;
    checker.run();
    // Each finding ends with \n and the block of a table closes with \r\n, so the two line ends
    // follow each other.
    EXPECT_EQ(logFile(), "TableEditor - veTable\n\twarning - xRTSymbol: nope not found!\n\r\n");
    EXPECT_EQ(m_data.m_tableDescs.count("veTable"), 1u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MTConfigCheckerTest, TableWithoutItsConfigurationSymbolIsRemovedWithItsMenuEntries)
{
    table("good", "rpm", "map", "ve", "rpmRT", "mapRT", "");
    // One table with three faults: the empty y name is an error and causes the removal, while gone
    // and alsoGone only add warnings.
    table("broken", "rpm", "", "ve", "rpmRT", "gone", "alsoGone");
    m_data.m_userMenus.addItem("Tuning", "good", "Good");
    m_data.m_userMenus.addItem("Tuning", "broken", "Broken table");
    m_data.m_userMenus.addItem("Tuning", "std_separator", "");
    // The descriptor exists, but the expected log still reports its menu entry as having no
    // dialog, and the entry goes. The curve and the dialog count as valid targets and stay.
    m_data.m_superTableDescs["super"] = new SuperTableDescriptor;
    m_data.m_curveDescs["curve"] = new QuorCurveDialogDesc;
    m_data.m_userMenus.addItem("Other", "super", "Super table");
    m_data.m_userMenus.addItem("Other", "curve", "A curve");
    m_data.m_userDialogs.addDialog("dialog", "A dialog", 0);
    m_data.m_userMenus.addItem("Other", "dialog", "A dialog");

    MTConfigChecker checker(&m_data);
    LogCapture log;
    checker.run();
    // The table check comes before the menu check: by the time the Tuning menu is examined, broken
    // has left the map, so its entry is reported and removed too. The empty symbol name leaves two
    // spaces in the first finding.
    EXPECT_EQ(logFile(), "TableEditor - broken\n\terror - ySTSymbol:  not found!\n"
                         "\twarning - yRTSymbol: gone not found!\n\twarning - zRTSymbol: alsoGone not found!\n\r\n"
                         "Check UserMenu - Tuning\r\n"
                         "\tBroken table\tDialog not found! - broken\r\n"
                         "Check UserMenu - Other\r\n"
                         "\tSuper table\tDialog not found! - super\r\n");
    EXPECT_TRUE(log.containsAtAnyLine("void MTConfigChecker::checkTableEditors() in line:# Wrong table: broken"));
    EXPECT_EQ(log.count("MTConfigChecker::checkTableEditors() - earse table "), 1u);
    EXPECT_EQ(m_data.m_tableDescs.count("broken"), 0u);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(targets(*m_data.m_userMenus.getMenu(0)), (std::vector<wxString>{"good", "std_separator"}));
    EXPECT_EQ(targets(*m_data.m_userMenus.getMenu(1)), (std::vector<wxString>{"curve", "dialog"}));
}

TEST_F(MTConfigCheckerTest, NamesFromTheDescriptionAreNeverFormats)
{
    // The table and symbol names contain conversion specifiers. Used as a format string, %s and %n
    // would reach for arguments that do not exist; the names must come out unchanged in both logs.
    table("%s%n", "%d", "map", "ve", "rpmRT", "mapRT", "");
    MTConfigChecker checker(&m_data);
    LogCapture log;
    checker.run();
    EXPECT_TRUE(log.containsAtAnyLine("void MTConfigChecker::checkTableEditors() in line:# Wrong table: %s%n"));
    EXPECT_EQ(logFile(), "TableEditor - %s%n\n\terror - xSTSymbol: %d not found!\n\r\n");
    EXPECT_EQ(m_data.m_tableDescs.count("%s%n"), 0u);
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(MTConfigCheckerTest, LogThatCannotBeCreatedStillLetsTheChecksRun)
{
    // wxRmdir succeeds only on an existing, empty folder, so this comes before anything writes a
    // log.
    ASSERT_TRUE(wxRmdir(m_root.file("logs")));
    table("broken", "none", "map", "ve", "rpmRT", "mapRT", "");
    MTConfigChecker checker(&m_data);
    LogCapture log;
    checker.run();
    // The unknown x symbol still gets the table erased, so the checks do not depend on an open log
    // file.
    EXPECT_TRUE(m_data.m_tableDescs.empty());
    EXPECT_FALSE(wxFileExists(m_root.file("logs/configVerify-1.2.31.log")));
}

TEST_F(MTConfigCheckerTest, DialogChecksDropFieldsWithoutTheirSymbol)
{
    m_data.m_userDialogs.addDialog("engine", "Engine", 0);
    m_data.m_userDialogs.addField("engine", "Speed", "rpm", "", "");
    m_data.m_userDialogs.addField("engine", "Lost", "missing", "", "");
    // A field with no symbol name at all is not a failed lookup and stays, unlike Lost, whose name
    // matches nothing.
    m_data.m_userDialogs.addField("engine", "Heading", "", "", "");
    MTConfigChecker checker(&m_data);
    // The single checks need the log opened before them, and the file is read only after
    // closeLog().
    checker.openLog();
    checker.checkUserDialogs();
    checker.checkSymbolsUsedInDialogs();
    checker.closeLog();
    const UserDialog* dialog = m_data.m_userDialogs.findDialog("engine");
    ASSERT_EQ(dialog->m_fields.size(), 2u);
    EXPECT_EQ(dialog->m_fields[0].m_label, "Speed");
    EXPECT_EQ(dialog->m_fields[1].m_label, "Heading");
    const std::string text = logFile();
    // rfind with position 0 tests for a prefix: the dialog check ran first, so its lines head the
    // log.
    EXPECT_EQ(text.rfind("Check UserDialog - engine\r\n\tUserEditField - Lost - symbol not found! - missing\r\n", 0), 0u);
    EXPECT_NE(text.find("Symbol not found in dialogs! map\r\n"), std::string::npos);
    EXPECT_NE(text.find("Symbol not found in dialogs! ve\r\n"), std::string::npos);
    // The line end belongs to the search text; without it, a line about rpmRT would match as well.
    EXPECT_EQ(text.find("dialogs! rpm\r\n"), std::string::npos);
    EXPECT_EQ(text.find("dialogs! rpmRT"), std::string::npos) << "live symbols are not looked for";
}
