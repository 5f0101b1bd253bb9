/*
 * Fills a check list with the stored columns, hidden ones too, lets the user tick and reorder
 * them, and writes the rows back on saving. Moving and toggling change the list control alone, so
 * the rows on screen are the one record of the new layout until it is stored. Saving then turns
 * each row's index into the column's position. Leaving the dialog another way drops the changes.
 */
#include "tools/filebrowser/FileDialogSettingsDialog.h"

#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

const int FileDialogSettingsDialog::ID_MOVE_UP = wxNewId();
const int FileDialogSettingsDialog::ID_MOVE_DOWN = wxNewId();

FileDialogSettingsDialog::FileDialogSettingsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "File dialog settings", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Select visible items"), 0, wxALL, 5);
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    sizer->Add(m_list, 0, wxEXPAND | wxALL, 5);
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    moves->Add(new wxButton(this, ID_MOVE_UP, "Move up"), 0, wxALIGN_CENTER | wxALL, 5);
    moves->Add(new wxButton(this, ID_MOVE_DOWN, "Move down"), 0, wxALIGN_CENTER | wxALL, 5);
    sizer->Add(moves, 0, wxEXPAND | wxALL, 5);
    auto* save = new wxButton(this, wxID_ANY, "Save and close");
    sizer->Add(save, 0, wxALIGN_CENTER | wxALL, 5);

    // The rows arrive sorted by stored position, so a row's index here stands for its place in the
    // browser.
    for (const auto& column : FileDialogSettingsSQL::getColumns(false))
    {
        const int item = m_list->Append(column->name);
        m_list->Check(static_cast<unsigned>(item), column->visible);
    }
    // The first column is always shown: drawn grey, with no box to clear. GTK draws no
    // per-item colour, so the box is kept checked and a toggle is undone.
    if (m_list->GetCount() > 0)
        m_list->Check(0, true);

    save->Bind(wxEVT_BUTTON, &FileDialogSettingsDialog::OnSaveAndClose, this);
    m_list->Bind(wxEVT_CHECKLISTBOX, &FileDialogSettingsDialog::OnItemToggled, this);
    Bind(wxEVT_BUTTON, &FileDialogSettingsDialog::OnMoveItem, this, ID_MOVE_UP);
    Bind(wxEVT_BUTTON, &FileDialogSettingsDialog::OnMoveItem, this, ID_MOVE_DOWN);

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void FileDialogSettingsDialog::OnMoveItem(wxCommandEvent& event)
{
    // Up needs a selection of 2 or more, down one from 1 to count - 2. With nine rows, row 1
    // cannot go up and row 8 cannot go down.
    const int selected = m_list->GetSelection();
    const int count = static_cast<int>(m_list->GetCount());
    if (selected == wxNOT_FOUND)
        return;
    // Nothing moves into or out of the first place.
    if (event.GetId() == ID_MOVE_UP && selected >= 2)
        swapItems(selected, selected - 1);
    else if (event.GetId() == ID_MOVE_DOWN && selected >= 1 && selected < count - 1)
        swapItems(selected, selected + 1);
}

// Both labels and both ticks are read before the first write, because writing row b destroys what
// row a has to receive. The selection follows the moved entry, so pressing the button again
// carries it further.
void FileDialogSettingsDialog::swapItems(int from, int to)
{
    const unsigned a = static_cast<unsigned>(from);
    const unsigned b = static_cast<unsigned>(to);
    const wxString fromLabel = m_list->GetString(a);
    const bool fromChecked = m_list->IsChecked(a);
    const wxString toLabel = m_list->GetString(b);
    const bool toChecked = m_list->IsChecked(b);
    m_list->SetString(b, fromLabel);
    m_list->Check(b, fromChecked);
    m_list->SetString(a, toLabel);
    m_list->Check(a, toChecked);
    m_list->SetSelection(to);
}

// The event comes after the box has changed, so a forbidden clearing shows up as an unticked box
// and is ticked again. "Name" is tested by label as well as by row.
void FileDialogSettingsDialog::OnItemToggled(wxCommandEvent& event)
{
    const unsigned item = static_cast<unsigned>(event.GetInt());
    if (item < m_list->GetCount() && (item == 0 || m_list->GetString(item) == "Name") && !m_list->IsChecked(item))
    {
        m_list->Check(item, true);
        return;
    }
    event.Skip();
}

void FileDialogSettingsDialog::OnSaveAndClose(wxCommandEvent& /*event*/)
{
    // An index is 0 or more, so setColumnVisible stores the position along with the tick.
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        FileDialogSettingsSQL::setColumnVisible(m_list->GetString(i), m_list->IsChecked(i), static_cast<int32_t>(i));
    EndModal(1);
}
