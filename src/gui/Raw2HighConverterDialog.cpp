/*
 * Shows a resizable frame filled by a list box and records each added input path both in an array
 * and in that list.
 */
#include "gui/Raw2HighConverterDialog.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

Raw2HighConverterDialog::Raw2HighConverterDialog(wxWindow* parent, long /*flags*/)
    : wxFrame(parent, wxID_ANY, "Raw log converter", wxDefaultPosition, wxSize(480, 320)),
      m_list(new wxListBox(this, wxID_ANY))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
}

void Raw2HighConverterDialog::addInputFile(const wxString& path)
{
    // Both are appended in step; a path added twice appears twice.
    m_inputFiles.Add(path);
    m_list->Append(path);
}
