#include "foundation/events/PagePerformEvent.h"

wxDEFINE_EVENT(wxEVT_PAGE_PERFORM_SHOW, PagePerformEvent);
wxDEFINE_EVENT(wxEVT_PAGE_PERFORM_HIDE, PagePerformEvent);
wxIMPLEMENT_DYNAMIC_CLASS(PagePerformEvent, wxEvent);

PagePerformEvent::PagePerformEvent(int id, wxEventType type)
    : wxEvent(id, type)
{
}

PagePerformEvent::PagePerformEvent(const PagePerformEvent& other)
    : wxEvent(other)
{
}
