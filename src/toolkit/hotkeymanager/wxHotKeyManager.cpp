/*
 * Finds the command symbol that a key press stands for, using the hot-key profile of a window
 * class. loadByClassName chooses the source: a profile set in memory wins, otherwise profiles.db
 * and targets.db name the two files that ParseConfigFile joins. Both sources fill m_hotKeys, which
 * answers key presses, and m_bindings, which keeps the full list in order for display. Keys the
 * surrounding frame uses itself are withheld from the widget. Managers register themselves while
 * they live, so that reloadEverywhere can refresh them.
 */
#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/platform/wxKeyBind.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/window.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <memory>
#include <set>

// A row ties a key string to an event id; the command's symbol and title are in the hotkeyevent
// table of the other file. AUTOINCREMENT makes ids grow, so sorting by id gives the order in which
// rows were added.
const char* const wxHotKeyManager::kHotKeysTableStatement =
    "CREATE TABLE IF NOT EXISTS [hotkeys] ([id] INTEGER  NOT NULL PRIMARY KEY AUTOINCREMENT,"
    "[event_id] INTEGER  NULL,[keystring] VARCHAR(64)  NULL);";

namespace
{
typedef std::map<int, wxString> KeyNameHash;

KeyNameHash buildKeyNames()
{
    KeyNameHash names;
    for (int digit = 0; digit <= 9; ++digit)
        names[WXK_NUMPAD0 + digit] = wxString::Format("NumPad %i", digit);
    // The position in this list decides the key code: "NumPad Enter", third, gets WXK_NUMPAD_SPACE
    // + 2. A name inserted or removed in the middle shifts all names after it to wrong keys.
    const char* const named[] = {
        "NumPad Space", "NumPad Tab", "NumPad Enter", "NumPad F1", "NumPad F2",
        "NumPad F3", "NumPad F4", "NumPad Home", "NumPad Left", "NumPad Up",
        "NumPad Right", "NumPad Down", "NumPad PageUp", "NumPad PageDown", "NumPad End",
        "NumPad Begin", "NumPad Insert", "NumPad Delete", "NumPad Equal", "NumPad Multiply",
        "NumPad Add", "NumPad Separator", "NumPad Subtract", "NumPad Decimal", "NumPad Divide",
    };
    // The toolkit numbers these keys contiguously from the keypad's space bar on.
    int code = WXK_NUMPAD_SPACE;
    for (const char* name : named)
        names[code++] = wxString::FromAscii(name);
    return names;
}

// Built with the program's static objects and only read afterwards.
const KeyNameHash s_keyNames = buildKeyNames();

// Shared by all managers, which work on copies of their entry. Being a local static, it is built
// on first use and can be filled even while other static objects are being set up.
std::map<wxString, std::vector<wxHotKeyManager::Binding>>& profileTable()
{
    static std::map<wxString, std::vector<wxHotKeyManager::Binding>> table;
    return table;
}

unsigned long s_databaseRequests = 0;

std::set<wxHotKeyManager*>& liveManagers()
{
    static std::set<wxHotKeyManager*> managers;
    return managers;
}

// The key strings of the accelerators of the menu's rows and of those below them.
void collectAccelerators(const wxMenu* menu, std::set<wxString>& keys)
{
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (const wxMenu* sub = item->GetSubMenu())
        {
            collectAccelerators(sub, keys);
            continue;
        }
        // A greyed row's key does nothing in the bar, and the widget may have it.
        if (!item->IsEnabled())
            continue;
        // GetAccel returns a new object that the caller owns, or null for a row without an
        // accelerator.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (!accel)
            continue;
        const int flags = accel->GetFlags();
        // The menu's flags and the key binder's modifiers are separate sets of bits, so they are
        // translated one by one.
        const int modifiers = ((flags & wxACCEL_ALT) ? wxKeyBind::MOD_ALT : 0) |
                              ((flags & wxACCEL_CTRL) ? wxKeyBind::MOD_CONTROL : 0) |
                              ((flags & wxACCEL_SHIFT) ? wxKeyBind::MOD_SHIFT : 0);
        // Built by the same function as the string of a key press, because the two are later
        // compared as plain text.
        const wxString text = wxHotKeyManager::KeyString(accel->GetKeyCode(), modifiers);
        if (!text.empty())
            keys.insert(text);
    }
}

// Each hot-key file holds one table of its own, and the program adds none to it: a file
// without it is damaged or another program's, and is set aside for the installed copy.
wxSQLite3Database* hotKeyDatabase(const wxString& path, const char* table)
{
    // Counted before the open, so a request that ends in null counts as well.
    ++s_databaseRequests;
    wxSqliteHelper::StoreShape shape;
    shape.tables.Add(table);
    return SQLiteRegistry::getDatabase(path, shape);
}

