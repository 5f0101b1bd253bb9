#pragma once

#include "tuning/aim/AIMDetectorEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/event.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The dash window's side of the dash logger's reader: packets at once (from any thread,
// under the lock), the end reports as they are posted.
class AimDashWindow : public wxEvtHandler
{
public:
    using Bytes = std::vector<uint8_t>;

    AimDashWindow()
    {
        Bind(wxEVT_INPUT, &AimDashWindow::onPacket, this);
        Bind(wxEVT_AIM_DETECTOR, &AimDashWindow::onReport, this);
    }

    std::vector<Bytes> packetsSeen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return packets;
    }
    size_t packetCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return packets.size();
    }

    std::mutex mutex;
    std::vector<Bytes> packets;
    std::vector<std::string> reports;

private:
    void onPacket(InputEvent& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const VORUPacket& packet = event.getPacket();
        packets.emplace_back(packet.getData(), packet.getData() + packet.getSize());
    }
    void onReport(AIMDetectorEvent& event) { reports.push_back(event.getText().ToStdString()); }
};
