#pragma once

#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/SymbolTable.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <string>

// The real device controller on the simulated K5, and a configuration image (working model,
// ECU mirror, facade) whose page I/O goes through that controller. No application controller
// here: route() hands the image the page packets and transfer markers, as that one does.
// Owns the program tree and the global description; the symbol table given to openImage()
// must outlive this object.
class K5PageLink
{
public:
    using Code = QuorDeviceControllerEvent::Code;

    static constexpr int kMarker = 146;
    static constexpr uint8_t kTransferEnded = 3;

    explicit K5PageLink(const SimulatedK5::Extra& extra = SimulatedK5::Extra()) : k5(extra)
    {
        MTConfigData::createGlobal();
        events.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            if (event.GetId() == Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING)
                pageTotal = event.getPageCount();
            else if (event.GetId() == Code::QDC_EVENT_DEVICE_PAGE_SYNCED)
                ++pagesSynced;
            else if (event.GetId() == Code::QDC_EVENT_DEVICE_CONNECTED)
                ++connections;
            event.Skip();
        });
        dispatcher.addHandler(&events);
    }
    ~K5PageLink()
    {
        stop();
        MTConfigData::destroyGlobal();
    }
    K5PageLink(const K5PageLink&) = delete;
    K5PageLink& operator=(const K5PageLink&) = delete;

    // The image over the symbols, offline. The descriptor lives in the global description,
    // which the connection fills.
    void openImage(const SymbolTable& symbols)
    {
        const VORUDescriptor* descriptor = &MTConfigData::getGlobal()->m_voruDescriptor;
        working = std::make_unique<STDataModelSerial>(symbols, descriptor);
        mirror = std::make_unique<STDataModelSerial>(symbols, descriptor);
        manager = std::make_unique<STDataMgrFacade>();
        manager->setWorkingModel(working.get());
        manager->setEcuModel(mirror.get());
        // The gate is shared by every manager: start with it open.
        manager->setOnline(false);
    }

    // The controller started on the simulator's pty, or on loopback TCP, until it connects.
    void startOnPty()
    {
        ASSERT_TRUE(k5.server.openPty());
        ASSERT_NO_FATAL_FAILURE(start(DeviceControllerTestSupport::serialSettings(k5.server.ptyPath(), 19200)));
    }
    void startOnTcp()
    {
        ASSERT_TRUE(k5.server.listenTcp()) << k5.server.error();
        CommunicationConfig config;
        config.mode = "TCP";
        config.ip = wxString::FromUTF8("127.0.0.1:" + std::to_string(k5.server.tcpPort()));
        ASSERT_NO_FATAL_FAILURE(start(config));
    }

    // On the pty, every page read while still offline, as on connecting (the answers keep
    // the offline edits), then online.
    void connectOnPty()
    {
        ASSERT_NO_FATAL_FAILURE(startOnPty());
        ASSERT_NE(client(), nullptr);
        const int before = transfersEnded;
        ASSERT_TRUE(io->readAllPages());
        ASSERT_TRUE(EventPump::until([&] { return transfersEnded > before; }, 10000));
        EventPump::forMs(100);
        goOnline();
    }

    void goOnline()
    {
        manager->setConnected(true);
        manager->setOnline(true);
    }

    Megatune* client() const { return dynamic_cast<Megatune*>(device->getCommunicationClient()); }

    void route(const VORUPacket& packet)
    {
        const int type = packet.getType();
        if (type != 5 && type != 13 && type != 14 && type != 63 && type != kMarker)
            return;
        manager->processPacket(packet);
        if (type == kMarker && packet.getLength() > 0 && packet.getPayload()[0] == kTransferEnded)
            ++transfersEnded;
    }

    // The controller stopped and gone, the image cut from it, the server stopped. The image
    // itself stays for the owner's viewers to leave.
    void stop()
    {
        if (device)
        {
            device->stopDevice(true);
            EventPump::forMs(20);
        }
        if (manager)
            manager->setIO(nullptr);
        io.reset();
        device.reset();
        k5.server.stop();
    }

    SettingsDir settings;
    SimulatedK5 k5;
    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler events;
    std::unique_ptr<QuorDeviceController> device;
    int pageTotal = -1;
    int pagesSynced = 0;
    int connections = 0;
    int transfersEnded = 0;

    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    std::unique_ptr<STDataIOSIPR> io;
    std::unique_ptr<STDataMgrFacade> manager;

private:
    void start(CommunicationConfig config)
    {
        config.timeout = 200;
        config.tcpTimeout = 200;
        config.preferredBaudrate = 19200;
        device = std::make_unique<QuorDeviceController>(config);
        device->setEventHandler(&dispatcher);
        device->Bind(wxEVT_INPUT, [this](InputEvent& event) {
            route(event.getPacket());
            event.Skip();
        });
        io = std::make_unique<STDataIOSIPR>(*device);
        manager->setIO(io.get());
        device->startDevice(QuorDeviceController::FLAG_NONE);
        ASSERT_TRUE(EventPump::until([this] { return connections > 0; }, 30000));
    }
};
