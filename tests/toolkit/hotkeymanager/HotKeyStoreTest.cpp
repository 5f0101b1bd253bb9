/*
 * Exercises wxHotKeyManager on a directory of small SQLite files written afresh for the tests. The
 * manager finds its class in targets.db, the used profile in profiles.db, and from these the file
 * with the bindings and the file with the events. Tests then press synthetic keys and compare the
 * symbols, key strings, titles and lists that come back, along with the lines sent to the user
 * log. Connections and loaded profiles outlive a single manager, so the tests close and clear them
 * between directories.
 */
#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/platform/wxKeyBind.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <set>
#include <string>

namespace
{
// Builds a key-down event from a key code and a mask of wxKeyBind::MOD_ bits. Control, Alt and
// Shift are the modifiers it carries over; other bits are ignored.
wxKeyEvent storeKey(int code, int modifiers = 0)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown((modifiers & wxKeyBind::MOD_CONTROL) != 0);
    event.SetAltDown((modifiers & wxKeyBind::MOD_ALT) != 0);
    event.SetShiftDown((modifiers & wxKeyBind::MOD_SHIFT) != 0);
    return event;
}

void registerShippedCatalogue()
{
    // The initialiser of a static local runs once per process, so calling this from each SetUp
    // loads the messages a single time. An existing context is kept, and the message object is
    // handed to it rather than deleted here.
    static bool done = [] {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        auto* messages = new QuorMessageHashClass;
        QuorMessageHashHelper::LoadMessages(*messages, wxString(TestPaths::programDir()) + "/config/QuorErrorMessages.xml");
        QuorContextHelper::setObject("QuorMessageHashClass", messages);
        return true;
    }();
    (void)done;
}

// Splits a list such as "F1, Ctrl+H" at the commas and drops the one space after each. A set is
// returned because the order of the keys is not fixed. The '\0' switches off wxSplit's escape
// character, so a backslash would be kept as a key.
std::set<wxString> splitKeys(const wxString& joined)
{
    std::set<wxString> keys;
    for (const wxString& part : wxSplit(joined, ',', '\0'))
        keys.insert(part.StartsWith(" ") ? part.Mid(1) : part);
    return keys;
}

// A hot-key directory of one's own: the target "Probe" with the profiles and bindings each
// test writes through the sqlite3 program.
class HotKeyStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerShippedCatalogue();
        // Cleared before DirHelper is initialised, so a value inherited from the surrounding
        // environment cannot influence which directory the test uses.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        m_dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
        ASSERT_FALSE(m_dir.empty());
        UserLog::setWindow(&m_log, 5);
    }
    // Runs before the members are destroyed, so the log is detached while m_log still exists and
    // the databases are closed before m_root goes. Loaded profiles are static state and would
    // otherwise carry over to the next test.
    void TearDown() override
    {
        UserLog::clearWindow();
        SQLiteRegistry::closeAll();
        wxHotKeyManager::clearProfiles();
    }

    // Plain concatenation works because m_dir already ends in a separator.
    wxString at(const char* name) const { return m_dir + name; }

    // The target Probe (id 1) with its events file and one used profile "probe.db", bound as
    // given ("event_id, 'keys'" rows).
    void writeStore(const std::string& bindings, const std::string& profiles = "(1, 1, 'Mine', 'probe.db', 1)")
    {
        // These are CREATE TABLE statements without IF NOT EXISTS, so the directory must not hold
        // the files from an earlier call.
        SqlScript::run(at("targets.db"),
                       "CREATE TABLE targets (id INTEGER, title TEXT, class_symbol TEXT, symboltablefile TEXT);"
                       "INSERT INTO targets VALUES (1, 'Probe window', 'Probe', 'probe_events.db');"
                       "INSERT INTO targets VALUES (2, 'Other', 'Other', 'other_events.db');");
        SqlScript::run(at("profiles.db"),
                       "CREATE TABLE profiles (id INTEGER, target_id INTEGER, title TEXT, filename TEXT, isuse INTEGER);"
                       "INSERT INTO profiles VALUES " + profiles + ";");
        // Event 5 gets no binding in these tests and event 6 has a NULL title, which gives the
        // title and list lookups their edge cases.
        SqlScript::run(at("probe_events.db"),
                       "CREATE TABLE hotkeyevent (event_id INTEGER, symbol TEXT, title TEXT);"
                       "INSERT INTO hotkeyevent VALUES (1, 'TOGGLE_HELP', 'Show help'), (2, 'ZOOM', 'Zoom in'),"
                       " (3, 'MOVE_LEFT', 'Cursor left'), (4, 'MG_SELECT_GLOBAL_MODIFIER', 'Select'),"
                       " (5, 'UNBOUND', 'Never bound'), (6, 'NO_TITLE', NULL);");
        // Uses the manager's own statement, so the table has the shape the manager itself would
        // create. An empty bindings text skips the insert, since VALUES without rows is not valid
        // SQL, and leaves an empty table.
        SqlScript::run(at("probe.db"), std::string(wxHotKeyManager::kHotKeysTableStatement) +
                                           (bindings.empty() ? "" : "INSERT INTO hotkeys (event_id, keystring) VALUES " + bindings + ";"));
    }

    TempDir m_root;
    wxString m_dir;
    RecordingUserLogWindow m_log;
};
} // namespace

