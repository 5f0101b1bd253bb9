#pragma once

#include "foundation/config/CommunicationConfig.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/EventPump.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <map>
#include <memory>

// A device controller (the real one or a kind derived from it) on the simulated K5's
// pseudo-terminal, and a director registered with the dispatcher as the main window does it;
// the controller's notices counted by code.
template <class Device, class Director> class DirectorOnDevice
{
public:
    DirectorOnDevice()
    {
        watcher.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& e) {
            ++seen[e.GetId()];
            e.Skip();
        });
    }

    // Connected when it returns without a fatal failure.
    void connectDirector(SimulatedK5& k5, wxFrame* frame)
    {
        ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
        CommunicationConfig config;
        config.port = wxString::FromUTF8(k5.server.ptyPath());
        config.timeout = 200;
        device = std::make_unique<Device>(config);
        director = std::make_unique<Director>(frame, device.get());
        dispatcher.addHandler(&watcher);
        dispatcher.addHandler(director.get());
        device->setEventHandler(&dispatcher);
        device->startDevice(QuorDeviceController::FLAG_NONE);
        ASSERT_TRUE(EventPump::until(
            [this] { return seen[QuorDeviceControllerEvent::Code::QDC_EVENT_DEVICE_CONNECTED] >= 1; }, 30000));
    }

    // The device stopped before the director goes, so that no late notice reaches it.
    void releaseDirector()
    {
        if (device)
        {
            device->stopDevice(true);
            EventPump::forMs(20);
        }
        if (director)
            dispatcher.removeHandler(director.get());
        director.reset();
        device.reset();
    }

    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler watcher;
    std::map<int, int> seen;
    std::unique_ptr<Device> device;
    std::unique_ptr<Director> director;
};
