/*
 * Runs the live-data path over a pseudo terminal, from a simulated ECU to the viewers. The driver
 * lets the Megatune client poll through the serial link, the client posts its packets to
 * PacketRoute, and the manager decodes them, works out the calculated values and pushes to three
 * viewers. Control also runs backwards: ConfigSwitchViewer sends its command through ClientSlot to
 * the client, which reads the pages from the ECU. The client lives in the test body while the rest
 * belongs to the fixture, so the order in which they are stopped and destroyed matters.
 */
#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecudata/realtime/ConfigSwitchViewer.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/realtime/RealtimeDataChecker.h"

#include "LiveDataTestSupport.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/TimeoutCounter.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <initializer_list>
#include <memory>
#include <vector>

using namespace LiveDataTestSupport;

namespace
{
// Used for both the simulated ECU and the client's configuration. The client checks frames by
// length, so the two must agree.
const int kFrameLength = 24;

// The frame the simulated ECU answers every poll with; bytes 0 and 1 are its answer count.
Bytes answerPattern(uint8_t confsw)
{
    Bytes pattern(kFrameLength, 0);
    pattern[2] = 0x0C;
    pattern[3] = 0x80;
    pattern[4] = 200;
    pattern[5] = 0xF6;
    pattern[6] = confsw;
    return pattern;
}

// The live channels of those frames as a description gives them, and two calculated values.
void describe(SymbolMgr& table)
{
    addChannel(table, "secl", 0, 1);
    addChannel(table, "rpm", 2, 2);
    addChannel(table, "map", 4, 1, 0.5);
    addChannel(table, "clt", 5, 1, 1.0, 40.0, true);
    addChannel(table, "isConfsw", 6, 1);
    addCalculated(table, "load", "{map * 2}");
    // Depends on another calculated value, so load must be worked out first: 100 * 2 = 200, then
    // 200 + 3200 = 3400.
    addCalculated(table, "loadRpm", "{load + rpm}");
    // Has to follow the last symbol, as it builds the graph from the table as it stands.
    dependencies(table);
}

class RecordingViewer : public RTDataViewerBase
{
public:
    explicit RecordingViewer(RTDataMgrBase& manager) { m_manager = &manager; }
    // Needs a living manager. The fixture declares the manager before the viewer, so the viewer is
    // destroyed first.
    ~RecordingViewer() override { m_manager->unregisterViewer(this); }

    void reserved() override {}
    // Copies the map, so that each push can be compared later whatever the manager writes into its
    // own.
    void refresh(DoubleHash* values) override { pushes.push_back(*values); }
    void registerSymbols() override
    {
        // The flag pairs each round of requests with one round of releases, so repeated calls do
        // not upset the use counts.
        if (requested)
            return;
        for (const char* name : {"secl", "rpm", "map", "clt", "loadRpm"})
            m_manager->requestSymbol(name);
        requested = true;
    }
    void unregisterSymbols() override
    {
        if (!requested)
            return;
        for (const char* name : {"secl", "rpm", "map", "clt", "loadRpm"})
            m_manager->releaseSymbol(name);
        requested = false;
    }
    void SetValueIdx(int) override {}

    bool requested = false;
    std::vector<DoubleHash> pushes;
};

// The driver must be stopped before the client it runs goes.
struct StopsDriver
{
    ~StopsDriver() { driver.stop(); }
    CommunicationController2& driver;
};

// The device controller's place: commands go to the client that runs, if any.
struct ClientSlot : CommandRequestBase
{
    // The caller gives the command away. With no client to take it over, it has to be deleted here
    // or it would leak.
    void request(QuorCommand* command) override
    {
        if (client != nullptr)
            client->request(command);
        else
            delete command;
    }
    CommandRequestBase* client = nullptr;
};

struct LeavesSlot
{
    ~LeavesSlot() { slot.client = nullptr; }
    ClientSlot& slot;
};

// Until a log history exists, the packets the client posts go straight to the manager and
// every decoded frame is pushed.
class PacketRoute : public wxEvtHandler
{
public:
    explicit PacketRoute(RTDataMgrFacade& manager) : m_manager(manager)
    {
        // Only packets the manager accepts as a frame are counted and pushed, which keeps frames
        // equal to the number of pushes.
        Bind(wxEVT_INPUT, [this](InputEvent& event) {
            if (m_manager.onPacket(event.getPacket()))
            {
                ++frames;
                m_manager.notifyViewers();
            }
        });
        // A batch is handed back to this handler packet by packet, so both kinds of event end in
        // the lambda above.
        Bind(wxEVT_INPUT_BATCH, [this](InputBatchEvent& event) { event.deliverTo(*this); });
    }

