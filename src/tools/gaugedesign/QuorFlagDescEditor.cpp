/*
 * Edits named flags and the states that belong to them, in an SQLite file and in the store that
 * holds them in memory. Selecting a flag in the list rebuilds a grid with one row for each state.
 * Adding or deleting takes effect at once, while typed cells wait for the save button or the
 * question on closing. Each change goes to the database first and to the store afterwards. State
 * operations work on m_shownFlag, the flag the grid was built for, and not on the list selection.
 * createControls has to succeed first, since it opens the database and creates the controls the
 * other methods use.
 */
#include "tools/gaugedesign/QuorFlagDescEditor.h"

#include "tools/gaugedesign/DeleteButtonRows.h"
#include "tools/gaugedesign/DescRowsForm.h"

#include "toolkit/bitmapcanvas/ColorSetupPanel.h"
#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"
#include "foundation/sqlite/SQLiteTransaction.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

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
#include <utility>
#include <vector>

namespace
{
// Shown in a cell that holds no value, and recognised again on saving, so both uses must share
// this text.
const wxString kFlagNullText = wxS("NULL");

// Missing, null and unconvertible properties all give 0, so a caller cannot tell them from a
// stored 0.
long flagEditorLong(const wxVariantHash& properties, const wxString& key)
{
    const auto found = properties.find(key);
    long value = 0;
    if (found == properties.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}

// A state value as the store reads the column: a whole number, 0 for none.
long flagEditorStateKey(const wxVariant& value)
{
    long key = 0;
    if (value.IsNull() || !value.Convert(&key))
        return 0;
    return key;
}

wxString flagEditorCellText(const GUIDescGUIItem& item)
{
    // A control without this interface yields empty text, which the check below takes as nothing
    // left unread.
    const auto* validator = dynamic_cast<const ControlColorContentValidator*>(item.control);
    return validator ? validator->getControlValue() : wxString();
}

// A cell left with text that its column cannot read would be stored as no value.
bool flagEditorCellUnreadable(const GUIDescGUIItem& item, const wxVariant& value)
{
    const wxString text = flagEditorCellText(item);
    if (text.empty() || text == kFlagNullText)
        return false;
    // There is text in the cell but no value came out of it, so saving would silently turn the
    // entry into a null.
    if (value.IsNull())
        return true;
    // A colour can be present in the variant and still be invalid, so it needs a test of its own.
    return value.GetType() == wxS("wxColour") && !wxColourFromVariant(value).IsOk();
}

bool flagEditorIsSharedState(const QuorFlagStateDesc* state)
{
    // Compares addresses, not contents: the question is whether this is one of the two common
    // objects, not whether it looks like one.
    return state == QuorFlagStateDesc::getDefaultState() || state == QuorFlagStateDesc::getNotAvailableState();
}
} // namespace

QuorFlagDescEditor::QuorFlagDescEditor(wxWindow* parent, QuorFlagDescManager* store)
    : wxFrame(parent, wxID_ANY, "QuorFlagDescEditor")
    , m_store(store)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    // The order of the fields is the order of the grid columns. Each key serves both as the
    // property name in the store and as the column name in the states table, so it cannot be
    // changed on one side alone.
    m_fields.Add(GUIDescField("value", FieldNumber, true, false, "Value"));
    m_fields.Add(GUIDescField("text", FieldText, true, false, "Text"));
    m_fields.Add(GUIDescField("fgcolor", FieldColour, true, false, "Text color"));
    m_fields.Add(GUIDescField("bgcolor", FieldColour, true, false, "Background color"));
    // Bound before createControls, because that method closes the window itself when there is
    // nothing to edit. The frame's destruction is deferred, so the constructor can still finish;
    // the window is just not shown.
    Bind(wxEVT_CLOSE_WINDOW, &QuorFlagDescEditor::OnClose, this);
    if (createControls())
        Show();
}

QuorFlagDescEditor::~QuorFlagDescEditor()
{
    // The database was never opened if createControls gave up early.
    if (m_db.IsOpen())
        m_db.Close();
}

