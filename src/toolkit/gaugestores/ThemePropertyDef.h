#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/string.h>

// One property a log graph theme can hold: its row id, the name the graph reads it by and the
// title the theme editor shows.
class ThemePropertyDef
{
public:
    int id = 0;
    wxString name;
    wxString title;
};

QUOR_DECLARE_OBJARRAY(ThemePropertyDef, ThemePropertyDefArray);
