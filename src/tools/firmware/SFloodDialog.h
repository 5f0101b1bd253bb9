#pragma once

#include "foundation/common/ObserverBase.h"

#include <wx/dialog.h>

#include <atomic>

class SFloodProcess;
class wxButton;
class wxStaticText;

// Catches a device whose firmware no longer starts in its boot loader: starts and stops the
// serial flood and shows which device's boot loader answered. The process's result comes
// on its worker thread; the dialog keeps it and posts itself an event, so only the GUI
// thread touches the controls.
class SFloodDialog : public wxDialog, public ObserverBase
{
public:
    static const int ID_START;
    static const int ID_STOP;
    static const int ID_CLOSE;

    // The process is not owned.
    SFloodDialog(wxWindow* parent, SFloodProcess* process);

    // Worker thread.
    void notify(int value) override;
    using ObserverBase::notify;

    void setStatus(const wxString& text);
    wxString getStatus() const;

private:
    void OnButton(wxCommandEvent& event);
    void OnResult(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // The buttons, the flood and the status line follow a search started or stopped.
    void switchSearch(bool on);
    // Ends the flood and the dialog.
    void close();

    SFloodProcess* m_process;
    wxButton* m_startButton = nullptr;
    wxButton* m_stopButton = nullptr;
    wxButton* m_closeButton = nullptr;
    wxStaticText* m_statusText = nullptr;
    std::atomic<int> m_result{-1};
};
