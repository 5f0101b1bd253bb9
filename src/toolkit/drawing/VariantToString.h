#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/variant.h>

// Colours and bitmaps ride in variants through the toolkit's own payloads; these are the
// guarded reads with their fallbacks and the new-variant forms.
wxColour wxColourFromVariant(const wxVariant& variant);
wxVariant wxColourToVariant(const wxColour& colour);
wxBitmap wxBitmapFromVariant(const wxVariant& variant);
wxVariant wxBitmapToVariant(const wxBitmap& bitmap);

// The text form of a variant. Descriptor stores select rows by comparing it with stored text,
// so these forms are part of what is on disk.
wxString VariantToString(const wxVariant& variant);