TEST_F(HotKeyStoreTest, ATargetWithoutUsedProfileLogsOnceAndAnswersNothing)
{
    // Three ways to end up without a profile: the class is not among the targets, its profile has
    // isuse 0, or the used profile belongs to target 2.
    const struct
    {
        const char* className;
        const char* profiles;
    } cases[] = {
        {"Unknown", "(1, 1, 'Mine', 'probe.db', 1)"},
        {"Probe", "(1, 1, 'Mine', 'probe.db', 0)"},
        {"Probe", "(1, 2, 'Theirs', 'probe.db', 1)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " " + c.profiles);
        // Each case has its own directory, which is deleted at the end of the pass; the
        // connections into it are therefore closed at the bottom of the loop.
        TempDir fresh;
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(fresh.path());
        m_dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
        writeStore("(1, 'F1')", c.profiles);
        m_log.clear();
        wxHotKeyManager manager{wxString(c.className)};
        // The count is taken right after construction, so the single line comes from the
        // constructor and not from the lookups below.
        ASSERT_EQ(m_log.m_lines.size(), 1u);
        EXPECT_EQ(m_log.m_lines[0].first, 2);
        EXPECT_EQ(m_log.m_lines[0].second, "Cant find any hotkey profile this class.");
        EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_F1), ""), "");
        EXPECT_EQ(manager.GetKeyStringsBySymbol("TOGGLE_HELP"), "");
        EXPECT_EQ(manager.GetHotKeyTitleBySymbol("TOGGLE_HELP"), "");
        HotKeyPairArray pairs;
        manager.LoadHotKeys(pairs);
        EXPECT_TRUE(pairs.empty());
        SQLiteRegistry::closeAll();
    }
}

