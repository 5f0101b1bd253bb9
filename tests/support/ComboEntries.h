#pragma once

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
