/*
 * Defines the three transfer event types and the setters that fill an event's progress or its
 * outcome.
 */
#include "foundation/platform/CurlTransferEvent.h"

wxDEFINE_EVENT(wxEVT_CURL_DOWNLOAD, CurlTransferEvent);
wxDEFINE_EVENT(wxEVT_CURL_UPLOAD, CurlTransferEvent);
wxDEFINE_EVENT(wxEVT_CURL_END_PERFORM, CurlTransferEvent);

wxIMPLEMENT_DYNAMIC_CLASS(CurlTransferEvent, wxEvent);

// wxEvent takes the id first, the reverse of the order here.
CurlTransferEvent::CurlTransferEvent(wxEventType type, int id) : wxEvent(id, type) {}

void CurlTransferEvent::setProgress(double transferred, double total)
{
    m_transferred = transferred;
    m_total = total;
}

void CurlTransferEvent::setOutcome(bool successful, long responseCode)
{
    m_successful = successful;
    m_responseCode = responseCode;
}
