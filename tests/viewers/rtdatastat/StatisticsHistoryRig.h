#pragma once

#include "ecudata/realtime/LogHistoryTestSupport.h"

#include "formats/description/QuorTableDesc.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/RTDataStat.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/weakref.h>

#include <memory>
#include <vector>

// A real log history over a log written to a file, with the table a statistics window works
// on: X bins "xb" (rpm, in tens) and Y bins "yb" (map) in the configuration of page 2, a
// 12-row "veTable" beside them. Records are page-1 frames: rpm, map, throttle, lambda.
class StatisticsHistoryRig
{
public:
    StatisticsHistoryRig(const std::vector<int>& xBins, const std::vector<int>& yBins)
    {
        using namespace LiveDataTestSupport;
        addChannel(table, "rpm", 1, 2);
        addChannel(table, "map", 3, 1);
        addChannel(table, "throttle", 4, 1);
        addChannel(table, "lambda", 5, 1, 0.01);
        Symbol* x = Symbol::newArray("xb", static_cast<int>(xBins.size()), 1, 2, 0);
        x->m_scale = 10;
        x->m_hi = 2550;
        table.addSymbol(x);
        table.addSymbol(Symbol::newArray("yb", static_cast<int>(yBins.size()), 1, 2, 64));
        Symbol* ve = Symbol::newArray("veTable", 12, 12, 2, 100);
        ve->m_scale = 0.5;
        ve->m_hi = 127.5;
        table.addSymbol(ve);
        dependencies(table);
        descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 256, "");
        image = std::make_unique<LogHistoryTestSupport::RecordingImage>(table.getSymbols(), &descriptor);
        rt.addInput(&input);
        rt.selectInput(RTDataInputVORU::ID);
        st.setWorkingModel(image.get());
        history = std::make_unique<LogHistoryMgr>(&rt, &st, &table);
        history->initConfigModel(&descriptor);
        m_xBins = xBins;
        m_yBins = yBins;
        setBins();
        desc.xSTSymbol = "xb";
        desc.xRTSymbol = "rpm";
        desc.ySTSymbol = "yb";
        desc.yRTSymbol = "map";
        desc.zSTSymbol = "veTable";
    }
    ~StatisticsHistoryRig()
    {
        // A window a failed test left open may still run its pass over the history: it goes
        // first, and its going ends the pass.
        for (const wxWeakRef<RTDataStat>& window : m_windows)
            if (window)
                delete window.get();
        history.reset();
        st.setWorkingModel(nullptr);
        ExpressionSQL::close();
    }
    StatisticsHistoryRig(const StatisticsHistoryRig&) = delete;
    StatisticsHistoryRig& operator=(const StatisticsHistoryRig&) = delete;

    // One record per entry: rpm, map, throttle, lambda in hundredths; 10 ms apart.
    struct Row
    {
        int rpm, map, throttle, lambda;
    };
    bool load(const std::vector<Row>& rows)
    {
        std::vector<VORUPacket> packets;
        uint32_t ms = 0;
        for (const Row& row : rows)
        {
            packets.push_back(LogHistoryTestSupport::timeMark(ms += 10));
            packets.push_back(LogHistoryTestSupport::record(row.rpm, row.map, row.throttle, row.lambda));
        }
        const wxString path = dir.file("stat.quorlog");
        LogHistoryTestSupport::writeLog(path, packets);
        const bool loaded = history->loadFromFile(path);
        // A log without pages leaves an empty configuration behind.
        setBins();
        return loaded;
    }
    void setBins()
    {
        for (size_t i = 0; i < m_xBins.size(); ++i)
            st.setValue(*table.find("xb"), 0, static_cast<int>(i), m_xBins[i]);
        for (size_t i = 0; i < m_yBins.size(); ++i)
            st.setValue(*table.find("yb"), 0, static_cast<int>(i), m_yBins[i]);
    }

    // A window over the rig's table, its viewer part at the rig's live-data manager as the
    // main window attaches it.
    RTDataStat* openWindow(bool veTune)
    {
        auto* window = new RTDataStat(nullptr, history.get(), history.get(), &desc, veTune);
        rt.registerViewer(window);
        window->m_manager = &rt;
        rt.setViewersChanged();
        window->Show();
        m_windows.emplace_back(window);
        return window;
    }
    // Until the pass the window started has been taken in. A pass over the larger logs takes
    // tens of seconds in the sanitized build on a loaded machine; the bound only has a lost
    // end fail here rather than at the test's time-out.
    static bool waitForPass(RTDataStat* window)
    {
        return EventPump::until([&] { return !window->isCollecting(); }, 240000);
    }

    SettingsDir settings;
    TempDir dir;
    SymbolMgr table;
    VORUDescriptor descriptor;
    DoubleHash full;
    RTDataMgrFacade rt{&table};
    RTDataInputVORU input{&table, &full};
    std::unique_ptr<LogHistoryTestSupport::RecordingImage> image;
    STDataMgrFacade st;
    std::unique_ptr<LogHistoryMgr> history;
    QuorTableDesc desc;

private:
    std::vector<wxWeakRef<RTDataStat>> m_windows;
    std::vector<int> m_xBins;
    std::vector<int> m_yBins;
};
