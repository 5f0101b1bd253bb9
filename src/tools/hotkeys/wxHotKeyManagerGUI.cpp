/*
 * Shows and edits the hot-key profiles of one target. Two kinds of SQLite store are involved: a
 * profile store, opened briefly by each method that needs it, and the chosen profile's own file,
 * held open in m_db with the command store attached. LoadTarget fills the profile list and hands
 * the used profile to LoadFile, which lists the commands; selecting a command then lists its
 * shortcuts. Profile changes depend on m_currTargetId, which LoadTarget sets, and shortcut changes
 * on the connection LoadFile leaves open. After a button that can alter bindings in force, the hot
 * keys are reloaded in the other windows too.
 */
#include "tools/hotkeys/wxHotKeyManagerGUI.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>

// Both lists go to OnListSelected, which acts on the command list alone. The key entry has no line
// here: it reports through notify, as an observer registered in createControls.
wxBEGIN_EVENT_TABLE(wxHotKeyManagerGUI, wxFrame)
    EVT_LISTBOX(wxHotKeyManagerGUI::ID_SHORTCUTS, wxHotKeyManagerGUI::OnListSelected)
    EVT_LISTBOX(wxHotKeyManagerGUI::ID_COMMANDS, wxHotKeyManagerGUI::OnListSelected)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_REMOVE, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_REMOVE_ALL, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_ADD, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_CLOSE, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_ACTIVATE, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_MAKE, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_BROWSE, wxHotKeyManagerGUI::OnButton)
    EVT_BUTTON(wxHotKeyManagerGUI::ID_REMOVE_PROFILE, wxHotKeyManagerGUI::OnButton)
    EVT_COMBOBOX(wxHotKeyManagerGUI::ID_PROFILES, wxHotKeyManagerGUI::OnProfileSelected)
wxEND_EVENT_TABLE()

namespace
{
// A NULL column reads as an empty string, so callers have one test for a missing value;
// MakeNewProfile relies on this to refuse a source row without a file name.
wxString hotKeyText(wxSQLite3ResultSet& rows, const char* column)
{
    return rows.IsNull(column) ? wxString() : wxSqliteHelper::ReadText(rows, column);
}

// A partial copy is removed so that no row points at it.
bool copyProfileFile(const wxString& from, const wxString& to, bool overwrite)
{
    // wxCopyFile logs its own failures, which would pop up beside the message the caller shows.
    // The object silences logging until the function returns, so the removal below is quiet too.
    wxLogNull quiet;
    if (wxCopyFile(from, to, overwrite))
        return true;
    wxRemoveFile(to);
    return false;
}

// Serves both ways of adding a profile. The outcome word completes the sentence: \"made\" gives
// \"No profile was made.\" and \"added\" gives \"No profile was added.\" Callers return straight
// after it, before any row is inserted.
void refuseProfileCopy(wxSQLite3Database& store, const wxString& copyPath, const char* outcome)
{
    // The message box waits for the user, so the connection is given up first and not held for as
    // long as the box stays open.
    store.Close();
    wxMessageBox("The profile could not be copied to " + copyPath + ".\nNo profile was " + outcome + ".", "Error",
                 wxOK | wxICON_ERROR);
}

// A horizontal line filling a vertical group of its own.
wxSizer* hotKeySeparator(wxWindow* parent)
{
    auto* group = new wxBoxSizer(wxVERTICAL);
    group->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxSize(2, 2), wxLI_HORIZONTAL), 1,
               wxEXPAND | wxALL, 5);
    return group;
}

// Leaves a transaction begun on the connection when a statement in it fails, so the
// connection is not left holding it.
class HotKeyTransaction
{
public:
    // If Begin throws, the object was never constructed and its destructor does not run, so there
    // is no rollback without a transaction.
    explicit HotKeyTransaction(wxSQLite3Database& db) : m_db(db) { m_db.Begin(); }
    ~HotKeyTransaction()
    {
        // Reached with the flag set on an early return as well as on an exception: SetProfile
        // leaves this way on purpose to undo its first update.
        if (m_open)
        {
            try
            {
                // A destructor that lets an exception out while another is under way ends the
                // program, so the rollback's own failure has to stop here.
                m_db.Rollback();
            }
            catch (const wxSQLite3Exception&)
            {
                // The engine ended it itself.
            }
        }
    }
    void commit()
    {
        m_db.Commit();
        // Cleared only once Commit has returned. When Commit throws, the flag is still set and the
        // destructor rolls back.
        m_open = false;
    }

private:
    // A reference, not an owner: the database must outlive this object. Declaring the transaction
    // after the database in the same scope is enough, since locals are destroyed in reverse order
    // and the rollback then comes before the close.
    wxSQLite3Database& m_db;
    bool m_open = true;
};
}

