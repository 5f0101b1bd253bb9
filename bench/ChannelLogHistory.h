#pragma once

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <vector>

// A log history over a table of page-1 channels laid out one after the other from byte 1 of
// the frame, every channel requested as the history's viewers ask for them. The records are
// the caller's, handed over as a loaded log.
class ChannelLogHistory
{
public:
    struct Channel
    {
        wxString name;
        // Bytes.
        int size;
        double scale;
    };

    explicit ChannelLogHistory(const std::vector<Channel>& channels)
        : m_manager(&m_table), m_input(&m_table, &m_full), m_history(&m_manager, nullptr, &m_table)
    {
        for (const Channel& channel : channels)
        {
            auto* symbol = new Symbol;
            symbol->setDefinition(channel.name, "", false, 0, m_frameBytes);
            symbol->setScaling(channel.scale, 0.0, 0, 0, 0);
            symbol->setStorage(false, channel.size);
            symbol->m_recordId = 1;
            m_table.addSymbol(symbol);
            m_frameBytes += channel.size;
        }
        MTConfigHelper::buildDependencies(m_table);
        m_manager.addInput(&m_input);
        m_manager.selectInput(RTDataInputVORU::ID);
        for (const Channel& channel : channels)
            m_manager.requestSymbol(channel.name);
        m_manager.rebuildValueMap();
    }
    ~ChannelLogHistory() { m_manager.setInput(nullptr); }
    ChannelLogHistory(const ChannelLogHistory&) = delete;
    ChannelLogHistory& operator=(const ChannelLogHistory&) = delete;

    // The frame's length that holds every channel.
    int frameBytes() const { return m_frameBytes; }
    // The records become the history's, as a loaded log of version 2.
    void load(QUORLogBuffer& records)
    {
        wxStringToStringHashMap header;
        header["LogVersion"] = "2";
        m_history.takeLoadedFile("bench.quorlog", records, header);
    }
    LogHistoryMgr& history() { return m_history; }
    int records() { return m_history.getRecordCount(LogHistoryBase::LHK_REALTIME); }

private:
    SymbolMgr m_table;
    DoubleHash m_full;
    RTDataMgrFacade m_manager;
    RTDataInputVORU m_input;
    LogHistoryMgr m_history;
    int m_frameBytes = 1;
};
