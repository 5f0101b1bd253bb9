#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/config/SymbolTable.h"
#include "ecudata/realtime/LogHistoryBase.h"

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QUORLogBuffer;
class RT2ViewerConverter;
class RTDataInputVORU;
class STDataModelSerial;
class Symbol;
class VORUDescriptor;

// The in-memory log history: every packet of the live stream (live mode) or of a loaded log
// (file mode) in a log buffer, the road by which packets reach the live-data manager
// (real-time and GPS packets) and the configuration manager (page packets), and the
// decoding of any stored record into named values with the configuration in force at that
// moment, derived rate channels, the GPS distance and values of neighbouring records.
//
// The GUI thread feeds and moves it; a filter pass, the log player and workers on private
// copies read it on their own threads. Two locks keep that safe: the history's own (its
// decoder, configuration image and indexes) and its buffer's, which copies share; no lock
// is held while observers, managers, viewers or filters are called.
class LogHistoryMgr : public LogHistoryBase
{
public:
    // What the history tells its observers as the first number: the records were dropped, or
    // the second number is the index of the last record.
    static constexpr int kCleared = -2;
    static constexpr int kLastRecord = -1;

    static constexpr int kPauseOtherFrameMs = 80;
    static constexpr int kPauseOtherRecordMs = 5;
    // A record at least this far back in time is the base of the derived channels.
    static constexpr double kDerivedSpan = 0.2;

    // No managers, no buffer, no decoder: what creation by class name gives.
    LogHistoryMgr();
    // Over a buffer it does not own, without managers.
    explicit LogHistoryMgr(QUORLogBuffer* records);
    // With a buffer of its own that feeds the managers (not owned, null allowed).
    LogHistoryMgr(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbolMgr);
    // A private copy for a worker: the source's records (shared until either side clears or
    // loads), managers and decoder of its own, so the main history's viewers do not move.
    explicit LogHistoryMgr(LogHistoryMgr* source);
    ~LogHistoryMgr() override;

    // The one registered as "LogHistoryBase"; created with the arguments and registered when
    // there is none. Nobody deletes it but its creator.
    static LogHistoryMgr* createInstance(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                         SymbolMgr* symbolMgr);
    static LogHistoryMgr* getInstance();
    // Histories alive with a log buffer.
    static int getInstanceCount() { return s_instanceCount.load(); }