void reportMissing(const wxString& path)
{
    wxStringToStringHashMap properties;
    properties["filename"] = path;
    UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg("db_file_not_exists", &properties));
}

// The installed copy of a hot-key file comes into the writable directory the first time it
// is asked for there; a side file keeps a copy cut short from standing as the database.
void copyInstalledWhenMissing(const wxString& path)
{
    if (wxFileName::FileExists(path))
        return;
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    if (program.empty())
        return;
    const wxString sep = DirHelper::getSeparator();
    const wxFileName target(path);
    // The directory is joined without a separator and so has to end in one. A target named
    // profiles.db is looked for as config/hotkeys/profiles.db below the program directory.
    const wxFileName installed(program + "config" + sep + "hotkeys" + sep + target.GetFullName());
    // When the writable directory is the installed one, source and target are the same file and
    // there is nothing to copy.
    if (installed.SameAs(target) || !installed.FileExists())
        return;
    const wxString partial = path + ".new";
    // Silences the toolkit's own messages about the copy and the rename until this function
    // returns; a failure is logged below instead.
    wxLogNull quiet;
    // The copy may overwrite a ".new" file left by an interrupted run. The rename may not
    // overwrite, so a database that appeared at the path meanwhile is kept.
    if (!wxCopyFile(installed.GetFullPath(), partial, true) || !wxRenameFile(partial, path, false))
    {
        wxRemoveFile(partial);
        Logger::log(Logger::LEVEL_ERROR, "wxHotKeyManager cannot copy " + installed.GetFullPath() + " to " + path);
    }
}

// Copied in when missing, then looked for; false (and reported) when it is not there.
bool hotKeyFileExists(const wxString& path)
{
    copyInstalledWhenMissing(path);
    if (wxFileName::FileExists(path))
        return true;
    reportMissing(path);
    return false;
}

// A null column reads as empty text.
wxString textOf(wxSQLite3ResultSet& rows, int column)
{
    return rows.IsNull(column) ? wxString() : wxSqliteHelper::ReadText(rows, column);
}
} // namespace

// Unlike hotKeyFileExists it tells the user nothing when the file is absent. True means the file
// is there, whether it was copied now or existed before.
bool wxHotKeyManager::provideInstalledCopy(const wxString& path)
{
    copyInstalledWhenMissing(path);
    return wxFileName::FileExists(path);
}

// Knows the keypad's keys only; the empty result for other codes is what makes KeyString turn to
// wxKeyBind.
wxString wxHotKeyManager::GetKeyName(int keyCode)
{
    const auto it = s_keyNames.find(keyCode);
    return it == s_keyNames.end() ? wxString() : it->second;
}

wxHotKeyManager::wxHotKeyManager(wxWindow* window)
{
    liveManagers().insert(this);
    wxString className;
    // This is the name from the toolkit's run-time class information, so a window class that does
    // not declare its own gets the profile of its base class. A null window loads with an empty
    // name.
    if (window != nullptr && window->GetClassInfo() != nullptr)
        className = window->GetClassInfo()->GetClassName();
    loadByClassName(className);
}

wxHotKeyManager::wxHotKeyManager(const wxString& className)
{
    liveManagers().insert(this);
    loadByClassName(className);
}

wxHotKeyManager::~wxHotKeyManager()
{
    liveManagers().erase(this);
}

void wxHotKeyManager::reloadEverywhere()
{
    // A listener may end a window, and its manager with it: walk a copy, and skip a manager
    // that went meanwhile.
    const std::set<wxHotKeyManager*> managers = liveManagers();
    for (wxHotKeyManager* manager : managers)
    {
        if (liveManagers().count(manager) == 0)
            continue;
        // The profile in use may have changed too.
        manager->loadByClassName(wxString(manager->m_target));
        // The manager is not touched after this call, since its listener may have destroyed it.
        if (manager->m_reloadListener)
            manager->m_reloadListener();
    }
}

// Collected afresh on each call, so a menu row enabled or disabled since the last key press counts
// at once. A null widget, or a top-level window that is not a frame with a menu bar, gives an
// empty set.
std::set<wxString> wxHotKeyManager::globalKeys(const wxWindow* widget)
{
    std::set<wxString> keys;
    auto* frame = widget != nullptr ? wxDynamicCast(wxGetTopLevelParent(const_cast<wxWindow*>(widget)), wxFrame) : nullptr;
    const wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
    // A window of the widget's own has nothing of its own to take a key for.
    if (bar == nullptr)
        return keys;
    // Tab and Shift+Tab are reserved beside the menu keys, though no menu row needs to name them.
    keys.insert(KeyString(WXK_TAB));
    keys.insert(KeyString(WXK_TAB, wxKeyBind::MOD_SHIFT));
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (bar->IsEnabledTop(i))
            collectAccelerators(bar->GetMenu(i), keys);
    return keys;
}

