#pragma once

#include <wx/dynarray.h>

// The AiM channels the dash window shows: the window refills the list on the GUI thread while
// the AiM link reads it on its worker thread, so it is only reached through these calls.
// An empty list lets every channel through.
namespace aimChannelFilter
{
void set(const wxArrayInt& channels);
void clear();
wxArrayInt get();
bool passes(int channel);
}
