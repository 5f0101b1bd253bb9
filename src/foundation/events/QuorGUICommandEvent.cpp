#include "foundation/events/QuorGUICommandEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_QUOR_GUI_COMMAND, QuorGUICommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(QuorGUICommandEvent, wxEvent);

QuorGUICommandEvent::QuorGUICommandEvent(int command, int id)
    : wxEvent(id, wxEVT_QUOR_GUI_COMMAND),
      m_command(command),
      m_values(100)
{
}

QuorGUICommandEvent::QuorGUICommandEvent(const QuorGUICommandEvent& other)
    : wxEvent(other),
      m_command(other.m_command),
      m_variant(DeepCopyHelper::deepCopy(other.m_variant)),
      m_values(DeepCopyHelper::deepCopy(other.m_values))
{
}
