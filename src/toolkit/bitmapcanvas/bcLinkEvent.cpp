/*
 * Defines the link click event's type and its constructors; wxWidgets' dynamic creation uses the
 * default one.
 */
#include "toolkit/bitmapcanvas/bcLinkEvent.h"

wxDEFINE_EVENT(bcEVT_LINK, bcLinkEvent);

wxIMPLEMENT_DYNAMIC_CLASS(bcLinkEvent, wxEvent);

bcLinkEvent::bcLinkEvent() : wxEvent(0, bcEVT_LINK) {}

bcLinkEvent::bcLinkEvent(const bcLinkInfo& link, int id) : wxEvent(id, bcEVT_LINK), m_link(link) {}
