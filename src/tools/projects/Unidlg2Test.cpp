/*
 * Builds and runs a dialog that edits the file and folder entries of a project, grouped in titled
 * boxes of grid rows. chooseProjectFiles() drives it: setBoxes() picks the boxes and item types
 * for a kind, the project supplies the items, setItems() makes a row for each item whose type has
 * a box, and the chosen paths are read back after OK. The grids, m_lines and the id maps describe
 * the same rows, so adding or deleting a row has to update all of them. Control events find their
 * row through lineOf(), write the change into the item and call validateLines(), which decides
 * whether OK can be pressed. Deleted rows and items are marked, not erased, so a save still sees
 * them.
 */
#include "tools/projects/Unidlg2Test.h"

#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "tools/projectfiles/Project.h"
#include "tools/projects/DirectorySelect.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
// In the order of grid columns 1 to 6 as addLine() fills them: delete button, name, path field,
// found mark, check box or radio button, browse button. Moving a column there means moving its
// caption here.
const char* const kCaptions[] = {"Delete Line", "Config Name", "Config File", "Valid", "Upload", "File select"};
const char* const kAddNames[] = {"Config", "Tables", "Trigger", "IAC", "Ignition", "etc"};

// One hook serves all dialogs. It lives in a function static, so it is built on first use and
// stays in force until setPrepareHook() replaces it; an empty function switches it off.
std::function<void(Unidlg2Test&)>& prepareHook()
{
    static std::function<void(Unidlg2Test&)> hook;
    return hook;
}

wxArrayString configSetTypes(std::initializer_list<const char*> list)
{
    wxArrayString result;
    for (const char* text : list)
        result.Add(text);
    return result;
}

// The kind of entry decides the test: a folder lying at a file item's path does not count as
// found, nor does a file at a folder item's path.
bool pathExists(const FirmwareConfigItem& item)
{
    const wxString path = item.getAbsolutePath();
    return item.isFile ? wxFileName::FileExists(path) : wxFileName::DirExists(path);
}
}

// The window is created in the body by Create(), so anything that takes the dialog as parent, from
// the static box sizer on, has to come after that call. The two mark bitmaps are requested at 14 x
// 17, the size addLine() gives the control showing them.
Unidlg2Test::Unidlg2Test(wxWindow* parent, wxWindowID id)
{
    m_bmpMissing = wxArtProvider::GetBitmap(wxART_ERROR, wxART_MENU, wxSize(14, 17));
    m_bmpFound = wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_MENU, wxSize(14, 17));
    m_bmpDelete = wxArtProvider::GetBitmap(wxART_DEL_BOOKMARK, wxART_FRAME_ICON);
    m_bmpAdd = wxArtProvider::GetBitmap(wxART_ADD_BOOKMARK, wxART_FRAME_ICON);
    Create(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id");
    m_topSizer = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    SetSizer(m_topSizer);
    addButtons();
}

Unidlg2Test::~Unidlg2Test() = default;

// Appends the separator and the button row to the top sizer. The boxes come later, but addBox()
// inserts them by position, so these two stay at the bottom.
void Unidlg2Test::addButtons()
{
    m_topSizer->Add(new wxStaticLine(this, wxWindow::NewControlId(), wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                     "ID_STATICLINE1"),
                    0, wxALL | wxEXPAND, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, idSaveProject, "Save prj"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_okButton = new wxButton(this, wxID_OK, "OK");
    buttons->Add(m_okButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    m_topSizer->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    // The ids come from different enums; the casts give the braced list one element type, without
    // which the loop would not compile.
    for (int id : {static_cast<int>(idSaveProject), static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)})
        Bind(wxEVT_BUTTON, &Unidlg2Test::OnButton, this, id);
    relayout();
}

// Fits the dialog to its present content and makes that size its minimum. Needed after rows are
// added or removed, since the grids do not resize the window themselves. The false keeps
// SetSizer() from deleting a sizer that is still in use.
void Unidlg2Test::relayout()
{
    SetSizer(m_topSizer, false);
    m_topSizer->Fit(this);
    m_topSizer->SetSizeHints(this);
    Layout();
}

// Makes an empty box and its grid, and makes it the current one that the row methods write to. The
// title is the key to the box in the per-box maps, so two boxes with the same title would share
// their entries.
void Unidlg2Test::addBox(const wxString& title)
{
    Logger::logMessage(0, "%s", "Unidlg2Test::addBox() boxName=" + title);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, title);
    auto* grid = new wxGridBagSizer(0, 0);
    box->Add(grid, 1, wxALL | wxEXPAND, 1);
    Logger::logMessage(0, "Unidlg2Test::addBox() boxCount=%d", m_boxCount);
    // The box count is also the insert position: with no box yet the new one goes to 0, the next
    // to 1, both above the separator and buttons.
    m_topSizer->Insert(static_cast<size_t>(m_boxCount), box, 0, wxALL | wxEXPAND, 1);
    m_boxGrids[title] = grid;
    m_currGrid = grid;
    ++m_boxCount;
    m_lineCounts[title] = 0;
    m_currBoxName = title;
}

