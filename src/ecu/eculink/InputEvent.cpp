/*
 * Defines the event for one packet and the batch that a receiver unpacks into such events.
 */
#include "ecu/eculink/InputEvent.h"

wxDEFINE_EVENT(wxEVT_INPUT, InputEvent);
wxIMPLEMENT_DYNAMIC_CLASS(InputEvent, wxEvent);

InputEvent::InputEvent(int id) : wxEvent(id, wxEVT_INPUT), m_index(-1)
{
}

InputEvent::InputEvent(const InputEvent& other) : wxEvent(other), m_packet(other.m_packet), m_index(other.m_index)
{
}

wxDEFINE_EVENT(wxEVT_INPUT_BATCH, InputBatchEvent);
wxIMPLEMENT_DYNAMIC_CLASS(InputBatchEvent, wxEvent);

InputBatchEvent::InputBatchEvent(int id) : wxEvent(id, wxEVT_INPUT_BATCH)
{
}

void InputBatchEvent::deliverTo(wxEvtHandler& handler) const
{
    // ProcessEvent runs the handlers at once, so each packet is dealt with before the next. The
    // index stays -1, as for any live packet.
    for (const VORUPacket& packet : m_packets)
    {
        InputEvent event(GetId());
        event.setPacket(packet);
        handler.ProcessEvent(event);
    }
}
