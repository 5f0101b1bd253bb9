#include "foundation/events/DownloadingStatusEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_DOWNLOADING_STATUS, DownloadingStatusEvent);
wxIMPLEMENT_DYNAMIC_CLASS(DownloadingStatusEvent, wxEvent);

DownloadingStatusEvent::DownloadingStatusEvent(int id)
    : wxEvent(id, wxEVT_DOWNLOADING_STATUS),
      m_values(100)
{
}

DownloadingStatusEvent::DownloadingStatusEvent(const DownloadingStatusEvent& other)
    : wxEvent(other),
      m_values(DeepCopyHelper::deepCopy(other.m_values))
{
}
