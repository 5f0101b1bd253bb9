#include "foundation/events/UpdateViewerEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_UPDATE_VIEWER, UpdateViewerEvent);
wxIMPLEMENT_DYNAMIC_CLASS(UpdateViewerEvent, wxEvent);

UpdateViewerEvent::UpdateViewerEvent(int id)
    : wxEvent(id, wxEVT_UPDATE_VIEWER),
      m_values(100)
{
}

UpdateViewerEvent::UpdateViewerEvent(const UpdateViewerEvent& other)
    : wxEvent(other),
      m_values(DeepCopyHelper::deepCopy(other.m_values))
{
}
