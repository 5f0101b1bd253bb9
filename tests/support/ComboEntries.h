#pragma once

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/string.h>

#include <vector>

// The texts of a combo box's list in their order.
inline std::vector<wxString> comboEntries(const wxComboBox* combo)
{
    std::vector<wxString> texts;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        texts.push_back(combo->GetString(i));
    return texts;
}

// Chooses the entry as a user does: the list's choice and its event.
inline void chooseEntry(wxComboBox* combo, const wxString& text)
{
    const int index = combo->FindString(text, true);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(index);
    event.SetString(text);
    combo->GetEventHandler()->ProcessEvent(event);
}
