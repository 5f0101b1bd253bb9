// Build step: writes the installed hot-key databases into a directory.
//     tb_make_hotkey_databases DIRECTORY
// targets.db and profiles.db, and per widget class an events database with its commands and
// a first profile with its default keys, taken from the widgets' own tables so that the
// symbols are those their key handlers compare and the key strings those a key press builds.
// Each file is written beside its place and renamed over it, so a failed run leaves no
// half-filled database behind.
#include "tuning/curves/CurveEditor.h"
#include "viewers/gauges/DifferentialGauge.h"
#include "viewers/gauges/QuorGraphWidgetAgg.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor3D.h"

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct Command
{
    std::string symbol;
    std::string title;
};

// One widget class with what its two databases need: commands become rows of the events database,
// bindings rows of the default profile. Each binding's symbol must also occur among the commands,
// because write() looks up its event id there and throws when it is absent.
struct Target
{
    std::string title;
    std::string className;
    std::vector<Command> commands;
    std::vector<wxHotKeyManager::Binding> bindings;
};

// SQLite takes bound text and file names as UTF-8, so wxString values pass through here before
// they are stored, compared or put in a message.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// One output file, filled under a temporary name inside a single transaction. Only commit() puts
// it in place; an object destroyed before that, as when an exception unwinds write(), drops its
// temporary file and leaves the file at m_path as it was.
class Database
{
public:
    explicit Database(const std::string& path) : m_path(path), m_temporary(path + ".new")
    {
        // A leftover from an interrupted run would already hold the tables, and CREATE TABLE would
        // then fail.
        std::remove(m_temporary.c_str());
        if (sqlite3_open(m_temporary.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot create " + m_temporary);
        // Stays open until commit(), so the inserts are not each a transaction of their own.
        run("BEGIN;");
    }
    ~Database()
    {
        if (m_db != nullptr)
            sqlite3_close(m_db);
        // After a successful commit() the temporary name no longer exists and this does nothing;
        // after a failed rename it clears the file away.
        std::remove(m_temporary.c_str());
    }
    void run(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        {
            // The message belongs to SQLite, so it is copied before it is freed and the copy goes
            // into the exception.
            const std::string why = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(m_path + ": " + why);
        }
    }
    // Every value bound, texts and integers by their type.
    void insert(const std::string& sql, const std::vector<std::string>& texts, const std::vector<long>& numbers)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(m_path + ": " + sqlite3_errmsg(m_db));
        // SQLite counts parameters from 1. Numbers are bound before texts, so the SQL must name
        // its integer columns first: with one number and three texts, the number fills the first
        // placeholder and the texts the second to fourth.
        int index = 1;
        for (long number : numbers)
            sqlite3_bind_int64(statement, index++, number);
        for (const std::string& text : texts)
            sqlite3_bind_text(statement, index++, text.c_str(), -1, SQLITE_TRANSIENT);
        const int step = sqlite3_step(statement);
        // Finalized before the result is checked, so the throwing path leaves no open statement,
        // which would keep sqlite3_close from closing the database.
        sqlite3_finalize(statement);
        // An INSERT returns no rows, so SQLITE_DONE is its only success.
        if (step != SQLITE_DONE)
            throw std::runtime_error(m_path + ": " + sqlite3_errmsg(m_db));
    }
    void commit()
    {
        run("COMMIT;");
        // The file is closed before it is renamed, and the null pointer keeps the destructor from
        // closing it again. No run() or insert() may follow.
        sqlite3_close(m_db);
        m_db = nullptr;
        if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0)
            throw std::runtime_error("cannot rename " + m_temporary + " to " + m_path);
    }

private:
    std::string m_path;
    // In the same directory as m_path, so the rename does not have to cross file systems.
    std::string m_temporary;
    sqlite3* m_db = nullptr;
};

// The commands of a target in the order their first key names them; a command shows its
// title, or its symbol when it has none.
std::vector<Command> commandsOf(const std::vector<wxHotKeyManager::Binding>& bindings)
{
    std::vector<Command> commands;
    std::set<std::string> seen;
    for (const auto& binding : bindings)
    {
        const std::string symbol = utf8(binding.symbol);
        // insert() reports true only for a new symbol, so bindings for A, B, A give the commands
        // A, B. The title comes from the first binding of a symbol; later ones are ignored.
        if (seen.insert(symbol).second)
            commands.push_back({symbol, utf8(binding.title.empty() ? binding.symbol : binding.title)});
    }
    return commands;
}