TEST_F(HotKeyStoreTest, BindingsOfTheUsedProfileAnswerKeysTitlesAndLists)
{
    // Two used profiles: the first row names the file.
    writeStore("(1, 'F1'), (1, 'Ctrl+H'), (2, 'NumPad Add'), (3, 'Left'), (2, 'Z'), (6, 'X')",
               "(1, 1, 'Mine', 'probe.db', 1), (2, 1, 'Second', 'second.db', 1)");
    wxHotKeyManager manager{wxString("Probe")};
    EXPECT_EQ(manager.getHotKeyDbFile(), at("probe.db"));
    EXPECT_EQ(manager.getEventsDbFile(), at("probe_events.db"));
    // The second used profile is neither chosen nor created as a file.
    EXPECT_FALSE(wxFileExists(at("second.db")));

    // Letters match in either case, but modifiers must match exactly: H without Ctrl and
    // Shift+Left find nothing. The plus key of the number pad is distinct from WXK_ADD.
    const struct
    {
        wxKeyEvent event;
        const char* symbol;
    } keys[] = {
        {storeKey(WXK_F1), "TOGGLE_HELP"},
        {storeKey('H', wxKeyBind::MOD_CONTROL), "TOGGLE_HELP"},
        {storeKey('h', wxKeyBind::MOD_CONTROL), "TOGGLE_HELP"},
        {storeKey('H'), ""},
        {storeKey(WXK_NUMPAD_ADD), "ZOOM"},
        {storeKey(WXK_ADD), ""},
        {storeKey(WXK_LEFT), "MOVE_LEFT"},
        {storeKey(WXK_LEFT, wxKeyBind::MOD_SHIFT), ""},
        {storeKey(WXK_NONE), ""},
    };
    for (const auto& k : keys)
        EXPECT_EQ(manager.GetKeyEventString(k.event, ""), k.symbol) << wxHotKeyManager::BuildKeyString(k.event);

    EXPECT_EQ(splitKeys(manager.GetKeyStringsBySymbol("TOGGLE_HELP")), (std::set<wxString>{"F1", "Ctrl+H"}));
    // The set comparison would not notice a stray separator. The length does: 2 for F1, 2 for the
    // comma and space and 6 for Ctrl+H make 10, in either order.
    EXPECT_EQ(manager.GetKeyStringsBySymbol("TOGGLE_HELP").length(), wxString("F1, Ctrl+H").length());
    EXPECT_EQ(manager.GetKeyStringsBySymbol("UNBOUND"), "");

    // Cleared so that the check below shows an unknown symbol or a NULL title to be an ordinary
    // empty answer, without a log line.
    m_log.clear();
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("ZOOM"), "Zoom in");
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("UNBOUND"), "Never bound");
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("NO_SUCH"), "");
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("NO_TITLE"), "");
    EXPECT_TRUE(m_log.m_lines.empty());

    HotKeyPairArray pairs;
    pairs.push_back({"kept", "K"});
    wxArrayString leaveOut;
    leaveOut.Add("ZOOM");
    // Symbols are left out by exact spelling. The lower-case entry does not match MOVE_LEFT, so
    // "Cursor left" still appears, while both bindings of ZOOM are gone.
    leaveOut.Add("move_left");
    manager.LoadHotKeys(pairs, &leaveOut);
    // Ordered by title; a NULL title reads empty and comes first; nothing cleared before.
    std::vector<std::string> listed;
    for (const HotKeyPair& pair : pairs)
        listed.push_back((pair.title + "=" + pair.keystring).ToStdString());
    // The two "Show help" rows have equal titles, so their order is open. Sorting from index 3
    // settles just those and leaves the title order of the earlier entries under test.
    std::sort(listed.begin() + 3, listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"kept=K", "=X", "Cursor left=Left", "Show help=Ctrl+H", "Show help=F1"}));
}

TEST_F(HotKeyStoreTest, OneKeyForTwoCommandsKeepsOneAndTheGraphStripsItsSelectKeys)
{
    writeStore("(1, 'F2'), (2, 'F2'), (3, 'Left'), (4, 'Shift+')");
    wxHotKeyManager manager{wxString("Probe")};
    const wxString symbol = manager.GetKeyEventString(storeKey(WXK_F2), "");
    // Which of the two commands wins is not fixed, so the test accepts either.
    EXPECT_TRUE(symbol == "TOGGLE_HELP" || symbol == "ZOOM") << symbol;
    // Adds two comparisons as 0 or 1. A sum of 1 means that the losing command no longer lists F2,
    // so the key strings agree with what the key does.
    const int holders = (manager.GetKeyStringsBySymbol("TOGGLE_HELP") == "F2") + (manager.GetKeyStringsBySymbol("ZOOM") == "F2");
    EXPECT_EQ(holders, 1);

    // The log graph takes the keys of its select modifier out of every key string.
    const wxString select = manager.GetKeyStringsBySymbol("MG_SELECT_GLOBAL_MODIFIER");
    EXPECT_EQ(select, "Shift+");
    // Shift+Left reads as "Shift+Left"; taking out "Shift+" leaves "Left", which is bound. With
    // Ctrl held there is nothing to take out, and "Ctrl+Left" is not bound.
    EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_LEFT, wxKeyBind::MOD_SHIFT), select), "MOVE_LEFT");
    EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_LEFT, wxKeyBind::MOD_SHIFT), ""), "");
    EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_LEFT, wxKeyBind::MOD_CONTROL), select), "");
}

