#pragma once

#include "common/QuorObjArray.h"

#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/variant.h>

// Named values: database rows, properties, report entries and notifications.
WX_DECLARE_STRING_HASH_MAP(wxVariant, wxVariantHash);
// Values under small integer keys: list rows by column, progress values, button lists.
WX_DECLARE_HASH_MAP(int, wxVariant, wxIntegerHash, wxIntegerEqual, Int2wxVariantHash);

QUOR_DECLARE_OBJARRAY(wxVariantHash, wxVariantHashArray);
QUOR_DECLARE_OBJARRAY(wxVariantHashArray, wxVariantHashArrayArray);