bool wxHotKeyManager::isGlobalKey(const wxKeyEvent& event)
{
    const wxString keys = BuildKeyString(event);
    // An event whose object is no window casts to null, for which globalKeys returns nothing, so
    // the key is not global.
    return !keys.empty() && globalKeys(wxDynamicCast(event.GetEventObject(), wxWindow)).count(keys) != 0;
}

// Replaces the whole list for the target. Managers already made keep their copy: Reload refreshes
// one that took its bindings from the table, while one that read files changes over only when
// loadByClassName runs again, as in reloadEverywhere.
void wxHotKeyManager::setProfile(const wxString& target, const std::vector<Binding>& bindings)
{
    profileTable()[target] = bindings;
}

bool wxHotKeyManager::hasProfile(const wxString& target)
{
    return profileTable().count(target) != 0;
}

void wxHotKeyManager::clearProfiles()
{
    profileTable().clear();
}

unsigned long wxHotKeyManager::databaseRequests()
{
    return s_databaseRequests;
}

void wxHotKeyManager::loadFromTable()
{
    // Remembered so that Reload, ParseConfigFile and the title lookups stay with the table and
    // leave the files alone.
    m_fromTable = true;
    m_bindings = profileTable()[m_target];
    m_hotKeys.clear();
    // The first binding of a key string answers it.
    for (const Binding& binding : m_bindings)
        m_hotKeys.emplace(binding.keys, binding.symbol);
}

// Returns the full path, or empty text for a refused name, which makes loadByClassName stop
// without bindings. "editor.db" passes; "sub/editor.db" is refused, and so is "a..b.db", because
// two dots are rejected anywhere in the name.
wxString wxHotKeyManager::storedFilePath(const wxString& name, const wxString& hotKeyDir) const
{
    // Stored names are file names in the hot-key directory, never a way out of it.
    if (name.empty() || name.Contains("/") || name.Contains("\\") || name.Contains(".."))
    {
        UserLog::log(UserLog::KIND_ERROR, "A hot-key database names the file \"" + name + "\", which is not a plain file name; it is not used.");
        Logger::log(Logger::LEVEL_ERROR, "wxHotKeyManager refused the stored file name \"" + name + "\" of " + m_target);
        return wxString();
    }
    return hotKeyDir + name;
}

void wxHotKeyManager::loadByClassName(const wxString& className)
{
    // Everything from the former target is cleared before the first early return, so a failed load
    // leaves a manager without bindings and not one that still answers with old keys.
    m_target = className;
    m_hotkeyDbFile.clear();
    m_eventsDbFile.clear();
    m_hotKeys.clear();
    m_bindings.clear();
    m_fromTable = false;
    if (hasProfile(className))
    {
        loadFromTable();
        return;
    }
    const wxString dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
    // No program tree (a tool or a test without one): nothing to read.
    if (dir.empty())
        return;
    try
    {
        const wxString profilesFile = dir + "profiles.db";
        const wxString targetsFile = dir + "targets.db";
        if (!hotKeyFileExists(profilesFile) || !hotKeyFileExists(targetsFile))
            return;
        wxSQLite3Database* db = hotKeyDatabase(profilesFile, "profiles");
        if (db == nullptr)
            return;
        // Opened once by itself first, so that a damaged file is set aside before it is attached.
        hotKeyDatabase(targetsFile, "targets");
        // The query below names targets without a prefix; SQLite finds it in the attached file
        // because the main one has no table of that name.
        wxSqliteHelper::AttachDB(db, "targetdb", targetsFile);
        wxSQLite3Statement query = db->PrepareStatement(
            "select filename,targets.symboltablefile from profiles inner join targets on "
            "profiles.target_id=targets.id where targets.class_symbol=? and profiles.isuse=1;");
        query.Bind(1, className);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        // Just the first matching row is used, so one profile per class should be marked as in
        // use.
        if (!rows.NextRow())
        {
            UserLog::log(UserLog::KIND_ERROR, "Cant find any hotkey profile this class.");
            return;
        }
        const wxString profileName = textOf(rows, 0);
        const wxString eventsName = textOf(rows, 1);
        rows.Finalize();
        const wxString events = storedFilePath(eventsName, dir);
        const wxString profile = storedFilePath(profileName, dir);
        if (events.empty() || profile.empty())
            return;
        // Both paths are set together after both names have passed, so ParseConfigFile finds
        // either a full pair or nothing.
        m_eventsDbFile = events;
        m_hotkeyDbFile = profile;
    }
    catch (const wxSQLite3Exception& e)
    {
        UserLog::log(UserLog::KIND_ERROR, e.GetMessage());
        return;
    }
    catch (...)
    {
        Logger::logMessage(0, "%s", wxString::Format("wxHotKeyManager::loadByClassName() in line:%d something weird", __LINE__));
        return;
    }
    // The empty path keeps the binding file chosen above. The call stands outside the try block
    // because ParseConfigFile reports its own errors.
    ParseConfigFile(wxString());
}

