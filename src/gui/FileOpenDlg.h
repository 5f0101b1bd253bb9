#pragma once

#include "gui/FileDropTarget.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;

// The file browser for the program's documents: the files of one folder of the kinds asked
// for. "&Open" answers wxID_OK, "Open to separate frame" wxID_YES.
class FileOpenDlg : public wxDialog
{
public:
    // File kinds, combined as bits: 7 shows all three.
    enum Kind
    {
        KIND_LOGS = 1,
        KIND_CONFIGS = 2,
        KIND_TRIGGER_LOGS = 4,
        KIND_ALL = 7
    };

    explicit FileOpenDlg(wxWindow* parent, const wxString& title = wxEmptyString,
                         const wxString& folder = wxEmptyString, int kinds = KIND_ALL);

    // The chosen file, with its folder when asked; empty when none is chosen.
    wxString getSelectedPath(bool withFolder) const;
    // The names listed, in order.
    wxArrayString getFileNames() const;
    // Chooses the listed file of that name; false when it is not listed.
    bool selectFile(const wxString& name);
    const wxString& getFolder() const { return m_folder; }
    // Whether the file's ending is one of the kinds, in any letter case.
    static bool isOfKinds(const wxString& name, int kinds);

    // A drop ends a drag, also one that started from the dialog's own list; nothing is opened.
    bool OnDropFiles(const wxArrayString& filenames);

    // Set when a drag starts from the dialog's list.
    bool m_ownDrag = false;

private:
    void fillList();

    wxString m_folder;
    int m_kinds;
    wxListBox* m_list = nullptr;
};

template <>
inline bool FileDropTarget<FileOpenDlg>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames)
{
    return m_owner->OnDropFiles(filenames);
}