// Has to run before getTypes() and setItems(), which use the types and the type-to-box map set
// here. Several types may share a box: with "config", both "base" and "header" items go to "Base".
// An unknown kind adds no box and leaves the map as it was.
void Unidlg2Test::setBoxes(const wxString& kind)
{
    wxString top = "Base";
    wxString second = "Config Files";
    if (kind == "config_download")
    {
        m_typeBoxes = {{"base", top}, {"config_download", second}};
        m_types = configSetTypes({"base", "config_download"});
    }
    else if (kind == "config_upload")
    {
        m_typeBoxes = {{"base", top}, {"header", top}, {"config", second}};
        // "config_download" is asked for but has no box in the map above, so fillDlg() makes no
        // row for such items, while they remain in the item list that is saved.
        m_types = configSetTypes({"base", "header", "config_download", "config"});
    }
    else if (kind == "config")
    {
        m_typeBoxes = {{"base", top}, {"header", top}, {"config", second}};
        m_types = configSetTypes({"base", "header", "config"});
    }
    else if (kind == "firmware")
    {
        second = "Patch Files";
        m_typeBoxes = {{"base", top}, {"firmware", top}, {"firmware_patch", second}};
        m_types = configSetTypes({"base", "firmware", "firmware_patch"});
    }
    else
        return;
    addBox(top);
    addBox(second);
    relayout();
}

// Creates an empty list when the current box has none yet. The const overload taking a box name
// hands out a copy and creates nothing.
wxArrayString& Unidlg2Test::getLineNames()
{
    return m_lineNames[m_currBoxName];
}

// Records one grid row of the current box by its delete id. The add row and the caption row pass
// 0, as they have no delete id; OnDelete() looks a clicked id up in this list.
void Unidlg2Test::addEmptyRow(int id)
{
    if (m_deleteLineArrays.find(m_currBoxName) == m_deleteLineArrays.end())
        Logger::log(0, "Unidlg2Test::addEmptyRow(): new deleteLineArray");
    m_deleteLineArrays[m_currBoxName].push_back(id);
}

// Gives the first free row below everything in the grid, counting spans: an item at row 3 spanning
// 2 rows gives 3 + 2 = 5. An empty or null grid gives 0. New rows are placed by this number, so it
// has to be read before their first control is added.
int Unidlg2Test::usedRows(const wxGridBagSizer* grid)
{
    int rows = 0;
    if (!grid)
        return rows;
    for (const wxSizerItem* child : grid->GetChildren())
    {
        const auto* item = static_cast<const wxGBSizerItem*>(child);
        rows = std::max(rows, item->GetPos().GetRow() + item->GetSpan().GetRowspan());
    }
    return rows;
}

void Unidlg2Test::addNewLine()
{
    if (!m_currGrid)
        return;
    const int row = usedRows(m_currGrid);
    Logger::logMessage(0, "Unidlg2Test::addNewLine(), currRow=%i", row);
    m_currGrid->Add(new wxStaticText(this, wxID_ANY, "Add New Line: ", wxDefaultPosition, wxDefaultSize, 0, ""),
                    wxGBPosition(row, 1), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER, 3);
    wxArrayString choices;
    for (const char* name : kAddNames)
        choices.Add(name);
    // The window name is how OnAddLine() finds this combo box again to read the name typed or
    // picked.
    m_currGrid->Add(new wxComboBox(this, wxID_ANY, "Config", wxDefaultPosition, wxDefaultSize, choices, 0,
                                   wxDefaultValidator, "ADD_LINE_COMBO"),
                    wxGBPosition(row, 2), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER, 3);
    auto* add = new wxBitmapButton(this, wxWindow::NewControlId(), m_bmpAdd, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                   wxDefaultValidator, "ID_BITMAPBUTTON1");
    add->SetDefault();
    add->SetToolTip(wxGetTranslation("Add Config Line"));
    add->Bind(wxEVT_BUTTON, &Unidlg2Test::OnAddLine, this);
    m_currGrid->Add(add, wxGBPosition(row, 3), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER, 3);
    // Lines added from here on get a delete button unless they are mandatory, which is why
    // fillDlg() makes this row before the first "config" line.
    m_canDelete = true;
    addEmptyRow(0);
    getLineNames().Add("addNewLine BUTTON");
}

void Unidlg2Test::addCaption()
{
    wxGridBagSizer* grid = getGrid(m_currBoxName);
    if (!grid)
        return;
    const int row = usedRows(grid);
    Logger::logMessage(0, "Unidlg2Test::addCaption() currRow=%i", row);
    // Columns 1 to 6 carry content. Column 0 and the last one are left free for the vertical frame
    // lines of groups.
    for (int i = 1; i <= 6; ++i)
    {
        auto* caption = new wxStaticText(this, wxID_ANY, kCaptions[i - 1], wxDefaultPosition, wxDefaultSize, 0,
                                         kCaptions[i - 1]);
        caption->SetFont(GetFont().Bold());
        grid->Add(caption, wxGBPosition(row, i), wxGBSpan(1, 1), wxALIGN_CENTER, 0);
    }
    // The caption counts as a line, as each addLine() does, while the add row does not: a caption
    // and two lines give 3.
    ++m_lineCounts[m_currBoxName];
    addEmptyRow(0);
    getLineNames().Add("CAPTION");
}

