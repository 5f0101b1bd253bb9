#include "geometry/wxPointEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxPointEx, wxObject);
