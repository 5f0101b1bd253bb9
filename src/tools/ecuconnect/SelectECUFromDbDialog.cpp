/*
 * Offers the ECU entries of the working-directory database in a sorted, read-only drop-down. The
 * constructor loads the list and preselects the last used entry; Ok copies the current choice into
 * m_selection, which the caller reads afterwards.
 */
#include "tools/ecuconnect/SelectECUFromDbDialog.h"

#include "foundation/common/Logger.h"
#include "shell/gui/WorkingDirDb.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/wxsqlite3.h>

wxBEGIN_EVENT_TABLE(SelectECUFromDbDialog, wxDialog)
    EVT_BUTTON(wxID_OK, SelectECUFromDbDialog::OnOk)
wxEND_EVENT_TABLE()

SelectECUFromDbDialog::SelectECUFromDbDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select ECU from database")
{
    wxString initial;
    // A database error is reported but does not stop the dialog: it opens with whatever was
    // loaded, possibly an empty list. If only the second call throws, the entries stay and nothing
    // is preselected.
    try
    {
        m_entries = WorkingDirDb::getAllECUs();
        initial = WorkingDirDb::getLastECU();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "Database error. Check/delete workingdirs.db");
        wxMessageBox(e.GetMessage(), "Database error. Check workingdirs.db", wxOK | wxICON_ERROR);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Select ECU from the dropdown list");
    m_comboBox = new wxComboBox(this, wxID_ANY, initial, wxDefaultPosition, wxDefaultSize, m_entries,
                                wxCB_READONLY | wxCB_SORT);
    // A read-only box shows only one of its choices.
    m_comboBox->SetStringSelection(initial);
    box->Add(m_comboBox, 0, wxEXPAND | wxALL, 5);
    if (wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL))
        box->Add(buttons, 0, wxEXPAND | wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 15);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    // Read back from the box, not taken from initial, so a last used entry missing from the list
    // leaves this empty. After Cancel this opening value remains.
    m_selection = m_comboBox->GetValue();
}

SelectECUFromDbDialog::~SelectECUFromDbDialog() = default;

void SelectECUFromDbDialog::OnOk(wxCommandEvent& event)
{
    m_selection = m_comboBox->GetValue();
    // Lets the dialog's own Ok handling run; without it the window would stay open.
    event.Skip();
}