TEST_F(HotKeyStoreTest, AProfileWithoutItsTableGetsItEmpty)
{
    writeStore("");
    // Replaces the profile written above with a valid database that lacks the hotkeys table, which
    // is a different case from a missing file.
    wxRemoveFile(at("probe.db"));
    SqlScript::run(at("probe.db"), "CREATE TABLE other (x INTEGER);");
    wxHotKeyManager manager{wxString("Probe")};
    EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_F1), ""), "");
    // The manager's connection is closed before the file is inspected from outside.
    SQLiteRegistry::closeAll();
    const auto schema = SqlScript::rows(at("probe.db"), "select sql from sqlite_master where name='hotkeys';");
    ASSERT_EQ(schema.size(), 1u);
    // SQLite keeps the text of the statement in sqlite_master, so this comparison depends on the
    // spacing as well, including the double blanks.
    EXPECT_EQ(schema[0], "CREATE TABLE [hotkeys] ([id] INTEGER  NOT NULL PRIMARY KEY AUTOINCREMENT,"
                         "[event_id] INTEGER  NULL,[keystring] VARCHAR(64)  NULL)");
    EXPECT_TRUE(SqlScript::rows(at("probe.db"), "select * from hotkeys;").empty());
}

TEST_F(HotKeyStoreTest, AMissingFileIsReportedByItsPathAndNothingIsCreated)
{
    const char* const files[] = {"profiles.db", "targets.db", "probe.db", "probe_events.db"};
    for (const char* missing : files)
    {
        SCOPED_TRACE(missing);
        writeStore("(1, 'F1')");
        ASSERT_TRUE(wxRemoveFile(at(missing)));
        m_log.clear();
        wxHotKeyManager manager{wxString("Probe")};
        EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_F1), ""), "");
        // One missing file gives one line, even though a key lookup follows the construction.
        ASSERT_EQ(m_log.m_lines.size(), 1u);
        EXPECT_EQ(m_log.m_lines[0].first, 2);
        EXPECT_TRUE(m_log.m_lines[0].second.Contains("<b>The database " + at(missing) + " does not exist.</b>"))
            << m_log.m_lines[0].second;
        // SQLite creates a missing file on an ordinary open, so this shows that the attempt left
        // no empty database behind.
        EXPECT_FALSE(wxFileExists(at(missing)));
        SQLiteRegistry::closeAll();
        // Removes the remaining files because the next pass writes all of them again, and creating
        // a table that exists would fail. The connections are closed first.
        for (const char* file : files)
            if (wxFileExists(at(file)))
                wxRemoveFile(at(file));
    }
}

TEST_F(HotKeyStoreTest, StoredNamesThatLeaveTheDirectoryAreRefused)
{
    // The first three cases put the bad name into the profile, the last two into the target's
    // events file. A backslash is refused like a slash, also on systems where it is no separator.
    const struct
    {
        const char* profiles;
        const char* targetsFix;
    } cases[] = {
        {"(1, 1, 'Mine', '../escape.db', 1)", ""},
        {"(1, 1, 'Mine', 'sub/escape.db', 1)", ""},
        {"(1, 1, 'Mine', '..', 1)", ""},
        {"(1, 1, 'Mine', 'probe.db', 1)", "UPDATE targets SET symboltablefile='..\\escape.db' WHERE id=1;"},
        {"(1, 1, 'Mine', 'probe.db', 1)", "UPDATE targets SET symboltablefile='/tmp/escape.db' WHERE id=1;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.profiles) + c.targetsFix);
        TempDir fresh;
        DirHelper::init(fresh.path());
        m_dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
        writeStore("(1, 'F1')", c.profiles);
        if (*c.targetsFix != '\0')
            SqlScript::run(at("targets.db"), c.targetsFix);
        m_log.clear();
        wxHotKeyManager manager{wxString("Probe")};
        EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_F1), ""), "");
        // One refused name discards the whole result: the bindings path is empty even where just
        // the events file name was bad.
        EXPECT_EQ(manager.getHotKeyDbFile(), "");
        EXPECT_EQ(m_log.countContaining("not a plain file name"), 1u);
        // The place that '../escape.db' would reach from the hot-key directory.
        EXPECT_FALSE(wxFileExists(fresh.path() + "/config/escape.db"));
        EXPECT_FALSE(wxFileExists(m_dir + "sub/escape.db"));
        SQLiteRegistry::closeAll();
    }
}

