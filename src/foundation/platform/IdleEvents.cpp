/*
 * Limits wxWidgets idle events to windows whose extra style asks for them, keeping their other
 * style bits.
 */
#include "foundation/platform/IdleEvents.h"

#include <wx/event.h>
#include <wx/window.h>

void IdleEvents::sendOnlyToMarked()
{
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
}

void IdleEvents::mark(wxWindow* window)
{
    window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}
