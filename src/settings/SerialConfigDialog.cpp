#include "settings/SerialConfigDialog.h"

#include "bitmapcanvas/ProgramIcon.h"
#include "common/Logger.h"
#include "settings/SerialConfigPanel.h"

SerialConfigDialog::SerialConfigDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Serial Port Setup", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    ProgramIcon::apply(this);
    createPanel();
    // Neither button has a standard id, so the toolkit would let Escape go unanswered.
    Bind(wxEVT_CHAR_HOOK, &SerialConfigDialog::OnCharHook, this);
}

SerialConfigDialog::~SerialConfigDialog()
{
    Logger::logMessage(0, "SerialConfigDialog dtor");
}

void SerialConfigDialog::createPanel()
{
    m_panel = new SerialConfigPanel(this);
    SetClientSize(m_panel->GetSize());
    SetMinSize(GetSize());
}

void SerialConfigDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && IsModal())
    {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}
