// Arbitrary bytes as the hot-key databases of one target and as key events. The first byte
// picks the form: even, the rest is the raw profile database (any content); odd, the rest is
// split at NUL bytes into the texts of well-formed tables: the target's events file name,
// the profile's file name, then pairs of a command symbol and title, then key strings bound
// to the commands in turn; a text "\x01" stands for NULL. The manager then reads its target,
// lists its keys, titles and symbols, and matches key events made of the input's bytes.
// A stored file name that leads out of the hot-key directory must never be used, and the
// key path must open no database.
#include "foundation/common/DirHelper.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include "FuzzSupport.h"

#include <sqlite3.h>

#include <wx/event.h>
#include <wx/filename.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
void runSql(const std::string& path, const std::string& sql, const std::vector<std::string>& values)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        {
            int index = 1;
            for (const std::string& value : values)
            {
                if (value == "\x01")
                    sqlite3_bind_null(statement, index++);
                else
                    sqlite3_bind_text(statement, index++, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

void execSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::vector<std::string> splitTexts(const uint8_t* data, size_t size)
{
    std::vector<std::string> texts(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back() += static_cast<char>(data[i]);
    }
    return texts;
}

// The hot-key directory of the fuzz run's own program tree, emptied for every input.
std::string freshHotKeyDir()
{
    static const wxString root = fuzzTempPath("hotkeys-tree");
    static bool initialised = false;
    std::error_code ignored;
    std::filesystem::remove_all(std::string(root.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(root.utf8_str()), ignored);
    if (!initialised)
    {
        initialised = true;
        wxUnsetEnv("QUORDIR_RW");
    }
    DirHelper::init(root);
    return std::string(DirHelper::getDir(DirHelper::DIR_HOTKEYS, true).utf8_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size < 1)
        return 0;
    SQLiteRegistry::closeAll();
    const std::string dir = freshHotKeyDir();
    if (dir.empty())
        return 0;
    const bool structured = (data[0] & 1) != 0;
    std::vector<std::string> texts = structured ? splitTexts(data + 1, size - 1) : std::vector<std::string>();
    const std::string eventsName = structured && texts.size() > 0 ? texts[0] : "events.db";
    const std::string profileName = structured && texts.size() > 1 ? texts[1] : "profile.db";

    execSql(dir + "targets.db", "CREATE TABLE targets (id INTEGER, title TEXT, class_symbol TEXT, symboltablefile TEXT);");
    runSql(dir + "targets.db", "INSERT INTO targets VALUES (1, 'Fuzz', 'Fuzz', ?);", {eventsName});
    execSql(dir + "profiles.db", "CREATE TABLE profiles (id INTEGER, target_id INTEGER, title TEXT, filename TEXT, isuse INTEGER);");
    runSql(dir + "profiles.db", "INSERT INTO profiles VALUES (1, 1, 'Mine', ?, 1);", {profileName});
    const bool safeNames = eventsName.find('/') == std::string::npos && profileName.find('/') == std::string::npos &&
                           eventsName.find("..") == std::string::npos && profileName.find("..") == std::string::npos &&
                           eventsName != "\x01" && profileName != "\x01" && !eventsName.empty() && !profileName.empty();
    if (structured && safeNames)
    {
        execSql(dir + eventsName, "CREATE TABLE hotkeyevent (event_id INTEGER, symbol TEXT, title TEXT);");
        execSql(dir + profileName, wxHotKeyManager::kHotKeysTableStatement);
        size_t i = 2;
        long event = 1;
        for (; i + 1 < texts.size() && i < 12; i += 2, ++event)
            runSql(dir + eventsName, "INSERT INTO hotkeyevent VALUES (" + std::to_string(event) + ", ?, ?);",
                   {texts[i], texts[i + 1]});
        for (long bound = 1; i < texts.size(); ++i, ++bound)
            runSql(dir + profileName,
                   "INSERT INTO hotkeys (event_id, keystring) VALUES (" + std::to_string(bound % event + 1) + ", ?);",
                   {texts[i]});
    }
    else if (!structured)
    {
        execSql(dir + "events.db", "CREATE TABLE hotkeyevent (event_id INTEGER, symbol TEXT, title TEXT);"
                                   "INSERT INTO hotkeyevent VALUES (1, 'A', 'a'), (2, NULL, NULL);");
        writeFuzzInput(wxString::FromUTF8(dir + "profile.db"), data + 1, size - 1);
    }

    wxHotKeyManager manager{wxString("Fuzz")};
    // A path read from the databases stays a file directly in the hot-key directory.
    for (const wxString& path : {manager.getHotKeyDbFile(), manager.getEventsDbFile()})
        fuzzCheck(path.empty() || wxFileName(path).GetPath(wxPATH_GET_SEPARATOR) == wxString::FromUTF8(dir));

    HotKeyPairArray pairs;
    manager.LoadHotKeys(pairs);
    wxArrayString leaveOut;
    for (const wxHotKeyManager::Binding& binding : manager.getBindings())
    {
        manager.GetKeyStringsBySymbol(binding.symbol);
        manager.GetHotKeyTitleBySymbol(binding.symbol);
        leaveOut.Add(binding.symbol);
    }
    HotKeyPairArray none;
    manager.LoadHotKeys(none, &leaveOut);
    fuzzCheck(none.empty());

    const unsigned long requests = wxHotKeyManager::databaseRequests();
    for (size_t i = 0; i + 2 < size; i += 3)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = data[i] | (data[i + 1] << 8);
        event.SetControlDown((data[i + 2] & 1) != 0);
        event.SetAltDown((data[i + 2] & 2) != 0);
        event.SetShiftDown((data[i + 2] & 4) != 0);
        event.SetMetaDown((data[i + 2] & 8) != 0);
        const wxString symbol = manager.GetKeyEventString(event, (data[i + 2] & 16) != 0 ? wxString("Shift+") : wxString());
        fuzzCheck(symbol.empty() || !manager.GetKeyStringsBySymbol(symbol).empty());
    }
    fuzzCheck(wxHotKeyManager::databaseRequests() == requests);
    SQLiteRegistry::closeAll();
    return 0;
}
