/*
 * Default-builds the shared no-shadow value, whose zero radius turns shadow painting off.
 */
#include "toolkit/drawing/wxAggBlur.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxAggBlur, wxObject);

const wxAggBlur wxAggNoShadow;
