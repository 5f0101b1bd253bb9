/*
 * Wraps an ExpressionPanel in a resizable dialog with OK and Cancel.
 */
#include "viewers/rtdatastat/ExpressionEditDialog.h"

#include "viewers/rtdatastat/ExpressionPanel.h"

#include <wx/sizer.h>

ExpressionEditDialog::ExpressionEditDialog()
    : wxDialog(nullptr, wxID_ANY, "Edit expressions and filters", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_panel = new ExpressionPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    // Proportion 1 gives the panel all the extra height when the dialog grows; the button row
    // keeps its own.
    sizer->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
}
