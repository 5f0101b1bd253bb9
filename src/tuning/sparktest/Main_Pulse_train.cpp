/*
 * Sorts the input events posted to this object by packet type and hands pulse trains to the panel
 * within the same call.
 */
#include "tuning/sparktest/Main_Pulse_train.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/InputEvent.h"
#include "tuning/sparktest/AudioPanel.h"

namespace
{
constexpr uint8_t kPingType = 1;
constexpr uint8_t kPulseTrainType = 128;
}

Main_Pulse_train::Main_Pulse_train(AudioPanel* panel) : m_panel(panel)
{
    Bind(wxEVT_INPUT, &Main_Pulse_train::OnInput, this);
}

void Main_Pulse_train::OnInput(InputEvent& event)
{
    // Local to this call: the panel gets a reference that ends with it, so it must copy whatever
    // it keeps.
    const VORUPacket packet(event.getPacket());
    switch (packet.getType())
    {
    case kPingType:
        Logger::logMessage(0, "MyFrame::OnInput() - Voru::PING");
        break;
    case kPulseTrainType:
        m_panel->onPulseTrainPacket(packet);
        break;
    default:
        break;
    }
}
