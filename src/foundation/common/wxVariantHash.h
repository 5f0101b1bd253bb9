#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/variant.h>

// Named values: database rows, properties, report entries and notifications.
WX_DECLARE_STRING_HASH_MAP(wxVariant, wxVariantHash);
// Values under small integer keys: list rows by column, progress values, button lists.
WX_DECLARE_HASH_MAP(int, wxVariant, wxIntegerHash, wxIntegerEqual, Int2wxVariantHash);
// Named records under small integer keys, such as the per-item progress of a transfer batch.
WX_DECLARE_HASH_MAP(int, wxVariantHash, wxIntegerHash, wxIntegerEqual, Int2wxVariantHashHash);
// Named records under a text key, such as the sent reports by their server key.
WX_DECLARE_STRING_HASH_MAP(wxVariantHash, wxVariantHashHash);

QUOR_DECLARE_OBJARRAY(wxVariantHash, wxVariantHashArray);
QUOR_DECLARE_OBJARRAY(wxVariantHashArray, wxVariantHashArrayArray);
