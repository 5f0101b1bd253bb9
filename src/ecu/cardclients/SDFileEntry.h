#pragma once

#include "foundation/common/QuorObjArray.h"
#include "foundation/common/wxVariantHash.h"

#include <cstdint>

// One log file on an ECU's SD card, as the file search lists it.
class SDFileEntry
{
public:
    // Bytes in one of the card's blocks, the unit of the block numbers below.
    static constexpr unsigned kBlockSize = 512;
    // The type bytes of the frames of a framed log (kind 2): an ECU frame, a GPS fix.
    static constexpr int kRealtimeFrame = 0x20;
    static constexpr int kGpsFrame = 0x30;

    SDFileEntry() = default;
    // Copies share no property data, so records may travel to another thread in an event.
    SDFileEntry(const SDFileEntry& other);
    SDFileEntry& operator=(const SDFileEntry& other);
    virtual ~SDFileEntry() = default;

    int m_id = -1;
    // Length of the log in seconds; an estimate when m_durationApprox is set.
    int m_duration = 0;
    bool m_durationApprox = false;
    int m_version[3] = {0, 0, 0};
    // 1 or 2.
    uint8_t m_kind = 0;
    uint32_t m_firstBlock = 0;
    uint32_t m_lastBlock = 0;
    int m_cardLastBlock = 0;
    wxVariantHash m_properties;
    int m_recordLength = 0;
    int m_summarySamples = 0;
    int m_fwVersionWord = -1;
    int m_serialNumber = -1;
};

// The SD-card clients know the record by this name too; it is the same class.
using MMCFilesDesc = SDFileEntry;

QUOR_DECLARE_OBJARRAY(SDFileEntry, SDFileEntryArray);
