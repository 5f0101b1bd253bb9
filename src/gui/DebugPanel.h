#pragma once

#include <wx/panel.h>

class UserDialogBase;
class UserLogWindow;

// The main window's message log: one user log window, made the user log's target.
class DebugPanel : public wxPanel
{
public:
    DebugPanel(wxWindow* parent, int id);
    ~DebugPanel() override = default;

    // Links clicked in the log go to the handler (null: none).
    void setLinkHandler(UserDialogBase* handler);

    UserLogWindow* getLogWindow() const { return logWindow; }

private:
    UserLogWindow* logWindow;
};
