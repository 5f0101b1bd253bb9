#pragma once

#include <wx/event.h>

class PagePerformEvent;

wxDECLARE_EVENT(wxEVT_PAGE_PERFORM_SHOW, PagePerformEvent);
wxDECLARE_EVENT(wxEVT_PAGE_PERFORM_HIDE, PagePerformEvent);

// A page panel is being shown or hidden. The id carries the page's id.
class PagePerformEvent : public wxEvent
{
public:
    explicit PagePerformEvent(int id = 0, wxEventType type = wxEVT_PAGE_PERFORM_SHOW);
    PagePerformEvent(const PagePerformEvent& other);

    wxEvent* Clone() const override { return new PagePerformEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(PagePerformEvent);
};
