#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <map>

class wxMenu;
class wxWindow;

// The "Hotkey config" submenu of the Preferences menu: one entry per hot-key target, each
// opening a new editor window for its target. It sits on the main window's event-handler
// chain once the submenu is built, to hear the entries.
class wxHotKeyProfileManager : public wxEvtHandler
{
public:
    // The submenu goes in at that position of the menu, between separators as it would stand
    // had it been appended there while the menu was built.
    wxHotKeyProfileManager(wxWindow* parent, wxMenu* menu, size_t position);
    ~wxHotKeyProfileManager() override;

    // Puts the submenu in; false, with the reason in the user log, when the hot-key stores
    // cannot be read, and then nothing is appended.
    bool BuildMenu();
    void OnMenu(wxCommandEvent& event);

    // Whether the handler is on the main window's chain.
    bool isPushed() const { return m_pushed; }

private:
    struct Entry
    {
        int targetId;
        wxString title;
    };

    wxMenu* m_menu;
    size_t m_position;
    wxWindow* m_parent;
    wxString m_profilesDbFile;
    wxString m_targetsDbFile;
    // By menu id: the entry's target, so a title the menu shows differently still opens it.
    std::map<int, Entry> m_entries;
    bool m_pushed = false;
};
