#pragma once

#include "ecu/device/FrameCounterTimes.h"
#include "ecu/device/PacketStore.h"
#include "ecu/device/RecordIndexList.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The packets of one data log in memory, live or loaded from a file, in arrival order. Each
// record is sorted into a kind by its VORU type and page; real-time records get a time and a
// link to the GPS fix in force when they came, so the log history can decode and show them.
// Two counts run through it: the record index (place among all records) and the position
// (place in the list of one kind). No lock: one thread at a time.
class QUORLogBuffer
{
public:
    // Bit values, so that several kinds can be asked for at once.
    enum Kind
    {
        KIND_REALTIME = 1,
        KIND_GPS = 2,
        KIND_CONFIG = 4,
        KIND_PAGE_STATE = 8,
        KIND_TIME_MARK = 16,
        KIND_OFFSET_READING = 32,
        KIND_OTHER_PAGE = 512,
        KIND_ALL = 575
    };

    // Told the file position and length after each block read; answering false stops the
    // reading.
    using LoadProgress = std::function<bool(int position, int length)>;

    QUORLogBuffer();
    ~QUORLogBuffer();
    QUORLogBuffer(const QUORLogBuffer&) = delete;
    QUORLogBuffer& operator=(const QUORLogBuffer&) = delete;

    // Exchanges every record and all the reading state: a log read elsewhere is taken over
    // without copying it.
    void swap(QUORLogBuffer& other) noexcept;

    void clearbuffer();
    // Drops the oldest real-time records and every record before them, so that `keep` of them
    // remain. The configuration records and the GPS fix in force at the first one kept are
    // kept ahead of it, so every kept record decodes and keeps its time as before. The result
    // is the number of records by which the index of a kept record went down.
    int dropOldest(int keep);
    // The memory the records and their indexes hold.
    size_t heldBytes() const;
    // Stores a copy; the result is its position in its kind (0 for a record of no kind and
    // for a refused GPS fix, which is not stored).
    int addPacket(const VORUPacket& packet);
    // What loading a log will take, found before it is read: the file's bytes and its records,
    // estimated from a sample of its blocks.
    struct LoadEstimate
    {
        uint64_t fileBytes = 0;
        int64_t records = 0;
    };
    // False when the file or its header cannot be read; loading would fail then anyway.
    static bool estimateLoad(const wxString& fileName, LoadEstimate& estimate);
    // What a loaded record holds in the buffer at most, its bytes left in the mapped file:
    // its entry in its kind's list, its share of the packet store's runs and its time.
    static constexpr size_t kBytesPerLoadedRecord = 6;

    // Long for a big log: callers run it off the GUI thread. A reading stopped by the progress
    // answer leaves the buffer empty and gives false. The frames of a framed log, and the
    // records of a log of fixed-size records, stay in the file, mapped into memory and read in
    // place, so that a log of any size fits.
    bool loadLogFromFile(const wxString& fileName, wxStringToStringHashMap& header, int& logVersion,
                         const LoadProgress& progress = LoadProgress());

    int getRecords(int kinds) const;
    // Seconds; -1 beyond the list.
    double getTime(int position) const;

    int getCursor() const;
    void setCursor(int position) { m_cursor = position; }
    const VORUPacket* getNextPacket();
    const VORUPacket* getCurrentPacket() const;
    // The packet keeps its address until the buffer is cleared or swapped away.
    const VORUPacket* getPacket(int recordIndex) const;
    // The same packet over the stored bytes, for a reader that keeps no pointer to it: no
    // lasting packet object is made. False, and the view empty, beyond the buffer.
    bool viewPacket(int recordIndex, std::optional<VORUPacket>& view) const;

    // A kind other than 2, 4, 8, 16 and 32 means real time.
    const VORUPacket* getRawValue(int position, int kind) const;
    int getValue(int position, int kind) const;
    bool viewRawValue(int position, int kind, std::optional<VORUPacket>& view) const;

    int findRealtimePosition(int recordIndex, int firstPosition) const;
    int findNextRealtimePosition(int recordIndex) const;
    // 0 when no configuration record came before, -1 beyond the real-time list.
    int getLastConfigRecord(int realtimePosition) const;
    const VORUPacket* getGpsRecord(int realtimePosition, int& gpsPosition) const;
    bool viewGpsRecord(int realtimePosition, int& gpsPosition, std::optional<VORUPacket>& view) const;
    // The last record of each configuration type, then of each page, that came before the
    // real-time record.
    void collectValues(int realtimePosition, std::vector<const VORUPacket*>& values) const;

    // Decimal degrees from the log's form: whole degrees and, as the fraction, minutes / 100.
    // The sign stays with the magnitude (south and west are negative).
    static double toDecimalDegrees(int32_t raw);
    // Great-circle metres, haversine, earth radius 6376.5 km.
    static double haversineMetres(double latitude1, double longitude1, double latitude2, double longitude2);

private:
    // A record taken again from another buffer is neither checked as a GPS fix nor timed by
    // its time mark: both were done when it first came.
    // A record with a file offset is the loaded log's own bytes there, left in the file.
    int addRecord(const VORUPacket& packet, bool arriving, int64_t fileOffset = -1);
    RecordIndexList& kindList(int kind) { return m_kindLists[kind]; }
    const RecordIndexList* findKindList(int kind) const;
    int addToKind(int kind, int recordIndex);
    bool acceptGpsFix(const VORUPacket& packet);
    void enterTimeMark(const VORUPacket& packet);
    void enterInterpolatedTime(const VORUPacket& packet);
    int realtimeRecordIndex(int position) const;
    // The position of the last GPS fix before the real-time record, or -1.
    int gpsLink(int realtimePosition) const;
    void shrinkIndexes();
    // The record indexes of the configuration records in force at the real-time record.
    void collectValueIndexes(int realtimePosition, std::vector<int>& indexes) const;

    double m_previousLatitude = 0.0;
    double m_previousLongitude = 0.0;
    PacketStore m_records;
    int32_t m_cursor = 0;
    int32_t m_recordCounter = 0;
    std::map<int, RecordIndexList> m_kindLists;
    std::map<int, std::vector<int>> m_pageLists;
    std::map<int, std::vector<int>> m_typeLists;
    // One per real-time record, page 3 included.
    FrameCounterTimes m_times;
    // Seconds of the records dropped from the front, for the counter times.
    double m_timeShift = 0.0;
    std::vector<int32_t> m_msTimes;
    int32_t m_timeBase = 0;
    int32_t m_timeOffset = 0;
    // Set by the first mark that holds a count.
    bool m_timeBaseSet = false;
};
