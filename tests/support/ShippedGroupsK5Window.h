#pragma once

#include "foundation/config/DisplaySizeProvider.h"
#include "shell/gui/DisplayHelper.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "support/EventPump.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <string>

// The sample window with the screen's size learnt as at the program's start, which chooses
// the shipped gauge groups, started until the simulated K5 is found and its start-up group
// shows.
class ShippedGroupsK5Window : public SampleK5Window
{
protected:
    ShippedGroupsK5Window() { DisplayHelper::installDisplaySize(); }
    ~ShippedGroupsK5Window() override { DisplaySizeProvider::set(DisplaySizeProvider::Lookup()); }

    void startOnline()
    {
        ASSERT_TRUE(startedOnline()) << "the simulated K5 was not found";
        // The start-up group comes once the ECU is found.
        GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
        ASSERT_NE(groups, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000));
    }

    // The settings that dial the simulator over TCP on that port.
    static std::string tcpSettings(int port)
    {
        return "port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
               std::to_string(port) + "\ntimeout=200\n";
    }
    // The same over TCP, so that the simulator can stop and start again on the port the window
    // dials (server.listenTcp(server.tcpPort()) after server.stop()).
    void startOnlineOverTcp()
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(server.listenTcp()) << server.error();
        startWithSettings(tcpSettings(server.tcpPort()));
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "not online on " << server.tcpPort();
        GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
        ASSERT_NE(groups, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return groups->isGroupShown("Engine"); }, 10000));
    }
};
