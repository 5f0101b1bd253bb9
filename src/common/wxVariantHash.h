#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/variant.h>

// Named values: database rows, properties, report entries and notifications.
WX_DECLARE_STRING_HASH_MAP(wxVariant, wxVariantHash);
