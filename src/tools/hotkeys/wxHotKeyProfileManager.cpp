#include "tools/hotkeys/wxHotKeyProfileManager.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "tools/hotkeys/wxHotKeyManagerGUI.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/window.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <vector>

wxHotKeyProfileManager::wxHotKeyProfileManager(wxWindow* parent, wxMenu* menu, size_t position)
    : m_menu(menu), m_position(position), m_parent(parent)
{
    const wxString dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
    m_profilesDbFile = dir + "profiles.db";
    m_targetsDbFile = dir + "targets.db";
    // Only a built submenu has entries to hear; a handler left behind would outlive its use.
    if (BuildMenu() && m_parent != nullptr)
    {
        m_parent->PushEventHandler(this);
        m_pushed = true;
    }
}

wxHotKeyProfileManager::~wxHotKeyProfileManager()
{
    if (m_pushed && m_parent != nullptr)
        m_parent->RemoveEventHandler(this);
}

bool wxHotKeyProfileManager::BuildMenu()
{
    std::vector<Entry> targets;
    try
    {
        wxSQLite3Database db;
        // The installed stores come into a fresh writable tree before they are read.
        wxHotKeyManager::provideInstalledCopy(m_profilesDbFile);
        wxHotKeyManager::provideInstalledCopy(m_targetsDbFile);
        // Opening or attaching a missing store would leave an empty one behind, which every
        // widget's hot keys would then read instead of the installed copy.
        for (const wxString& store : {m_profilesDbFile, m_targetsDbFile})
            if (!wxFileExists(store))
            {
                UserLog::log(UserLog::KIND_ERROR, "Cannot open the hot-key store " + store, UserLog::kDefaultLevel, 0);
                Logger::log(Logger::LEVEL_ERROR, "wxHotKeyProfileManager::BuildMenu() no hot-key store: " + store);
                return false;
            }
        db.Open(m_profilesDbFile);
        wxSqliteHelper::AttachDB(&db, "targetdb", m_targetsDbFile);
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT id, title FROM targets ORDER BY title ASC;");
        while (rows.NextRow())
            targets.push_back({rows.GetInt(0), rows.IsNull(1) ? wxString() : wxSqliteHelper::ReadText(rows, 1)});
    }
    catch (const wxSQLite3Exception& e)
    {
        // A store that cannot be read costs the submenu, not the main window.
        UserLog::log(UserLog::KIND_ERROR, e.GetMessage(), UserLog::kDefaultLevel, 0);
        // The user log may not be there yet while the menus are built.
        Logger::log(Logger::LEVEL_ERROR, "wxHotKeyProfileManager::BuildMenu() " + e.GetMessage());
        return false;
    }
    auto* submenu = new wxMenu;
    for (const Entry& target : targets)
    {
        const int id = wxNewId();
        wxString label = target.title;
        // Shown as written, not as a mnemonic.
        label.Replace("&", "&&");
        submenu->Append(id, label, wxEmptyString);
        m_entries[id] = target;
        Bind(wxEVT_MENU, &wxHotKeyProfileManager::OnMenu, this, id);
    }
    const size_t at = std::min(m_position, m_menu->GetMenuItemCount());
    m_menu->Insert(at, wxNewId(), "Hotkey config", submenu, wxEmptyString);
    // The item after it came without a separator while this one was missing.
    if (at + 1 < m_menu->GetMenuItemCount() && !m_menu->FindItemByPosition(at + 1)->IsSeparator())
        m_menu->InsertSeparator(at + 1);
    return true;
}

void wxHotKeyProfileManager::OnMenu(wxCommandEvent& event)
{
    const auto entry = m_entries.find(event.GetId());
    if (entry == m_entries.end())
    {
        event.Skip();
        return;
    }
    Logger::logMessage(0, "%s", "wxHotKeyProfileManager::OnMenu str=" + entry->second.title);
    auto* editor = new wxHotKeyManagerGUI(m_parent, "HotKey manager GUI");
    // Filled and fitted before it is shown: the window manager places it at the size it has,
    // where a window that grew after its show could reach past the screen's edge.
    editor->LoadTarget(entry->second.title, entry->second.targetId);
    editor->Show();
}