// Places a line that spans the given number of cells from the given cell on. It sits inside a
// sizer of its own, and that is what tells frame parts from controls when a row is deleted:
// removeRowCells() treats sizer items as frame. Gives null when there is no current grid or the
// length is below 1.
wxWindow* Unidlg2Test::addStaticLine(int orientation, int length, const wxGBPosition& cell)
{
    if (!m_currGrid || length < 1)
        return nullptr;
    auto* separator = new wxBoxSizer(orientation);
    auto* line = new wxStaticLine(this, wxWindow::NewControlId(), wxDefaultPosition, wxSize(2, 2),
                                  orientation == wxHORIZONTAL ? wxLI_HORIZONTAL : wxLI_VERTICAL);
    separator->Add(line, 1, wxEXPAND, 0);
    const wxGBSpan span = orientation == wxHORIZONTAL ? wxGBSpan(1, length) : wxGBSpan(length, 1);
    m_currGrid->Add(separator, cell, span, wxALL | wxEXPAND, 3);
    Logger::logMessage(0, "------ addStaticLine ----- span: col=%i, row=%i", span.GetColspan(), span.GetRowspan());
    Logger::logMessage(0, "------ addStaticLine ----- pos : col=%i, row=%i", cell.GetCol(), cell.GetRow());
    return line;
}

// Draws the title and its rule as two sizers, one over columns 1 and 2, the other from column 3
// on. With columns = 6 the second spans 6 - 2 = 4 cells, columns 3 to 6. removeRowCells() takes
// them out by these same start cells, 1 and 3, so the two places have to agree.
void Unidlg2Test::addGroupHeader(int columns, const wxString& title, int row)
{
    if (!m_currGrid)
        return;
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(2, 2)), 1, wxALIGN_BOTTOM, 0);
    head->Add(new wxStaticText(this, wxID_ANY, " / " + title + " \\ "), 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL,
              2);
    head->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(2, 2)), 1, wxALIGN_BOTTOM, 0);
    m_currGrid->Add(head, wxGBPosition(row, 1), wxGBSpan(1, 2), wxTOP | wxBOTTOM | wxLEFT | wxEXPAND, 3);
    auto* tail = new wxBoxSizer(wxHORIZONTAL);
    tail->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(2, 2)), 1, wxALIGN_BOTTOM, 0);
    m_currGrid->Add(tail, wxGBPosition(row, 3), wxGBSpan(1, std::max(1, columns - 2)),
                    wxTOP | wxBOTTOM | wxRIGHT | wxEXPAND, 3);
}

// Does nothing when the cell is empty or holds a plain window, so callers may name cells that have
// no frame part.
void Unidlg2Test::removeCellSizer(wxGridBagSizer* grid, const wxGBPosition& cell)
{
    if (!grid)
        return;
    wxGBSizerItem* item = grid->FindItemAtPosition(cell);
    if (!item || !item->IsSizer())
        return;
    wxSizer* separator = item->GetSizer();
    // The windows go first: removing the sizer from the grid deletes the sizer but not the windows
    // it laid out, which would stay visible in the dialog.
    separator->Clear(true);
    grid->Remove(separator);
}

// Runs after the click is over, queued by OnDelete(). The order matters: cells leave the grid, the
// rows below close the gap, the layout is redone, and then the records are dropped and the rest
// validated.
void Unidlg2Test::deleteLine(size_t index, int row, const wxString& box)
{
    wxGridBagSizer* grid = getGrid(box);
    if (!grid)
        return;
    const int rows = usedRows(grid);
    Logger::log(0, wxString::Format("Unidlg2Test::deleteLine: col size: %d", kColumns));
    // The line is found by where its path field stands in the grid now, since rows move up with
    // each deletion and no row number is stored in the line.
    Line* deleted = nullptr;
    for (const auto& line : m_lines)
        if (!line->deleted && line->box == box && line->field &&
            grid->GetItemPosition(line->field).GetRow() == row)
            deleted = line.get();
    // Only a line's own row goes; the windows of anything else stay with their owners.
    if (!deleted)
        return;
    // Read while the field still exists; removeRowCells() destroys it, and forgetLine() needs the
    // id to drop its map entry.
    const int fieldId = deleted->field->GetId();
    const int shift = removeRowCells(grid, row);
    moveRowsUp(grid, row, shift);
    Logger::logMessage(0, "Unidlg2Test::deleteLine: %d rows, moved up by %d", rows, shift);
    grid->Layout();
    m_topSizer->Layout();
    relayout();

    forgetLine(deleted, index, fieldId, box);
}

