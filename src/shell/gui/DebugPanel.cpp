#include "shell/gui/DebugPanel.h"

#include "foundation/common/UserLog.h"
#include "shell/gui/UserLogWindow.h"

#include <wx/sizer.h>

DebugPanel::DebugPanel(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      logWindow(new UserLogWindow)
{
    UserLog::setWindow(logWindow, 1);
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

DebugPanel::~DebugPanel()
{
    // Once made, the window is a child and goes with the panel.
    if (!logWindow->isMade())
        delete logWindow;
}

UserLogWindow* DebugPanel::getLogWindow()
{
    if (logWindow->isMade())
        return logWindow;
    logWindow->Create(this, wxID_ANY);
    wxSizer* sizer = GetSizer();
    sizer->Add(logWindow, 1, wxEXPAND);
    // Made late, the window comes into a panel its tab has laid out already: fitting the panel
    // to the window now shrank it to the window's few pixels of best size, and nothing laid it
    // out again. The panel keeps its room; the window fills it.
    SetMinSize(sizer->GetMinSize());
    if (GetParent() != nullptr && GetParent()->GetSizer() != nullptr)
        GetParent()->Layout();
    Layout();
    return logWindow;
}

void DebugPanel::setLinkHandler(UserDialogBase* handler)
{
    logWindow->setLinkHandler(handler);
}
