/*
 * Edits gauge profiles and their symbol lines, which live both in an SQLite file and in the
 * descriptors of m_store. Selecting a profile rebuilds the lines panel: m_lines maps each line id
 * to its controls and m_buttons maps each delete button to its line id. New and removed profiles
 * or lines are written at once, while the name, range and cell edits wait for
 * saveProfileProperties(). Writes go to the database first, then to the store and the window, and
 * changes to the shown profile are then told to the gauge. The enabled state of m_saveButton
 * serves as the record of unsaved edits.
 */
#include "tools/gaugedesign/MultiGaugeDescEditor.h"

#include "tools/gaugedesign/DeleteButtonRows.h"
#include "tools/gaugedesign/DescRowsForm.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/SymbolChooserPanel.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/Logger.h"
#include "foundation/common/wxVariantHashClientData.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "foundation/sqlite/SQLiteTransaction.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
const wxString kProfileNullText = wxS("NULL");

// A value of another type is converted, so the text "12" gives 12. A missing, null or
// unconvertible entry gives the fallback, which callers choose to suit: -1 for "no id", 0 for a
// line's map key.
long profileEditorLong(const wxVariantHash& record, const wxString& key, long fallback)
{
    const auto found = record.find(key);
    long value = 0;
    if (found == record.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

// A missing or null range value, or one that is no number, is none.
bool profileEditorRange(const wxVariantHash& properties, const wxString& key, double& value)
{
    // The output is meaningful only when true is returned; callers must not use it otherwise.
    const auto found = properties.find(key);
    return found != properties.end() && !found->second.IsNull() && found->second.Convert(&value);
}

// The number the text starts with, 0 when it starts with none; in the program's own notation.
double profileEditorLeadingNumber(const wxString& text)
{
    // std::from_chars() ignores the user's locale and stops at the first character that does not
    // fit: "3.5mm" gives 3.5 and "3,5" gives 3.
    const std::string bytes = text.ToStdString();
    size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return 0.0;
    // std::from_chars() does not accept a leading plus, so it is stepped over: "+4" gives 4. In
    // "+-4" the plus stays, the parse fails and the result is 0.
    if (bytes[start] == '+' && start + 1 < bytes.size() && bytes[start + 1] != '-')
        ++start;
    double value = 0.0;
    const auto result = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
    // A number out of range for a double also reports an error and so counts as 0.
    return result.ec == std::errc() ? value : 0.0;
}
} // namespace

// Builds the window, selects a profile and loads it before listening for content changes. A
// profileId other than -1 ties the editor to that profile; with -1 the list selection decides.
MultiGaugeDescEditor::MultiGaugeDescEditor(wxWindow* parent, const wxString& title, GaugeDescManager* descManager,
                                           MultiSymbolGaugeDescMgr* store, bool showProfileList, QuorWidgetBase* gauge,
                                           int profileId)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
    , m_descManager(descManager)
    , m_store(store)
    , m_gauge(gauge)
    , m_gaugeWindow(gauge)
    , m_showProfileList(showProfileList)
    , m_profileId(profileId)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ProgramIcon::apply(this);
    // A store that never loaded a file has none to write to.
    if (!m_store->fileName.empty())
        wxSQLite3ExceptionEx::Guard(&m_db, "open " + m_store->fileName, [this] {
            m_db.Open(m_store->fileName, wxString(), WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        });
    m_fields.Add(GUIDescField("symbol_name", FieldSymbolName, true, false, "Symbol name"));
    m_fields.Add(GUIDescField("color", FieldColour, false, false, "Color"));
    m_fields.Add(GUIDescField("custom_symbol_title", FieldText, true, false, "Custom symbol title"));

    if (m_store->descriptors.empty())
        wxMessageBox("Not found any profile!\nYou should open a log or quorcfg, or connect an ECU.",
                     "Differential gauge descriptor editor warning", wxOK | wxICON_INFORMATION, this);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);

    addProfileColumn(body);
    body->Add(createPropertiesBox(), 1, wxEXPAND | wxALL, 3);
    top->Add(body, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, ID_OK, "OK");
    ok->SetToolTip("Save the changes and close");
    buttons->Add(ok, 0, wxALL, m_border);
    buttons->Add(new wxButton(this, ID_CLOSE, "Close"), 0, wxALL, m_border);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, m_border);
    SetSizer(top);
    top->SetSizeHints(this);

    // These handlers sit on the frame and go by id, as command events rise from the child panels.
    // The add and save buttons are destroyed and made anew with each loaded profile, and need no
    // new binding for it.
    Bind(wxEVT_LISTBOX, &MultiGaugeDescEditor::OnProfileSelected, this, ID_PROFILE_LIST);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { saveNewProfile(); }, ID_SAVE_NEW);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { removeSelectedProfiles(); }, ID_REMOVE_SELECTED);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { saveProfileProperties(); }, ID_SAVE_PROPERTIES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { addSymbolLine(); }, ID_ADD_LINE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, ID_CLOSE);
    // A save that refused what was typed keeps the window with it.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             // A false result has two meanings: nothing is shown that could be saved, or the save
             // was refused. The second test separates them: without a shown profile there is no
             // enabled save button, and the window may close. After a successful save the button
             // is disabled, so OnClose() does not ask again.
             if (saveProfileProperties() || !hasUnsavedChanges())
                 Close();
         },
         ID_OK);
    Bind(wxEVT_CLOSE_WINDOW, &MultiGaugeDescEditor::OnClose, this);

    // Selecting an item from code raises no list event, so the profile is loaded by the explicit
    // call that follows.
    if (m_profileId == -1 && m_profileList->GetCount() > 0)
        m_profileList->SetSelection(0);
    loadWorkingProfile();

    // Bound after the first load, so that changes handled while the fields are being filled do not
    // enable the save button.
    Bind(wxEVT_CONTENT_CHANGED, &MultiGaugeDescEditor::OnContentChanged, this);
    Show();
}

