/*
 * Generates the list's member code; WX_DEFINE_LIST needs listimpl.cpp included before it.
 */
#include "toolkit/bitmapcanvas/wxBitmapList.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(wxBitmapList);
