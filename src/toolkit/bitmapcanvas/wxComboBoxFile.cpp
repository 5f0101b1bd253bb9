/*
 * Turns each text change into a refill of the drop-down list with the directory names of the typed
 * path, then puts the text back as it was.
 */
#include "toolkit/bitmapcanvas/wxComboBoxFile.h"

#include "foundation/common/Logger.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/validate.h>

wxComboBoxFile::wxComboBoxFile(wxWindow* parent, wxWindowID id, const wxString& value,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator, const wxString& name)
{
    wxComboBox::Create(parent, id, value, pos, size, 0, nullptr, style, validator, name);
    Bind(wxEVT_TEXT, &wxComboBoxFile::OnText, this, wxID_ANY);
}

void wxComboBoxFile::OnText(wxCommandEvent& event)
{
    // Without this, a text event raised by the refill would start another refill from inside the
    // first.
    if (m_refilling)
        return;
    const wxString text = GetValue();
    // The part after the last separator counts as a file name: on a Unix path "/home/ann/mus"
    // gives "home" and "ann".
    const wxArrayString dirs = wxFileName(text, wxPATH_NATIVE).GetDirs();
    Logger::logMessage(0, "wxComboBoxFile::OnText c=%i", static_cast<int>(dirs.GetCount()));

    m_refilling = true;
    Set(dirs);
    // Set can disturb the edit field, so the text read before it is restored.
    ChangeValue(text);
    // Keeps the caret behind what was typed, where the user goes on typing.
    SetInsertionPointEnd();
    m_refilling = false;
}