// Without the visible column a hidden list is still created and filled, because
// getWorkingProfileId(), removal and renaming all read m_profileList without a null test.
// m_newNameField keeps its earlier value in that case, and saveNewProfile() checks it.
void MultiGaugeDescEditor::addProfileColumn(wxSizer* body)
{
    if (m_showProfileList)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* profilesBox = new wxStaticBoxSizer(wxVERTICAL, this, "Profiles");
        m_profileList = new wxListBox(profilesBox->GetStaticBox(), ID_PROFILE_LIST, wxDefaultPosition, wxDefaultSize, 0,
                                      nullptr, wxLB_SORT | wxLB_EXTENDED | wxLB_NEEDED_SB);
        // Room for a few names before its scroll bar is needed.
        m_profileList->SetMinSize(wxSize(160, 120));
        profilesBox->Add(m_profileList, 1, wxEXPAND | wxALL, 3);
        column->Add(profilesBox, 1, wxEXPAND | wxALL, 3);

        auto* newBox = new wxStaticBoxSizer(wxVERTICAL, this, "New profile");
        m_newNameField = new wxTextCtrl(newBox->GetStaticBox(), wxID_ANY, wxString());
        newBox->Add(m_newNameField, 0, wxEXPAND | wxALL, 3);
        m_saveNewButton = new wxButton(newBox->GetStaticBox(), ID_SAVE_NEW, "Save new");
        // A new profile takes its id from the database, so without an open one there is nothing to
        // offer.
        m_saveNewButton->Enable(m_db.IsOpen());
        newBox->Add(m_saveNewButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
        column->Add(newBox, 0, wxEXPAND | wxALL, 3);
        column->Add(new wxButton(this, ID_REMOVE_SELECTED, "Remove selected"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
        body->Add(column, 0, wxEXPAND | wxALL, 3);
    }
    else
    {
        m_profileList = new wxListBox(this, ID_PROFILE_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                      wxLB_SORT | wxLB_EXTENDED | wxLB_NEEDED_SB);
        m_profileList->Hide();
    }
    // The list is sorted, so an item's position says nothing about its profile. Each item carries
    // a record with its id instead, and the list box owns and deletes that record.
    for (const auto& entry : m_store->descriptors)
    {
        wxVariantHash record;
        record["name"] = wxVariant(entry.second.getName());
        record["id"] = wxVariant(static_cast<long>(entry.first));
        m_profileList->Append(entry.second.getName(), new wxVariantHashClientData(record));
    }
}

wxSizer* MultiGaugeDescEditor::createPropertiesBox()
{
    auto* propsBox = new wxStaticBoxSizer(wxVERTICAL, this, "Profile properties");
    wxStaticBox* props = propsBox->GetStaticBox();
    // Three columns filled row by row: the labels make the first row and the fields the second, so
    // both loops must keep the order name, minimum, maximum.
    auto* fields = new wxFlexGridSizer(3, 0, 0);
    for (const char* label : {"Name", "Minimum value", "Maximum value"})
        fields->Add(new wxStaticText(props, wxID_ANY, label), 0, wxALL, m_border);
    m_nameField = new wxTextCtrlNullEx(props, wxID_ANY, wxString(), kProfileNullText);
    m_minField = new wxTextCtrlNullEx(props, wxID_ANY, wxString(), kProfileNullText, wxDefaultPosition, wxDefaultSize,
                                      0, wxTextValidator(wxFILTER_NUMERIC));
    m_maxField = new wxTextCtrlNullEx(props, wxID_ANY, wxString(), kProfileNullText, wxDefaultPosition, wxDefaultSize,
                                      0, wxTextValidator(wxFILTER_NUMERIC));
    for (wxWindow* field : {static_cast<wxWindow*>(m_nameField), static_cast<wxWindow*>(m_minField),
                            static_cast<wxWindow*>(m_maxField)})
        fields->Add(field, 0, wxEXPAND | wxALL, m_border);
    propsBox->Add(fields, 0, wxEXPAND | wxALL, m_border);
    m_linesPanel = new wxPanel(props, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // The panel starts with an empty sizer, which clearLinesPanel() empties again but never
    // replaces. The header, rows and footer are put in by LoadProfileProps().
    m_linesPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    propsBox->Add(m_linesPanel, 1, wxEXPAND | wxALL, m_border);
    return propsBox;
}

MultiGaugeDescEditor::~MultiGaugeDescEditor()
{
    if (m_db.IsOpen())
        m_db.Close();
}

// The fixed profile id wins over any selection. Otherwise the topmost selected item counts: with
// positions 4 and 2 selected, the one at 2 is used. On false the output is left untouched.
bool MultiGaugeDescEditor::getWorkingProfileId(int& id) const
{
    if (m_profileId != -1)
    {
        id = m_profileId;
        return true;
    }
    wxArrayInt selected;
    m_profileList->GetSelections(selected);
    if (selected.empty())
        return false;
    // GetSelections() does not promise an order, so the positions are sorted before the first is
    // taken.
    std::sort(selected.begin(), selected.end());
    const auto* data = dynamic_cast<const wxVariantHashClientData*>(m_profileList->GetClientObject(selected[0]));
    if (data == nullptr)
        return false;
    const long found = profileEditorLong(data->GetData(), "id", -1);
    if (found == -1)
        return false;
    id = static_cast<int>(found);
    return true;
}

// Null when no profile is chosen or the store no longer has it. The object belongs to the store,
// so the pointer must not be kept past the erasure of that profile.
MultiSymbolGaugeDesc* MultiGaugeDescEditor::workingProfile() const
{
    int id = 0;
    if (!getWorkingProfileId(id) || !m_store->hasDescriptor(id))
        return nullptr;
    return m_store->getDescriptor(id);
}

void MultiGaugeDescEditor::loadWorkingProfile()
{
    if (MultiSymbolGaugeDesc* profile = workingProfile())
    {
        LoadProfileProps(profile);
        return;
    }
    // No lines of an earlier profile stay under the hidden fields.
    clearLinesPanel();
    showPropertyFields(false);
}

void MultiGaugeDescEditor::showPropertyFields(bool show)
{
    m_nameField->Show(show);
    m_minField->Show(show);
    m_maxField->Show(show);
    Layout();
}

// Resets all that refers to the controls of the shown profile, and must run before other lines are
// built. The save button dies with the panel's children, so its pointer is cleared first; from
// then on hasUnsavedChanges() is false.
void MultiGaugeDescEditor::clearLinesPanel()
{
    m_saveButton = nullptr;
    m_grid = nullptr;
    m_linesPanel->DestroyChildren();
    // The windows are already destroyed, so the sizer drops its items without deleting windows
    // itself.
    m_linesPanel->GetSizer()->Clear(false);
    m_lines.clear();
    m_buttons.clear();
    // Symbol lines start at grid row 2, so 1 means "no line yet", and the first line added to an
    // empty profile lands at 1 + 1 = 2.
    m_lastLineRow = 1;
}

// Rebuilds the form from the profile in memory, not from the database. The panel is hidden while
// its rows change and shown again once it has been laid out.
void MultiGaugeDescEditor::LoadProfileProps(MultiSymbolGaugeDesc* profile)
{
    Logger::logMessage(0, "LoadProfileProps name=%s", profile->getName());
    m_linesPanel->Hide();
    clearLinesPanel();

    m_nameField->setValue(profile->getName(), false);
    // Filling a field is not an edit. The changed mark must be off afterwards, since
    // saveProfileProperties() and readRange() take it as proof that the user typed something.
    m_nameField->clearChanged(true);
    m_grid = new wxGridBagSizer(0, 0);
    m_grid->AddGrowableCol(0);
    showPropertyFields(true);
    for (const auto& [field, key] :
         {std::pair<wxTextCtrlNullEx*, const char*>{m_minField, "min_value"}, {m_maxField, "max_value"}})
    {
        double value = 0.0;
        // Shown with three decimals in C notation, so a stored 1.23456 appears as 1.235.
        // readRange() makes up for this by keeping the stored value when the field is not touched.
        field->setValue(profileEditorRange(profile->properties, key, value) ? wxString::FromCDouble(value, 3)
                                                                             : wxString(),
                        false);
        field->clearChanged(true);
    }

    DescRowsForm::addHeader(m_linesPanel, m_grid, m_fields, m_border);

    // Three symbols take rows 2, 3 and 4, and addLineRow() leaves m_lastLineRow at 4 for later
    // additions.
    int row = 2;
    for (size_t i = 0; i < profile->symbols.GetCount(); ++i)
        addLineRow(profile->symbols[i], row++);

    m_saveButton = DescRowsForm::addFooter(m_linesPanel, m_grid, ID_ADD_LINE, "Add new symbol line",
                                           ID_SAVE_PROPERTIES, "Save profile properties", m_border);

    m_linesPanel->Layout();
    m_linesPanel->GetSizer()->SetSizeHints(m_linesPanel);
    m_linesPanel->Show();
    fitToContents();
}

// Creates the controls of one symbol line and records them under the line's id, which is how
// saving and deletion find them again.
void MultiGaugeDescEditor::addLineRow(const wxVariantHash& line, int row)
{
    const long lineId = profileEditorLong(line, "id", 0);
    GUIDescGUIItemArray& bindings = m_lines[lineId];
    bindings.clear();
    const int columns = static_cast<int>(m_fields.GetCount());
    for (int i = 0; i < columns; ++i)
    {
        const GUIDescField& field = m_fields[i];
        // A field that is not shown gets no binding, so its column is left out of later updates.
        // Its grid column is still counted, as i is used for the position.
        if (!field.shown)
            continue;
        const auto found = line.find(field.key);
        // A line without this key shows an empty value.
        const wxString value = found == line.end() ? wxString() : VariantToString(found->second);
        wxWindow* control = nullptr;
        int flags = wxALIGN_CENTER_VERTICAL | wxALL;
        if (field.type == FieldSymbolName)
        {
            auto* chooser = new SymbolChooserPanel(m_linesPanel, m_descManager);
            // The stored symbol is set without notifying, because it is not a choice made by the
            // user.
            chooser->setSymbol(value, false);
            control = chooser;
            flags |= wxEXPAND;
        }
        else
            control = new wxTextCtrlNullEx(m_linesPanel, wxID_ANY, value, kProfileNullText);
        m_grid->Add(control, wxGBPosition(row, i), wxDefaultSpan, flags, m_border);
        bindings.emplace_back(field.key, field.type, control);
    }
    wxBitmapButton* button =
        DescRowsForm::addDeleteButton(m_linesPanel, m_grid, row, columns, "Delete symbol", m_border);
    button->Bind(wxEVT_BUTTON, &MultiGaugeDescEditor::OnDeleteLine, this);
    // Clicks arrive with the button's id alone; this entry leads back to the line to delete.
    m_buttons[button->GetId()] = lineId;
    m_lastLineRow = row;
}

// Grows the window when its contents need more room but never shrinks it: with 500 by 400 needed,
// a window of 450 by 700 becomes 500 by 700. The needed size also becomes the minimum.
void MultiGaugeDescEditor::fitToContents()
{
    Layout();
    const wxSize needed = GetSizer()->ComputeFittingWindowSize(this);
    SetMinSize(needed);
    const wxSize now = GetSize();
    if (now.x < needed.x || now.y < needed.y)
        SetSize(wxSize(std::max(now.x, needed.x), std::max(now.y, needed.y)));
    Layout();
}

// To be called after a row was added or removed. The grid is laid out before the panel that holds
// it, and the frame comes last, since each size depends on the one inside it.
void MultiGaugeDescEditor::relayoutLines()
{
    if (m_grid)
        m_grid->Layout();
    m_linesPanel->Layout();
    m_linesPanel->GetSizer()->SetSizeHints(m_linesPanel);
    m_linesPanel->Refresh();
    fitToContents();
}

// An editor opened without a gauge is allowed, and then there is nobody to tell.
void MultiGaugeDescEditor::tellGauge()
{
    if (m_gauge != nullptr && m_gaugeWindow)
        m_gauge->descriptorChanged();
}

// Clearing the selection leaves the form as it is, unlike loadWorkingProfile(), which would empty
// it.
void MultiGaugeDescEditor::OnProfileSelected(wxCommandEvent&)
{
    int id = 0;
    if (!getWorkingProfileId(id))
        return;
    loadWorkingProfile();
}

void MultiGaugeDescEditor::saveNewProfile()
{
    if (m_newNameField == nullptr || !m_db.IsOpen())
        return;
    const wxString name = m_newNameField->GetValue();
    if (name.empty())
        return;
    // Names are compared with the profiles in the store, and a name in use ends here before
    // anything is written.
    if (m_store->hasDescriptorByName(name))
    {
        wxMessageBox("This name is engaged.\nPlease choose an other one.", "Warning", wxOK, this);
        return;
    }
    const wxString sql = "insert into profiles (name) values (?);";
    // The database hands out the id, so the row is inserted first and the store entry and list
    // item are then made with that id. The new profile is neither selected nor loaded.
    const int id = static_cast<int>(DescRowsForm::insertNamed(m_db, sql, name));
    m_store->descriptors.insert_or_assign(id, MultiSymbolGaugeDesc(id, name));
    wxVariantHash record;
    record["name"] = wxVariant(name);
    record["id"] = wxVariant(static_cast<long>(id));
    m_profileList->Append(name, new wxVariantHashClientData(record));
}

void MultiGaugeDescEditor::removeSelectedProfiles()
{
    wxArrayInt selected;
    m_profileList->GetSelections(selected);
    if (selected.empty())
        return;
    const wxString question = wxString::Format("Do you really want to delete the %i selected profile(s)?",
                                               static_cast<int>(selected.size()));
    if (wxMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;

    std::sort(selected.begin(), selected.end());
    std::vector<std::pair<int, int>> removed;
    // Collected from the highest position down, because deleting an item shifts those after it.
    // With 1 and 3 selected, 3 is deleted first and 1 is still right. Items without a known
    // profile are passed over.
    for (auto position = selected.rbegin(); position != selected.rend(); ++position)
    {
        const auto* data = dynamic_cast<const wxVariantHashClientData*>(m_profileList->GetClientObject(*position));
        const long id = data ? profileEditorLong(data->GetData(), "id", -1) : -1;
        if (id != -1 && m_store->hasDescriptor(static_cast<int>(id)))
            removed.emplace_back(*position, static_cast<int>(id));
    }
    {
        // One transaction covers both tables for all chosen profiles, so a profile does not go
        // without its symbol lines. Only after the commit are the store and the list changed.
        SQLiteTransaction transaction(m_db);
        for (const auto& entry : removed)
            for (const wxString& sql : {wxString::Format("delete from profiles where id=%i;", entry.second),
                                        wxString::Format("delete from symbols where profile_id=%i;", entry.second)})
                wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] { return m_db.ExecuteUpdate(sql); });
        transaction.commit();
    }
    for (const auto& entry : removed)
    {
        m_store->descriptors.erase(entry.second);
        m_profileList->Delete(entry.first);
    }

    // Falls back to the first remaining profile. With an empty list nothing is selected, and
    // loadWorkingProfile() hides the fields.
    m_profileList->SetSelection(wxNOT_FOUND);
    if (m_profileList->GetCount() > 0)
        m_profileList->SetSelection(0);
    clearLinesPanel();
    loadWorkingProfile();
}

// The line is inserted at once with the symbol rpm instead of waiting for a save, because its
// controls are kept under a database id and later updates and deletion need that id.
void MultiGaugeDescEditor::addSymbolLine()
{
    int id = 0;
    MultiSymbolGaugeDesc* profile = workingProfile();
    if (profile == nullptr || m_grid == nullptr || !getWorkingProfileId(id))
        return;
    const wxString sql = wxString::Format("insert into symbols (profile_id,symbol_name) values(%i,'rpm');", id);
    const long lineId = wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] {
        m_db.ExecuteUpdate(sql);
        // The row id must be read right after the insert on the same connection, since the next
        // insert replaces it.
        return static_cast<long>(m_db.GetLastRowId().GetValue());
    });
    // The copy in memory repeats the three values just inserted, so the store matches the table
    // without a reload.
    wxVariantHash line;
    line["id"] = wxVariant(lineId);
    line["profile_id"] = wxVariant(static_cast<long>(id));
    line["symbol_name"] = wxVariant(wxS("rpm"));
    profile->symbols.Add(line);

    // The new row goes under the last one: after lines in rows 2 to 4 it is put in row 5.
    addLineRow(line, m_lastLineRow + 1);
    relayoutLines();
    tellGauge();
}

