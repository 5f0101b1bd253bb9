/*
 * Defines the wxWidgets run-time class information for wxPointEx.
 */
#include "commongui/wxPointEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxPointEx, wxObject);
