#include "gui/DebugPanel.h"

#include "common/UserLog.h"
#include "gui/UserLogWindow.h"

#include <wx/sizer.h>

DebugPanel::DebugPanel(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    logWindow = new UserLogWindow(this, wxID_ANY);
    UserLog::setWindow(logWindow, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(logWindow, 1, wxEXPAND);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void DebugPanel::setLinkHandler(UserDialogBase* handler)
{
    logWindow->setLinkHandler(handler);
}
