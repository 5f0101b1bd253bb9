/*
 * Supplies the class information wxWidgets needs to create a wxSizeEx by name.
 */
#include "foundation/geometry/wxSizeEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxSizeEx, wxObject);
