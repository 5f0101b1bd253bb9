#pragma once

#include <wx/string.h>

class InfoPanel;

// Help panels shared by name. The registry owns no panel; a panel clears its own entries
// when it is destroyed.
InfoPanel* findInfoPanel(const wxString& name);
// Panel first, name second; null clears the name's entry.
void setInfoPanel(InfoPanel* panel, const wxString& name);
// Clears every entry that holds the panel.
void forgetInfoPanel(InfoPanel* panel);
