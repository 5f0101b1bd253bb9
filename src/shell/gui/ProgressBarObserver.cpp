/*
 * Opens, feeds and ends a single progress dialog held in m_dialog. Either the start hook or
 * startPulse opens it, the other hooks update it, and finish followed by destroyDialog ends it.
 * Updates that arrive while no dialog exists are dropped.
 */
#include "shell/gui/ProgressBarObserver.h"

#include <wx/progdlg.h>

#include <algorithm>

ProgressBarObserver::ProgressBarObserver() : m_dialog(nullptr), m_parent(nullptr)
{
}

void ProgressBarObserver::setParent(wxWindow* parent)
{
    m_parent = parent;
}

void ProgressBarObserver::notify(const wxString& title, const wxString& message, int maximum)
{
    m_message = message;
    openDialog(title, "", maximum, m_parent,
               wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                   wxPD_SMOOTH | wxPD_REMAINING_TIME);
}

void ProgressBarObserver::startPulse(const wxString& title, const wxString& message)
{
    m_pulseMessage = message;
    // The gauge only pulses in this mode, so the 1000 steps are not a measure of the work.
    openDialog(title, message, 1000, nullptr, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
}

void ProgressBarObserver::openDialog(const wxString& title, const wxString& message, int maximum,
                                     wxWindow* parent, int style)
{
    // An application-modal dialog left behind would keep the windows disabled.
    destroyDialog();
    m_dialog = new wxProgressDialog(title, message, maximum, parent, style);
}

void ProgressBarObserver::notify(int value, int total)
{
    if (!m_dialog)
        return;
    // The toolkit asserts on a value outside the gauge's range.
    const int shown = std::clamp(value, 0, m_dialog->GetRange());
    // With a range of 50, a value of 60 is shown as 50; reaching the maximum also lets
    // wxPD_AUTO_HIDE hide the dialog.
    m_dialog->Update(shown, m_message + wxString::Format(" %d", total));
}

void ProgressBarObserver::notify(int value)
{
    // Pulse returns false after a cancel, so observers may hear of the same cancel more than once.
    if (m_dialog && !m_dialog->Pulse(m_pulseMessage + wxString::Format("%d", value)))
        notifyCancelled();
}

void ProgressBarObserver::notify(const wxString& text)
{
    if (m_dialog && !m_dialog->Pulse(text))
        notifyCancelled();
}

void ProgressBarObserver::notifyCancelled()
{
    notifyObservers(0);
}

void ProgressBarObserver::finish()
{
    if (!m_dialog)
        return;
    // Lifts a cancelled state before the close; m_dialog stays set until destroyDialog.
    m_dialog->Resume();
    m_dialog->Close(false);
}

void ProgressBarObserver::destroyDialog()
{
    if (!m_dialog)
        return;
    m_dialog->Destroy();
    // Cleared at once because the toolkit may delete the window later, and no further update
    // should reach it.
    m_dialog = nullptr;
}
