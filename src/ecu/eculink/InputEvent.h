#pragma once

#include "ecu/eculink/VORUPacket.h"

#include <wx/event.h>

#include <vector>

class InputEvent;
class InputBatchEvent;

wxDECLARE_EVENT(wxEVT_INPUT, InputEvent);
wxDECLARE_EVENT(wxEVT_INPUT_BATCH, InputBatchEvent);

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

// Live packets that a worker made at one moment (a real-time frame with its time mark and
// rate), queued as one event so that the GUI thread wakes once for them. The receiver hands
// each on in order as an InputEvent of its own, so its handlers see what single posts bring.
class InputBatchEvent : public wxEvent
{
public:
    explicit InputBatchEvent(int id = 0);

    wxEvent* Clone() const override { return new InputBatchEvent(*this); }

    void add(const VORUPacket& packet) { m_packets.push_back(packet); }
    const std::vector<VORUPacket>& getPackets() const { return m_packets; }
    // Processes one InputEvent per packet at the handler, in the order they were added.
    void deliverTo(wxEvtHandler& handler) const;

private:
    std::vector<VORUPacket> m_packets;

    wxDECLARE_DYNAMIC_CLASS(InputBatchEvent);
};
