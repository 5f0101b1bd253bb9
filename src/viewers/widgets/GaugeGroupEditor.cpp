/*
 * Edits the rows of the groups table with SQL on a connection of its own, opened by
 * createControls, which has to run after the constructor. Until then m_db is null and loading,
 * saving, duplicating and removing do nothing. loadGroup copies a row into the fields, an edit
 * enables the Save button, and that enabled state is the one record of unsaved changes which the
 * prompts look at. Gauges lie in a second database, opened just for a duplicate or a removal.
 * After a save or a removal the manager reloads its hot keys.
 */
#include "viewers/widgets/GaugeGroupEditor.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/wxCheckBoxEx.h"
#include "toolkit/bitmapcanvas/wxComboBoxNullEx.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/gbsizer.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <vector>

namespace
{
// The column name serves as the key of m_flags and as the name read from a row; the entry's place
// in the table also sets the bind position in saveGroupProperties.
struct GroupEditorFlag
{
    const char* column;
    const char* label;
};

// In their grid order, rows 5 to 9.
const GroupEditorFlag kGroupEditorFlags[] = {
    {"sticked", "Sticked"},
    {"show_on_startup", "Show on startup when loaded log file"},
    {"show_on_startup_offline_cfg", "Show on startup when loaded config file"},
    {"show_on_startup_online", "Show on startup when ECU is online"},
    {"floated", "Floating"},
};

// A NULL column reads as empty text, so optional columns need no special case in the callers.
wxString groupEditorText(wxSQLite3ResultSet& row, const char* column)
{
    return row.IsNull(column) ? wxString() : wxSqliteHelper::ReadText(row, column);
}

// A NULL column reads as 0, which shows a flag that was never stored as unchecked.
int groupEditorInt(wxSQLite3ResultSet& row, const char* column)
{
    return row.IsNull(column) ? 0 : row.GetInt(column);
}
} // namespace

GaugeGroupEditor::GaugeGroupEditor(wxWindow* parent, GaugeGroupManagerIF* manager)
    : wxFrame(parent, wxID_ANY, "GaugeGroups Editor", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP),
      m_manager(manager)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    ProgramIcon::apply(this);
    Bind(wxEVT_CONTENT_CHANGED, &GaugeGroupEditor::OnContentChanged, this);
    Bind(wxEVT_COMBOBOX, &GaugeGroupEditor::OnGroupSelected, this, ID_GROUP_LIST);
    // One handler for the id range 1 to 5, which is ID_SAVE to ID_DUPLICATE. A button with an id
    // outside that range would not reach OnButton.
    Bind(wxEVT_BUTTON, &GaugeGroupEditor::OnButton, this, ID_SAVE, ID_DUPLICATE);
    Bind(wxEVT_CLOSE_WINDOW, &GaugeGroupEditor::OnClose, this);
    // Escape leaves the window as it leaves a dialog; unsaved edits are still asked about.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Only a bare Escape closes. Other keys have to be skipped, or the focused field would not
        // receive them.
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            Close();
        else
            event.Skip();
    });
}

GaugeGroupEditor::~GaugeGroupEditor()
{
    // The field is a child window, destroyed by the base class after this body, so it still exists
    // here. It is null when createControls stopped before building the window.
    if (m_hotKey != nullptr)
        m_hotKey->removeObserver(this);
}

GaugeGroupManagerSQL* GaugeGroupEditor::store() const
{
    // Null for a null manager and for one that does not keep its groups in SQL; the callers test
    // for it.
    return dynamic_cast<GaugeGroupManagerSQL*>(m_manager);
}

wxCheckBoxEx* GaugeGroupEditor::getFlagBox(const wxString& column) const
{
    // An unknown column gives null and adds no entry, which matters because loadGroup dereferences
    // each box in the map.
    const auto found = m_flags.find(column);
    return found == m_flags.end() ? nullptr : found->second;
}

