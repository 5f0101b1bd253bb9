/*
 * Gives the lock panels their common look, event handling and way to the ECU. The constructor
 * wires the events, the derived panel fills a column with the add helpers and ends with
 * finishLayout(), and its commands go out through send(). Close destroys the parent frame and the
 * panel with it; sendRelease() is for the command that lets the lock go and tells the user when it
 * fails. The idle warning and the missing-values line are extras; without the latter its pointer
 * stays null.
 */
#include "tuning/locks/LockPanelBase.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/QuorCommand.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

LockPanelBase::LockPanelBase(wxWindow* parent, CommandRequestBase* requester, const wxString& logName)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_logName(logName), m_requester(requester)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    // OnEnter is virtual, so the derived panel's version runs although the binding is made here.
    // Command events climb from the child controls to the panel, which lets one binding serve them
    // all; focus and key events do not climb, so the two bindings for those see only the panel's
    // own.
    Bind(wxEVT_TEXT_ENTER, &LockPanelBase::OnEnter, this);
    Bind(wxEVT_BUTTON, &LockPanelBase::OnEnter, this, wxID_APPLY);
    Bind(wxEVT_BUTTON, &LockPanelBase::OnCloseButton, this, wxID_CLOSE);
    Bind(wxEVT_KILL_FOCUS, &LockPanelBase::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &LockPanelBase::OnKeyDown, this);
}

// Call it once the last child is in the sizer, because the fit measures what is there;
// showMissing() also uses the sizer set here.
void LockPanelBase::finishLayout(wxSizer* sizer)
{
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void LockPanelBase::addSendAndClose(wxSizer* column)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_APPLY, "Send"), 0, wxALL, 5);
    buttons->Add(0, 0, 1, 0, 0);
    buttons->Add(new wxButton(this, wxID_CLOSE, "Close"), 0, wxALL, 5);
    column->Add(buttons, 1, wxALL | wxEXPAND, 5);
}

namespace
{
// "Menu > Item" for every entry whose label speaks of the idle, submenus walked through.
void collectIdleEntries(const wxMenu* menu, const wxString& path, wxArrayString& found)
{
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        // The label text comes without mnemonic and shortcut, and it is lowered before the search,
        // so "&Idle Control" is found and listed as "Idle Control".
        const wxString label = item->GetItemLabelText();
        if (item->GetSubMenu() != nullptr)
            collectIdleEntries(item->GetSubMenu(), path + " > " + label, found);
        else if (label.Lower().Contains("idle"))
            found.Add(path + " > " + label);
    }
}
} // namespace

wxString LockPanelBase::idleSettingsWarning(const wxMenuBar* bar)
{
    const wxString head = "The following settings could disable IAC lock functionality:\n\n";
    // The K5 firmware's own menu, whose windows the two settings are named after.
    if (bar != nullptr && bar->FindMenu("Starting/Idle") != wxNOT_FOUND)
        return head + "Menu: Starting/Idle\n\n" + "1. PWM idle hardware settings:\n    Max/Min PWM duty allowed\n\n" +
               "2. Stepper idle hardware settings:\n    Max/Min Steps allowed\n";
    wxArrayString entries;
    for (size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i)
        collectIdleEntries(bar->GetMenu(i), bar->GetMenuLabelText(i), entries);
    const wxString limits = "    Max/Min PWM duty allowed\n    Max/Min Steps allowed\n";
    if (entries.empty())
        return head + "The idle valve's hardware settings (no menu of the loaded firmware holds them now):\n" + limits;
    wxString text = head;
    for (const wxString& entry : entries)
        text += "Menu: " + entry + "\n";
    return text + "\nThe idle valve's hardware settings there, where the firmware has them:\n" + limits;
}

