/*
 * Sets up the blocking ring input with a null full map.
 */
#include "ecudata/realtime/RTDataInputRingBufferSyncNone.h"

RTDataInputRingBufferSyncNone::RTDataInputRingBufferSyncNone(RingBuffer* ring, SymbolMgr* symbols, SyncObj* sync)
    : RTDataInputRingBufferSync(ring, symbols, sync, nullptr)
{
}