// Takes the row's windows and the group frame lines that cover it alone out of the grid;
// gives how many rows the ones below move up.
int Unidlg2Test::removeRowCells(wxGridBagSizer* grid, int row)
{
    int shift = 1;
    for (int c = 0; c < kColumns; ++c)
    {
        // Finds an item by any cell it covers, so a frame line that starts rows above is found
        // here too. An empty cell is normal: a mandatory line has neither a delete button nor a
        // check box.
        wxGBSizerItem* item = grid->FindItemAtPosition(wxGBPosition(row, c));
        if (!item)
        {
            Logger::log(0, "Unidlg2Test::deleteLine: GetItem() = null");
            continue;
        }
        if (item->IsSizer())
        {
            // A frame line of a group: it covers this row alone when the line is the group's only one.
            const int top = item->GetPos().GetRow();
            const int span = item->GetSpan().GetRowspan();
            // The deleted line was the last in its group, so header, frame and closing line go
            // with it. With the header at row 4, the line at 5 and the closing line at 6, the
            // shift is 1 + 2 = 3, and what stood at row 7 moves to row 4.
            if (span <= 1)
            {
                if (c == 0)
                {
                    removeCellSizer(grid, wxGBPosition(row - 1, 1));
                    removeCellSizer(grid, wxGBPosition(row - 1, 3));
                    removeCellSizer(grid, wxGBPosition(row + 1, 1));
                    shift += 2;
                }
                removeCellSizer(grid, wxGBPosition(top, c));
                removeCellSizer(grid, wxGBPosition(top, kColumns - 1));
            }
            else
                item->SetSpan(wxGBSpan(span - 1, item->GetSpan().GetColspan()));
            continue;
        }
        wxWindow* window = item->GetWindow();
        grid->Detach(window);
        if (window)
            window->Destroy();
    }
    return shift;
}

void Unidlg2Test::moveRowsUp(wxGridBagSizer* grid, int row, int shift)
{
    // Everything below moves up, top rows first, so no entry lands on one not yet moved.
    std::vector<wxGBSizerItem*> below;
    for (wxSizerItem* child : grid->GetChildren())
    {
        auto* item = static_cast<wxGBSizerItem*>(child);
        if (item->GetPos().GetRow() > row)
            below.push_back(item);
    }
    std::sort(below.begin(), below.end(),
              [](wxGBSizerItem* a, wxGBSizerItem* b) { return a->GetPos().GetRow() < b->GetPos().GetRow(); });
    for (wxGBSizerItem* item : below)
        item->SetPos(wxGBPosition(item->GetPos().GetRow() - shift, item->GetPos().GetCol()));
}

// The line's item is marked deleted, its controls forgotten, and its name freed unless another
// line of the box shows it.
void Unidlg2Test::forgetLine(Line* deleted, size_t index, int fieldId, const wxString& box)
{
    wxArrayString& names = m_lineNames[box];
    wxString name;
    if (index < names.size())
        name = names[index];
    {
        name = deleted->item->name;
        deleted->deleted = true;
        deleted->item->status = FirmwareConfigItem::STATUS_DELETED;
        // All ids that lead to this line are dropped, so a late event from one of its controls
        // gets null from lineOf(). erase() gives the next valid iterator; stepping on from an
        // erased one would be undefined.
        for (auto it = m_controls.begin(); it != m_controls.end();)
            it = it->second == deleted ? m_controls.erase(it) : std::next(it);
        m_lineItems.erase(fieldId);
        deleted->field = nullptr;
        deleted->mark = nullptr;
        deleted->choice = nullptr;
        deleted->browse = nullptr;
        deleted->deleteButton = nullptr;
    }
    // Another live line of the box with the name keeps it taken.
    bool stillShown = false;
    for (const auto& line : m_lines)
        if (!line->deleted && line->box == box && line->item->name == name)
            stillShown = true;
    const int at = names.Index(name);
    if (!stillShown && at != wxNOT_FOUND)
        names.RemoveAt(static_cast<size_t>(at));
    validateLines();
}

// Keeps plain pointers, so the caller's items have to outlive the dialog. Call it after
// setBoxes(), as rows are made at once.
void Unidlg2Test::setItems(const std::vector<FirmwareConfigItem*>& items)
{
    m_items = items;
    fillDlg();
}

void Unidlg2Test::useBox(const wxString& box)
{
    m_currBoxName = box;
    m_currGrid = getGrid(box);
}

// Makes the rows in item order, skipping deleted items and types without a box. The add row and
// captions are placed just before the first "config" line so that they head that box; if there was
// none, they are added after the loop, so a line can still be added to an empty box.
void Unidlg2Test::fillDlg()
{
    bool addRowMade = false;
    // The last line shown closes an open group frame.
    FirmwareConfigItem* lastShown = nullptr;
    for (FirmwareConfigItem* item : m_items)
        if (item->status != FirmwareConfigItem::STATUS_DELETED && m_typeBoxes.count(item->type))
            lastShown = item;
    for (FirmwareConfigItem* item : m_items)
    {
        if (item->status == FirmwareConfigItem::STATUS_DELETED)
            continue;
        // Checked before the box lookup, so the base item is known even if its type has no row.
        // OnAddLine() makes it the parent of new items.
        if (item->name == "Base")
            m_baseItem = item;
        const auto box = m_typeBoxes.find(item->type);
        if (box == m_typeBoxes.end())
            continue;
        useBox(box->second);
        if (item->type == "config" && !addRowMade)
        {
            addNewLine();
            addCaption();
            addRowMade = true;
        }
        if (item == lastShown)
            item->closesGroup = true;
        addLine(item);
    }
    const auto configBox = m_typeBoxes.find("config");
    if (!addRowMade && configBox != m_typeBoxes.end())
    {
        useBox(configBox->second);
        addNewLine();
        addCaption();
    }
    relayout();
    validateLines();
}

