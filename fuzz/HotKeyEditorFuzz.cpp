// Any bytes as the hot-key stores the hot-key editor reads itself (`wxHotKeyProfileManager`
// building its submenu, `wxHotKeyManagerGUI` loading a target, its profiles, commands and key
// strings). Byte 0 modulo 3 picks the form: 0, the rest is the whole profiles.db; 1, the rest
// is the whole profile database of the one profile in use; 2, the rest, split at NUL bytes,
// fills well-formed tables (a text "\x01" stands for NULL): the target's events file, then
// pairs of a profile title and file name, then pairs of a command title and a key string (up
// to 197 commands, each its own event). No read may let a database error escape; the files
// the editor opens lie directly in the hot-key directory. Real windows on an X server of its
// own.
#include "foundation/common/DirHelper.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "tools/hotkeys/wxHotKeyManagerGUI.h"
#include "tools/hotkeys/wxHotKeyProfileManager.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include "FuzzDisplay.h"
#include "FuzzSqlite.h"
#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// The hot-key directory of the run's own program tree, emptied for every input.
std::string freshHotKeyDir()
{
    static const wxString root = fuzzTempPath("hotkeys-tree");
    std::error_code ignored;
    std::filesystem::remove_all(std::string(root.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(root.utf8_str()), ignored);
    DirHelper::init(root);
    const std::string dir(DirHelper::getDir(DirHelper::DIR_HOTKEYS, true).utf8_str());
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

bool isBareName(const std::string& name)
{
    return !name.empty() && name != "\x01" && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

void checkInDir(const wxString& path, const std::string& dir)
{
    fuzzCheck(path.empty() || wxFileName(path).GetPath(wxPATH_GET_SEPARATOR) == wxString::FromUTF8(dir));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzToolkit("tb_fuzz_hotkey_editor");
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    wxUnsetEnv("QUORDIR_RW");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SQLiteRegistry::closeAll();
    const std::string dir = freshHotKeyDir();
    const int form = data[0] % 3;
    const std::vector<std::string> texts = form == 2 ? fuzzSplitTexts(data + 1, size - 1) : std::vector<std::string>();
    const std::string eventsName = form == 2 ? fuzzText(texts, 0) : "events.db";

    fuzzExecSql(dir + "targets.db", "CREATE TABLE targets (id INTEGER, title TEXT, class_symbol TEXT, symboltablefile TEXT);");
    fuzzRunSql(dir + "targets.db", "INSERT INTO targets VALUES (1, 'Fuzz', 'Fuzz', ?);", {eventsName});
    if (form == 0)
        writeFuzzInput(wxString::FromUTF8(dir + "profiles.db"), data + 1, size - 1);
    else
    {
        fuzzExecSql(dir + "profiles.db",
                    "CREATE TABLE profiles (id INTEGER PRIMARY KEY, target_id INTEGER, title TEXT, filename TEXT, isuse INTEGER);");
        fuzzRunSql(dir + "profiles.db", "INSERT INTO profiles (target_id, title, filename, isuse) VALUES (1, 'Mine', 'profile.db', 1);",
                   {});
    }
    if (isBareName(eventsName))
        fuzzExecSql(dir + eventsName, "CREATE TABLE hotkeyevent (event_id INTEGER, symbol TEXT, title TEXT);"
                                      "INSERT INTO hotkeyevent VALUES (1, 'A', 'Open'), (2, 'B', NULL);");
    if (form == 1)
        writeFuzzInput(wxString::FromUTF8(dir + "profile.db"), data + 1, size - 1);
    else
        fuzzExecSql(dir + "profile.db", wxHotKeyManager::kHotKeysTableStatement);
    size_t i = 1;
    for (; form == 2 && i + 1 < texts.size() && i < 9; i += 2)
    {
        fuzzRunSql(dir + "profiles.db", "INSERT INTO profiles (target_id, title, filename, isuse) VALUES (1, ?, ?, 0);",
                   {texts[i], texts[i + 1]});
        if (isBareName(texts[i + 1]))
            fuzzExecSql(dir + texts[i + 1], wxHotKeyManager::kHotKeysTableStatement);
    }
    // Each command its own event, so that a command lists its own keys only.
    for (int event = 3; form == 2 && i + 1 < texts.size() && event < 200; i += 2, ++event)
    {
        const std::string id = std::to_string(event);
        if (isBareName(eventsName))
            fuzzRunSql(dir + eventsName, "INSERT INTO hotkeyevent VALUES (" + id + ", 'C', ?);", {texts[i]});
        fuzzRunSql(dir + "profile.db", "INSERT INTO hotkeys (event_id, keystring) VALUES (" + id + ", ?);", {texts[i + 1]});
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Fuzz");
    auto* menu = new wxMenu;
    {
        wxHotKeyProfileManager profiles(frame, menu, 0);
        fuzzCheck(profiles.isPushed() == (menu->GetMenuItemCount() == 1));
    }
    delete menu;

    auto* editor = new wxHotKeyManagerGUI(frame, "HotKey manager GUI");
    for (int targetId : {-1, 1})
    {
        editor->LoadTarget("Fuzz", targetId);
        checkInDir(editor->getHotKeyDbFile(), dir);
        checkInDir(editor->getEventsDbFile(), dir);
    }
    auto* profileList = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(wxHotKeyManagerGUI::ID_PROFILES, editor));
    auto* commands = dynamic_cast<wxListBox*>(wxWindow::FindWindowById(wxHotKeyManagerGUI::ID_COMMANDS, editor));
    const wxArrayString titles = profileList ? profileList->GetStrings() : wxArrayString();
    for (size_t p = 0; p < titles.size() && p < 6; ++p)
    {
        editor->LoadProfile(titles[p]);
        checkInDir(editor->getHotKeyDbFile(), dir);
        const wxArrayString commandTitles = commands ? commands->GetStrings() : wxArrayString();
        for (size_t c = 0; c < commandTitles.size() && c < 6; ++c)
            editor->LoadShortcuts(commandTitles[c]);
    }
    editor->LoadShortcuts("Open");
    delete editor;
    delete frame;
    SQLiteRegistry::closeAll();
    return 0;
}
