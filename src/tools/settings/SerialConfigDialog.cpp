#include "tools/settings/SerialConfigDialog.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/TitleBarWidth.h"
#include "tools/settings/SerialConfigPanel.h"

#include <wx/font.h>

#include <algorithm>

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
    // A title bar ellipsizes a title wider than its window ("Seria… etup"): the panel is
    // widened until the window holds the title.
    const int frameWidth = GetSize().x - GetClientSize().x;
    const wxSize panel = m_panel->GetSize();
    m_panel->SetSize(std::max(panel.x, titleBarWidth(*this) - frameWidth), panel.y);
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