void GaugeGroupEditor::createControls()
{
    // Without an SQL store the path handed to the check is empty. When the check refuses the file,
    // m_db stays null and the other methods take that as the sign to do nothing.
    GaugeGroupManagerSQL* manager = store();
    const wxString path = manager != nullptr ? manager->getGroupsDatabaseName() : wxString();
    if (!wxSqliteHelper::CheckDbFile(path))
        return;
    m_db.reset(new wxSQLite3Database);
    m_db->Open(path, wxString(), WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);

    wxArrayString names;
    {
        // The result set ends with this block, so no read stays open on the file while the window
        // is built.
        wxSQLite3ResultSet rows = m_db->ExecuteQuery("SELECT name FROM groups ORDER BY name ASC;");
        while (rows.NextRow())
            names.Add(groupEditorText(rows, "name"));
    }

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(createGroupsBox(names), 0, wxALL | wxEXPAND, 5);
    main->Add(createPropertiesBox(), 0, wxALL | wxEXPAND, 5);
    main->Add(new wxButton(this, ID_CLOSE, "Close"), 0, wxALL | wxALIGN_CENTER, 5);

    // Possible only now, since createPropertiesBox makes the field. The destructor takes the
    // observer off again.
    m_hotKey->addObserver(this);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);
    // Comes after both boxes are built, because it fills their fields and disables the Save
    // button.
    loadGroup();
    // Needed for a load that found no row, as loadGroup sets the name only on success. With an
    // empty table it becomes the empty string.
    m_currentGroup = m_groupList->GetValue();
}

