#include "application/mainwindow/QuorTaskBarIcon.h"

#include <wx/frame.h>
#include <wx/menu.h>

const int QuorTaskBarIcon::ID_RESTORE = wxNewId();
const int QuorTaskBarIcon::ID_EXIT = wxNewId();

QuorTaskBarIcon::QuorTaskBarIcon(wxFrame* mainFrame) : m_mainFrame(mainFrame)
{
    Bind(wxEVT_MENU, &QuorTaskBarIcon::OnRestore, this, ID_RESTORE);
    Bind(wxEVT_MENU, &QuorTaskBarIcon::OnExit, this, ID_EXIT);
}

wxMenu* QuorTaskBarIcon::CreatePopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_RESTORE, "&Restore");
    menu->AppendSeparator();
    menu->Append(ID_EXIT, "E&xit");
    return menu;
}

void QuorTaskBarIcon::OnRestore(wxCommandEvent& /*event*/)
{
    m_restored = true;
    if (m_mainFrame)
    {
        m_mainFrame->Iconize(false);
        m_mainFrame->Show();
        m_mainFrame->Raise();
    }
}

void QuorTaskBarIcon::OnExit(wxCommandEvent& /*event*/)
{
    if (m_mainFrame)
        m_mainFrame->Close(false);
}
