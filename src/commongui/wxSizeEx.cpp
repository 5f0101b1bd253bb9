/*
 * Defines the wxWidgets run-time class information for wxSizeEx.
 */
#include "commongui/wxSizeEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxSizeEx, wxObject);