void MultiGaugeDescEditor::OnDeleteLine(wxCommandEvent& event)
{
    deleteSymbolLine(event.GetId());
}

// Goes from the button id to the line id and from there to the record in the profile. If any step
// finds nothing, the method ends without touching the database.
void MultiGaugeDescEditor::deleteSymbolLine(int buttonId)
{
    DeleteButtonRows::Buttons::iterator button;
    DeleteButtonRows::Rows::iterator line;
    if (!DeleteButtonRows::find(m_buttons, m_lines, buttonId, button, line))
        return;
    const long lineId = button->second;
    MultiSymbolGaugeDesc* profile = workingProfile();
    if (profile == nullptr)
        return;
    // All records with this id are gathered, and they are removed from the back so that the
    // earlier indexes stay right.
    std::vector<size_t> matches;
    for (size_t i = 0; i < profile->symbols.GetCount(); ++i)
        if (profileEditorLong(profile->symbols[i], "id", -1) == lineId)
            matches.push_back(i);
    if (matches.empty())
        return;

    const wxString sql = wxString::Format("delete from symbols where id=%i;", static_cast<int>(lineId));
    wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] { return m_db.ExecuteUpdate(sql); });
    for (auto match = matches.rbegin(); match != matches.rend(); ++match)
        profile->symbols.RemoveAt(*match);

    if (line->second.empty())
        return;
    // The maps, the grid and the last row number are handed over together because they must keep
    // describing the same rows; the next added line is placed by m_lastLineRow.
    DeleteButtonRows::remove(m_grid, this, m_linesPanel, m_lines, line, m_buttons, button, m_lastLineRow);

    relayoutLines();
    tellGauge();
}