std::vector<Target> installedTargets()
{
    std::vector<Target> targets;
    const auto add = [&targets](const char* title, const char* className,
                                const std::vector<wxHotKeyManager::Binding>& bindings) {
        targets.push_back({title, className, commandsOf(bindings), bindings});
    };
    add("3D table view", "TableEditor3D", TableEditor3D::defaultHotKeys());
    // Every command of the 2D grid is listed, bound or not, so a profile can bind any.
    Target grid{"Table editor", "QUORTableEditor", {}, QUORTableEditor::defaultHotKeys()};
    for (int index = 0; index < QUORTableEditor::kCommandCount; ++index)
        grid.commands.push_back({utf8(QUORTableEditor::getCommandName(index)), utf8(QUORTableEditor::getCommandTitle(index))});
    targets.push_back(grid);
    add("Curve editor", "CurveEditor", CurveEditor::defaultHotKeys());
    add("Differential gauge", "DifferentialGauge", DifferentialGauge::defaultHotKeys());
    add("GPS route gauge", "GPSRouteGauge", GPSRouteGauge::defaultHotKeys());
    add("Log graph", "MultiValueGraph", MultiValueGraph::defaultHotKeys());
    add("Graph", "QuorGraphWidgetAgg", QuorGraphWidgetAgg::defaultHotKeys());
    return targets;
}

// Fills the directory, which must already exist since SQLite creates files but not directories.
// Any failure leaves by exception.
void write(const std::string& directory)
{
    const std::vector<Target> targets = installedTargets();
    Database targetsDb(directory + "/targets.db");
    targetsDb.run("CREATE TABLE targets (id INTEGER PRIMARY KEY, title VARCHAR(255), class_symbol VARCHAR(255), "
                  "symboltablefile VARCHAR(255));");
    Database profilesDb(directory + "/profiles.db");
    profilesDb.run("CREATE TABLE profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, target_id INTEGER, "
                   "title VARCHAR(255), filename VARCHAR(255), isuse INTEGER);");
    // Links the two index databases: the same number is targets.id and profiles.target_id. It
    // follows the order of installedTargets(), so reordering that list renumbers the targets.
    long id = 1;
    for (const Target& target : targets)
    {
        const std::string eventsName = target.className + "_events.db";
        const std::string profileName = target.className + "_Default.db";
        targetsDb.insert("INSERT INTO targets (id, title, class_symbol, symboltablefile) VALUES (?, ?, ?, ?);",
                         {target.title, target.className, eventsName}, {id});
        profilesDb.insert("INSERT INTO profiles (target_id, title, filename, isuse) VALUES (?, ?, ?, 1);",
                          {"Default", profileName}, {id});

        Database events(directory + "/" + eventsName);
        events.run("CREATE TABLE hotkeyevent (event_id INTEGER PRIMARY KEY, symbol VARCHAR(255), title VARCHAR(255));");
        std::map<std::string, long> eventIds;
        std::set<std::string> titles;
        for (const Command& command : target.commands)
        {
            // The editor picks commands by title.
            if (!titles.insert(command.title).second)
                throw std::runtime_error(target.className + ": two commands are titled \"" + command.title + "\"");
            // Taken before the symbol is added, so the ids run 1, 2, 3. This relies on symbols not
            // repeating within a target; commandsOf() drops repeats.
            const long eventId = static_cast<long>(eventIds.size()) + 1;
            eventIds[command.symbol] = eventId;
            events.insert("INSERT INTO hotkeyevent (event_id, symbol, title) VALUES (?, ?, ?);",
                          {command.symbol, command.title}, {eventId});
        }
        Database profile(directory + "/" + profileName);
        profile.run(wxHotKeyManager::kHotKeysTableStatement);
        // A key may serve one command only, but a command may have several keys: two bindings of
        // one symbol give two rows with the same event_id.
        std::set<std::string> keys;
        for (const auto& binding : target.bindings)
        {
            const std::string keystring = utf8(binding.keys);
            if (keystring.empty())
                throw std::runtime_error(target.className + ": a binding of " + utf8(binding.symbol) + " has no key");
            if (!keys.insert(keystring).second)
                throw std::runtime_error(target.className + ": the key " + keystring + " is bound twice");
            profile.insert("INSERT INTO hotkeys (event_id, keystring) VALUES (?, ?);", {keystring},
                           {eventIds.at(utf8(binding.symbol))});
        }
        events.commit();
        profile.commit();
        ++id;
    }
    // The index databases go in last, once every events and profile file they name is in place.
    targetsDb.commit();
    profilesDb.commit();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tb_make_hotkey_databases DIRECTORY\n";
        return 2;
    }
    // Catching here also makes sure the stack unwinds, so the Database destructors remove their
    // temporary files. Exit code 1 means a failed run, 2 a wrong call.
    try
    {
        write(argv[1]);
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
