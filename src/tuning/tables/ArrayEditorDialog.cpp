/*
 * Shows an integer array as disabled text fields and grows a private copy of it one element at a
 * time. The constructor stacks the titled groups first and the buttons last, and the row builders
 * fill whichever group was added most recently. Picking an index in the combo box computes a
 * value, inserts it into the copy and rebuilds the field rows from it.
 */
#include "tuning/tables/ArrayEditorDialog.h"

#include "foundation/common/Logger.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(ArrayEditorDialog, wxDialog)
    EVT_COMBOBOX(ArrayEditorDialog::kRowIndexComboId, ArrayEditorDialog::OnComboBoxSelected)
wxEND_EVENT_TABLE()

ArrayEditorDialog::ArrayEditorDialog(wxArrayInt* values, wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id"),
      m_target(values)
{
    // A null array leaves the copy empty: the dialog then has no header rows, and picking its only
    // index, 0, inserts nothing.
    if (m_target != nullptr)
        m_values = *m_target;
    m_mainSizer = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    SetSizer(m_mainSizer);
    m_mainSizer->Fit(this);
    addGroup(m_headerGroupTitle);
    createHeaderRows();
    addGroup("Insert row");
    createInsertControls();
    createButtons();
}

wxFlexGridSizer* ArrayEditorDialog::getGroup(const wxString& title) const
{
    const auto found = m_groups.find(title);
    return found == m_groups.end() ? nullptr : found->second;
}

void ArrayEditorDialog::addGroup(const wxString& title)
{
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, title);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    box->Add(grid, 1, wxEXPAND | wxALL, 1);
    // The group count doubles as the insert position, so groups keep the order in which they were
    // added: the first goes to 0, the second to 1.
    m_mainSizer->Insert(size_t(m_groupCount), box, 0, wxEXPAND | wxALL, 1);
    // The title is the lookup key for getGroup, so two groups must not share one.
    m_groups[title] = grid;
    ++m_groupCount;
    m_currentGroup = grid;
}

void ArrayEditorDialog::createHeaderRows()
{
    for (size_t i = 0; i < m_values.size(); ++i)
    {
        m_currentGroup->Add(new wxStaticText(this, wxID_ANY, wxString::Format("[%i]", int(i))), 0,
                            wxALIGN_CENTER_VERTICAL, 0);
        auto* field = new wxTextCtrl(this, wxID_ANY, wxString::Format("%i", m_values[i]), wxDefaultPosition,
                                     wxDefaultSize, wxTE_NO_VSCROLL);
        m_currentGroup->Add(field, 1, wxEXPAND | wxALL, 1);
        field->Disable();
    }
}

void ArrayEditorDialog::createInsertControls()
{
    m_currentGroup->Add(new wxStaticText(this, wxID_ANY, "Insert New Row: "), 0, wxALIGN_CENTER_VERTICAL, 0);
    wxArrayString choices;
    // One more position than there are values: 3 values offer 0 to 3, where 3 appends after the
    // last.
    for (size_t i = 0; i <= m_values.size(); ++i)
        choices.push_back(wxString::Format("%i", int(i)));
    m_rowIndexCombo = new wxComboBox(this, kRowIndexComboId, "Select row index", wxDefaultPosition, wxDefaultSize,
                                     choices, 0, wxDefaultValidator, "ADD_LINE_COMBO");
    m_currentGroup->Add(m_rowIndexCombo, 0, wxALIGN_CENTER_VERTICAL, 0);
}

void ArrayEditorDialog::createButtons()
{
    auto* line = new wxStaticLine(this, wxNewId(), wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                  "ID_STATICLINE1");
    m_mainSizer->Add(line, 0, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    SetSizer(m_mainSizer, false);
    m_mainSizer->Fit(this);
    m_mainSizer->SetSizeHints(this);
    Layout();
}

void ArrayEditorDialog::OnComboBoxSelected(wxCommandEvent& event)
{
    Logger::logMessage(0, "ArrayEditorDialog::OnComboBoxSelected()");
    wxString text = event.GetString();
    if (text.empty())
        text = m_rowIndexCombo->GetValue();
    long index = -1;
    const long count = long(m_values.size());
    // ToLong succeeds only when the whole text is a number, so the prompt text ends here too.
    if (!text.ToLong(&index, 10) || index < 0 || index > count)
        return;
    // With no value there is no neighbour to make the new one from.
    if (count == 0)
    {
        Logger::logMessage(0, "ArrayEditorDialog::OnComboBoxSelected() no values: nothing inserted");
        return;
    }
    wxFlexGridSizer* header = getGroup(m_headerGroupTitle);
    if (header == nullptr)
        return;
    m_currentGroup = header;
    // Destroys the old labels and fields but keeps the grid, which createHeaderRows fills again
    // because every index after the insert has shifted.
    m_currentGroup->Clear(true);

    // An end position repeats its only neighbour; one between two values takes their mean, 1250
    // between 1000 and 1501. The sum is made in long long because two large ints could overflow,
    // and the division drops the fraction.
    int value = 0;
    if (index == 0)
        value = m_values[0];
    else if (index == count)
        value = m_values[size_t(count - 1)];
    else
        value = int((static_cast<long long>(m_values[size_t(index - 1)]) + m_values[size_t(index)]) / 2);
    m_values.insert(m_values.begin() + index, value);
    Logger::logMessage(0, "ArrayEditorDialog::OnComboBoxSelected() idx:%i, value:%i", int(index), value);
    // The combo box must offer the new end position as well: going from 3 to 4 values adds the
    // entry 4.
    m_rowIndexCombo->Append(wxString::Format("%i", int(m_values.size())));

    createHeaderRows();
    m_mainSizer->Layout();
    m_mainSizer->SetSizeHints(this);
}

bool ArrayEditorDialog::TransferDataFromWindow()
{
    // The base class runs first, so a failed transfer leaves the caller's array untouched.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    if (m_target != nullptr)
        *m_target = m_values;
    return true;
}
