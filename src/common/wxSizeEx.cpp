#include "common/wxSizeEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxSizeEx, wxObject);
