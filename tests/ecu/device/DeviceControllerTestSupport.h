#pragma once

#include "foundation/config/CommunicationConfig.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/device/QuorDeviceControllerState.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <wx/event.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

// What the device controller tests share: a recorder of everything the controller posts, a
// state that records the results the state machine hands it and does what the detection
// steps do with them, and settings for a serial or a TCP link.
namespace DeviceControllerTestSupport
{
using Clock = std::chrono::steady_clock;

// One posted event as the event handler saw it: a device event ('D') or a forwarded port
// event ('C'), with its code and when it arrived.
struct Posted
{
    char kind;
    int code;
    Clock::time_point at;
    int deviceType;
    int deviceMode;
};

class Recorder : public wxEvtHandler
{
public:
    Recorder()
    {
        Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& e) { add('D', e.GetId(), &e); });
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& e) { add('C', e.GetId(), nullptr); });
    }

    std::vector<Posted> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posted;
    }
    int count(char kind, int code) const
    {
        int n = 0;
        for (const Posted& p : all())
            n += p.kind == kind && p.code == code ? 1 : 0;
        return n;
    }
    // "D15 C0 ..." in arrival order.
    std::string sequence() const
    {
        std::string text;
        for (const Posted& p : all())
            text += (text.empty() ? "" : " ") + std::string(1, p.kind) + std::to_string(p.code);
        return text;
    }
    bool waitFor(char kind, int code, int times = 1, int ms = 8000) const
    {
        return EventPump::until([&] { return count(kind, code) >= times; }, ms);
    }
    // Arrival of the n-th (from 1) event of that kind and code.
    Clock::time_point when(char kind, int code, int nth = 1) const
    {
        for (const Posted& p : all())
            if (p.kind == kind && p.code == code && --nth == 0)
                return p.at;
        return Clock::time_point();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.clear();
    }

private:
    void add(char kind, int code, QuorDeviceControllerEvent* event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back({kind, code, Clock::now(), event ? event->getDeviceType() : 0,
                            event ? event->getDeviceMode() : 0});
    }

    mutable std::mutex m_mutex;
    std::vector<Posted> m_posted;
};

// Stands in for the detection steps: records the results it is handed and, like them,
// counts a found device, reports a scan that found nothing and takes a time-out for a lost
// connection.
class ScriptedState : public QuorDeviceControllerState
{
public:
    struct Log
    {
        std::atomic<int> found{0};
        std::atomic<int> notFound{0};
        std::atomic<int> timeouts{0};
        std::mutex mutex;
        std::vector<PortScannerEvent> foundEvents;
    };

    ScriptedState(QuorDeviceControllerFSM* fsm, Log& log) : QuorDeviceControllerState(fsm), m_log(log) {}

    void OnDeviceFound(PortScannerEvent& event) override
    {
        {
            std::lock_guard<std::mutex> lock(m_log.mutex);
            m_log.foundEvents.push_back(event);
        }
        m_fsm->countDeviceFound();
        ++m_log.found;
    }
    void OnDeviceNotFound() override
    {
        ++m_log.notFound;
        m_fsm->deviceNotFound();
    }
    // The controller replaces this state here.
    void OnTimeout() override
    {
        ++m_log.timeouts;
        m_fsm->onConnectionLost();
    }

private:
    Log& m_log;
};

inline CommunicationConfig serialSettings(const std::string& path, int baudRate)
{
    CommunicationConfig config;
    config.mode = "SERIAL";
    config.port = wxString::FromUTF8(path);
    config.serialBaudrate = baudRate;
    return config;
}

inline CommunicationConfig tcpSettings(const std::string& address)
{
    CommunicationConfig config;
    config.mode = "TCP";
    config.ip = wxString::FromUTF8(address);
    config.tcpTimeout = 10;
    return config;
}

// Installs a K5 firmware's description of three one-table pages in the config folder of the
// SettingsDir in place, so that the firmware can be synchronised.
inline void installDescription(const std::string& version)
{
    TempDir::writeText(SettingsDir::configDir() + "quorTune-k5-" + version + ".ini",
                       "[VORU]\n"
                       "page = 1, \"r1\", \"0x57\", VORU_GET_CONFIG_1\n"
                       "page = 2, \"r2\", \"0x58\", VORU_GET_CONFIG_2\n"
                       "page = 3, \"r3\", \"0x59\", VORU_GET_CONFIG_3\n"
                       "voru_config = VORU_GET_CONFIG_1, 0, 8, \"one\"\n"
                       "voru_config = VORU_GET_CONFIG_2, 0, 8, \"two\"\n"
                       "voru_config = VORU_GET_CONFIG_3, 0, 8, \"three\"\n"
                       "qt_2_ecu_id = 1, 0\n"
                       "qt_2_ecu_id = 2, 1\n"
                       "qt_2_ecu_id = 3, 2\n");
}

inline long long msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}
}
