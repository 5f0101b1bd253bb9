/*
 * Adds a page index and flags to the ordinary panel and announces visibility calls as events under
 * the panel's window id.
 */
#include "toolkit/bitmapcanvas/bcPageParentPanel.h"

#include "foundation/events/PagePerformEvent.h"

bcPageParentPanel::bcPageParentPanel(wxWindow* parent, int pageIndex, wxWindowID id, const wxPoint& position,
                                     const wxSize& size, long style, const wxString& name)
    : bcParentPanel(parent, id, position, size, style, name), m_pageIndex(pageIndex), m_pageFlags(0)
{
}

bcPageParentPanel::~bcPageParentPanel() = default;

bool bcPageParentPanel::Show(bool show)
{
    PagePerformEvent event(GetId(), wxEVT_PAGE_PERFORM_SHOW);
    // Queued rather than processed here, so handlers run later from the event loop, not inside
    // this call.
    AddPendingEvent(event);
    return bcParentPanel::Show(show);
}

void bcPageParentPanel::hidePage()
{
    Show(false);
    PagePerformEvent event(GetId(), wxEVT_PAGE_PERFORM_HIDE);
    AddPendingEvent(event);
}
