#pragma once

#include <wx/string.h>

// Names of the wx bitmap types, as map layers give their image type ("wxBITMAP_TYPE_PNG").
// The values are those of wxBitmapType; they are kept here so that non-GUI code can read them.
void initBitmapTypeNames();
// The bitmap type of an exact (case-sensitive) name; 0 (wxBITMAP_TYPE_INVALID) when unknown.
int getBitmapTypeByName(const wxString& name);
// The same lookup under the name the map and image loaders use.
int bitmapTypeFromName(const wxString& name);
