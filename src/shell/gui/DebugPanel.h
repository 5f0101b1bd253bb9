#pragma once

#include <wx/panel.h>

class UserDialogBase;
class UserLogWindow;

// The main window's message log: one user log window, made the user log's target. The log
// keeps what comes from the start on; its window, whose first page costs the start, is made
// when the log is first wanted.
class DebugPanel : public wxPanel
{
public:
    DebugPanel(wxWindow* parent, int id);
    ~DebugPanel() override;

    // Links clicked in the log go to the handler (null: none).
    void setLinkHandler(UserDialogBase* handler);

    // The log with its window, made now if it is not yet.
    UserLogWindow* getLogWindow();

private:
    UserLogWindow* logWindow;
};
