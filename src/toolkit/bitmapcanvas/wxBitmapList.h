/*
 * Declares a list of wxBitmap pointers, which deletes its bitmaps only after DeleteContents(true).
 */
#pragma once

#include <wx/bitmap.h>
#include <wx/list.h>

WX_DECLARE_LIST(wxBitmap, wxBitmapList);
