#pragma once

#include "foundation/common/ObserverBase.h"

#include <wx/frame.h>
#include <wx/wxsqlite3.h>

class wxButton;
class wxComboBox;
class wxGridBagSizer;
class wxListBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTextCtrlHotKey;

// The window in which the user edits the hot keys of one target: its profiles, the commands
// of the loaded profile and the key strings bound to the selected command. It writes the
// hot-key databases directly; widgets made afterwards read what it wrote.
class wxHotKeyManagerGUI : public wxFrame, public ObserverBase
{
public:
    enum
    {
        ID_SHORTCUTS = 1000,
        ID_COMMANDS = 1001,
        ID_KEY_ENTRY = 1002,
        ID_REMOVE = 1003,
        ID_REMOVE_ALL = 1004,
        ID_ADD = 1005,
        ID_CLOSE = 1006,
        ID_ACTIVATE = 1007,
        ID_MAKE = 1009,
        ID_BROWSE = 1010,
        ID_REMOVE_PROFILE = 1011,
        ID_PROFILES = 1012
    };

    wxHotKeyManagerGUI(wxWindow* parent, const wxString& title);
    ~wxHotKeyManagerGUI() override;

    // The target of that title, or of that id when one is given (a menu entry knows its
    // target's id, whatever its title holds).
    bool LoadTarget(const wxString& targetTitle, int targetId = -1);
    void LoadProfile(const wxString& title);
    // Opens the profile database at path and lists its commands; false when it cannot be
    // opened or holds no bindings table.
    bool LoadFile(const wxString& path);
    void SetProfile();
    void MakeNewProfile();
    void BrwProfile();
    void DelProfile();

    void ClearEditor();
    void LoadShortcuts(const wxString& commandTitle);
    void AddShortcut();
    void RemoveShortcut();
    void RemoveAllShortcuts();

    void OnListSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnProfileSelected(wxCommandEvent& event);

    // The key entry: 1 when it holds a whole combination, 2 when it was left without one.
    void notify(int code) override;
    void notify(int, int) override {}
    void notify(const wxString&) override {}
    void notify(const wxString&, const wxString&, int) override {}
    using ObserverBase::notify;

    int getCurrentTargetId() const { return m_currTargetId; }
    const wxString& getHotKeyDbFile() const { return m_hotkeyDbFile; }
    const wxString& getEventsDbFile() const { return m_eventsDbFile; }

private:
    // The steps of construction: the controls the handlers keep, the column of a command's
    // shortcuts, and the row of profile tools (copy, browse, remove).
    void createControls(wxWindow* area, const wxString& title);
    wxSizer* createShortcutColumn(wxWindow* area);
    wxSizer* createProfileTools(wxWindow* area);
    wxString hotKeyDir() const;
    // A name read from a database, in the hot-key directory; a name that is no bare file
    // name gives the directory itself, which opens nothing.
    wxString hotKeyPath(const wxString& storedName) const;
    // profiles.db with targets.db attached.
    void openProfileStore(wxSQLite3Database& db) const;
    bool profileTitleTaken(wxSQLite3Database& store, const wxString& title) const;
    // A profile of the current target, not in use.
    void insertProfileRow(wxSQLite3Database& store, const wxString& title, const wxString& fileName);
    // Logs the refusal when no target is loaded yet.
    bool guard(const char* signature, int line) const;
    // A name no file of the hot-key directory has: base + extension, else base-0, base-1 ...
    wxString freeFileName(const wxString& base, const wxString& extension) const;
    void updateAddButton();
    void layOut();
    void layOutNow();

    wxSQLite3Database m_db;
    wxString m_hotkeyDbFile;
    wxString m_eventsDbFile;
    wxListBox* m_commands = nullptr;
    wxListBox* m_shortcuts = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_removeAll = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_activate = nullptr;
    wxTextCtrlHotKey* m_keyEntry = nullptr;
    wxStaticText* m_assignedTo = nullptr;
    wxGridBagSizer* m_mainGrid = nullptr;
    wxComboBox* m_profiles = nullptr;
    wxTextCtrl* m_titleEntry = nullptr;
    wxStaticText* m_heading = nullptr;
    wxStaticText* m_currentProfile = nullptr;
    wxStaticText* m_addProfileLabel = nullptr;
    wxGridBagSizer* m_innerGrid = nullptr;
    wxString m_currTargetTitle;
    wxString m_profilesDbFile;
    int m_currTargetId = -1;
    // The entry holds a whole combination.
    bool m_keyComplete = false;
    // The commands listed are those of m_db.
    bool m_profileLoaded = false;
    bool m_layOutQueued = false;

    wxDECLARE_EVENT_TABLE();
};
