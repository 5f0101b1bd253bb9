#pragma once

#include <wx/arrstr.h>
#include <wx/frame.h>

class wxListBox;

// The batch converter of raw logs into CSV: a frame of its own with its list of input files.
class Raw2HighConverterDialog : public wxFrame
{
public:
    Raw2HighConverterDialog(wxWindow* parent, long flags);
    void addInputFile(const wxString& path);
    const wxArrayString& getInputFiles() const { return m_inputFiles; }

private:
    wxArrayString m_inputFiles;
    wxListBox* m_list;
};
