/*
 * Defines the three status bar event types and the event that carries a field's new and old
 * description, both held by value so that a clone queued for later stays complete.
 */
#include "toolkit/bitmapcanvas/StatusBarEvent.h"

wxDEFINE_EVENT(wxEVT_STATUS_BAR, StatusBarEvent);
wxDEFINE_EVENT(wxEVT_STATUS_BAR_UP, StatusBarEvent);
wxDEFINE_EVENT(wxEVT_STATUS_BAR_TEXT_CHANGED, StatusBarEvent);
wxIMPLEMENT_DYNAMIC_CLASS(StatusBarEvent, wxEvent);

StatusBarEvent::StatusBarEvent(const StatusTextDesc& desc, wxEventType type)
    : wxEvent(-1, type), m_leftDown(false), m_leftUp(false), m_desc(desc), m_oldDesc(defaultStatusTextDesc)
{
}

StatusBarEvent::StatusBarEvent(const StatusBarEvent& other)
    : wxEvent(other),
      m_leftDown(other.m_leftDown),
      m_leftUp(other.m_leftUp),
      m_desc(other.m_desc),
      m_oldDesc(other.m_oldDesc)
{
}
