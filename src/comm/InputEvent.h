#pragma once

#include "comm/VORUPacket.h"

#include <wx/event.h>

class InputEvent;

wxDECLARE_EVENT(wxEVT_INPUT, InputEvent);

// One received packet, with its position in a log being replayed (-1 for a live packet).
class InputEvent : public wxEvent
{
public:
    explicit InputEvent(int id = 0);
    InputEvent(const InputEvent& other);

    wxEvent* Clone() const override { return new InputEvent(*this); }

    VORUPacket& getPacket() { return m_packet; }
    const VORUPacket& getPacket() const { return m_packet; }
    void setPacket(const VORUPacket& packet) { m_packet = packet; }
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    VORUPacket m_packet;
    int m_index;

    wxDECLARE_DYNAMIC_CLASS(InputEvent);
};
