#pragma once

#include <wx/string.h>

// The display name of a gauge type number; empty for a number no gauge has. The name is also
// the key under which a widget without a gauge id keeps its settings.
wxString gaugeTypeName(int gaugeType);
