#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

class wxKeyEvent;
class wxWindow;

// One line of a key-binding list: what the command is called and a key that runs it.
struct HotKeyPair
{
    wxString title;
    wxString keystring;
};
typedef std::vector<HotKeyPair> HotKeyPairArray;

// The hot keys of one target (a widget class): key strings bound to command symbols. The
// bindings come from the target's profile in use in the hot-key databases (profiles.db and
// targets.db in the hot-key directory, one events database per target, one database per
// profile) and are read once, when the manager is made; a key event is then matched in memory.
class wxHotKeyManager
{
public:
    struct Binding
    {
        // As built from a key event: modifiers ("Ctrl+", "Alt+", "Shift+") then the key name.
        wxString keys;
        wxString symbol;
        // What the help lists show for the command; the symbol when empty.
        wxString title;
    };

    // The profile whose target is the window's run-time class name.
    explicit wxHotKeyManager(wxWindow* window);
    explicit wxHotKeyManager(const wxString& className);
    virtual ~wxHotKeyManager();
    // Every live manager is known to the others' reload: a copy would be a second one.
    wxHotKeyManager(const wxHotKeyManager&) = delete;
    wxHotKeyManager& operator=(const wxHotKeyManager&) = delete;

    // Finds the target's profile in use and reads its bindings.
    void loadByClassName(const wxString& className);
    // Adds the bindings of the profile database at path (the one in use when empty).
    void ParseConfigFile(const wxString& path);
    // Forgets the bindings and reads the profile in use again.
    void Reload();
    // Every live manager finds its target's profile in use again and reads its bindings, then
    // tells its listener: an edit in the hot-key editor reaches the windows open at the time,
    // not only those made after it (GUI thread).
    static void reloadEverywhere();
    // Called after each reload of this manager, for what its widget built from the bindings.
    void setReloadListener(std::function<void()> listener) { m_reloadListener = std::move(listener); }

    // A key the window with a menu bar (the main window) takes before any widget in it: Tab
    // and Shift+Tab move the keyboard on to the next window, and the key of a command in its
    // menus runs that command (group keys among them). The hot-key editor warns that such a key
    // of a widget is ignored; in a window of its own the widget keeps all of its keys.
    static bool isGlobalKey(const wxKeyEvent& event);
    // The key strings of those keys for a widget; none outside a window with a menu bar.
    static std::set<wxString> globalKeys(const wxWindow* widget);

    // The name the program gives the key code (the numeric keypad); "" for any other code.
    static wxString GetKeyName(int keyCode);
    // Modifier text then key name of the event, a modifier key alone included ("Shift+Shift");
    // "" for a key without a name.
    static wxString BuildKeyString(const wxKeyEvent& event);
    // The key string a press of the key code with the keybinder's modifier set builds, for
    // bindings written in code; "" for a key without a name.
    static wxString KeyString(int keyCode, int modifiers = 0);

    // The command bound to the event's key string (every strip removed from it first when
    // not empty); "" when none is or the key is a global one. Reads no database.
    wxString GetKeyEventString(const wxKeyEvent& event, const wxString& strip) const;
    // Every key string bound to the symbol, joined with ", "; with the widget, only those that
    // reach it in its window (no global key).
    wxString GetKeyStringsBySymbol(const wxString& symbol, const wxWindow* widget = nullptr) const;
    // The command's title; "" when no command has the symbol.
    wxString GetHotKeyTitleBySymbol(const wxString& symbol) const;
    // Appends one pair per binding, ordered by title, leaving out the symbols in exclude
    // when it is given.
    void LoadHotKeys(HotKeyPairArray& pairs, const wxArrayString* exclude = nullptr) const;

    const wxString& getTarget() const { return m_target; }
    const wxString& getHotKeyDbFile() const { return m_hotkeyDbFile; }
    const wxString& getEventsDbFile() const { return m_eventsDbFile; }
    // The bindings as read, in the profile's order.
    const std::vector<Binding>& getBindings() const { return m_bindings; }

    // The installed copy of a hot-key file comes into the writable hot-key directory when the
    // file is not there yet; whether the file is there afterwards.
    static bool provideInstalledCopy(const wxString& path);

    // The statement that gives a profile database without bindings its table.
    static const char* const kHotKeysTableStatement;

    // Test seam: a target given bindings here takes them instead of reading the databases
    // (GUI thread).
    static void setProfile(const wxString& target, const std::vector<Binding>& bindings);
    static bool hasProfile(const wxString& target);
    static void clearProfiles();
    // How many database connections the managers have asked for so far.
    static unsigned long databaseRequests();

private:
    void loadFromTable();
    // Path in the hot-key directory of a name read from a database; "" (and logged) for a
    // name that is no bare file name.
    wxString storedFilePath(const wxString& name, const wxString& hotKeyDir) const;

    wxString m_target;
    wxString m_hotkeyDbFile;
    wxString m_eventsDbFile;
    std::map<wxString, wxString> m_hotKeys;
    bool m_fromTable = false;
    std::vector<Binding> m_bindings;
    std::function<void()> m_reloadListener;
};
