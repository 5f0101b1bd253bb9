/*
 * Defines the event tags the header declares, once for the program.
 */
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"

wxDEFINE_EVENT(wxEVT_CONTENT_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_REFRESH_USER_MENU, wxCommandEvent);
