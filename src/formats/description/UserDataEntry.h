#pragma once

#include <wx/string.h>

// One line of the description's UserData section.
struct UserDataEntry
{
    wxString name;
    wxString value;
};
