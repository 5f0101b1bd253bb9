// Feeds arbitrary packets to the live-data path: the manager's packet intake and the decoder
// of the real-time frames over a small description with channels that fit the frames and
// some that do not, signed and four-byte channels, a bit field, the offset window's channels
// and calculated values two levels deep. The input is a run of packets, each its type, its
// payload length and its payload; a short tail is one packet with what is left. Only the
// requested names may reach the value map, besides the ones written there on purpose.
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// A bit range (bitLo not -1) makes it a bit field; the table files it by kind.
void channel(SymbolMgr& table, const char* name, int offset, int size, int record, bool isSigned = false,
             int bitLo = -1, int bitHi = -1)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", false, 0, offset);
    symbol->setScaling(0.5, 3.0, 0, 0, 0);
    symbol->setStorage(isSigned, size);
    symbol->m_recordId = record;
    if (bitLo != -1)
        symbol->setBits(bitLo, bitHi, 1, wxArrayString());
    table.addSymbol(symbol);
}

void calculated(SymbolMgr& table, const char* name, const char* expression)
{
    auto* symbol = new Symbol;
    symbol->setExpression(name, expression);
    table.addSymbol(symbol);
}

struct LiveData
{
    LiveData() : manager(&table), input(&table, &full)
    {
        channel(table, "rpm", 0, 2, 1);
        channel(table, "clt", 2, 1, 1, true);
        channel(table, "big", 3, 4, 1);
        channel(table, "far", 250, 4, 1);
        channel(table, "none", -1, 1, 1);
        channel(table, "odd", 5, 7, 1);
        channel(table, "secl", 5, 1, 145);
        channel(table, "win", 131, 2, 65);
        channel(table, "page9", 1, 3, 9, true);
        channel(table, "bits", 4, 1, 1, false, 3, 6);
        channel(table, "wideBits", 0, 4, 1, false, 0, 31);
        channel(table, "badBits", 0, 1, 1, false, 30, 40);
        calculated(table, "calcA", "{rpm + clt}");
        calculated(table, "calcB", "{calcA * 2 + bits}");
        calculated(table, "calcC", "{calcB / (big - big) + time}");
        MTConfigHelper::buildDependencies(table);
        manager.setInput(&input);
        for (const char* name : {"rpm", "clt", "big", "far", "none", "odd", "secl", "win", "page9", "bits",
                                 "wideBits", "badBits", "calcC", "calcB"})
            manager.requestSymbol(name);
        manager.rebuildValueMap();
    }

    SymbolMgr table;
    DoubleHash full;
    RTDataMgrFacade manager;
    RTDataInputVORU input;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static LiveData live;
    DoubleHash& values = *live.manager.getValueMap();
    values["time"] = 1.5;
    values["tbl[2]"] = 4.0;
    const size_t names = values.size();

    size_t at = 0;
    while (at < size)
    {
        const uint8_t type = data[at++];
        size_t length = at < size ? data[at++] : 0;
        length = std::min(length, size - at);
        const VORUPacket packet(0, type, static_cast<uint8_t>(length), length != 0 ? data + at : nullptr);
        at += length;
        const bool taken = live.manager.onPacket(packet);
        const bool frameType = type == 7 || type == 65 || type == 145;
        fuzzCheck(!taken || frameType);
        fuzzCheck(values.size() == names);
        fuzzCheck(values["time"] == 1.5 && values["tbl[2]"] == 4.0);
        live.manager.notifyViewers();

        // The decoder on its own, with its own full map and no requests.
        RT2ViewerConverter converter(&live.table);
        DoubleHash none;
        converter.buildEvaluationOrder(&none);
        fuzzCheck(converter.decodePacket(packet, &none) == taken);
        fuzzCheck(none.empty());
    }
    return 0;
}
