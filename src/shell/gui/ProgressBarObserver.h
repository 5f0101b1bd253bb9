#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"

#include <wx/string.h>

class wxProgressDialog;
class wxWindow;

// Drives a modal progress dialog from the notifications it is told, and tells its own
// observers 0 on their number hook once the user has pressed Cancel.
class ProgressBarObserver : public ObserverBase, public Observable
{
public:
    ProgressBarObserver();
    // Leaves the dialog alone: destroyDialog does that.
    ~ProgressBarObserver() override = default;

    // Parent of the dialogs that the start hook opens.
    void setParent(wxWindow* parent);
    // A dialog for work of unknown length; the number hook pulses it.
    void startPulse(const wxString& title, const wxString& message);
    void finish();
    void destroyDialog();

    using ObserverBase::notify;
    // Pulses with the pulse message followed by the value.
    void notify(int value) override;
    // Moves the gauge to the value; the message shows the total after the stored message.
    void notify(int value, int total) override;
    // Pulses with the text.
    void notify(const wxString& text) override;
    // Opens a dialog with the title and the number of steps; the message is kept for the
    // value-and-total hook.
    void notify(const wxString& title, const wxString& message, int maximum) override;

protected:
    void openDialog(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style);
    void notifyCancelled();

    wxProgressDialog* m_dialog;
    wxWindow* m_parent;
    wxString m_message;
    wxString m_pulseMessage;
};