// Takes the row for the closing line, one below the group's last. With lines at rows 5 and 6, the
// start row is 5 and this gets 7: both sides span 7 - 5 = 2 rows, and the closing line lies in row
// 7 over columns 1 to 6.
void Unidlg2Test::closeGroupFrame(int row)
{
    addStaticLine(wxVERTICAL, row - m_groupStartRow, wxGBPosition(m_groupStartRow, 0));
    addStaticLine(wxVERTICAL, row - m_groupStartRow, wxGBPosition(m_groupStartRow, kColumns - 1));
    addStaticLine(wxHORIZONTAL, 6, wxGBPosition(row, 1));
}

// Lines of a group exclude one another and get radio buttons, others a check box. wxRB_GROUP on
// the group's first button separates it from the radio buttons made before it.
wxWindow* Unidlg2Test::createChoice(FirmwareConfigItem* item, bool grouped, bool newRadioGroup)
{
    if (grouped)
    {
        auto* radio = new wxRadioButton(this, wxWindow::NewControlId(), wxString(), wxDefaultPosition, wxDefaultSize,
                                        newRadioGroup ? wxRB_GROUP : 0, wxDefaultValidator, item->name + "_chkbox");
        radio->SetValue(item->active);
        // Remembers which button starts out selected, so that OnRadioButton() can switch that line
        // off when another one is picked.
        if (item->active)
            m_groupSelection[item->group] = radio->GetId();
        radio->Bind(wxEVT_RADIOBUTTON, &Unidlg2Test::OnRadioButton, this);
        return radio;
    }
    auto* check = new wxCheckBox(this, wxWindow::NewControlId(), wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, item->name + "_chkbox");
    check->SetValue(item->active);
    check->Bind(wxEVT_CHECKBOX, &Unidlg2Test::OnCheckBox, this);
    return check;
}

// Adds one item as a row of the current box, with the frame parts its group calls for. Say a
// group's lines fill rows 5 and 6 and the next item has another group: the closing line takes row
// 7, the new header row 8 and the item row 9. Callers run validateLines() afterwards, which sets
// the real mark.
void Unidlg2Test::addLine(FirmwareConfigItem* item)
{
    if (!m_currGrid || !item)
        return;
    int row = usedRows(m_currGrid);
    const bool grouped = !item->group.empty();
    const bool groupChanges = item->group != m_lastGroup;
    wxArrayString& names = getLineNames();
    // A name is listed once even if several lines show it, so forgetLine() frees it when the last
    // of them goes.
    if (names.Index(item->name) == wxNOT_FOUND)
        names.Add(item->name);
    bool newRadioGroup = false;
    if (groupChanges && m_groupOpen)
    {
        closeGroupFrame(row);
        ++row;
        m_groupOpen = false;
    }
    if (grouped && groupChanges)
    {
        addGroupHeader(6, item->group, row);
        ++row;
        m_groupStartRow = row;
        newRadioGroup = true;
    }

    auto line = std::make_unique<Line>();
    line->item = item;
    line->box = m_currBoxName;
    // Mandatory lines get an id as well, although they have no button, so the list of delete ids
    // has an entry for each line.
    line->deleteId = wxWindow::NewControlId();
    m_deleteBoxes[line->deleteId] = m_currBoxName;
    addEmptyRow(line->deleteId);
    const int flags = wxALL | wxALIGN_CENTER;
    if (!item->mandatory && m_canDelete)
    {
        // Never the default button: Enter must not delete a line.
        line->deleteButton = new wxBitmapButton(this, line->deleteId, m_bmpDelete, wxDefaultPosition, wxDefaultSize,
                                                wxBU_AUTODRAW, wxDefaultValidator, "ID_BITMAPBUTTON1");
        line->deleteButton->SetToolTip(wxGetTranslation("Delete Line"));
        line->deleteButton->Bind(wxEVT_BUTTON, &Unidlg2Test::OnDelete, this);
        m_currGrid->Add(line->deleteButton, wxGBPosition(row, 1), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER_VERTICAL, 3);
    }
    auto* label = new wxStaticText(this, wxID_ANY, item->name, wxDefaultPosition, wxDefaultSize, 0, item->name);
    label->SetFont(GetFont().Bold());
    m_currGrid->Add(label, wxGBPosition(row, 2), wxGBSpan(1, 1), flags, 3);

    line->field = new wxTextCtrl(this, wxWindow::NewControlId(), item->value, wxDefaultPosition, wxSize(300, 20), 0,
                                 wxDefaultValidator, item->name + "_ctrl");
    line->field->Enable(item->active);
    m_currGrid->Add(line->field, wxGBPosition(row, 3), wxGBSpan(1, 1), wxALL | wxEXPAND, 3);
    m_lineItems[line->field->GetId()] = item;
    // "config_download" lines get neither mark nor choice; without a mark validateLines() passes
    // over them, so a missing path there does not block OK.
    if (item->type != "config_download")
    {
        line->mark = new wxStaticBitmap(this, wxWindow::NewControlId(), item->validate ? m_bmpMissing : m_bmpFound,
                                        wxDefaultPosition, wxSize(14, 17), 0, item->name + "_bmap");
        m_currGrid->Add(line->mark, wxGBPosition(row, 4), wxGBSpan(1, 1), flags, 3);
        if (!item->mandatory)
        {
            line->choice = createChoice(item, grouped, newRadioGroup);
            m_currGrid->Add(line->choice, wxGBPosition(row, 5), wxGBSpan(1, 1), flags, 3);
        }
    }
    line->browse = new wxButton(this, wxWindow::NewControlId(), wxGetTranslation("..."), wxDefaultPosition,
                                wxSize(28, 14), 0, wxDefaultValidator, item->name + "_button");
    // 28 x 14 is smaller than the toolkit draws a button's frame and text in: it cut the dots.
    const wxSize needed = line->browse->GetBestSize();
    line->browse->SetMinSize(wxSize(std::max(28, needed.x), std::max(14, needed.y)));
    line->browse->Bind(wxEVT_BUTTON, &Unidlg2Test::OnBrowse, this);
    m_currGrid->Add(line->browse, wxGBPosition(row, 6), wxGBSpan(1, 1), flags, 3);
    // Bound once the field holds its first value, so filling the dialog does not mark the item as
    // changed.
    line->field->Bind(wxEVT_TEXT, &Unidlg2Test::OnTextChanged, this);

    // Mark and choice are null on some lines and are skipped. The map holds plain pointers to the
    // Line, which stay good when the unique_ptr moves into m_lines and when that vector grows,
    // because the Line itself does not move.
    for (wxWindow* control : {static_cast<wxWindow*>(line->field), static_cast<wxWindow*>(line->mark),
                              line->choice, static_cast<wxWindow*>(line->browse)})
        if (control)
            m_controls[control->GetId()] = line.get();
    m_controls[line->deleteId] = line.get();
    m_lines.push_back(std::move(line));

    m_groupOpen = grouped;
    m_lastGroup = item->group;
    // No later line will close this frame, so it is closed here, in the row below this one.
    // Clearing the flag keeps the next addLine() from closing it a second time.
    if (item->closesGroup && grouped)
    {
        closeGroupFrame(row + 1);
        m_groupOpen = false;
    }
    relayout();
    ++m_lineCounts[m_currBoxName];
}