// Collects the edited cells of each line without changing any data. The items are pointers into
// m_lines, so the result must be used before a line is added, removed or reloaded.
std::vector<MultiGaugeDescEditor::LineChange> MultiGaugeDescEditor::editedLines()
{
    std::vector<LineChange> changes;
    for (auto& [lineId, bindings] : m_lines)
    {
        LineChange change{lineId, {}, {}};
        for (GUIDescGUIItem& item : bindings)
        {
            if (!DescRowsForm::cellEdited(item))
                continue;
            change.columns.emplace_back(item.key, item.getValue(wxVariant()));
            change.items.push_back(&item);
        }
        // The statement is built here for the log, for unedited lines as well; writeProfile()
        // builds its own from the same columns.
        const wxString sql = DescRowsForm::updateSql("symbols", change.columns, lineId);
        Logger::logMessage(0, "isChangedState = %i, qs=%s", change.columns.empty() ? 0 : 1, sql);
        if (!change.columns.empty())
            changes.push_back(std::move(change));
    }
    return changes;
}

// Stored with six decimals, as "%f" prints them; null for a field left empty. A field the
// user left alone keeps the stored value: it shows only three decimals of it.
void MultiGaugeDescEditor::readRange(const MultiSymbolGaugeDesc& profile, wxVariant (&range)[2]) const
{
    wxTextCtrlNullEx* rangeFields[2] = {m_minField, m_maxField};
    const char* rangeKeys[2] = {"min_value", "max_value"};
    for (int i = 0; i < 2; ++i)
    {
        double stored = 0.0;
        if (!rangeFields[i]->m_changed)
        {
            if (profileEditorRange(profile.properties, rangeKeys[i], stored))
                range[i] = wxVariant(stored);
            continue;
        }
        // range[i] is still a null variant at this point, and an emptied field leaves it so; it is
        // then stored as null.
        if (rangeFields[i]->isNull())
            continue;
        // Printing and reading back rounds the number to six decimals, so 12.3456789 is kept as
        // 12.345679. Typed text that starts with no number becomes 0, not null.
        wxString::FromCDouble(profileEditorLeadingNumber(rangeFields[i]->GetValue()), 6).ToCDouble(&stored);
        range[i] = wxVariant(stored);
    }
}

