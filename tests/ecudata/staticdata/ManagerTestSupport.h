#pragma once

#include "StaticDataTestSupport.h"

#include "formats/description/VORUDescriptor.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

// A viewer that counts what the manager asks of it.
class CountingViewer : public STDataViewerBase
{
public:
    explicit CountingViewer(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~CountingViewer() override
    {
        detachFromDataMgr();
        if (m_destroyed)
            ++*m_destroyed;
    }

    void update() override { ++updates; }
    void requestRead() override
    {
        for (int page : pages)
            m_dataMgr->addPageToRead(page);
    }
    void storeValues() override
    {
        calls.push_back("store");
        if (onStore)
            onStore();
    }
    void commitValues() override
    {
        calls.push_back("commit");
        if (onCommit)
            onCommit();
    }

    int updates = 0;
    std::vector<int> pages;
    std::vector<const char*> calls;
    std::function<void()> onStore;
    std::function<void()> onCommit;

private:
    int* m_destroyed;
};

// A manager with both models, the page I/O over a recording receiver that refuses what the
// run-time client cannot send (offsets above 255), and a descriptor whose configuration
// block (kind 13) fills pages 2 and 3.
class ManagerFixture : public ::testing::Test
{
protected:
    ManagerFixture() : working(symbols.table(), &descriptor), ecu(symbols.table(), &descriptor), io(receiver)
    {
        descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        descriptor.addPage(3, "r3", "w3", "VORU_GET_CONFIG_1");
        receiver.refuse = [](const SentCommand& c) { return c.offset > 255; };
        manager.setWorkingModel(&working);
        manager.setEcuModel(&ecu);
        manager.setIO(&io);
        // The gate is shared by every manager; start each test with it open.
        manager.setOnline(false);
    }

    // A kind-13 block of count bytes, all of one value.
    static VORUPacket block(uint8_t value, int count = 20)
    {
        return packetOf(13, std::vector<uint8_t>(static_cast<size_t>(count), value));
    }
    static VORUPacket marker(uint8_t phase) { return packetOf(146, {phase}); }

    TestSymbols symbols;
    const Symbol& wide = symbols.scalar("wide", 2, 10, 2);
    const Symbol& far = symbols.scalar("far", 2, 266);
    const Symbol& table = symbols.array("table", 3, 0, 4, 2);
    VORUDescriptor descriptor;
    STDataModelSerial working;
    STDataModelSerial ecu;
    RecordingReceiver receiver;
    STDataIOSIPR io;
    STDataMgrFacade manager;
};
