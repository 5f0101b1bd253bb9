#pragma once

#include <wx/hashmap.h>
#include <wx/variant.h>

WX_DECLARE_HASH_MAP(int, wxVariant, wxIntegerHash, wxIntegerEqual, Int2wxVariantHash);
