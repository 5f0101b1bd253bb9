#pragma once

#include <wx/panel.h>
#include <wx/string.h>

class CommandRequestBase;
class QuorCommand;
class wxColour;
class wxCommandEvent;
class wxFocusEvent;
class wxKeyEvent;
class wxMenuBar;
class wxStaticText;

// What the lock panels share: Enter in any field and Send do the same, Close takes the lock
// frame down, Tab is swallowed, losing the focus is only logged. A release that the device
// controller does not send is told to the user: the lock may still hold in the ECU.
class LockPanelBase : public wxPanel
{
public:
    // The name starts the panel's log lines; the command interface is not owned, may be null.
    LockPanelBase(wxWindow* parent, CommandRequestBase* requester, const wxString& logName);

    virtual void OnEnter(wxCommandEvent& event) = 0;
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCloseButton(wxCommandEvent& event);

    CommandRequestBase* getRequester() const { return m_requester; }

    // The text of the warning when a release did not go out; what names the lock.
    static wxString releaseWarningText(const wxString& what);
    // The idle settings that can undo an idle lock, named as the main window's menus have
    // them: the entries that speak of the idle, or the K5 firmware's "Starting/Idle" menu.
    static wxString idleSettingsWarning(const wxMenuBar* bar);
    // Says what the idle controller lacks: the live values of the loaded description once it
    // stopped for them, or what its start needs; hidden until then, null in a panel without a
    // controller.
    wxStaticText* getMissingText() const { return m_missingText; }

protected:
    // Hands the command over; false when it was not taken for sending (no controller, or
    // none that takes commands).
    bool send(QuorCommand* command);
    // For a release: when it is not sent, the user is told in a box over the main window.
    void sendRelease(QuorCommand* command, const wxString& what);
    // The look the lock panels share: the system's button face, a vertical box that the panel
    // fits to at the end.
    void finishLayout(wxSizer* sizer);
    // Send on the left, Close on the right: the row that ends a lock panel.
    void addSendAndClose(wxSizer* column);
    // The idle settings that can undo an idle lock, in the colour given.
    void addIdleSettingsWarning(wxSizer* column, const wxColour& colour);
    // The hidden line that names the live values the idle controller cannot get.
    void addMissingValuesLine(wxSizer* column);
    // Shows that line for the names, joined with ", ".
    void showMissingValues(const wxString& names);
    // The line with another text of what the idle control lacks; hidden again.
    void showMissing(const wxString& text);
    void hideMissing();

    const wxString m_logName;

private:
    CommandRequestBase* m_requester;
    wxStaticText* m_missingText = nullptr;
};
