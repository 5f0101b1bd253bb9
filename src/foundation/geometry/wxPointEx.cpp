/*
 * Registers wxPointEx with wx's class information, so it can be created by name.
 */
#include "foundation/geometry/wxPointEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxPointEx, wxObject);
