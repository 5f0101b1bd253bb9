#pragma once

#include <wx/dialog.h>

class wxCheckListBox;
class wxCommandEvent;

// Which of the file browser's columns are shown and in which order. Changes stay in the list
// until "Save and close", which stores them and ends with 1; "Name" stays first and shown.
class FileDialogSettingsDialog : public wxDialog
{
public:
    explicit FileDialogSettingsDialog(wxWindow* parent);

    wxCheckListBox* getList() const { return m_list; }

    static const int ID_MOVE_UP;
    static const int ID_MOVE_DOWN;

private:
    void OnSaveAndClose(wxCommandEvent& event);
    void OnItemToggled(wxCommandEvent& event);
    void OnMoveItem(wxCommandEvent& event);
    void swapItems(int from, int to);

    wxCheckListBox* m_list = nullptr;
};