// A path given here replaces the binding file, while the events file stays the one loadByClassName
// found. Nothing is cleared first: rows are added to the bindings already held, which is why
// Reload empties both containers before calling.
void wxHotKeyManager::ParseConfigFile(const wxString& path)
{
    if (m_fromTable)
        return;
    if (!path.empty())
        m_hotkeyDbFile = path;
    if (m_hotkeyDbFile.empty() || m_eventsDbFile.empty())
        return;
    try
    {
        if (!hotKeyFileExists(m_hotkeyDbFile) || !hotKeyFileExists(m_eventsDbFile))
            return;
        wxSQLite3Database* db = hotKeyDatabase(m_hotkeyDbFile, "hotkeys");
        if (db == nullptr)
            return;
        hotKeyDatabase(m_eventsDbFile, "hotkeyevent");
        if (!db->TableExists("hotkeys"))
            db->ExecuteUpdate(kHotKeysTableStatement);
        wxSqliteHelper::AttachDB(db, "eventsdb", m_eventsDbFile);
        // In the order the bindings were added, so a command's keys list as the profile has them.
        wxSQLite3ResultSet rows = db->ExecuteQuery(
            "select symbol,keystring,title from hotkeys inner join hotkeyevent on "
            "hotkeys.event_id=hotkeyevent.event_id order by hotkeys.id;");
        // The inner join leaves out a hot key whose event_id is null or unknown to hotkeyevent, so
        // it yields no binding.
        while (rows.NextRow())
        {
            // The query delivers the symbol first, but Binding starts with the key string, hence
            // the swapped column numbers.
            const Binding binding{textOf(rows, 1), textOf(rows, 0), textOf(rows, 2)};
            // A key string bound again answers with the later command.
            m_hotKeys[binding.keys] = binding.symbol;
            // Kept even when its key string now answers for another command; GetKeyStringsBySymbol
            // checks m_hotKeys to sort that out.
            m_bindings.push_back(binding);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        // Bindings read before the error stay in use.
        UserLog::log(UserLog::KIND_ERROR, e.GetMessage());
    }
    catch (...)
    {
        Logger::logMessage(0, "%s", wxString::Format("wxHotKeyManager::ParseConfigFile() in line:%d unknown exception caught", __LINE__));
    }
}

// Reads the same source again without asking which profile is in use; for that loadByClassName has
// to run.
void wxHotKeyManager::Reload()
{
    if (m_fromTable)
    {
        loadFromTable();
        return;
    }
    m_hotKeys.clear();
    m_bindings.clear();
    ParseConfigFile(wxString());
}

wxString wxHotKeyManager::BuildKeyString(const wxKeyEvent& event)
{
    return KeyString(event.GetKeyCode(), wxKeyBind::GetKeyModifier(event));
}

// The one place where key strings are formed, so presses, menu accelerators and lookups agree. A
// key without a name gives empty text even with modifiers held, and callers take that as no key.
// With MOD_CONTROL, WXK_NUMPAD_ADD becomes the Control prefix followed by "NumPad Add".
wxString wxHotKeyManager::KeyString(int keyCode, int modifiers)
{
    wxString name = GetKeyName(keyCode);
    if (name.empty())
        name = wxKeyBind::KeyCodeToString(keyCode);
    if (name.empty())
        return wxString();
    return wxKeyBind::KeyModifierToString(modifiers) + name;
}

wxString wxHotKeyManager::GetKeyEventString(const wxKeyEvent& event, const wxString& strip) const
{
    wxString keys = BuildKeyString(event);
    if (keys.empty() || isGlobalKey(event))
        return wxString();
    // Done after the global check, which sees the key as pressed. Each occurrence is removed:
    // stripping "NumPad " turns "NumPad 5" into "5", and the command bound to "5" answers.
    if (!strip.empty())
        keys.Replace(strip, wxString());
    const auto found = m_hotKeys.find(keys);
    return found == m_hotKeys.end() ? wxString() : found->second;
}

// Joins the keys that really trigger the command. If it has F5, F7 and F5 again, and no other
// command or menu holds them, the result is "F5, F7".
wxString wxHotKeyManager::GetKeyStringsBySymbol(const wxString& symbol, const wxWindow* widget) const
{
    wxString joined;
    // The window's own keys never reach the widget: they are no keys of its commands there.
    std::set<wxString> listed = globalKeys(widget);
    // In the profile's order; a key string another command took answers for that one.
    for (const Binding& binding : m_bindings)
    {
        // The symbol is compared first, so another command's key is not marked as listed. The
        // insert then fails both for the frame's own keys, which the set starts with, and for a
        // key already seen.
        if (binding.symbol != symbol || !listed.insert(binding.keys).second)
            continue;
        const auto holder = m_hotKeys.find(binding.keys);
        if (holder != m_hotKeys.end() && holder->second == symbol)
            joined += binding.keys + ", ";
    }
    // Drops the ", " after the last key.
    if (!joined.empty())
        joined.RemoveLast(2);
    return joined;
}

// With a table, the title comes from the first binding of the symbol. With files, the events
// database is asked directly, so a command without a key still has a title; an unknown symbol
// gives empty text.
wxString wxHotKeyManager::GetHotKeyTitleBySymbol(const wxString& symbol) const
{
    if (m_fromTable)
    {
        for (const Binding& binding : m_bindings)
            if (binding.symbol == symbol)
                return binding.title;
        return wxString();
    }
    if (m_eventsDbFile.empty())
        return wxString();
    try
    {
        wxSQLite3Database* db = hotKeyDatabase(m_eventsDbFile, "hotkeyevent");
        if (db == nullptr)
            return wxString();
        wxSQLite3Statement query = db->PrepareStatement("select title from hotkeyevent where symbol=?;");
        query.Bind(1, symbol);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        return rows.NextRow() ? textOf(rows, 0) : wxString();
    }
    catch (const wxSQLite3Exception& e)
    {
        UserLog::log(UserLog::KIND_ERROR, e.GetMessage());
    }
    catch (...)
    {
        Logger::logMessage(0, "%s", wxString::Format("wxHotKeyManager::GetHotKeyTitleBySymbol() in line:%d unknown exception caught", __LINE__));
    }
    return wxString();
}

// Appends title and key pairs sorted by title, and leaves what the caller already has in pairs.
// Symbols in exclude are skipped, matched with regard to case; a null exclude skips nothing.
void wxHotKeyManager::LoadHotKeys(HotKeyPairArray& pairs, const wxArrayString* exclude) const
{
    const auto excluded = [exclude](const wxString& symbol) {
        return exclude != nullptr && exclude->Index(symbol, true) != wxNOT_FOUND;
    };
    if (m_fromTable)
    {
        // Gathered apart, so that the sort does not move entries the caller had before.
        HotKeyPairArray loaded;
        for (const Binding& binding : m_bindings)
            if (!excluded(binding.symbol))
                loaded.push_back({binding.title.empty() ? binding.symbol : binding.title, binding.keys});
        // Stable, so the keys of one command keep the profile's order.
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](const HotKeyPair& a, const HotKeyPair& b) { return a.title < b.title; });
        pairs.insert(pairs.end(), loaded.begin(), loaded.end());
        return;
    }
    // Checked here because this path does not copy in a missing file or report it, as
    // ParseConfigFile does.
    if (m_hotkeyDbFile.empty() || m_eventsDbFile.empty() || !wxFileName::FileExists(m_hotkeyDbFile))
        return;
    try
    {
        wxSQLite3Database* db = hotKeyDatabase(m_hotkeyDbFile, "hotkeys");
        if (db == nullptr)
            return;
        wxSqliteHelper::AttachDB(db, "eventsdb", m_eventsDbFile);
        // Read from the database and not from m_bindings, so the list shows what the file holds
        // now, including key strings bound more than once.
        wxSQLite3ResultSet rows = db->ExecuteQuery(
            "select symbol,title,keystring from hotkeys inner join hotkeyevent on "
            "hotkeys.event_id=hotkeyevent.event_id order by title asc;");
        while (rows.NextRow())
        {
            if (!excluded(textOf(rows, 0)))
                pairs.push_back({textOf(rows, 1), textOf(rows, 2)});
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        UserLog::log(UserLog::KIND_ERROR, e.GetMessage());
    }
}
