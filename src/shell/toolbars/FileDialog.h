#pragma once

#include <wx/dialog.h>

class wxListCtrl;
class wxListEvent;

// The program's own file-open dialog: the files of one folder in a list whose columns the
// flags choose (1 name, 2 size, 4 date). m_startDir may be set before showing it; after
// wxID_OK m_path holds the chosen file.
class FileDialog : public wxDialog
{
public:
    enum Columns
    {
        COLUMN_NAME = 1,
        COLUMN_SIZE = 2,
        COLUMN_DATE = 4
    };

    FileDialog(wxWindow* parent, int columns, wxWindowID id, const wxString& title,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE);

    // Without a start directory the program's directory is listed.
    int ShowModal() override;

    // The names listed, in order.
    wxArrayString getFileNames() const;
    // Chooses the listed file of that name; false when it is not listed.
    bool selectFile(const wxString& name);
    int getColumns() const { return m_columns; }
    wxListCtrl* getList() const { return m_list; }

    wxString m_startDir;
    wxString m_path;

private:
    void fill();
    void OnOk(wxCommandEvent& event);
    void OnActivated(wxListEvent& event);
    bool takeSelection();

    int m_columns;
    wxString m_folder;
    wxArrayString m_names;
    wxListCtrl* m_list = nullptr;
};