// Line updates and the profile's own row share one transaction, so a failure part way does not
// leave just some of them committed. Memory is not touched here; the caller updates it after the
// return.
void MultiGaugeDescEditor::writeProfile(const std::vector<LineChange>& changes, const wxVariant (&range)[2],
                                        const wxString& name, const wxString& profileSql)
{
    SQLiteTransaction transaction(m_db);
    for (const LineChange& change : changes)
    {
        DescRowsForm::runUpdate(m_db, DescRowsForm::updateSql("symbols", change.columns, change.lineId),
                                change.columns);
    }
    wxSQLite3ExceptionEx::Guard(&m_db, profileSql, [&] {
        wxSQLite3Statement update = m_db.PrepareStatement(profileSql);
        // SQL parameters count from 1: range[0] goes to the first, min_value, range[1] to the
        // second, max_value, and the name to the third. The order must match the column order in
        // profileSql.
        for (int i = 0; i < 2; ++i)
        {
            if (range[i].IsNull())
                update.BindNull(i + 1);
            else
                update.Bind(i + 1, range[i].GetDouble());
        }
        update.Bind(3, name);
        return update.ExecuteUpdate();
    });
    transaction.commit();
}

// A sorted list places an item when it is added, so the renamed one is deleted and appended anew.
// With nothing selected, as can happen with a fixed profile id, the list stays as it is.
void MultiGaugeDescEditor::reshowRenamedProfile(const wxString& name)
{
    wxArrayInt selected;
    m_profileList->GetSelections(selected);
    if (!selected.empty())
    {
        std::sort(selected.begin(), selected.end());
        // Put back in its sorted place, still selected.
        const int position = selected[0];
        // The record is copied before the deletion, since the list box deletes the client data
        // along with the item.
        wxVariantHash record;
        if (const auto* data = dynamic_cast<const wxVariantHashClientData*>(m_profileList->GetClientObject(position)))
            record = data->GetData();
        record["name"] = wxVariant(name);
        m_profileList->Delete(position);
        const int placed = m_profileList->Append(name, new wxVariantHashClientData(record));
        m_profileList->SetSelection(placed);
    }
}