// Builds the window empty; LoadTarget has to follow before there is anything to edit. The controls
// come first because the sizers below place members that createControls has filled in, and
// ClearEditor comes last because it touches nearly all of those controls.
wxHotKeyManagerGUI::wxHotKeyManagerGUI(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    // -1 means no target yet. The methods that change or load profiles ask guard first and do
    // nothing while it holds.
    m_currTargetId = -1;
    ProgramIcon::apply(this);
    m_profilesDbFile = hotKeyDir() + "profiles.db";

    auto* area = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    createControls(area, title);
    // Escape is its Close button, except in the field that takes the keys of a new shortcut,
    // where it may be the key wanted.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE &&
            wxWindow::FindFocus() != m_keyEntry)
        {
            Close();
            return;
        }
        // The hook sees a key before the focused control does, so without Skip no other key would
        // reach the lists and text fields.
        event.Skip();
    });

    m_mainGrid = new wxGridBagSizer(0, 0);
    const auto row = [](int r) { return wxGBPosition(r, 0); };
    const wxGBSpan both(1, 2);
    m_mainGrid->Add(new wxStaticText(area, wxID_ANY,
                                     "Important to know that if there is a collision with global hotkeys\n"
                                     "(for example gauge group hotkeys) the global hotkey will be used and this "
                                     "will be ignored!"),
                    row(0), both, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* profileRow = new wxBoxSizer(wxHORIZONTAL);
    profileRow->Add(new wxStaticText(area, wxID_ANY, "Profiles:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    profileRow->Add(m_profiles, 0, wxALL, 5);
    m_mainGrid->Add(profileRow, row(1), both, wxALIGN_CENTER_VERTICAL);
    m_mainGrid->Add(m_currentProfile, row(2), both, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_mainGrid->Add(hotKeySeparator(area), row(3), both, wxEXPAND);
    m_mainGrid->Add(m_heading, row(4), both, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_mainGrid->Add(new wxStaticText(area, wxID_ANY, "Commands:"), wxGBPosition(5, 0), wxDefaultSpan,
                    wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_mainGrid->Add(new wxStaticText(area, wxID_ANY, "Shortcuts:"), wxGBPosition(5, 1), wxDefaultSpan,
                    wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_mainGrid->Add(m_commands, wxGBPosition(6, 0), wxDefaultSpan, wxEXPAND | wxALL, 5);

    // The lists share row 6, the only growable one, so extra height goes to the commands and to
    // this column, where the shortcut list takes it with its proportion of 1.
    m_mainGrid->Add(createShortcutColumn(area), wxGBPosition(6, 1), wxDefaultSpan, wxEXPAND);

    m_mainGrid->Add(hotKeySeparator(area), row(7), both, wxEXPAND);
    m_mainGrid->Add(m_activate, row(8), both, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_mainGrid->Add(hotKeySeparator(area), row(9), both, wxEXPAND);

    m_mainGrid->Add(createProfileTools(area), row(10), both, wxEXPAND);
    m_mainGrid->Add(hotKeySeparator(area), row(11), both, wxEXPAND);
    m_mainGrid->Add(new wxButton(area, ID_CLOSE, "Close"), row(12), both,
                    wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_mainGrid->AddGrowableCol(0);
    m_mainGrid->AddGrowableCol(1);
    m_mainGrid->AddGrowableRow(6);

    area->EnableScrolling(false, true);
    // Scrolls vertically in steps of 10 pixels, with no horizontal step. The 50 units give a first
    // virtual height of 500 pixels, which FitInside below replaces with the height the grid needs.
    area->SetScrollbars(0, 10, 0, 50, 0, 0);
    area->SetSizer(m_mainGrid);
    m_mainGrid->FitInside(area);

    ClearEditor();
}

// Creates the controls that later methods reach through members; fixed labels and buttons are made
// where they are placed. All are children of the scrolled area, which destroys them, so the
// members are plain pointers that nobody deletes.
void wxHotKeyManagerGUI::createControls(wxWindow* area, const wxString& title)
{
    m_heading = new wxStaticText(area, wxID_ANY, title);
    m_currentProfile = new wxStaticText(area, wxID_ANY, "used");
    wxFont headingFont = m_heading->GetFont();
    headingFont.SetPointSize(headingFont.GetPointSize() + 2);
    headingFont.SetWeight(wxFONTWEIGHT_BOLD);
    m_heading->SetFont(headingFont);

    // The list sorts itself, so a position says nothing about the order of insertion or the
    // database row. The code therefore finds profiles by title, which works because
    // profileTitleTaken keeps titles distinct within a target.
    m_profiles = new wxComboBox(area, ID_PROFILES, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY | wxCB_SORT);
    m_commands = new wxListBox(area, ID_COMMANDS, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    m_shortcuts = new wxListBox(area, ID_SHORTCUTS, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);

    m_keyEntry = new wxTextCtrlHotKey(area, ID_KEY_ENTRY, wxEmptyString);
    // From here on the entry calls notify on this window, so the destructor has to take the
    // registration back.
    m_keyEntry->addObserver(this);

    m_assignedTo = new wxStaticText(area, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 20),
                                    wxSIMPLE_BORDER | wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_assignedTo->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    m_assignedTo->ClearBackground();

    m_titleEntry = new wxTextCtrl(area, wxID_ANY, wxEmptyString);
    m_remove = new wxButton(area, ID_REMOVE, "Remove");
    m_removeAll = new wxButton(area, ID_REMOVE_ALL, "Remove All");
    m_add = new wxButton(area, ID_ADD, "Add");
    m_activate = new wxButton(area, ID_ACTIVATE, "Activate profile");
    // Only LoadProfile enables it, for a profile that was found and is not the used one. Right
    // after LoadTarget the used profile is shown, so there is nothing to activate.
    m_activate->Disable();
    m_addProfileLabel = new wxStaticText(area, wxID_ANY, "Add");
}

// Only arranges controls that createControls has already made and adds fixed labels. The returned
// sizer belongs to the grid once the constructor has added it.
wxSizer* wxHotKeyManagerGUI::createShortcutColumn(wxWindow* area)
{
    auto* shortcutColumn = new wxBoxSizer(wxVERTICAL);
    shortcutColumn->Add(m_shortcuts, 1, wxEXPAND | wxALL, 5);
    auto* removePair = new wxBoxSizer(wxHORIZONTAL);
    removePair->Add(m_remove, 0, wxALL, 5);
    removePair->Add(m_removeAll, 0, wxALL, 5);
    shortcutColumn->Add(removePair, 0, wxALIGN_CENTER_HORIZONTAL);
    shortcutColumn->Add(new wxStaticText(area, wxID_ANY, "New Shortcut:"), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    shortcutColumn->Add(m_keyEntry, 0, wxEXPAND | wxALL, 5);
    shortcutColumn->Add(new wxStaticText(area, wxID_ANY, "Currently assigned to:"), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    shortcutColumn->Add(m_assignedTo, 0, wxEXPAND | wxALL, 5);
    shortcutColumn->Add(m_add, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    return shortcutColumn;
}

// Lays out the three profile actions side by side: copy under a new title, add from a file,
// remove. Like createShortcutColumn it needs the members from createControls and passes its sizer
// to the caller.
wxSizer* wxHotKeyManagerGUI::createProfileTools(wxWindow* area)
{
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    m_innerGrid = new wxGridBagSizer(0, 0);
    m_innerGrid->Add(new wxStaticText(area, wxID_ANY, "Make a copy from this profile:"), wxGBPosition(0, 0),
                     wxGBSpan(1, 3), wxALL, 3);
    m_innerGrid->Add(new wxStaticText(area, wxID_ANY, "Title:"), wxGBPosition(1, 0), wxDefaultSpan,
                     wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_innerGrid->Add(m_titleEntry, wxGBPosition(1, 1), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_innerGrid->Add(new wxButton(area, ID_MAKE, "Make"), wxGBPosition(1, 2), wxDefaultSpan,
                     wxALIGN_CENTER_VERTICAL | wxALL, 3);
    tools->Add(m_innerGrid, 0, wxALL, 5);
    tools->Add(new wxStaticLine(area, wxID_ANY, wxDefaultPosition, wxSize(2, 2), wxLI_VERTICAL), 0,
               wxEXPAND | wxALL, 5);
    auto* browsePair = new wxBoxSizer(wxVERTICAL);
    browsePair->Add(m_addProfileLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    browsePair->Add(new wxButton(area, ID_BROWSE, "Browse"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    tools->Add(browsePair, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    tools->Add(new wxStaticLine(area, wxID_ANY, wxDefaultPosition, wxSize(2, 2), wxLI_VERTICAL), 0,
               wxEXPAND | wxALL, 5);
    auto* removeProfilePair = new wxBoxSizer(wxVERTICAL);
    removeProfilePair->Add(new wxStaticText(area, wxID_ANY, "Remove current profile"), 0,
                           wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    removeProfilePair->Add(new wxButton(area, ID_REMOVE_PROFILE, "Remove"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    tools->Add(removeProfilePair, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return tools;
}

wxHotKeyManagerGUI::~wxHotKeyManagerGUI()
{
    // The entry outlives this part of the window by a moment.
    m_keyEntry->removeObserver(this);
    if (m_db.IsOpen())
        m_db.Close();
}

wxString wxHotKeyManagerGUI::hotKeyDir() const
{
    return DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
}

// Turns a file name from a profile or target row into a full path. A separator or \"..\" anywhere
// in the name is refused: \"a.db\" gives the directory plus \"a.db\", while \"sub/a.db\" gives the
// directory alone.
wxString wxHotKeyManagerGUI::hotKeyPath(const wxString& storedName) const
{
    // Stored names never lead out of the hot-key directory.
    if (storedName.Contains("/") || storedName.Contains("\\") || storedName.Contains(".."))
    {
        Logger::log(Logger::LEVEL_ERROR, "wxHotKeyManagerGUI refused the stored file name \"" + storedName + "\"");
        // The bare directory is not a database, so when LoadFile gets it the open fails and the
        // editor ends up empty instead of showing a file from elsewhere.
        return hotKeyDir();
    }
    return hotKeyDir() + storedName;
}

// Opens the store the caller supplies and throws wxSQLite3Exception on failure. The caller owns
// the connection, and nearly all callers keep it in a local scope so that it closes as soon as the
// work is done.
void wxHotKeyManagerGUI::openProfileStore(wxSQLite3Database& db) const
{
    const wxString targets = hotKeyDir() + "targets.db";
    // Both files must be provided before the open: SQLite creates an empty database for a missing
    // file, and the queries would then fail for want of tables.
    wxHotKeyManager::provideInstalledCopy(m_profilesDbFile);
    wxHotKeyManager::provideInstalledCopy(targets);
    db.Open(m_profilesDbFile);
    // SQLite looks up a table name without a prefix in the main database first and then in the
    // attached ones, which lets LoadTarget join profiles and targets without naming either store.
    wxSqliteHelper::AttachDB(&db, "targetdb", targets);
}

// Returns false, after logging the caller's signature and line, while no target is known. Without
// the check the statements would run with target_id -1.
bool wxHotKeyManagerGUI::guard(const char* signature, int line) const
{
    if (m_currTargetId != -1)
        return true;
    Logger::logMessage(0, "%s", wxString::Format("%s in line:%d m_currTargetId = -1 !", signature, line));
    return false;
}

// Finds a file name not in use in the hot-key directory and returns it without the directory. With
// \"Set.db\" present, base \"Set\" and extension \".db\" give \"Set-0.db\"; with that present too,
// \"Set-1.db\". It only looks and does not reserve the name, so the copy should follow at once.
wxString wxHotKeyManagerGUI::freeFileName(const wxString& base, const wxString& extension) const
{
    const wxString dir = hotKeyDir();
    wxString name = base;
    if (wxFileName::FileExists(dir + name + extension))
    {
        int i = 0;
        while (wxFileName::FileExists(dir + name + wxString::Format("-%i", i) + extension))
            ++i;
        name += wxString::Format("-%i", i);
    }
    return name + extension;
}

// Looks the target up by id when targetId is 0 or more, otherwise by title. The result tells only
// whether the profile store could be read: true is returned whatever LoadFile says about the used
// profile.
bool wxHotKeyManagerGUI::LoadTarget(const wxString& targetTitle, int targetId)
{
    SetTitle("HotKey managing for " + targetTitle);
    m_currTargetTitle = targetTitle;
    m_addProfileLabel->SetLabelText("Add profile for " + targetTitle);

    wxString usedFile;
    wxString usedTitle;
    {
        wxSQLite3Database store;
        m_profiles->Clear();
        m_eventsDbFile = hotKeyDir();
        // A damaged store leaves the editor without profiles, not the program without its window.
        try
        {
            openProfileStore(store);
            const wxString select =
                "SELECT profiles.*, targets.symboltablefile AS symboltablefile FROM profiles INNER JOIN targets ON "
                "profiles.target_id=targets.id WHERE ";
            // The same choice decides the WHERE text here and the bound type below, so the two
            // must change together. Only fixed text is joined in; the title travels as a bound
            // value and may contain quotes.
            wxSQLite3Statement query = store.PrepareStatement(
                select + (targetId >= 0 ? "targets.id=?" : "targets.title=?") + " ORDER BY profiles.title ASC;");
            if (targetId >= 0)
                query.Bind(1, targetId);
            else
                query.Bind(1, targetTitle);
            wxSQLite3ResultSet rows = query.ExecuteQuery();
            bool first = true;
            while (rows.NextRow())
            {
                // The command store's name belongs to the joined target, not to the profile, so
                // the profiles of one target repeat it and the first row is enough.
                if (first)
                    m_eventsDbFile = hotKeyPath(hotKeyText(rows, "symboltablefile"));
                first = false;
                // A target opened by title alone learns its number here, and the later statements
                // on profiles all filter by it.
                m_currTargetId = rows.GetInt("target_id");
                const wxString title = hotKeyText(rows, "title");
                m_profiles->Append(title);
                if (rows.GetInt("isuse") == 1)
                {
                    // Only remembered for now. The profile is opened after this block, when the
                    // store has been closed and the list is complete.
                    usedFile = hotKeyPath(hotKeyText(rows, "filename"));
                    usedTitle = title;
                    m_heading->SetLabelText("Edit profile: " + title);
                    m_currentProfile->SetLabelText("Currently used profile on " + targetTitle + ": " + title);
                }
            }
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::logMessage(0, "%s", "wxHotKeyManagerGUI::LoadTarget sqllite exception msg=" + e.GetMessage());
            m_profiles->Clear();
            m_eventsDbFile = hotKeyDir();
            ClearEditor();
            return false;
        }
    }
    // Selected once every title is in: the list sorts itself as titles come.
    if (!usedFile.empty())
        m_profiles->SetStringSelection(usedTitle);
    Logger::logMessage(0, "%s", "m_eventsDbFile=" + m_eventsDbFile);
    // Uses m_eventsDbFile as the command store to attach, so it must come after the rows have set
    // that member.
    LoadFile(usedFile);
    return true;
}

// Shows a profile for editing without making it the used one; that is left to SetProfile. If the
// title has no row, Activate stays off and the path is the directory alone, so LoadFile clears the
// editor.
void wxHotKeyManagerGUI::LoadProfile(const wxString& title)
{
    if (!guard("void wxHotKeyManagerGUI::LoadProfile()", __LINE__))
        return;
    wxString rowTitle;
    wxString fileName;
    int isuse = 0;
    bool found = false;
    {
        wxSQLite3Database store;
        try
        {
            openProfileStore(store);
            wxSQLite3Statement query = store.PrepareStatement("SELECT * FROM profiles WHERE title=? AND target_id=?;");
            query.Bind(1, title);
            query.Bind(2, m_currTargetId);
            wxSQLite3ResultSet rows = query.ExecuteQuery();
            found = rows.NextRow();
            if (found)
            {
                rowTitle = hotKeyText(rows, "title");
                fileName = hotKeyText(rows, "filename");
                isuse = rows.GetInt("isuse");
            }
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::logMessage(0, "%s", "wxHotKeyManagerGUI::LoadProfile sqllite exception msg=" + e.GetMessage());
            return;
        }
    }
    m_heading->SetLabelText("Edit profile: " + rowTitle);
    m_activate->Enable(found && isuse != 1);
    LoadFile(hotKeyPath(fileName));
}

// Replaces the connection the shortcut methods work on and lists the commands found through it. On
// success m_db stays open, since LoadShortcuts and the add and remove methods use it. On failure
// the editor is cleared, which turns the shortcut buttons off, and m_profileLoaded stays false.
bool wxHotKeyManagerGUI::LoadFile(const wxString& path)
{
    m_hotkeyDbFile = path;
    if (m_db.IsOpen())
        m_db.Close();
    // The lists name the commands of the connection that is now gone.
    m_profileLoaded = false;
    if (!path.empty())
        wxHotKeyManager::provideInstalledCopy(path);
    if (!m_eventsDbFile.empty())
        wxHotKeyManager::provideInstalledCopy(m_eventsDbFile);
    // The titles are gathered first and shown only after the whole query has succeeded, so an
    // error halfway does not leave part of a command list on screen.
    wxArrayString titles;
    try
    {
        m_db.Open(path);
        wxSqliteHelper::AttachDB(&m_db, "eventsdb", m_eventsDbFile);
        // Asks the main database by name, because a table of that name in the attached command
        // store would not make the file a profile.
        if (!m_db.TableExists("hotkeys", "main"))
        {
            Logger::logMessage(0, "%s", "wxHotKeyManagerGUI::LoadFile tables not exists");
            ClearEditor();
            return false;
        }
        wxSQLite3ResultSet rows = m_db.ExecuteQuery("SELECT title FROM hotkeyevent ORDER BY title ASC;");
        while (rows.NextRow())
            titles.Add(rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0));
    }
    catch (const wxSQLite3Exception& e)
    {
        // A damaged profile or command store lists no commands, so nothing is edited in it.
        Logger::logMessage(0, "%s", "wxHotKeyManagerGUI::LoadFile sqllite exception msg=" + e.GetMessage());
        ClearEditor();
        return false;
    }
    ClearEditor();
    for (const wxString& title : titles)
        m_commands->Append(title);
    // Set last, once the connection is open and the list matches it. notify checks this flag
    // before it queries m_db.
    m_profileLoaded = true;
    layOut();
    return true;
}

void wxHotKeyManagerGUI::layOut()
{
    layOutNow();
    // Once on the screen the toolkit knows its texts' sizes for sure and every control has
    // its room: laid out again then, the window has one size whenever it opens.
    if (!m_layOutQueued)
    {
        // Several profiles may load before the event loop turns. The flag lets one queued pass
        // serve them all, and it is cleared before that pass so a later load can queue another.
        m_layOutQueued = true;
        CallAfter([this] {
            m_layOutQueued = false;
            layOutNow();
        });
    }
}

void wxHotKeyManagerGUI::layOutNow()
{
    // Takes the frame's minimum size while the list still has the minimum left by the pass before,
    // ahead of the taller one set below for fitting.
    m_mainGrid->SetSizeHints(this);
    // From the commands' own texts, not the width a layout gave the list so far, nor the
    // list's best width: that one adds the width of the list's own scroll bar as the toolkit
    // shows it at that moment (an overlay bar is wider while the pointer rests over it), and
    // the window opened at another size each time.
    int w = 0;
    for (unsigned int i = 0; i < m_commands->GetCount(); ++i)
        w = std::max(w, m_commands->GetTextExtent(m_commands->GetString(i)).GetWidth());
    // Room for a scroll bar and three characters on top of the longest text. With 200 pixels of
    // text, a 17-pixel bar and 7-pixel characters, w is 200 + 17 + 21 = 238.
    w += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 3 * m_commands->GetCharWidth();
    m_assignedTo->SetMinSize(wxSize(w + 10, 20));
    // This height serves the fit alone: a width of 238 asks for 309 pixels. Afterwards the minimum
    // drops to 100, so that the list can shrink with the window.
    m_commands->SetMinSize(wxSize(w, static_cast<int>(w * 1.3)));
    m_mainGrid->Fit(this);
    m_commands->SetMinSize(wxSize(w, 100));
    // The profile's commands and labels decide the size, within the screen it opens on.
    ScreenFit::fitContent(this);
}

// Makes the profile shown in the list the used one of its target. The labels change only after the
// commit, so they do not announce a switch that was rolled back.
void wxHotKeyManagerGUI::SetProfile()
{
    if (!guard("void wxHotKeyManagerGUI::SetProfile()", __LINE__))
        return;
    const wxString title = m_profiles->GetValue();
    {
        wxSQLite3Database store;
        openProfileStore(store);
        // Both or neither: a failure between them would leave the target without a used profile.
        HotKeyTransaction change(store);
        // Clearing has to come first: it covers every profile of the target, so run second it
        // would wipe the mark just set.
        wxSQLite3Statement clear = store.PrepareStatement("UPDATE profiles SET isuse=0 WHERE target_id=?;");
        clear.Bind(1, m_currTargetId);
        clear.ExecuteUpdate();
        wxSQLite3Statement set = store.PrepareStatement("UPDATE profiles SET isuse=1 WHERE title=? AND target_id=?;");
        set.Bind(1, title);
        set.Bind(2, m_currTargetId);
        // A profile another window removed meanwhile: the used one stays as it was.
        if (set.ExecuteUpdate() == 0)
            return;
        change.commit();
    }
    m_currentProfile->SetLabelText("Currently used profile on " + m_currTargetTitle + ": " + title);
    m_activate->Disable();
}

// Copies the file of the selected profile under a new title, then adds an unused row for it. The
// file comes before the row, so a failed copy leaves the store as it was. The new title joins the
// list but is not selected.
void wxHotKeyManagerGUI::MakeNewProfile()
{
    if (!guard("void wxHotKeyManagerGUI::MakeNewProfile()", __LINE__))
        return;
    wxSQLite3Database store;
    openProfileStore(store);
    const wxString title = m_titleEntry->GetValue();
    if (profileTitleTaken(store, title))
    {
        store.Close();
        wxMessageBox("This title is alredy exists!\nPlease select an other one.", "Error", wxOK);
        return;
    }
    wxString name = m_currTargetTitle + "_" + title;
    // Keeps letters, digits and underscores only. Target \"My Sim\" with title \"Set 1\" becomes
    // \"MySim_Set1\". Title \"Set1\" reduces to the same name, so freeFileName then gives the
    // second one a suffix; the titles in the store stay distinct.
    wxRegEx("[^a-zA-Z0-9_]").ReplaceAll(&name, wxEmptyString);
    const wxString fileName = freeFileName(name, ".db");

    wxSQLite3Statement source = store.PrepareStatement("SELECT filename FROM profiles WHERE title=? AND target_id=?;");
    source.Bind(1, m_profiles->GetValue());
    source.Bind(2, m_currTargetId);
    wxSQLite3ResultSet rows = source.ExecuteQuery();
    const wxString sourceName = rows.NextRow() ? hotKeyText(rows, "filename") : wxString();
    rows.Finalize();
    const wxString sourcePath = hotKeyPath(sourceName);
    const wxString copyPath = hotKeyDir() + fileName;
    // The empty test must stay first, because hotKeyPath turns an empty name into the directory
    // itself. The provision step then runs before the copy, which needs the source file in place.
    const bool copied = !sourceName.empty() && wxHotKeyManager::provideInstalledCopy(sourcePath) &&
                        copyProfileFile(sourcePath, copyPath, true);
    // A row without its file would load as an empty profile.
    if (!copied)
    {
        refuseProfileCopy(store, copyPath, "made");
        return;
    }
    insertProfileRow(store, title, fileName);
    store.Close();
    m_profiles->Append(title);
    m_titleEntry->SetValue(wxEmptyString);
}

// Compares within the current target only, so two targets may each have a profile of the same
// title.
bool wxHotKeyManagerGUI::profileTitleTaken(wxSQLite3Database& store, const wxString& title) const
{
    wxSQLite3Statement count = store.PrepareStatement("SELECT COUNT(*) FROM profiles WHERE target_id=? AND title=?;");
    count.Bind(1, m_currTargetId);
    count.Bind(2, title);
    return count.ExecuteScalar() > 0;
}

// New rows start with isuse 0, so adding a profile does not change which one is used. Callers
// check the title and put the file in place beforehand; nothing here does either.
void wxHotKeyManagerGUI::insertProfileRow(wxSQLite3Database& store, const wxString& title,
                                          const wxString& fileName)
{
    wxSQLite3Statement insert =
        store.PrepareStatement("INSERT INTO profiles (target_id, title, filename, isuse) VALUES (?, ?, ?, 0);");
    insert.Bind(1, m_currTargetId);
    insert.Bind(2, title);
    insert.Bind(3, fileName);
    insert.ExecuteUpdate();
}

// Adds a profile from a database file the user picks. A file already in the hot-key directory is
// used where it is; any other is copied in first. Cancelling either dialog ends it without a
// change.
void wxHotKeyManagerGUI::BrwProfile()
{
    if (!guard("void wxHotKeyManagerGUI::BrwProfile()", __LINE__))
        return;
    wxFileDialog chooser(this, wxFileSelectorPromptStr, hotKeyDir(), wxEmptyString,
                         "Hotkey profile database files (*.db;*.s3db)|*.db;*.s3db", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const wxString path = FileDialogPath::ask(chooser);
    if (path.empty())
        return;
    const wxFileName chosen(path);
    wxTextEntryDialog titleDialog(this, "The profile's title:", wxGetTextFromUserPromptStr, wxEmptyString,
                                  wxOK | wxCANCEL | wxCENTRE);
    wxSQLite3Database store;
    openProfileStore(store);
    wxString title;
    // Asks again until the title is free for this target or the user cancels. The dialog object is
    // reused, so a refused title is still there to be edited.
    for (;;)
    {
        if (titleDialog.ShowModal() != wxID_OK)
            return;
        title = titleDialog.GetValue();
        if (!profileTitleTaken(store, title))
            break;
    }
    wxString fileName = chosen.GetFullName();
    // Compares full paths, since an equal name is not enough: picking \"a.db\" in another folder
    // while the directory has its own \"a.db\" must lead to a copy, here named \"a-0.db\".
    const wxFileName inDir(hotKeyDir() + fileName);
    if (!inDir.SameAs(chosen))
    {
        // Every load looks in the hot-key directory: a file from elsewhere comes in as a copy.
        fileName = freeFileName(chosen.GetName(), chosen.GetExt().empty() ? wxString() : "." + chosen.GetExt());
        const wxString copyPath = hotKeyDir() + fileName;
        if (!copyProfileFile(chosen.GetFullPath(), copyPath, false))
        {
            refuseProfileCopy(store, copyPath, "added");
            return;
        }
    }
    insertProfileRow(store, title, fileName);
    m_profiles->Append(title);
    store.Close();
}

// Removes the selected profile's row and, if it was the used one, marks the first remaining title
// instead. The profile's file is left on disk.
void wxHotKeyManagerGUI::DelProfile()
{
    if (!guard("void wxHotKeyManagerGUI::DelProfile()", __LINE__))
        return;
    if (m_profiles->GetCount() == 1)
    {
        wxMessageBox("You can't remove the only profile for " + m_currTargetTitle, wxMessageBoxCaptionStr, wxOK);
        return;
    }
    if (wxMessageBox("Do you really want to delete the selected profile?", "Confirm", wxYES_NO | wxICON_QUESTION) !=
        wxYES)
        return;
    const wxString title = m_profiles->GetValue();
    {
        wxSQLite3Database store;
        openProfileStore(store);
        wxSQLite3Statement read = store.PrepareStatement("SELECT isuse FROM profiles WHERE target_id=? AND title=?;");
        read.Bind(1, m_currTargetId);
        read.Bind(2, title);
        wxSQLite3ResultSet rows = read.ExecuteQuery();
        // Nothing chosen, or removed meanwhile by another window: nothing to remove.
        if (!rows.NextRow())
            return;
        // Read before the deletion, because afterwards the row that says whether a successor is
        // needed is gone.
        const int isuse = rows.GetInt(0);
        rows.Finalize();
        // The used mark goes to another profile with the removal, or not at all.
        HotKeyTransaction removal(store);
        wxSQLite3Statement remove = store.PrepareStatement("DELETE FROM profiles WHERE target_id=? AND title=?;");
        remove.Bind(1, m_currTargetId);
        remove.Bind(2, title);
        remove.ExecuteUpdate();
        if (isuse != 0)
        {
            // Runs after the deletion within the same transaction, so the removed profile can no
            // longer be picked. With \"A\" used and removed from \"A\", \"B\" and \"C\", the mark
            // goes to \"B\".
            wxSQLite3Statement firstQuery =
                store.PrepareStatement("SELECT id FROM profiles WHERE target_id=? ORDER BY title ASC LIMIT 1;");
            firstQuery.Bind(1, m_currTargetId);
            wxSQLite3ResultSet first = firstQuery.ExecuteQuery();
            if (first.NextRow())
            {
                const int id = first.GetInt(0);
                first.Finalize();
                wxSQLite3Statement mark = store.PrepareStatement("UPDATE profiles SET isuse=1 WHERE id=?;");
                mark.Bind(1, id);
                mark.ExecuteUpdate();
            }
        }
        removal.commit();
    }
    const int index = m_profiles->FindString(title, true);
    if (index != wxNOT_FOUND)
        m_profiles->Delete(index);
    if (m_profiles->GetCount() > 0)
        m_profiles->SetSelection(0);
    // Setting a selection from code raises no selection event in wxWidgets, so the profile now
    // shown has to be loaded explicitly.
    LoadProfile(m_profiles->GetValue());
}

// Empties the command and shortcut part and turns its buttons off. The profile list and m_db are
// left alone, which lets LoadFile call it both after a failure and just before filling the lists.
void wxHotKeyManagerGUI::ClearEditor()
{
    m_remove->Disable();
    m_removeAll->Disable();
    m_add->Disable();
    m_keyComplete = false;
    m_commands->Clear();
    m_keyEntry->SetValue(wxEmptyString);
    m_assignedTo->SetLabelText(wxEmptyString);
    m_shortcuts->Clear();
}

// Rebuilds the shortcut list from the database, which makes it the common last step of adding and
// removing. The first entry is selected, so Remove has something to act on at once; an empty
// result or a failed query turns both remove buttons off.
void wxHotKeyManagerGUI::LoadShortcuts(const wxString& commandTitle)
{
    wxArrayString keys;
    try
    {
        wxSQLite3Statement query = m_db.PrepareStatement(
            "SELECT hotkeys.keystring FROM hotkeys INNER JOIN hotkeyevent ON hotkeys.event_id=hotkeyevent.event_id "
            "WHERE hotkeyevent.title=? ORDER BY hotkeys.id ASC;");
        query.Bind(1, commandTitle);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        while (rows.NextRow())
            keys.Add(rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0));
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s", "wxHotKeyManagerGUI::LoadShortcuts sqllite exception msg=" + e.GetMessage());
        keys.Clear();
    }
    m_shortcuts->Clear();
    for (const wxString& key : keys)
        m_shortcuts->Append(key);
    const bool any = !m_shortcuts->IsEmpty();
    if (any)
        m_shortcuts->SetSelection(0);
    m_remove->Enable(any);
    m_removeAll->Enable(any);
}

void wxHotKeyManagerGUI::AddShortcut()
{
    // Without a command the binding would belong to none.
    if (m_commands->GetSelection() == wxNOT_FOUND)
        return;
    const wxString command = m_commands->GetStringSelection();
    // The key comes from the main database's hotkeys table, whose presence LoadFile has checked,
    // and the event id is looked up by the command's title. Another command may already hold the
    // key: notify shows its title, but the insert goes ahead.
    wxSQLite3Statement insert = m_db.PrepareStatement(
        "INSERT INTO hotkeys (event_id, keystring) VALUES ((SELECT event_id FROM hotkeyevent WHERE title=?), ?);");
    insert.Bind(1, command);
    insert.Bind(2, m_keyEntry->GetValue());
    insert.ExecuteUpdate();
    LoadShortcuts(command);
}

// Deletes by key text, not by row id, so if the same key was added twice to this command both rows
// go at once.
void wxHotKeyManagerGUI::RemoveShortcut()
{
    if (m_shortcuts->GetSelection() == wxNOT_FOUND)
        return;
    const wxString command = m_commands->GetStringSelection();
    // Only the selected command lets the key go; another command holding it keeps it.
    wxSQLite3Statement remove = m_db.PrepareStatement(
        "DELETE FROM hotkeys WHERE keystring=? AND event_id IN (SELECT event_id FROM hotkeyevent WHERE title=?);");
    remove.Bind(1, m_shortcuts->GetStringSelection());
    remove.Bind(2, command);
    remove.ExecuteUpdate();
    LoadShortcuts(command);
}

void wxHotKeyManagerGUI::RemoveAllShortcuts()
{
    const wxArrayString keys = m_shortcuts->GetStrings();
    const wxString command = m_commands->GetStringSelection();
    {
        // One transaction around the loop: if the third of five deletions fails, the first two are
        // undone and the command keeps all five keys.
        HotKeyTransaction removal(m_db);
        for (const wxString& key : keys)
        {
            wxSQLite3Statement remove = m_db.PrepareStatement(
                "DELETE FROM hotkeys WHERE keystring=? AND event_id IN (SELECT event_id FROM hotkeyevent WHERE title=?);");
            remove.Bind(1, key);
            remove.Bind(2, command);
            remove.ExecuteUpdate();
        }
        removal.commit();
    }
    LoadShortcuts(command);
}

// Add needs a finished key and a selected command, and the two may come in either order. Both
// OnListSelected and notify therefore call this, each after its own half has changed.
void wxHotKeyManagerGUI::updateAddButton()
{
    m_add->Enable(m_keyComplete && m_commands->GetSelection() != wxNOT_FOUND);
}

void wxHotKeyManagerGUI::OnListSelected(wxCommandEvent& event)
{
    if (event.GetId() != ID_COMMANDS)
        return;
    LoadShortcuts(m_commands->GetStringSelection());
    updateAddButton();
}

// Runs the action of the button and then reloads hot keys. The actions show their own dialogs and
// return nothing, so the reload happens even when one ended without a change.
void wxHotKeyManagerGUI::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_REMOVE:
        RemoveShortcut();
        break;
    case ID_REMOVE_ALL:
        RemoveAllShortcuts();
        break;
    case ID_ADD:
        AddShortcut();
        break;
    case ID_CLOSE:
        Close();
        break;
    case ID_ACTIVATE:
        SetProfile();
        break;
    // Make and Browse only insert a profile with isuse 0, so the bindings in force stay the same
    // and the reload below leaves them out.
    case ID_MAKE:
        MakeNewProfile();
        break;
    case ID_BROWSE:
        BrwProfile();
        break;
    case ID_REMOVE_PROFILE:
        DelProfile();
        break;
    default:
        return;
    }
    // What the buttons changed holds at once in every window open with hot keys, as the
    // user expects of a key just set.
    if (event.GetId() != ID_CLOSE && event.GetId() != ID_MAKE && event.GetId() != ID_BROWSE)
        wxHotKeyManager::reloadEverywhere();
}

void wxHotKeyManagerGUI::OnProfileSelected(wxCommandEvent&)
{
    LoadProfile(m_profiles->GetValue());
}

// Called by the key entry. A taken key looks up who holds it and allows Add; a cleared key
// withdraws both. Codes other than these two are ignored.
void wxHotKeyManagerGUI::notify(int code)
{
    if (code == wxTextCtrlHotKey::kKeyTaken)
    {
        wxString holder;
        // Only a loaded profile has bindings to ask.
        if (m_profileLoaded)
        {
            wxSQLite3Statement query = m_db.PrepareStatement(
                "SELECT hotkeyevent.title FROM hotkeyevent INNER JOIN hotkeys ON "
                "hotkeyevent.event_id=hotkeys.event_id WHERE hotkeys.keystring=?;");
            query.Bind(1, m_keyEntry->GetValue());
            wxSQLite3ResultSet rows = query.ExecuteQuery();
            if (rows.NextRow() && !rows.IsNull(0))
                holder = wxSqliteHelper::ReadText(rows, 0);
        }
        // Without a holder the label shows two blanks. If several commands hold the key, only the
        // first row returned is named.
        m_assignedTo->SetLabelText(" " + holder + " ");
        m_keyComplete = true;
        updateAddButton();
    }
    else if (code == wxTextCtrlHotKey::kKeyCleared)
    {
        m_keyComplete = false;
        m_add->Disable();
        m_assignedTo->SetLabelText(wxEmptyString);
    }
}