TEST_F(HotKeyStoreTest, ReloadSeesAnEditThatAnEarlierManagerDoesNot)
{
    writeStore("(1, 'F1')");
    wxHotKeyManager before{wxString("Probe")};
    wxHotKeyManager reloaded{wxString("Probe")};
    // The edit is made behind the managers' backs, after both have loaded F1.
    SqlScript::run(at("probe.db"), "UPDATE hotkeys SET keystring='F9' WHERE event_id=1;");
    reloaded.Reload();
    // A manager keeps the bindings it was built with; Reload on another one does not change them
    // under it.
    EXPECT_EQ(before.GetKeyEventString(storeKey(WXK_F1), ""), "TOGGLE_HELP");
    EXPECT_EQ(before.GetKeyEventString(storeKey(WXK_F9), ""), "");
    EXPECT_EQ(reloaded.GetKeyEventString(storeKey(WXK_F1), ""), "");
    EXPECT_EQ(reloaded.GetKeyEventString(storeKey(WXK_F9), ""), "TOGGLE_HELP");
    // Built without a Reload of its own, this manager still sees F9, so the earlier Reload also
    // renewed what new managers start from.
    wxHotKeyManager after{wxString("Probe")};
    EXPECT_EQ(after.GetKeyEventString(storeKey(WXK_F9), ""), "TOGGLE_HELP");
}

TEST_F(HotKeyStoreTest, DatabaseErrorsGoToTheUserLogAndLeaveNoBindings)
{
    // An empty damage text selects the second kind of fault below, where the bindings table is
    // rebuilt without the columns the manager reads.
    const struct
    {
        const char* name;
        const char* damage;
    } cases[] = {
        {"events file without its table", "DROP TABLE hotkeyevent;"},
        {"bindings table of another shape", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        DirHelper::init(fresh.path());
        m_dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
        writeStore("(1, 'F1')");
        if (*c.damage != '\0')
            SqlScript::run(at("probe_events.db"), c.damage);
        else
            SqlScript::run(at("probe.db"), "DROP TABLE hotkeys; CREATE TABLE hotkeys (id INTEGER, other TEXT);");
        m_log.clear();
        wxHotKeyManager manager{wxString("Probe")};
        EXPECT_EQ(manager.GetKeyEventString(storeKey(WXK_F1), ""), "");
        // At least one line is required, not exactly one, since a single fault may be reported by
        // more than one step.
        ASSERT_GE(m_log.m_lines.size(), 1u);
        EXPECT_EQ(m_log.m_lines.back().first, 2);
        HotKeyPairArray pairs;
        manager.LoadHotKeys(pairs);
        EXPECT_TRUE(pairs.empty());
        EXPECT_GE(m_log.m_lines.size(), 2u) << "the list's failure is reported too";
        SQLiteRegistry::closeAll();
    }
}

TEST_F(HotKeyStoreTest, MatchingAKeyOpensNoDatabase)
{
    writeStore("(1, 'F1'), (3, 'Left')");
    wxHotKeyManager manager{wxString("Probe")};
    // Read after construction, so the queries that load the profile are not part of the
    // comparison.
    const unsigned long requests = wxHotKeyManager::databaseRequests();
    for (int i = 0; i < 100; ++i)
    {
        manager.GetKeyEventString(storeKey(WXK_F1), "");
        // Includes the path that strips select keys, so that one is held to the same rule as a
        // plain match.
        manager.GetKeyEventString(storeKey(WXK_LEFT, wxKeyBind::MOD_SHIFT), "Shift+");
        manager.GetKeyStringsBySymbol("TOGGLE_HELP");
    }
    EXPECT_EQ(wxHotKeyManager::databaseRequests(), requests);
    // Titles are looked up in the database and not in the loaded bindings. This call shows that
    // the counter moves, without which the equality above would prove nothing.
    manager.GetHotKeyTitleBySymbol("TOGGLE_HELP");
    EXPECT_GT(wxHotKeyManager::databaseRequests(), requests) << "the counter counts";
}
