#pragma once

#include <wx/hashmap.h>
#include <wx/variant.h>

// Named values: property sets, query rows, event payloads. Copies are deep.
WX_DECLARE_STRING_HASH_MAP(wxVariant, wxVariantHash);
// Values under small integer keys: list rows by column, progress values.
WX_DECLARE_HASH_MAP(int, wxVariant, wxIntegerHash, wxIntegerEqual, Int2wxVariantHash);