// Refreshes the found marks and enables OK if no line that counts is missing its path. Lines
// without a choice count, and check box lines do while ticked; radio lines show their mark but do
// not affect OK. So an unticked line with a missing file shows the missing mark and leaves OK
// enabled.
void Unidlg2Test::validateLines()
{
    bool ok = true;
    for (const auto& line : m_lines)
    {
        if (line->deleted || !line->mark)
            continue;
        const bool exists = pathExists(*line->item);
        line->mark->SetBitmap(exists ? m_bmpFound : m_bmpMissing);
        bool counts = line->choice == nullptr;
        if (auto* check = dynamic_cast<wxCheckBox*>(line->choice))
            counts = check->GetValue();
        if (counts && !exists)
            ok = false;
    }
    if (m_okButton)
        m_okButton->Enable(ok);
}

// Gives null for an unknown id and for a deleted line, so handlers have to test the result before
// use.
Unidlg2Test::Line* Unidlg2Test::lineOf(int id)
{
    const auto found = m_controls.find(id);
    if (found == m_controls.end() || found->second->deleted)
        return nullptr;
    return found->second;
}

// Also runs when OnBrowse() sets the field, since SetValue() on a text control sends the same
// event; that is how a browsed path gets into the item.
void Unidlg2Test::OnTextChanged(wxCommandEvent& event)
{
    Line* line = lineOf(event.GetId());
    if (!line || line->field != event.GetEventObject())
        return;
    line->item->value = line->field->GetValue();
    line->item->status = FirmwareConfigItem::STATUS_CHANGED;
    validateLines();
}

void Unidlg2Test::OnCheckBox(wxCommandEvent& event)
{
    Line* line = lineOf(event.GetId());
    auto* check = line ? dynamic_cast<wxCheckBox*>(line->choice) : nullptr;
    if (!check)
        return;
    line->item->active = check->GetValue();
    line->item->status = FirmwareConfigItem::STATUS_CHANGED;
    line->field->Enable(line->item->active);
    validateLines();
}

// Accepts null, which lineOf() gives when the formerly selected line has been deleted meanwhile.
void Unidlg2Test::setRadioLine(Line* line, bool active)
{
    if (!line || !dynamic_cast<wxRadioButton*>(line->choice))
        return;
    line->item->active = active;
    line->item->status = FirmwareConfigItem::STATUS_CHANGED;
    line->field->Enable(active);
}

