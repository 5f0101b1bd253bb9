#include "shell/gui/DebugTabObserver.h"

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

DebugTabObserver::DebugTabObserver(wxTextCtrl* textCtrl) : m_textCtrl(textCtrl)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFamily(wxFONTFAMILY_MODERN);
    font.SetPointSize(8);
    // The toolkit invalidates a font whose face is not installed; keep the fixed-pitch
    // family's own face then.
    wxFont withFace = font;
    if (withFace.SetFaceName("Courier new"))
        font = withFace;
    m_textCtrl->SetFont(font);
}

void DebugTabObserver::notify(const wxString& text)
{
    if (text.empty())
        return;
    m_textCtrl->AppendText(text);
    m_textCtrl->AppendText("\n");
}

void DebugTabObserver::clear()
{
    m_textCtrl->Clear();
}