// Gathers the edits, writes them to the database, then brings the store, the list and the marks
// into line, and tells the gauge last so that it finds the new values. False means that nothing
// was written.
bool MultiGaugeDescEditor::saveProfileProperties()
{
    int id = 0;
    MultiSymbolGaugeDesc* profile = workingProfile();
    if (profile == nullptr || !getWorkingProfileId(id) || m_saveButton == nullptr)
    {
        Logger::logMessage(0, "MultiGaugeDescEditor::saveProfileProperties() no stored profile is shown");
        return false;
    }
    // An emptied name field shows its null text, which is no name.
    if (m_nameField->m_changed && m_nameField->isNull())
    {
        wxMessageBox("The profile needs a name.\nNothing has been saved.", "Warning", wxOK | wxICON_WARNING, this);
        return false;
    }

    // All input is read before the first write. From here to the end of the method no row may be
    // rebuilt, as changes points at the controls' items.
    const std::vector<LineChange> changes = editedLines();

    wxVariant range[2];
    readRange(*profile, range);
    const wxString name = m_nameField->m_changed ? m_nameField->GetValue() : profile->getName();
    const wxString profileSql = wxString::Format("update profiles set min_value=?, max_value=?, name=? where id=%i;", id);
    Logger::logMessage(0, "qs=%s", profileSql);

    writeProfile(changes, range, name, profileSql);

    for (const LineChange& change : changes)
    {
        // getSymbol() may return the profile's shared emptySymbol; writing to that would make one
        // line's values show up as the empty record, so it is left out.
        wxVariantHash& record = profile->getSymbol(static_cast<int>(change.lineId));
        if (&record != &profile->emptySymbol)
            for (const auto& column : change.columns)
                record[column.first] = column.second;
        for (GUIDescGUIItem* item : change.items)
            item->validate();
    }
    profile->setProperty("min_value", range[0]);
    profile->setProperty("max_value", range[1]);
    profile->setProperty("name", wxVariant(name));
    // This test has to come before clearChanged() below, which resets the mark it reads.
    if (m_nameField->m_changed)
        reshowRenamedProfile(name);
    m_nameField->clearChanged(true);
    m_minField->clearChanged(true);
    m_maxField->clearChanged(true);
    // Disabling the button is what marks the profile as saved; closing the window then asks
    // nothing.
    m_saveButton->Disable();
    tellGauge();
    return true;
}