void Unidlg2Test::OnRadioButton(wxCommandEvent& event)
{
    Line* line = lineOf(event.GetId());
    if (!line || !dynamic_cast<wxRadioButton*>(line->choice))
        return;
    setRadioLine(line, true);
    const wxString group = line->item->group;
    // The toolkit reports the button that was picked, not the one that lost the selection, so the
    // latter comes from the stored id. It has to be read before the new id overwrites it below.
    const auto previous = m_groupSelection.find(group);
    if (previous != m_groupSelection.end() && previous->second != event.GetId())
        setRadioLine(lineOf(previous->second), false);
    m_groupSelection[group] = event.GetId();
    validateLines();
}

// Starts in the item's own folder and puts the choice into the field. If m_dirChooser or
// m_fileChooser is set, it answers in place of the real dialog.
void Unidlg2Test::OnBrowse(wxCommandEvent& event)
{
    Line* line = lineOf(event.GetId());
    if (!line || line->browse != event.GetEventObject())
        return;
    FirmwareConfigItem* item = line->item;
    wxString start = item->getAbsoluteDir();
    if (!item->isFile)
    {
        const wxString chosen = m_dirChooser
                                    ? m_dirChooser(this, "Directory select:", start)
                                    : DirectorySelect::selectDirectory(this, "Directory select:", start, start, false);
        // A folder is taken if it ends with the path separator; a cancelled choice comes back
        // empty and leaves the field as it was.
        if (!chosen.empty() && chosen.EndsWith(wxFileName::GetPathSeparator()))
            line->field->SetValue(chosen);
        return;
    }
    const wxString all = "|All files (*.*)|*.*";
    const wxString separator(wxFileName::GetPathSeparator());
    wxString wildcard = "*.*";
    if (item->type == "firmware")
        wildcard = "Hex files (*.hex)|*.hex" + all;
    else if (item->type == "firmware_patch" && item->name == "Air patch file")
    {
        wildcard = "Air patch files (*.air)|*.air" + all;
        // Goes into the subfolder unless the path already names it, so /p/fw becomes
        // /p/fw/matfactor, and browsing again from there does not append it twice. Coolant patches
        // work the same way with their own folder.
        if (!start.Contains("matfactor"))
            start += separator + "matfactor";
    }
    else if (item->type == "firmware_patch")
    {
        wildcard = "Coolant patch files (*.clt)|*.clt" + all;
        if (!start.Contains("coolantfactor"))
            start += separator + "coolantfactor";
    }
    else if (item->type == "config")
        wildcard = "*.txt";
    const wxString chosen =
        m_fileChooser ? m_fileChooser("File select:", start, wildcard) : k5FileDialog("File select:", start, wildcard, false);
    if (chosen.empty())
        return;
    // Choosing a file also switches the item on. This is done by hand because setting a check box
    // from code sends no event, so OnCheckBox() does not run.
    item->active = true;
    line->field->Enable(true);
    // A base folder that is not absolute cannot be compared with the chosen path, so the parent's
    // absolute path stands in for it when there is a parent.
    wxString base = item->getBaseDir();
    if (!wxFileName(base).IsAbsolute() && item->parent)
        base = item->parent->getAbsolutePath();
    // Below the parent's folder it is kept relative; elsewhere (no drives here) absolute.
    line->field->SetValue(DirectorySelect::relativeInside(chosen, base));
    if (auto* check = dynamic_cast<wxCheckBox*>(line->choice))
        check->SetValue(true);
    validateLines();
}

// Turns the button id into box, grid row and list position while the click is handled, and leaves
// the removal to deleteLine().
void Unidlg2Test::OnDelete(wxCommandEvent& event)
{
    const auto box = m_deleteBoxes.find(event.GetId());
    Line* line = lineOf(event.GetId());
    if (box == m_deleteBoxes.end() || !line)
        return;
    wxGridBagSizer* grid = getGrid(box->second);
    if (!grid || !line->field)
        return;
    const int row = grid->GetItemPosition(line->field).GetRow();
    std::vector<int>& ids = m_deleteLineArrays[box->second];
    const auto at = std::find(ids.begin(), ids.end(), event.GetId());
    if (at == ids.end())
        return;
    const auto index = static_cast<size_t>(at - ids.begin());
    // Taken out at once, so a second click on the same button before the queued deletion runs
    // finds no id and stops above.
    ids.erase(at);
    // The handler runs inside the button's click; it goes once the click is over.
    const wxString boxName = box->second;
    CallAfter([this, index, row, boxName] { deleteLine(index, row, boxName); });
}