bool QuorFlagDescEditor::createControls()
{
    // Without the store's file there is nowhere to write: the edits would be lost unseen.
    if (m_store == nullptr || m_store->getDescriptors().empty() || m_store->filePath.empty())
    {
        wxMessageBox("Not found any descriptor!\nYou should open a log or quorcfg, or connect an ECU.",
                     "QuorFlag descriptor editor warning", wxOK | wxICON_INFORMATION, this);
        Close(false);
        return false;
    }
    wxSQLite3ExceptionEx::Guard(&m_db, "open " + m_store->filePath, [this] {
        m_db.Open(m_store->filePath, wxString(), WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
    });

    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* flagsBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Flags");
    wxStaticBox* flags = flagsBox->GetStaticBox();
    // The list sorts its entries, so a position in it says nothing about the order in the store;
    // names are read back from the list instead. Several flags can be selected at once for
    // removal.
    m_flagList = new wxListBox(flags, ID_FLAG_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_SORT | wxLB_EXTENDED | wxLB_NEEDED_SB);
    for (const auto& entry : m_store->getDescriptors())
        m_flagList->Append(entry.first);
    flagsBox->Add(m_flagList, 1, wxEXPAND | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* newBox = new wxStaticBoxSizer(wxVERTICAL, flags, "New flag");
    m_newFlagField = new wxTextCtrl(newBox->GetStaticBox(), wxID_ANY, wxString());
    newBox->Add(m_newFlagField, 0, wxEXPAND | wxALL, 3);
    newBox->Add(new wxButton(newBox->GetStaticBox(), ID_APPEND, "Append"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    column->Add(newBox, 0, wxEXPAND | wxALL, 2);

    auto* editBox = new wxStaticBoxSizer(wxVERTICAL, flags, "Edit name");
    m_nameField = new wxTextCtrlNullEx(editBox->GetStaticBox(), wxID_ANY, wxString(), kFlagNullText);
    m_nameField->Disable();
    editBox->Add(m_nameField, 0, wxEXPAND | wxALL, 3);
    m_setButton = new wxButton(editBox->GetStaticBox(), ID_SET, "Set");
    m_setButton->Disable();
    editBox->Add(m_setButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    column->Add(editBox, 0, wxEXPAND | wxALL, 2);

    column->Add(new wxButton(flags, ID_REMOVE, "Remove"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    flagsBox->Add(column, 0, wxEXPAND);
    top->Add(flagsBox, 0, wxEXPAND | wxALL, 5);

    auto* statesBox = new wxStaticBoxSizer(wxVERTICAL, this, "States of the flags");
    m_statesPanel = new wxPanel(statesBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxNO_BORDER);
    m_statesPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    statesBox->Add(m_statesPanel, 1, wxEXPAND | wxALL, 5);
    top->Add(statesBox, 1, wxEXPAND | wxALL, 5);

    SetSizer(top);
    top->SetSizeHints(this);

    // Listbox and button events travel up from the nested boxes to the frame, where the ids tell
    // them apart.
    Bind(wxEVT_LISTBOX, &QuorFlagDescEditor::OnFlagSelected, this, ID_FLAG_LIST);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { removeFlags(); }, ID_REMOVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { appendFlag(); }, ID_APPEND);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { addState(); }, ID_ADD_STATE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { saveStates(); }, ID_SAVE_STATES);

    // The check at the top guarantees at least one flag, so entry 0 exists. Setting the selection
    // from code sends no event, which is why the states are shown by a direct call.
    m_flagList->SetSelection(0);
    showFlagStates(m_flagList->GetString(0), true);
    // Bound last, so that filling in the first flag cannot reach the handler and count as an edit.
    Bind(wxEVT_CONTENT_CHANGED, &QuorFlagDescEditor::OnContentChanged, this);
    return true;
}

bool QuorFlagDescEditor::showFlagStates(const wxString& name, bool skipIfShown)
{
    // m_hasShownFlag tells the state before the first call from a name that is really on show.
    // Skipping keeps the grid, and with it the cells already typed in.
    if (skipIfShown && m_hasShownFlag && m_shownFlag == name)
        return false;

    m_statesPanel->DestroyChildren();
    m_grid = nullptr;
    // The old button went with the panel's children. While this is null, a content event raised by
    // the rebuilding below enables nothing.
    m_saveButton = nullptr;

    m_nameField->setValue(name, true);
    m_nameField->clearChanged(true);
    m_shownFlag = name;
    m_hasShownFlag = true;

    wxSizer* panelSizer = m_statesPanel->GetSizer();
    panelSizer->Clear(false);
    m_grid = new wxGridBagSizer(0, 0);
    // Holds back repainting while the rows are created one by one; the matching Thaw comes after
    // the final layout.
    m_statesPanel->Freeze();

    DescRowsForm::addHeader(m_statesPanel, m_grid, m_fields, m_border);

    // The old bindings point to controls that were destroyed above, so they must go before new
    // rows are added.
    m_rows.clear();
    m_buttons.clear();
    // States start at row 2, so 1 means there is none yet and the first one added to an empty flag
    // lands in row 2.
    m_lastStateRow = 1;
    // A name the store has no flag of (the list emptied) shows no states.
    if (m_store->editDescriptors().count(name) != 0)
    {
        QuorFlagStateDescHash& states = *m_store->getFlagStates(name);
        // The rows are to follow the state values whatever order the container has: keys 10, 2 and
        // 5 become rows 2, 3 and 4 as 2, 5 and 10.
        std::vector<long> values;
        for (const auto& entry : states)
            values.push_back(entry.first);
        std::sort(values.begin(), values.end());
        int row = 2;
        for (long value : values)
            addStateRow(states[value], row++);
    }

    m_saveButton = DescRowsForm::addFooter(m_statesPanel, m_grid, ID_ADD_STATE, "Add new state", ID_SAVE_STATES,
                                           "Save states properties", m_border);

    fitStates();
    m_statesPanel->Thaw();
    return true;
}

// Builds the cells of one state and records which field and control belong together, so that
// saveStates can read them later. The state is taken by reference and its colours are resolved in
// place, so callers pass the store's own entry.
void QuorFlagDescEditor::addStateRow(QuorFlagStateDesc& state, int row)
{
    const long stateId = flagEditorLong(state.properties, "id");
    state.resolveColours();
    GUIDescGUIItemArray& bindings = m_rows[stateId];
    // Adding a row again for the same state id must not leave bindings to earlier controls in
    // front of the new ones.
    bindings.clear();
    const int columns = static_cast<int>(m_fields.GetCount());
    for (int i = 0; i < columns; ++i)
    {
        const GUIDescField& field = m_fields[i];
        if (!field.shown)
            continue;
        const auto found = state.properties.find(field.key);
        // A property that is missing is treated like one that is null.
        const wxVariant value = found == state.properties.end() ? wxVariant() : found->second;
        wxWindow* control = nullptr;
        switch (field.type)
        {
        case FieldColour:
            control = new ColorSetupPanel(m_statesPanel, wxColourFromVariant(value), 4);
            break;
        // Numbers use the same control as text, with a validator that limits what can be typed.
        case FieldNumber:
            control = new wxTextCtrlNullEx(m_statesPanel, wxID_ANY, VariantToString(value), kFlagNullText,
                                           wxDefaultPosition, wxDefaultSize, 0, wxTextValidator(wxFILTER_NUMERIC));
            break;
        default:
            control = new wxTextCtrlNullEx(m_statesPanel, wxID_ANY, VariantToString(value), kFlagNullText);
            break;
        }
        m_grid->Add(control, wxGBPosition(row, i), wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALL, m_border);
        bindings.emplace_back(field.key, field.type, control);
    }
    wxBitmapButton* button =
        DescRowsForm::addDeleteButton(m_statesPanel, m_grid, row, columns, "Delete state", m_border);
    button->Bind(wxEVT_BUTTON, &QuorFlagDescEditor::OnDeleteState, this);
    // Deleting starts from a button id, and this map leads from it to the state. The id stays
    // valid when the state's value is edited.
    m_buttons[button->GetId()] = stateId;
    m_lastStateRow = row;
}

void QuorFlagDescEditor::OnFlagSelected(wxCommandEvent& event)
{
    const int index = event.GetInt();
    // An event without a valid entry is ignored and leaves the grid as it is.
    if (index < 0 || index >= static_cast<int>(m_flagList->GetCount()))
        return;
    showFlagStates(m_flagList->GetString(index), true);
}

// An empty name is ignored and one that the store already has is refused, since names are the keys
// there. The new flag is added to the list without being selected, so the grid keeps showing the
// previous one.
void QuorFlagDescEditor::appendFlag()
{
    const wxString name = m_newFlagField->GetValue();
    if (name.empty())
        return;
    QuorFlagDescHash& flags = m_store->editDescriptors();
    if (flags.count(name) != 0)
    {
        wxMessageBox("This name is engaged.\nPlease choose an other one.", "Warning", wxOK, this);
        return;
    }
    const wxString sql = "insert into flags (name) values (?);";
    // The insert comes first because the entry in memory needs the id it returns. If it throws,
    // store and list are unchanged.
    const long id = DescRowsForm::insertNamed(m_db, sql, name);
    QuorFlagDesc desc;
    desc.properties["id"] = wxVariant(id);
    desc.properties["name"] = wxVariant(name);
    desc.properties["autosize"] = wxVariant(0L);
    flags[name] = desc;
    m_flagList->Append(name);
}

// Deletes the selected flags in three stages: names and positions are collected, the database is
// changed in one transaction, and only after the commit do store and list follow.
void QuorFlagDescEditor::removeFlags()
{
    wxArrayInt selected;
    m_flagList->GetSelections(selected);
    if (selected.empty())
        return;
    const wxString question =
        wxString::Format("Do you really want to delete the %i selected flag(s)?", static_cast<int>(selected.size()));
    if (wxMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;

    // From the bottom up, so that the positions still to come stay where they were.
    std::sort(selected.begin(), selected.end());
    // Names are copied now because the list is the only link from a position to a flag, and its
    // entries are deleted later. A name the store does not have is left out.
    std::vector<std::pair<int, wxString>> removed;
    QuorFlagDescHash& flags = m_store->editDescriptors();
    // With 1 and 3 selected, deleting 1 first would move the other entry to 2. Taking 3 first
    // leaves 1 where it was, and the collected order is kept for the deletion below.
    for (auto position = selected.rbegin(); position != selected.rend(); ++position)
    {
        const wxString name = m_flagList->GetString(*position);
        if (flags.count(name) != 0)
            removed.emplace_back(*position, name);
    }
    {
        SQLiteTransaction transaction(m_db);
        for (const auto& entry : removed)
        {
            // The name is bound as a parameter, so quotes in it cannot break the statement.
            const wxString lookup = "select id from flags where name=?;";
            const int id = wxSQLite3ExceptionEx::Guard(&m_db, lookup, [&] {
                wxSQLite3Statement query = m_db.PrepareStatement(lookup);
                query.Bind(1, entry.second);
                return query.ExecuteScalar();
            });
            // Without a usable id there is nothing to delete in the database, but the name still
            // leaves the store and the list.
            if (id <= 0)
                continue;
            // States refer to their flag by flag_id, so they are deleted in the same transaction
            // and none is left without its flag.
            for (const wxString& sql : {wxString::Format("delete from flags where id=%i;", id),
                                        wxString::Format("delete from states where flag_id=%i;", id)})
                wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] { return m_db.ExecuteUpdate(sql); });
        }
        transaction.commit();
    }
    for (const auto& entry : removed)
    {
        flags.erase(entry.second);
        m_flagList->Delete(entry.first);
    }

    // In a list with multiple selection, selecting an entry does not clear the others, so
    // everything is deselected first.
    m_flagList->SetSelection(wxNOT_FOUND);
    if (m_flagList->GetCount() > 0)
        m_flagList->SetSelection(0);
    wxArrayInt now;
    m_flagList->GetSelections(now);
    // An emptied list passes an empty name and gives a grid without states. If the first remaining
    // flag is the one on show, its grid stays untouched.
    showFlagStates(now.empty() ? wxString() : m_flagList->GetString(now[0]), true);
}

void QuorFlagDescEditor::addState()
{
    // The flag whose states the grid shows: the first selected entry may be another one.
    QuorFlagDescHash& flags = m_store->editDescriptors();
    if (!m_hasShownFlag || flags.count(m_shownFlag) == 0 || m_grid == nullptr)
        return;
    QuorFlagDesc* desc = m_store->getFlagDesc(m_shownFlag);
    const long flagId = flagEditorLong(desc->properties, "id");

    // The new value is one above the highest stored for this flag: with 1, 2 and 4 present it
    // becomes 5. Gaps are not filled.
    const wxString maxSql = wxString::Format("select max(value) from states where flag_id=%i;", static_cast<int>(flagId));
    const int highest = wxSQLite3ExceptionEx::Guard(&m_db, maxSql, [&] { return m_db.ExecuteScalar(maxSql); });
    const long value = static_cast<long>(highest) + 1;
    const wxString insertSql = wxString::Format("insert into states (flag_id,value) values(%i,%i);",
                                                static_cast<int>(flagId), static_cast<int>(value));
    // Insert and id query run back to back on the same connection, so the last row id belongs to
    // this state.
    const long stateId = wxSQLite3ExceptionEx::Guard(&m_db, insertSql, [&] {
        m_db.ExecuteUpdate(insertSql);
        return static_cast<long>(m_db.GetLastRowId().GetValue());
    });

    QuorFlagStateDesc state;
    state.properties["id"] = wxVariant(stateId);
    state.properties["flag_id"] = wxVariant(flagId);
    state.properties["bgcolor"] = wxColourToVariant(wxColour(0, 0, 0, wxALPHA_OPAQUE));
    state.properties["fgcolor"] = wxColourToVariant(wxColour(0, 0, 0, wxALPHA_OPAQUE));
    state.setValue(value);
    desc->states[value] = state;

    // The row is built from the store's copy and not from the local one, because the colours are
    // resolved in the object passed in. The rest of the grid is not rebuilt, so unsaved cells in
    // other rows survive.
    addStateRow(desc->states[value], m_lastStateRow + 1);
    relayoutStates();
}

void QuorFlagDescEditor::OnDeleteState(wxCommandEvent& event)
{
    deleteState(event.GetId());
}

// Leads from the button to the state id, and from there to the store entry. An unknown button, a
// flag that has gone or a state no longer in the store ends the method with nothing deleted.
void QuorFlagDescEditor::deleteState(int buttonId)
{
    DeleteButtonRows::Buttons::iterator button;
    DeleteButtonRows::Rows::iterator row;
    if (!DeleteButtonRows::find(m_buttons, m_rows, buttonId, button, row))
        return;
    const long stateId = button->second;
    QuorFlagDescHash& flags = m_store->editDescriptors();
    if (!m_hasShownFlag || flags.count(m_shownFlag) == 0)
        return;
    QuorFlagStateDescHash& states = *m_store->getFlagStates(m_shownFlag);
    // The states are keyed by value while the button knows only the id, so the entries are
    // searched one by one.
    auto state = states.begin();
    while (state != states.end() && flagEditorLong(state->second.properties, "id") != stateId)
        ++state;
    if (state == states.end())
        return;

    const wxString sql = wxString::Format("delete from states where id=%i;", static_cast<int>(stateId));
    // If the database refuses, the exception leaves before the store and the grid are touched.
    wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] { return m_db.ExecuteUpdate(sql); });
    states.erase(state->first);

    // Uses the iterators obtained by find above, so nothing between the two calls may alter m_rows
    // or m_buttons.
    DeleteButtonRows::remove(m_grid, this, m_statesPanel, m_rows, row, m_buttons, button, m_lastStateRow);
    relayoutStates();
}

// Works from the inside out: the panel settles its minimum size first, and the frame then takes
// its own from it.
void QuorFlagDescEditor::fitStates()
{
    m_statesPanel->Layout();
    m_statesPanel->GetSizer()->SetSizeHints(m_statesPanel);
    Layout();
    GetSizer()->SetSizeHints(this);
}

// For changes to an existing grid; the grid is laid out before the panel and frame around it are
// fitted.
void QuorFlagDescEditor::relayoutStates()
{
    if (m_grid)
        m_grid->Layout();
    fitStates();
    m_statesPanel->Refresh();
}

// Checks the values as they would stand after saving, with the edited ones given by state id.
// Swapping 1 and 2 passes, since each value is still used once; changing 1 to 2 alone counts 2
// twice, warns the user and returns false.
bool QuorFlagDescEditor::valuesStayApart(const std::map<long, long>& newValues)
{
    if (m_store->editDescriptors().count(m_shownFlag) == 0)
        return true;
    std::map<long, int> uses;
    for (const auto& entry : *m_store->getFlagStates(m_shownFlag))
    {
        const long stateId = flagEditorLong(entry.second.properties, "id");
        const auto changed = newValues.find(stateId);
        const long value = changed == newValues.end() ? entry.second.getValue() : changed->second;
        if (++uses[value] > 1)
        {
            wxMessageBox(wxString::Format("The value %ld is taken by another state of this flag.\n"
                                          "Nothing has been saved.",
                                          value),
                         "Warning", wxOK | wxICON_WARNING, this);
            return false;
        }
    }
    return true;
}

// Collects and checks all edited cells, writes them in one transaction and then brings the store
// up to date. False means a cell or a value was refused and nothing was written; with no edits it
// returns true. Database exceptions pass to the caller and leave the store as it was.
bool QuorFlagDescEditor::saveStates()
{
    // Gathers what one state needs: the columns for the update, and the cells to validate once it
    // is committed. The cell pointers lead into m_rows, which therefore must not change until the
    // method ends.
    struct StateChange
    {
        long stateId;
        DescRowsForm::Columns columns;
        std::vector<GUIDescGUIItem*> items;
    };
    std::vector<StateChange> changes;
    std::map<long, long> newValues;
    for (auto& [stateId, bindings] : m_rows)
    {
        StateChange change{stateId, {}, {}};
        for (GUIDescGUIItem& item : bindings)
        {
            // Untouched cells are left out, so the update names only the columns that were edited.
            if (!DescRowsForm::cellEdited(item))
                continue;
            const wxVariant value = item.getValue(wxVariant());
            if (flagEditorCellUnreadable(item, value))
            {
                // The message uses the column caption instead of the key, so "fgcolor" appears as
                // "Text color".
                wxString label = item.key;
                for (size_t i = 0; i < m_fields.GetCount(); ++i)
                    if (m_fields[i].key == item.key)
                        label = m_fields[i].label;
                wxMessageBox("\"" + flagEditorCellText(item) + "\" is no valid " + label + ".\nNothing has been saved.",
                             "Warning", wxOK | wxICON_WARNING, this);
                return false;
            }
            if (item.key == wxS("value"))
                newValues[stateId] = flagEditorStateKey(value);
            change.columns.emplace_back(item.key, value);
            change.items.push_back(&item);
        }
        if (!change.columns.empty())
            changes.push_back(std::move(change));
    }
    if (!valuesStayApart(newValues))
        return false;

    {
        // All states share one transaction, so a failure halfway does not leave some of them
        // updated and others not.
        SQLiteTransaction transaction(m_db);
        for (const StateChange& change : changes)
        {
            const wxString sql = DescRowsForm::updateSql("states", change.columns, change.stateId);
            Logger::logMessage(0, "qs=%s", sql);
            DescRowsForm::runUpdate(m_db, sql, change.columns);
        }
        transaction.commit();
    }

    for (const StateChange& change : changes)
    {
        // The state is looked up again by its id, since the changes hold no pointer into the
        // store.
        QuorFlagStateDesc* state = m_store->getStateDescById(change.stateId);
        // Gone from the store meanwhile: the shared states must never take its values.
        if (!flagEditorIsSharedState(state))
        {
            for (const auto& column : change.columns)
            {
                // The rekeying below relies on getValue, so a new value is handed to setValue and
                // not written as a plain property. A null value is stored as a property like the
                // other columns.
                if (column.first == wxS("value") && !column.second.IsNull())
                    state->setValue(flagEditorStateKey(column.second));
                else
                    state->properties[column.first] = column.second;
            }
        }
        for (GUIDescGUIItem* item : change.items)
            item->validate();
    }
    // A state whose value changed is found under its new value from now on.
    if (!newValues.empty() && m_store->editDescriptors().count(m_shownFlag) != 0)
    {
        QuorFlagStateDescHash& states = *m_store->getFlagStates(m_shownFlag);
        // The keys are collected first, because erasing while walking the container would
        // invalidate the iterator.
        std::vector<long> stale;
        for (const auto& entry : states)
            if (entry.second.getValue() != entry.first)
                stale.push_back(entry.first);
        // All displaced states are taken out before any is put back. After swapping 1 and 2,
        // storing the first directly under 2 would overwrite the second and lose it.
        std::vector<QuorFlagStateDesc> moved;
        for (long key : stale)
        {
            moved.push_back(states[key]);
            states.erase(key);
        }
        for (const QuorFlagStateDesc& state : moved)
            states[state.getValue()] = state;
    }
    // Disabling the button also marks the grid as saved, which is what hasUnsavedStates reads.
    if (m_saveButton)
        m_saveButton->Disable();
    return true;
}

// The save button doubles as the record of unsaved edits: OnContentChanged enables it and
// saveStates disables it. Code that switches it for another reason would change whether closing
// asks the user. Before the first grid there is no button and nothing to save.
bool QuorFlagDescEditor::hasUnsavedStates() const
{
    return m_saveButton != nullptr && m_saveButton->IsEnabled();
}

void QuorFlagDescEditor::OnContentChanged(wxCommandEvent& event)
{
    // Skipping lets other handlers see the event as well.
    event.Skip();
    if (m_saveButton)
        m_saveButton->Enable();
}

// Answering no, or yes with a save that succeeds, lets the window close. Skipping the event is
// what leads to the default handling that destroys the frame.
void QuorFlagDescEditor::OnClose(wxCloseEvent& event)
{
    if (hasUnsavedStates())
    {
        const int answer = wxMessageBox("Do you want to save the changes?", "Warning", wxYES_NO | wxICON_QUESTION, this);
        // A save that refused a cell keeps the window and what was typed.
        if (answer == wxYES && !saveStates() && event.CanVeto())
        {
            event.Veto();
            return;
        }
    }
    event.Skip();
}