// No button means no loaded profile, and so nothing that could be lost.
bool MultiGaugeDescEditor::hasUnsavedChanges() const
{
    return m_saveButton != nullptr && m_saveButton->IsEnabled();
}

// Change events rise here from the controls in the form, so one handler covers the profile fields
// and all line cells. The event is skipped so that others may handle it too.
void MultiGaugeDescEditor::OnContentChanged(wxCommandEvent& event)
{
    event.Skip();
    if (m_saveButton)
        m_saveButton->Enable();
}

// The tests run from left to right. Answering No stops at the second one and closes without
// saving. Otherwise a save is tried, even for a close that cannot be vetoed, and the window stays
// only if the save failed, edits remain and a veto is allowed.
void MultiGaugeDescEditor::OnClose(wxCloseEvent& event)
{
    if (hasUnsavedChanges() &&
        wxMessageBox("Do you want to save the changes?", "Warning", wxYES_NO | wxICON_QUESTION, this) != wxNO &&
        !saveProfileProperties() && hasUnsavedChanges() && event.CanVeto())
    {
        // The save refused what was typed: the window stays with it.
        event.Veto();
        return;
    }
    if (m_gauge != nullptr && m_gaugeWindow)
        m_gauge->SetFocus();
    // The default handler destroys the frame, so without this the window would stay open.
    event.Skip();
}
