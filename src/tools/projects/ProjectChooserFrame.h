#pragma once

#include <wx/dialog.h>

class Project;
class ProjectManager;
class wxListCtrl;
class wxListEvent;

// Picks one of the project manager's projects by name and path and hands it back; it makes
// nothing current and changes no list. Ends with wxID_OK after a Load, wxID_CANCEL otherwise.
class ProjectChooserFrame : public wxDialog
{
public:
    enum
    {
        ID_LOAD = 0,
        ID_CREATE = 1,
        ID_CANCEL_BUTTON = 2
    };

    ProjectChooserFrame(ProjectManager* manager, wxWindow* parent, wxWindowID id = wxID_ANY,
                        const wxString& title = "Projects", const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxDialogNameStr);

    void AddLine(const wxString& name, const wxString& path);
    void InitColumns();
    void FillList();
    bool SelectLine(long row, bool select);
    bool IsEmpty() const;
    void OnLoad();

    Project* getSelectedProject() const { return m_selectedPrj; }
    wxListCtrl* getList() const { return m_listCtrl; }
    // The list's window id, one for every chooser of the run.
    static int listId();

private:
    void OnButton(wxCommandEvent& event);
    void OnListItemActivated(wxListEvent& event);
    void OnListKeyDown(wxKeyEvent& event);

    wxListCtrl* m_listCtrl = nullptr;
    ProjectManager* m_prjManager;
    Project* m_selectedPrj = nullptr;

    wxDECLARE_EVENT_TABLE();
};