    int frames = 0;

private:
    RTDataMgrFacade& m_manager;
};

MegatunePersona::Description onePage()
{
    MegatunePersona::Description description;
    // Page 1 is read with r1 and has 32 bytes. The description and the configuration in the
    // fixture repeat these values and must be changed with them.
    description.pages = {{1, "r1", "0x57", 0, 32}};
    description.burnCommand = "b";
    return description;
}

class LiveDataEndToEndTest : public testing::Test
{
protected:
    LiveDataEndToEndTest()
        : server(ecu), persona(onePage()), manager(&table), input(&table, &full), route(manager), viewer(manager),
          checker(nullptr), switchViewer(&slot)
    {
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        persona.setRealtimeLength(kFrameLength);
        persona.setRealtimeData(answerPattern(0));
        persona.installOn(ecu);
        // Opening comes before the port is named, as the path belongs to the opened terminal. The
        // result is only stored, since a fatal assertion cannot be used in a constructor; the test
        // checks it.
        started = server.openPty();
        port.setPortName(server.ptyPath());
        port.setBaudRate(115200);
        link = std::make_unique<SerialPortHandlerSFile>(&port);

        // The client's view of the page that the persona serves: same number, command, identifier
        // and length.
        voru.addPage(1, "r1", "0x57", "VORU_GET_CONFIG_1");
        voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 32, "");
        voru.addQt2EcuId(1, 0);
        config.deviceType = 1;
        config.isK5 = 1;
        config.realtimeCommand = "D";
        config.realtimeLength = kFrameLength;
        config.realtimePacketId = 1;
        config.realtimeCheckType = MegatuneConfig::LENGTH;
        config.pageCheckType = MegatuneConfig::LENGTH;
        config.pageSizes[1] = 32;
        config.timeout = 1000;
        config.interWriteDelay = 5;
        config.rterrorcount = 3;

        describe(table);
        manager.setInput(&input);
        // The element type is spelled out because three pointers to different classes give no
        // common type to deduce.
        for (RTDataViewerBase* each : std::initializer_list<RTDataViewerBase*>{&viewer, &checker, &switchViewer})
        {
            // Set before registering, so that a viewer can already reach the manager when it is
            // asked for its symbols.
            each->m_manager = &manager;
            manager.registerViewer(each);
        }
    }

    ~LiveDataEndToEndTest() override
    {
        // The driver stops first so that nothing new is posted; the short pump then handles events
        // still queued while the route and the viewers exist.
        driver.stop();
        EventPump::forMs(5);
    }

    EcuSimulator ecu;
    EcuSimServer server;
    MegatunePersona persona;
    bool started = false;
    SerialConfig port;
    std::unique_ptr<SerialPortHandlerSFile> link;
    VORUDescriptor voru;
    MegatuneConfig config;
    CommunicationController2 driver;
    TimeoutCounter outcome;
    ClientSlot slot;

    SymbolMgr table;
    DoubleHash full;
    RTDataMgrFacade manager;
    RTDataInputVORU input;
    PacketRoute route;
    RecordingViewer viewer;
    RealtimeDataChecker checker;
    ConfigSwitchViewer switchViewer;
};
}

TEST_F(LiveDataEndToEndTest, FramesFromTheEcuReachTheViewersDecodedAndCalculated)
{
    ASSERT_TRUE(started);
    Megatune client(&outcome, &route, config, &voru);
    // The guards run in reverse order: the slot is emptied, then the driver stops, and the client
    // goes last. A command that comes in between is deleted by the slot and does not reach a dying
    // client.
    StopsDriver stops{driver};
    slot.client = &client;
    LeavesSlot leaves{slot};
    client.enableRealtime();
    driver.setClient(&client);
    driver.setCommunicationBase(link.get());
    driver.start(CommunicationController2::kPriority);

    ASSERT_TRUE(EventPump::until([this] { return viewer.pushes.size() >= 10; }, 15000));
    for (const DoubleHash& constPushed : viewer.pushes)
    {
        // Copied because operator[] of the map may insert and so cannot be used on a const one.
        DoubleHash pushed = constPushed;
        // Five names from RecordingViewer and one from ConfigSwitchViewer. The intermediate load
        // is worked out but not pushed, as no viewer asks for it; it is found in full below.
        EXPECT_EQ(pushed.size(), 6u) << "the requested names only, isConfsw among them";
        EXPECT_DOUBLE_EQ(pushed["rpm"], 3200.0);
        EXPECT_DOUBLE_EQ(pushed["map"], 100.0);
        EXPECT_DOUBLE_EQ(pushed["clt"], 30.0) << "-10 raw, translate 40";
        EXPECT_DOUBLE_EQ(pushed["loadRpm"], 3400.0);
    }
    // The counter byte counts the answers: each frame one up, as the checker sees it too.
    DoubleHash first = viewer.pushes.front();
    DoubleHash last = viewer.pushes.back();
    // Ten pushes must span nine counts: a lost frame would make the difference larger, a repeated
    // one smaller.
    EXPECT_DOUBLE_EQ(last["secl"] - first["secl"], double(viewer.pushes.size() - 1));
    EXPECT_EQ(checker.getIrregularCount(), 0);
    EXPECT_DOUBLE_EQ(full["load"], 200.0);
    EXPECT_DOUBLE_EQ(full["isConfsw"], 0.0);
    EXPECT_EQ(route.frames, static_cast<int>(viewer.pushes.size()));

    // The ECU switches to its other configuration set: every page is read again.
    EXPECT_EQ(persona.pageReads(1), 0);
    persona.setRealtimeData(answerPattern(1));
    // The changed byte reaches ConfigSwitchViewer in the next frame, and its command goes through
    // the slot to the running client, which then reads page 1.
    EXPECT_TRUE(EventPump::until([this] { return persona.pageReads(1) >= 1; }, 10000));
    const size_t pushes = viewer.pushes.size();
    // Polling has to resume after the page read, so three more pushes are awaited from here.
    EXPECT_TRUE(EventPump::until([&] { return viewer.pushes.size() >= pushes + 3; }, 10000)) << "frames go on";
    driver.stop();
    EXPECT_EQ(outcome.timeouts, 0);
    // Still one read, although the later frames also carried 1: only the change asks for pages,
    // not the state.
    EXPECT_EQ(persona.pageReads(1), 1);
}