// Adds an active, optional "config" file item with the name from the combo box to the current box.
// Names have to be unique there, compared with case: "IAC" is refused if present, "iac" is not.
void Unidlg2Test::OnAddLine(wxCommandEvent&)
{
    wxString name;
    if (auto* combo = dynamic_cast<wxComboBox*>(FindWindow("ADD_LINE_COMBO")))
        name = combo->GetValue();
    const auto names = m_lineNames.find(m_currBoxName);
    if (names == m_lineNames.end())
        return;
    if (names->second.Index(name, true) != wxNOT_FOUND)
    {
        wxMessageBox("Config name: \"" + name + "\" already exist!\nPlease give/select unique name!\n",
                     "Add new line error!", wxOK | wxICON_ERROR | wxSTAY_ON_TOP, this);
        return;
    }
    auto item = std::make_unique<FirmwareConfigItem>();
    item->name = name;
    item->type = "config";
    item->status = FirmwareConfigItem::STATUS_ADDED;
    item->mandatory = false;
    item->active = item->validate = item->isFile = true;
    item->parent = m_baseItem;
    if (m_baseItem)
        item->parentName = m_baseItem->name;
    // m_ownItems owns the new item while m_items just points to it beside the project's items. The
    // plain pointer is taken first, as the unique_ptr is null after the move.
    m_items.push_back(item.get());
    FirmwareConfigItem* added = item.get();
    m_ownItems.push_back(std::move(item));
    addLine(added);
    validateLines();
}

// OK and Cancel end the dialog with their own id, which ShowModal() returns. "Save prj" leaves it
// open and passes on the whole item list, deleted items included, so the saver has to go by their
// status.
void Unidlg2Test::OnButton(wxCommandEvent& event)
{
    if (event.GetId() != idSaveProject)
    {
        EndModal(event.GetId());
        return;
    }
    if (m_prjCfgSaver)
        m_prjCfgSaver->saveProject(m_items);
    else
        Logger::log(0, "Unidlg2Test::OnButton idSaveProject m_prjCfgSaver = NULL !!!");
}

// Gives absolute paths of active items of exactly this type. Existence is not checked here.
wxArrayString Unidlg2Test::getFiles(const wxString& type) const
{
    wxArrayString files;
    for (const FirmwareConfigItem* item : m_items)
        if (item->status != FirmwareConfigItem::STATUS_DELETED && item->type == type && item->active)
            files.Add(item->getAbsolutePath());
    return files;
}

// The first header item not deleted decides, even when its value is empty; later ones are not
// looked at.
wxString Unidlg2Test::getHeaderFile() const
{
    for (const FirmwareConfigItem* item : m_items)
        if (item->type == "header" && item->status != FirmwareConfigItem::STATUS_DELETED)
            // No header found is no header, not the folder an empty path resolves to.
            return item->value.empty() ? wxString() : item->getAbsolutePath();
    return wxString();
}

wxString Unidlg2Test::k5FileDialog(const wxString& message, const wxString& dir, const wxString& wildcard,
                                   bool multiple)
{
    // The process's working directory stays where it is.
    wxFileDialog dialog(nullptr, message, dir, wxString(), wildcard, wxFD_OPEN | (multiple ? wxFD_MULTIPLE : 0));
    return FileDialogPath::ask(dialog);
}

// Null for a box that was never added; callers test for it before touching the grid.
wxGridBagSizer* Unidlg2Test::getGrid(const wxString& box) const
{
    const auto found = m_boxGrids.find(box);
    return found == m_boxGrids.end() ? nullptr : found->second;
}

std::vector<int> Unidlg2Test::getDeleteLineArray(const wxString& box) const
{
    const auto found = m_deleteLineArrays.find(box);
    return found == m_deleteLineArrays.end() ? std::vector<int>() : found->second;
}

wxArrayString Unidlg2Test::getLineNames(const wxString& box) const
{
    const auto found = m_lineNames.find(box);
    return found == m_lineNames.end() ? wxArrayString() : found->second;
}

int Unidlg2Test::getLineCount(const wxString& box) const
{
    const auto found = m_lineCounts.find(box);
    return found == m_lineCounts.end() ? 0 : found->second;
}

void Unidlg2Test::setPrepareHook(std::function<void(Unidlg2Test&)> hook)
{
    prepareHook() = std::move(hook);
}

// Gives true after OK, with files filled and header too if it was passed. Without a project or
// after Cancel it gives false and leaves both as they were.
bool Unidlg2Test::chooseProjectFiles(wxWindow* parent, Project* project, const wxString& kind, wxArrayString& files,
                                     wxString* header)
{
    if (!project)
    {
        Logger::log(0, "Unidlg2Test::chooseProjectFiles() no current project");
        return false;
    }
    const bool upload = kind == "config_upload";
    // The items outlive the dialog, which only points at them.
    FirmwareConfigItemList items;
    Unidlg2Test dialog(parent, wxID_ANY);
    // Sets the types that getTypes() hands to the project below, so it has to come first.
    dialog.setBoxes(kind);
    dialog.SetLabel(upload ? "Upload Config Files" : "Verify Config Files");
    dialog.setActionName(upload ? "Upload" : "Verify");
    wxArrayString types = dialog.getTypes();
    items = project->getProjectFiles(types);
    std::vector<FirmwareConfigItem*> shown;
    for (const auto& item : items)
        shown.push_back(item.get());
    dialog.setItems(shown);
    // The hook gets the dialog with its rows made and validated, just before it is shown.
    if (prepareHook())
        prepareHook()(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    files = dialog.getConfigFiles();
    if (header)
        *header = dialog.getHeaderFile();
    Logger::log(0, "Unidlg2Test::chooseProjectFiles() header: " + dialog.getHeaderFile());
    return true;
}
