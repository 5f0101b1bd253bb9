/*
 * Offers the stored session names in an editable combo box and passes the chosen one on as a
 * settings path. The box has a fixed window name and a shared id, by which windows that hold no
 * pointer to the panel can find it and read its text.
 */
#include "tools/settings/SessionSelectPanel.h"

#include "foundation/common/ObserverBase.h"
#include "foundation/config/ConfigFile.h"
#include "shell/gui/BoldText.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/windowid.h>

wxWindowID SessionSelectPanel::getComboId()
{
    static const wxWindowID id = wxIdManager::ReserveId();
    return id;
}

SessionSelectPanel::SessionSelectPanel(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    wxStaticBoxSizer* sizer = BoldText::group(this, title, wxHORIZONTAL);
    m_sessionCombo = new wxComboBox(sizer->GetStaticBox(), getComboId(), wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_DROPDOWN, wxDefaultValidator, "SELECT_SES_COMBO");
    sizer->Add(m_sessionCombo, 1, wxEXPAND | wxRIGHT, 5);
    SetSizer(sizer);
    Bind(wxEVT_COMBOBOX, &SessionSelectPanel::OnSessionSelected, this, getComboId());
}

void SessionSelectPanel::setSessions(const wxArrayString& names)
{
    // Replacing the list may disturb the text, so it is kept and put back, even when the new list
    // lacks that name.
    const wxString text = m_sessionCombo->GetValue();
    m_sessionCombo->Set(names);
    m_sessionCombo->SetValue(text);
}

wxArrayString SessionSelectPanel::storedSessions(const ConfigFile& file)
{
    wxArrayString names = file.getGroupNames("/sessions");
    // The search is case-sensitive: a group named "Params" would stay in the list as a session.
    const int params = names.Index("params", true);
    if (params != wxNOT_FOUND)
        names.RemoveAt(static_cast<size_t>(params));
    return names;
}

void SessionSelectPanel::OnSessionSelected(wxCommandEvent& event)
{
    if (event.GetId() != getComboId())
        return;
    const wxString path = "/sessions/" + m_sessionCombo->GetValue();
    // By index: a listener may leave the list while it is told.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(path);
}

wxString SessionSelectPanel::findSessionName(wxWindow* window)
{
    // A null parent would make the toolkit search all top-level windows and return some other
    // window's session.
    if (!window)
        return wxString();
    auto* combo = wxDynamicCast(wxWindow::FindWindowByName("SELECT_SES_COMBO", window), wxComboBox);
    return combo ? combo->GetValue() : wxString();
}
