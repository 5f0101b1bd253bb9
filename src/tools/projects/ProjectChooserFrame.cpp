/*
 * Lists the manager's projects and resolves the picked row back to a project object. The
 * constructor builds the controls, then the columns, then the rows. Loading reads the path text
 * from the selected row's second column and asks the manager for the project with that path, so
 * this column must hold the path unchanged. The Load button and activating a row both end in
 * OnLoad, while Escape in the list is turned into a press of Cancel.
 */
#include "tools/projects/ProjectChooserFrame.h"

#include "foundation/common/Logger.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdint>

wxBEGIN_EVENT_TABLE(ProjectChooserFrame, wxDialog)
    EVT_BUTTON(ProjectChooserFrame::ID_LOAD, ProjectChooserFrame::OnButton)
    EVT_BUTTON(ProjectChooserFrame::ID_CREATE, ProjectChooserFrame::OnButton)
    EVT_BUTTON(ProjectChooserFrame::ID_CANCEL_BUTTON, ProjectChooserFrame::OnButton)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, ProjectChooserFrame::OnListItemActivated)
wxEND_EVENT_TABLE()

int ProjectChooserFrame::listId()
{
    // The id is drawn on the first call and kept, so later calls return the same number.
    static const int id = static_cast<int>(wxNewId());
    return id;
}

ProjectChooserFrame::ProjectChooserFrame(ProjectManager* manager, wxWindow* parent, wxWindowID id,
                                         const wxString& title, const wxPoint& position, const wxSize& size,
                                         long /*style*/, const wxString& name)
    : m_prjManager(manager)
{
    // The base is default constructed and the window made here, with a fixed set of styles in
    // place of the one passed in.
    Create(parent, id, title, position, size,
           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN, name);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();

    auto* label = new wxStaticText(this, wxID_ANY, "Select a project:");
    wxFont bold = GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    label->SetFont(bold);
    // One row at a time: Load takes the row the user picked.
    m_listCtrl = new wxListCtrl(this, listId(), wxDefaultPosition, wxSize(200, 150), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_listCtrl->Bind(wxEVT_KEY_DOWN, &ProjectChooserFrame::OnListKeyDown, this);
    auto* load = new wxButton(this, ID_LOAD, "Load");
    auto* create = new wxButton(this, ID_CREATE, "Create...");
    auto* cancel = new wxButton(this, ID_CANCEL_BUTTON, "Cancel");
    create->Disable();

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(label, 0, wxALL, 5);
    box->Add(m_listCtrl, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {load, cancel, create})
        buttons->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    box->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizer(box);
    box->Fit(this);
    box->SetSizeHints(this);

    // The columns must exist before FillList, because AddLine writes the path into column 1.
    InitColumns();
    FillList();
}

void ProjectChooserFrame::InitColumns()
{
    const int width = m_listCtrl->GetSize().GetWidth();
    // A list 200 pixels wide gives (200 - 4) / 4 = 49 for the name and 147 for the path.
    const int quarter = static_cast<int16_t>(width - 4) / 4;
    m_listCtrl->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, quarter);
    m_listCtrl->InsertColumn(1, "Path", wxLIST_FORMAT_LEFT, quarter * 3);
}

void ProjectChooserFrame::AddLine(const wxString& name, const wxString& path)
{
    // Inserting at the current count appends the row.
    const long row = m_listCtrl->InsertItem(m_listCtrl->GetItemCount(), name);
    m_listCtrl->SetItem(row, 1, path);
    // Both columns are fitted to their text first, since the window width below is taken from
    // them: 120 and 300 give 442. The height stays as it was.
    m_listCtrl->SetColumnWidth(0, wxLIST_AUTOSIZE);
    m_listCtrl->SetColumnWidth(1, wxLIST_AUTOSIZE);
    const wxSize size = GetSize();
    SetSize(m_listCtrl->GetColumnWidth(0) + m_listCtrl->GetColumnWidth(1) + 22, size.GetHeight());
}

void ProjectChooserFrame::FillList()
{
    if (!m_prjManager)
        return;
    for (const auto& project : m_prjManager->getProjects())
        AddLine(project->getName(), project->getPath());
    // The first row is preselected so that Load works at once; with an empty list this call just
    // returns false.
    SelectLine(0, true);
}

bool ProjectChooserFrame::SelectLine(long row, bool select)
{
    if (row < 0 || row >= m_listCtrl->GetItemCount())
        return false;
    // The last argument is the mask: only the selected bit changes, and a state of 0 clears it.
    m_listCtrl->SetItemState(row, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    if (select)
        Logger::logMessage(0, "%s", "ProjectChooserFrame::SelectLine: ");
    return true;
}

bool ProjectChooserFrame::IsEmpty() const
{
    return m_listCtrl->GetItemCount() == 0;
}

void ProjectChooserFrame::OnLoad()
{
    const long row = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const wxString path = row >= 0 ? m_listCtrl->GetItemText(row, 1) : wxString();
    // The result is stored even when nothing is found, so a failed try resets an earlier choice to
    // null and the dialog stays open after the message.
    m_selectedPrj = m_prjManager ? m_prjManager->findProjectByPath(path) : nullptr;
    if (m_selectedPrj)
    {
        EndModal(wxID_OK);
        return;
    }
    wxMessageBox("Wrong project file", "Project error", wxOK | wxCENTRE, nullptr);
}

void ProjectChooserFrame::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_LOAD)
        OnLoad();
    else if (event.GetId() == ID_CANCEL_BUTTON)
        EndModal(wxID_CANCEL);
}

void ProjectChooserFrame::OnListItemActivated(wxListEvent&)
{
    OnLoad();
}

void ProjectChooserFrame::OnListKeyDown(wxKeyEvent& event)
{
    Logger::logMessage(0, "ProjectChooserFrame::OnListKeyDown = %i", event.GetKeyCode());
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // The event is queued, so the dialog ends after this key handler has returned. As a
        // command event it travels from the list up to the dialog, whose event table sends it to
        // OnButton. wxQueueEvent takes ownership of the object.
        auto* cancel = new wxCommandEvent(wxEVT_BUTTON, ID_CANCEL_BUTTON);
        cancel->SetEventObject(m_listCtrl);
        wxQueueEvent(m_listCtrl, cancel);
    }
    // Skipping leaves the list its own key handling, such as moving with the arrows.
    event.Skip();
}
