#pragma once

#include "foundation/common/RealtimeInputId.h"
#include "ecudata/realtime/RTDataInputRingBufferSync.h"

// The blocking ring input as it is filed in a manager; it keeps its own full map.
class RTDataInputRingBufferSyncNone : public RTDataInputRingBufferSync
{
public:
    enum
    {
        ID = kRtInputSyncNone
    };

    RTDataInputRingBufferSyncNone(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync);

    int getId() override { return ID; }
};