// The list of groups with the tools that show, duplicate and remove one.
wxSizer* GaugeGroupEditor::createGroupsBox(const wxArrayString& names)
{
    auto* groupsBox = new wxStaticBoxSizer(wxVERTICAL, this, " Gauge groups: ");
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // Read-only, so the value is one of the stored names, or empty when there are none. The
    // control sorts by itself, so an item's index may change when names are added.
    m_groupList = new wxComboBox(this, ID_GROUP_LIST, wxString(), wxDefaultPosition, wxDefaultSize, names,
                                 wxCB_SORT | wxCB_READONLY);
    listRow->Add(m_groupList, 1, wxALIGN_CENTER_VERTICAL, 0);
    // Gives the first loadGroup a name to look up.
    if (m_groupList->GetCount() > 0)
        m_groupList->SetSelection(0);
    listRow->Add(new wxButton(this, ID_SHOW, "Show", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 5);
    groupsBox->Add(listRow, 0, wxALL | wxEXPAND, 5);

    auto* duplicateRow = new wxBoxSizer(wxHORIZONTAL);
    m_duplicateName = new wxTextCtrl(this, wxID_ANY, wxString());
    duplicateRow->Add(m_duplicateName, 1, wxALL | wxEXPAND, 5);
    duplicateRow->Add(new wxButton(this, ID_DUPLICATE, "Duplicate", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                      0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    duplicateRow->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                      wxALL | wxEXPAND, 5);
    duplicateRow->Add(new wxButton(this, ID_REMOVE, "Remove", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                      wxALL, 5);
    groupsBox->Add(duplicateRow, 0, wxEXPAND, 0);
    return groupsBox;
}

// The chosen group's name, short name, theme, hot key and flags.
wxSizer* GaugeGroupEditor::createPropertiesBox()
{
    auto* propertiesBox = new wxStaticBoxSizer(wxVERTICAL, this, " Group properties: ");
    auto* grid = new wxGridBagSizer(0, 0);
    m_hotKey = new wxTextCtrlHotKey(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0);
    m_name = new wxTextCtrlNullEx(this, wxID_ANY, wxString(), wxString(), wxDefaultPosition, wxSize(150, -1));
    m_shortName = new wxTextCtrlNullEx(this, wxID_ANY, wxString(), wxString(), wxDefaultPosition, wxSize(150, -1));
    wxArrayString themes;
    // loadGroup looks for this empty entry when the theme column is NULL, because groupEditorText
    // gives empty text then.
    themes.Add(wxString());
    wxArrayString themeNames;
    ThemesHelper::getThemeNames(themeNames);
    for (const wxString& name : themeNames)
        themes.Add(name);
    m_theme = new wxComboBoxNullEx(this, wxID_ANY, wxString(), " ", wxDefaultPosition, wxDefaultSize, themes,
                                   wxCB_SORT | wxCB_READONLY);
    // Rows 0 to 4 belong to the labelled fields below, so the five flags take rows 5 to 9. A sixth
    // flag would land on row 10, where the Save button sits.
    int row = 5;
    for (const GroupEditorFlag& flag : kGroupEditorFlags)
    {
        auto* box = new wxCheckBoxEx(this, wxID_ANY, flag.label);
        m_flags[flag.column] = box;
        grid->Add(box, wxGBPosition(row++, 0), wxGBSpan(1, 2), wxALL, 5);
    }
    m_owner = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxSIMPLE_BORDER | wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    m_owner->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    // Labels and fields are paired by index: both arrays must keep the same order, and the loop
    // bound of 5 must match their length.
    const char* const labels[] = {"Name: ", "Short name: ", "Theme: ", "Hotkey: ", "Currently\nassigned to: "};
    wxWindow* const fields[] = {m_name, m_shortName, m_theme, m_hotKey, m_owner};
    for (int i = 0; i < 5; ++i)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, labels[i]), wxGBPosition(i, 0), wxDefaultSpan,
                  wxALL | wxALIGN_CENTER_VERTICAL, 5);
        grid->Add(fields[i], wxGBPosition(i, 1), wxDefaultSpan, wxALL | wxEXPAND, 5);
    }
    m_save = new wxButton(this, ID_SAVE, "Save properties", wxDefaultPosition, wxDefaultSize, 0);
    grid->Add(m_save, wxGBPosition(10, 0), wxGBSpan(1, 2), wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    grid->AddGrowableCol(1);
    propertiesBox->Add(grid, 1, wxEXPAND, 0);
    return propertiesBox;
}

bool GaugeGroupEditor::loadGroup()
{
    if (m_db == nullptr)
        return false;
    const wxString name = m_groupList->GetValue();
    // Cleared before the query, so the previous group's key does not stay behind when no row is
    // found.
    m_hotKey->m_resetText.clear();
    wxSQLite3Statement query = m_db->PrepareStatement("SELECT * FROM groups WHERE name = ? LIMIT 1;");
    // The name is bound, not pasted into the SQL, so a quote in a group name cannot break the
    // statement.
    query.Bind(1, name);
    wxSQLite3ResultSet row = query.ExecuteQuery();
    // The fields and m_currentGroup keep what they had when the name has no row.
    if (!row.NextRow())
        return false;
    m_name->setValue(groupEditorText(row, "name"), false);
    m_name->clearChanged(true);
    m_shortName->setValue(groupEditorText(row, "short_name"), false);
    m_shortName->clearChanged(true);
    const int theme = m_theme->FindString(groupEditorText(row, "theme"), true);
    if (theme != wxNOT_FOUND)
        m_theme->SetSelection(theme);
    m_theme->clearChanged(true);
    const wxString hotKey = groupEditorText(row, "hotkey");
    // ChangeValue sends no text event, unlike SetValue, so filling the field does not look like
    // typing.
    m_hotKey->ChangeValue(hotKey);
    m_hotKey->m_resetText = hotKey;
    m_hotKey->clearChanged(true);
    for (const auto& flag : m_flags)
    {
        flag.second->SetValue(groupEditorInt(row, flag.first.utf8_str()) != 0);
        flag.second->clearChanged(false);
    }
    // Comes after all the fields are filled, so a change event raised while filling them does not
    // leave the group marked as edited.
    m_save->Disable();
    // Remembered because the list already shows the newly picked name when a selection event
    // arrives, while the edits still belong to this group.
    m_currentGroup = name;
    return true;
}

bool GaugeGroupEditor::acceptName(const wxString& name, const wxString& ownName)
{
    if (name.empty())
    {
        wxMessageBox("A gauge group needs a name.", "Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    // Has to come before the count, which would find the group's own row: saving "Main" under the
    // unchanged name "Main" would count 1 and be refused. A new group passes an empty ownName,
    // which never equals the non-empty name here.
    if (name == ownName)
        return true;
    wxSQLite3Statement query = m_db->PrepareStatement("SELECT COUNT(*) FROM groups WHERE name = ?;");
    query.Bind(1, name);
    if (query.ExecuteScalar() > 0)
    {
        wxMessageBox("There is a gauge group named " + name + " already.", "Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    return true;
}

bool GaugeGroupEditor::saveGroupProperties(const wxString& oldName)
{
    if (m_db == nullptr)
        return false;
    // The row is found by its old name, since the name field may already hold a new one.
    const wxString target = oldName.empty() ? m_groupList->GetStringSelection() : oldName;
    if (target.empty())
        return false;
    const wxString name = m_name->GetValue();
    if (!acceptName(name, target))
        return false;
    wxSQLite3Statement update = m_db->PrepareStatement(
        "UPDATE groups SET name = ?, hotkey = ?, theme = ?, short_name = ?, sticked = ?, show_on_startup = ?, "
        "show_on_startup_offline_cfg = ?, show_on_startup_online = ?, floated = ? WHERE name = ?;");
    update.Bind(1, name);
    update.Bind(2, m_hotKey->GetValue());
    update.Bind(3, m_theme->GetValue());
    update.Bind(4, m_shortName->GetValue());
    // The flags take positions 5 to 9 in the order of kGroupEditorFlags, which must stay the order
    // of the columns in the UPDATE. The loop leaves index at 10, the position of the name in the
    // WHERE clause.
    int index = 5;
    for (const GroupEditorFlag& flag : kGroupEditorFlags)
        update.Bind(index++, m_flags[flag.column]->GetValue() ? 1 : 0);
    update.Bind(index, target);
    update.ExecuteUpdate();

    // With a given old name the list may already stand on another group, so the item is found by
    // that name and the selection is left alone. Otherwise the selected item is renamed and then
    // selected again by its new name.
    if (!oldName.empty())
    {
        const int item = m_groupList->FindString(oldName, false);
        if (item != wxNOT_FOUND)
            m_groupList->SetString(static_cast<unsigned>(item), name);
    }
    else
    {
        const int item = m_groupList->GetSelection();
        if (item != wxNOT_FOUND)
            m_groupList->SetString(static_cast<unsigned>(item), name);
        m_groupList->SetStringSelection(name);
    }
    // The manager's hot-key map leads from a key to a group name, so both a new key and a new name
    // make it stale.
    if (GaugeGroupManagerSQL* manager = store())
        manager->loadHotKeys();
    m_save->Disable();
    return true;
}

bool GaugeGroupEditor::unsavedChanges() const
{
    return m_save != nullptr && m_save->IsEnabled();
}

void GaugeGroupEditor::OnGroupSelected(wxCommandEvent& /*event*/)
{
    // Evaluated from left to right: the question appears only with unsaved edits, and the save
    // runs only after Yes. On No the load below overwrites the edits. The save names
    // m_currentGroup because the list has already moved on.
    if (unsavedChanges() &&
        wxMessageBox("Do you want to save the changes?", "Question", wxYES_NO | wxICON_QUESTION, this) == wxYES &&
        !saveGroupProperties(m_currentGroup))
    {
        // A refused save keeps the edits on the group they belong to.
        m_groupList->SetStringSelection(m_currentGroup);
        return;
    }
    loadGroup();
}

void GaugeGroupEditor::duplicateGroup()
{
    if (m_db == nullptr)
        return;
    // The copy is made from the stored row and not from the fields, so edits that are not saved
    // would be missing from it. No goes on with the row as stored.
    if (unsavedChanges())
    {
        const int answer = wxMessageBox("Do you want to save the changes before duplicate?", "Question",
                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        if (answer == wxCANCEL)
            return;
        if (answer == wxYES && !saveGroupProperties(wxString()))
            return;
    }
    // Read after the save, which may have renamed the selected item.
    const wxString source = m_groupList->GetStringSelection();
    const wxString name = m_duplicateName->GetValue();
    if (name.empty())
        return;
    // The empty own name asks for a name that no group has yet.
    if (!acceptName(name, wxString()))
        return;

    int sourceId = 0;
    const wxLongLong newId = copyGroupRow(source, name, sourceId);
    copyGroupGauges(sourceId, newId);
    m_duplicateName->Clear();
    m_groupList->Append(name);
    // Selected by name, because a sorted list decides itself where the new item goes.
    if (m_groupList->SetStringSelection(name))
        loadGroup();
}

// A new row of the group table for the name, with the source group's theme and flags; gives
// its id, and the source's id in sourceId (0 when there is no such group).
wxLongLong GaugeGroupEditor::copyGroupRow(const wxString& source, const wxString& name, int& sourceId)
{
    wxString theme;
    std::map<wxString, int> flags;
    {
        // The block ends the query before the same table gets its new row.
        wxSQLite3Statement query = m_db->PrepareStatement("SELECT * FROM groups WHERE name = ? LIMIT 1;");
        query.Bind(1, source);
        wxSQLite3ResultSet row = query.ExecuteQuery();
        const bool found = row.NextRow();
        if (found)
        {
            theme = groupEditorText(row, "theme");
            sourceId = groupEditorInt(row, "id");
        }
        for (const GroupEditorFlag& flag : kGroupEditorFlags)
            flags[flag.column] = found ? groupEditorInt(row, flag.column) : 0;
    }
    // The hot key and the short name are not copied. A key leads to a single group in the
    // manager's map, so the new group has to be given its own.
    wxSQLite3Statement insert = m_db->PrepareStatement(
        "INSERT INTO groups (name, sticked, theme, show_on_startup, show_on_startup_online, floated, "
        "show_on_startup_offline_cfg) VALUES (?, ?, ?, ?, ?, ?, ?);");
    insert.Bind(1, name);
    insert.Bind(2, flags["sticked"]);
    insert.Bind(3, theme);
    insert.Bind(4, flags["show_on_startup"]);
    insert.Bind(5, flags["show_on_startup_online"]);
    insert.Bind(6, flags["floated"]);
    insert.Bind(7, flags["show_on_startup_offline_cfg"]);
    insert.ExecuteUpdate();
    // The id of the latest insert on this connection, so it must be read before another row is
    // inserted.
    return m_db->GetLastRowId();
}

// The source group's gauges, each copied into the new group.
void GaugeGroupEditor::copyGroupGauges(int sourceId, const wxLongLong& newId)
{
    GaugeGroupManagerSQL* manager = store();
    // Gauges are kept in a file of their own; when the store names none, the duplicate is just the
    // group row.
    if (manager == nullptr || manager->getDatabaseName().empty())
        return;
    wxSQLite3Database gauges;
    gauges.Open(manager->getDatabaseName(), wxString(), WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
    struct GaugeRow
    {
        wxString type, name, descriptor, theme;
        int x, y, width, height;
    };
    // All rows are read before the first insert, so no query is open on the table while it grows.
    std::vector<GaugeRow> rows;
    {
        wxSQLite3Statement query = gauges.PrepareStatement("SELECT * FROM gauges WHERE group_id = ?;");
        query.Bind(1, sourceId);
        wxSQLite3ResultSet row = query.ExecuteQuery();
        while (row.NextRow())
            rows.push_back({groupEditorText(row, "type"), groupEditorText(row, "name"), groupEditorText(row, "descriptor"),
                            groupEditorText(row, "theme"), groupEditorInt(row, "x"), groupEditorInt(row, "y"),
                            groupEditorInt(row, "width"), groupEditorInt(row, "height")});
    }
    // One transaction for all copies: if a statement throws, Commit is not reached and closing the
    // connection rolls the inserts back, so the new group never gets half of its gauges.
    gauges.Begin();
    for (const GaugeRow& gauge : rows)
    {
        wxSQLite3Statement copy = gauges.PrepareStatement(
            "INSERT INTO gauges (type, name, x, y, width, height, descriptor, theme, group_id) VALUES (?, ?, ?, "
            "?, ?, ?, ?, ?, ?);");
        copy.Bind(1, gauge.type);
        copy.Bind(2, gauge.name);
        copy.Bind(3, gauge.x);
        copy.Bind(4, gauge.y);
        copy.Bind(5, gauge.width);
        copy.Bind(6, gauge.height);
        copy.Bind(7, gauge.descriptor);
        copy.Bind(8, gauge.theme);
        // Of the columns written, this is the one that differs from the source row.
        copy.Bind(9, newId);
        copy.ExecuteUpdate();
    }
    gauges.Commit();
}

void GaugeGroupEditor::removeGroup()
{
    if (m_db == nullptr)
        return;
    if (wxMessageBox("Dou you really want to delete the selected group?", "Confirm", wxYES_NO | wxICON_QUESTION,
                     this) != wxYES)
        return;
    const wxString name = m_groupList->GetStringSelection();
    // Gauges refer to their group by id, so it is read before anything is deleted. A name without
    // a row ends the removal here, with nothing hidden or changed.
    int id = 0;
    {
        wxSQLite3Statement query = m_db->PrepareStatement("SELECT id FROM groups WHERE name = ? LIMIT 1;");
        query.Bind(1, name);
        wxSQLite3ResultSet row = query.ExecuteQuery();
        if (!row.NextRow())
            return;
        id = row.GetInt("id");
    }
    GaugeGroupManagerSQL* manager = store();
    // Hidden before its rows go, since hiding writes the layout of a shown group. The true also
    // takes the name off the groups to be restored.
    if (manager != nullptr)
        manager->hideGroup(name, true);
    const int item = m_groupList->FindString(name, false);
    if (item != wxNOT_FOUND)
        m_groupList->Delete(static_cast<unsigned>(item));
    if (manager != nullptr && !manager->getDatabaseName().empty())
    {
        wxSQLite3Database gauges;
        gauges.Open(manager->getDatabaseName(), wxString(), WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        wxSQLite3Statement remove = gauges.PrepareStatement("DELETE FROM gauges WHERE group_id = ?;");
        remove.Bind(1, id);
        remove.ExecuteUpdate();
    }
    {
        // The group row goes last: if deleting the gauges throws, no gauges are left pointing at a
        // group that is gone.
        wxSQLite3Statement remove = m_db->PrepareStatement("DELETE FROM groups WHERE id = ?;");
        remove.Bind(1, id);
        remove.ExecuteUpdate();
    }
    // Deleting the selected item leaves the list without a selection, and loadGroup needs a name.
    if (m_groupList->GetCount() > 0)
        m_groupList->SetSelection(0);
    loadGroup();
    // Drops the removed group's key, which would otherwise still lead to its name.
    if (manager != nullptr)
        manager->loadHotKeys();
}

void GaugeGroupEditor::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_SAVE:
        // The reload brings back the stored row, clears the changed marks and sets m_currentGroup
        // to a new name, which the save itself does not do.
        if (saveGroupProperties(wxString()))
            loadGroup();
        break;
    case ID_CLOSE:
        // Goes through the close event, so OnClose can still ask about unsaved edits.
        Close();
        break;
    case ID_REMOVE:
        removeGroup();
        break;
    case ID_SHOW:
        if (GaugeGroupManagerSQL* manager = store())
            manager->showGroup(m_groupList->GetValue(), true);
        break;
    case ID_DUPLICATE:
        duplicateGroup();
        break;
    default:
        break;
    }
}

void GaugeGroupEditor::OnContentChanged(wxCommandEvent& /*event*/)
{
    // The event is bound without an id, so a change in any field arrives here. The fields are made
    // before the button, hence the test for null.
    if (m_save != nullptr)
        m_save->Enable();
}

void GaugeGroupEditor::OnClose(wxCloseEvent& event)
{
    // Edits are not dropped behind the user's back.
    if (event.CanVeto() && unsavedChanges() && m_groupList->GetCount() > 0)
    {
        // Yes saves under the loaded name and closes only if that worked. Cancel or a refused save
        // vetoes the close, and No lets the edits go. A close that cannot be vetoed skips the
        // question.
        const int answer = wxMessageBox("Do you want to save the changes?", "Question",
                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        if (answer == wxCANCEL || (answer == wxYES && !saveGroupProperties(m_currentGroup)))
        {
            event.Veto();
            return;
        }
    }
    // wxWidgets puts off deleting a top-level window until its pending events are handled, so this
    // is valid inside the window's own handler.
    Destroy();
}

void GaugeGroupEditor::notify(int code)
{
    if (m_db == nullptr || m_owner == nullptr)
        return;
    if (code == wxTextCtrlHotKey::kKeyTaken)
    {
        // Stays empty when no stored group has the key. The query does not leave out the group
        // being edited, so its own stored key shows its own name.
        wxString owner;
        wxSQLite3Statement query = m_db->PrepareStatement("SELECT name FROM groups WHERE hotkey = ? LIMIT 1;");
        query.Bind(1, m_hotKey->GetValue());
        wxSQLite3ResultSet row = query.ExecuteQuery();
        if (row.NextRow())
            owner = groupEditorText(row, "name");
        m_owner->SetLabel(" " + owner + " ");
    }
    else if (code == wxTextCtrlHotKey::kKeyCleared)
        m_owner->SetLabel(wxString());
}