void LockPanelBase::addIdleSettingsWarning(wxSizer* column, const wxColour& colour)
{
    // The lock frame's parent is the main window, whose menus the text names.
    const wxWindow* frame = wxGetTopLevelParent(this);
    // With no frame above, or a parent that is not a wxFrame, the menu bar passed on is null and
    // the warning falls back to its general text.
    const auto* mainWindow = dynamic_cast<const wxFrame*>(frame != nullptr ? frame->GetParent() : nullptr);
    auto* warning =
        new wxStaticText(this, wxID_ANY, idleSettingsWarning(mainWindow != nullptr ? mainWindow->GetMenuBar() : nullptr));
    warning->SetForegroundColour(colour);
    column->Add(warning, 0, wxALL | wxEXPAND, 5);
}

void LockPanelBase::addMissingValuesLine(wxSizer* column)
{
    m_missingText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_missingText->SetForegroundColour(wxColour(200, 0, 0));
    m_missingText->Hide();
    // Its line keeps its room while hidden: shown by Start or Send, it would grow the window
    // and move the buttons under the pointer.
    m_missingText->SetMinSize(wxSize(-1, m_missingText->GetCharHeight()));
    column->Add(m_missingText, 0, wxALL | wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 5);
}

void LockPanelBase::showMissingValues(const wxString& names)
{
    showMissing("The loaded description has no live value " + names +
                ": the idle control cannot run with this firmware.");
}

// Does nothing in a panel that never added the line. The label is set before the sizers measure,
// and the panel's minimum is renewed before the frame's, since the frame's sizer builds on the
// size the panel asks for.
void LockPanelBase::showMissing(const wxString& text)
{
    if (m_missingText == nullptr)
        return;
    m_missingText->SetLabel(text);
    m_missingText->Show();
    // The panel and the frame fitted themselves to the panel without the line.
    if (GetSizer() != nullptr)
        GetSizer()->SetSizeHints(this);
    wxWindow* frame = wxGetTopLevelParent(this);
    if (frame != nullptr && frame->GetSizer() != nullptr)
        frame->GetSizer()->SetSizeHints(frame);
    Layout();
}

// Only the layout is redone; the window keeps the size that showMissing() gave it, as the line's
// room stays reserved.
void LockPanelBase::hideMissing()
{
    if (m_missingText == nullptr || !m_missingText->IsShown())
        return;
    m_missingText->Hide();
    Layout();
}

void LockPanelBase::OnKillFocus(wxFocusEvent& event)
{
    Logger::logMessage(0, "%s::OnKillFocus()", m_logName);
    event.Skip();
}

void LockPanelBase::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB)
        return;
    event.Skip();
}

void LockPanelBase::OnCloseButton(wxCommandEvent& /*event*/)
{
    // A top-level frame's Destroy() defers the deletion, so this handler, run by a child of that
    // frame, can still return. No close event is sent, so nothing can veto it.
    if (wxWindow* frame = GetParent())
        frame->Destroy();
}

bool LockPanelBase::send(QuorCommand* command)
{
    // Without a requester nobody takes the command over, so it is deleted here; callers must not
    // touch it after send().
    if (m_requester == nullptr)
    {
        delete command;
        return false;
    }
    return m_requester->tryRequest(command);
}

wxString LockPanelBase::releaseWarningText(const wxString& what)
{
    return "The " + what +
           " release could not be sent: the ECU is not connected for commands.\n"
           "The lock may still be active in the ECU. Connect the ECU and release it again "
           "(open the window and close it), or switch the ECU off.";
}

void LockPanelBase::sendRelease(QuorCommand* command, const wxString& what)
{
    if (send(command))
        return;
    const wxString text = releaseWarningText(what);
    Logger::logMessage(0, "%s release not sent: %s", m_logName, text);
    // Over the main window while it stays; this panel's frame may be on its way out.
    wxWindow* owner = GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
    // A box owned by a window under deletion could go down with it, so in that case it is shown
    // without an owner.
    if (owner != nullptr && owner->IsBeingDeleted())
        owner = nullptr;
    wxMessageBox(text, "Warning", wxOK | wxICON_WARNING, owner);
}