    void getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out) override;
    void visitRecordsAt(const std::vector<int>& indexes, const std::function<void(const DoubleHash*)>& visit) override;
    void getRecordRange(int first, int last, LogRecordMaps& out) override;
    // Empties the history and returns it to live mode; tells (-2, 0).
    void clear() override;
    void replayAll() override;
    bool hasGPS() override;
    void getGPSPoints(LogRecordMaps& out) override;
    void getEventRecords(std::vector<int>& out, int kind) override;
    int getFrameCount() override;
    void getFramePackets(int frame, std::vector<const VORUPacket*>& packets, int& count) override;
    void getFramePacketIndexes(int frame, std::vector<int>& out) override;
    // Real-time frames of pages 1 to 3 wait the recorded step to the next record, other
    // type-7 packets and the last record 80 ms, anything else 5 ms.
    int playPacket(int packetIndex, const VORUPacket*& packet) override;
    void processPacket(int packetIndex, VORUPacketProcesser* processor) override;
    void processRecord(int index, VORUPacketProcesser* processor, int kind) override;
    int getRecordCount(int kindMask) override;
    // The whole pass on the caller's thread; a worker runs it in two halves, see below.
    void processFilter(int first, int last) override;
    void setLambdaDelay(int milliseconds) override;
    void setCursor(int index, bool notify) override;
    void addPacket(const VORUPacket& packet, int index) override;
    void releaseDataManagers() override;
    wxString getFileName() override;
    // False when the file is missing or its header cannot be read: the history is then empty
    // and live, and no observer is told that a log loaded.
    bool loadFromFile(const wxString& path) override;
    wxStringToStringHashMap getHeader() override;
    void refresh() override;
    // The current record, when there is one, goes to every live-data viewer again (new
    // viewers show it at once instead of waiting for the next record).
    void redeliverCurrent();

    using LogHistoryBase::notify;
    // In file mode a record index, otherwise a percentage of the records: made current
    // without notifying.
    void notify(int value) override;

    void purgeCache();
    // After a firmware description is known: the configuration image over its symbols.
    void initConfigModel(const VORUDescriptor* description);
    void updateConfigValues();
    void loadConfigPackets(int index);
    const VORUPacket* getPacket(int packetIndex);
    // The stored-packet index of a record; -1 outside.
    int getPacketIndex(int index);
    // The record whose packet is at the stored-packet index; -1 when it is no record.
    int getRecordOfPacket(int packetIndex);
    // With ok and a log: (-1, last record) and the length text; otherwise (-2, 0).
    void notifyLoaded(bool ok);
    void decodeRecord(int index, DoubleHash& values);
    void computeDerivedValues(int index, DoubleHash& values);
    int playNextPacket(const VORUPacket*& packet);
    void replayGPS();
    void buildDistanceIndex();
    // The record closest in time to record index's time plus the offset; -1 off the log.
    int findRecordAtOffset(int index, int milliseconds);

    // The filter pass in two halves. On the GUI thread: shows the first record once to load
    // its configuration, rebuilds the live-data manager's requested names and returns them.
    DoubleHash prepareFilter(int first);
    // On any thread: decodes the records from copies of the requested names and feeds every
    // registered filter; calls no manager or viewer.
    void runFilter(int first, int last, const DoubleHash& requested);

    // The records of the path, read elsewhere, become the history's as loadFromFile would
    // have made them; `records` is left empty.
    bool takeLoadedFile(const wxString& path, QUORLogBuffer& records, const wxStringToStringHashMap& header);
    // Hands the records to `into` (to be freed elsewhere) and leaves the history empty and
    // live, telling (-2, 0); a buffer that copies share is left to them.
    void handOverRecords(QUORLogBuffer& into);
    // Stores the packet only, for packets that the caller routes itself.
    void storePacket(const VORUPacket& packet);

    // What a live history may hold: past it the oldest records are dropped until a quarter
    // of it is free again, so a day at the car costs no more than an hour or two would.
    static constexpr size_t kLiveBytes = size_t{32} << 20;
    // Records dropped from the front of the live history since it was last cleared: an index
    // taken earlier plus the count then, minus the count now, names the same record.
    int getDroppedRecords() const { return m_droppedRecords; }
    int getDroppedRealtimeRecords() const { return m_droppedRealtime; }

    // The buffer may be shared with private copies; readers of it hold no lock.
    QUORLogBuffer* getRecordBuffer() const { return m_logBuffer; }
    int getLogVersion() const { return m_logVersion; }
    bool isFromFile() const { return m_fromFile; }
    int getCursor() const { return m_cursor; }
    int getLambdaDelay() const { return m_lambdaDelay; }
    SymbolMgr* getSymbolMgr() const { return m_symbolMgr; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    STDataMgrFacade* getSTDataMgr() const { return m_stDataMgr; }

    static bool isLivePacket(int type);
    static bool isPagePacket(int type);

private:
    // Variable names by the record offset an expression uses them at.
    using OffsetNames = std::unordered_map<int, wxArrayString>;

    // The buffer and its lock, shared by a history and its private copies.
    struct SharedBuffer
    {
        std::unique_ptr<QUORLogBuffer> owned;
        QUORLogBuffer* buffer = nullptr;
        std::recursive_mutex lock;
    };
    // The history's lock, then its buffer's.
    class Lock
    {
    public:
        explicit Lock(const LogHistoryMgr& history);
        // Lets go of both, as before a call out of the history.
        void unlock();

    private:
        std::unique_lock<std::recursive_mutex> m_own;
        std::unique_lock<std::recursive_mutex> m_buffer;
    };

    // Shared by the files the class is split over.
    static const wxString kKeyTime;
    static const wxString kKeyIndex;
    static const wxString kKeyDistance;
    static bool isRecordedPage(int page);
    static bool isRecordPacket(const VORUPacket& packet);

    static DoubleHash withRecordKeys(const DoubleHash& requested);
    void attachBuffer(std::shared_ptr<SharedBuffer> shared);
    // Under the history's lock: a buffer shared with copies is left to them.
    void ownBuffer();
    void resetState();
    void finishLoading(const wxString& path);
    void notifyLength();
    int realtimeCount() const;
    double recordTime(int index) const;
    class DecodePass;
    // Fills `requested` with the viewers' symbols in evaluation order and starts a pass over
    // them; null when acceptCount (if given) refuses the record count. The pass reads
    // `requested`, which must outlive it.
    std::unique_ptr<DecodePass> beginDecodePass(DoubleHash& requested, const std::function<bool(int)>& acceptCount);
    // What decoding a record gave.
    struct Decoded
    {
        bool found = false;
        // The derived channels have a base.
        bool derived = false;
        int gpsIndex = -1;
        bool distanceSet = false;
    };
    // Under the locks; depth counts nested offset references, `referring` are the names'
    // symbols with offset references (null: found here).
    // Where a decode pass's map keeps the values that every record sets.
    struct RecordSlots
    {
        double* time = nullptr;
        double* index = nullptr;
        // dt, drpm, dtps, dmap and the three rates.
        double* derived[7] = {};
        // Throttle, map and rpm; null when the map has no such name.
        double* inputs[3] = {};
    };
    Decoded decodeLocked(int index, DoubleHash& values, int depth, const std::vector<const Symbol*>* referring,
                         const RecordSlots* slots = nullptr);
    void decodeInto(int index, DoubleHash& values, int depth, const std::vector<const Symbol*>* referring);
    static void tidy(const Decoded& decoded, DoubleHash& values);
    // False when the record has no base for the derived channels.
    bool deriveLocked(int index, DoubleHash& values, const RecordSlots* slots = nullptr);
    int earlierRecord(int index, double time);
    // Throttle, map and rpm of a record read from its frame; false when only the decoder can.
    bool directBase(const VORUPacket& packet, double base[3]);
    void loadConfigLocked(int index);
    // Takes the table's symbols again when a parse changed them; whether it did.
    bool retakeStaleConfigSymbolsLocked();
    // Feeds the log's records of that kind to the decoder in order, as a live link would.
    void replayKind(int kind);
    void buildDistancesLocked();
    // One map per GPS point and, per GPS packet of the log, the distance up to it.
    void collectGPSPoints(LogRecordMaps* out, std::vector<double>* perPacketDistance);
    const OffsetNames* offsetVariables(const wxString& expression);
    // The symbols among the names whose expressions use other records.
    void findReferring(const DoubleHash& values, std::vector<const Symbol*>& referring) const;
    void forgetScanState();
    // Under the locks, after a live record was stored; the real-time records dropped.
    int boundLiveLocked();
    // Under the locks: stores a live packet and keeps the history within its bound. The result
    // is the packet's position in its kind, -1 when it is no real-time record.
    int storeLiveLocked(const VORUPacket& packet);

    mutable std::recursive_mutex m_lock;
    std::shared_ptr<SharedBuffer> m_shared;
    QUORLogBuffer* m_logBuffer = nullptr;

    bool m_fromFile = false;
    wxString m_fileName;
    std::unique_ptr<RT2ViewerConverter> m_converter;
    // Decodes the base record of the derived channels, so the main decoder keeps its names.
    std::unique_ptr<RT2ViewerConverter> m_derivedConverter;
    DoubleHash m_values;
    wxStringToStringHashMap m_header;
    int m_logVersion = 0;
    std::unique_ptr<STDataModelSerial> m_configModel;
    // A copy of the table's pointers; a new parse of the description frees them, so the copy
    // is taken again whenever the table's generation moves on.
    SymbolTable m_configSymbols;
    uint64_t m_configSymbolsGeneration = 0;
    std::map<int, std::unique_ptr<DoubleHash>> m_recordCache;
    int m_playIndex = 0;
    std::atomic<int> m_lambdaDelay{0};
    int m_sentConfigIndex = -1;
    int m_loadedConfigIndex = -1;
    const VORUPacket* m_lastGPSPacket = nullptr;
    std::vector<double> m_distances;
    bool m_distancesBuilt = false;
    bool m_hasLog = false;
    int m_cursor = -1;
    int m_droppedRecords = 0;
    int m_droppedRealtime = 0;

    // A private copy's own managers.
    std::unique_ptr<RTDataMgrFacade> m_ownRtDataMgr;
    std::unique_ptr<RTDataInputVORU> m_ownRtInput;
    std::unique_ptr<STDataMgrFacade> m_ownStDataMgr;

    // The offsets each expression uses, scanned once.
    std::map<wxString, std::unique_ptr<OffsetNames>> m_offsetScans;
    // The base record's values of the derived channels.
    DoubleHash m_derivedBase;
    // Throttle, map and rpm as the table has them, and whether a frame's bytes give them.
    struct BaseChannel
    {
        const Symbol* symbol = nullptr;
        bool direct = false;
    };
    BaseChannel m_baseChannels[3];
    uint64_t m_baseGeneration = UINT64_MAX;
    // A search back that found no earlier record: from which record, for which time, over
    // how many stored packets (new ones may move the times).
    int m_noEarlierFrom = -1;
    double m_noEarlierTime = 0.0;
    int m_noEarlierPackets = 0;
    const QUORLogBuffer* m_noEarlierBuffer = nullptr;

    static std::atomic<int> s_instanceCount;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(LogHistoryMgr);
};
