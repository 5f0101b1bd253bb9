#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"

#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class LogFilter;
class RTDataMgrFacade;
class STDataMgrFacade;
class SymbolMgr;
class VORUPacket;
class VORUPacketProcesser;

// The decoded values of records, one map per record; the caller owns them.
using LogRecordMaps = std::vector<std::unique_ptr<DoubleHash>>;

// How every reader reaches the log history, found in the registry under "LogHistoryBase":
// its records by kind, their decoded values, the current record, playback, GPS points,
// marker frames, the loaded file and the filters that a filter pass feeds.
//
// Observers hear, on the thread of the operation:
//   notify(int)                    percentages of getRecordRange and of a filter pass;
//   notify(int, int)               (-2, 0) emptied, (-1, last record) a log loaded,
//                                  (record, record count) the current position;
//   notify(const wxString&)        the length of a loaded log in seconds, "%.2f";
//   notify(int, void*)             (record or whole seconds, this history as LogHistoryBase*).
class LogHistoryBase : public wxObject, public Observable, public ObserverBase
{
public:
    // Record kinds, bits of a mask.
    enum
    {
        LHK_REALTIME = 1,
        LHK_GPS = 2,
        LHK_CONFIG = 4,
        LHK_EVENT = 8,
        LHK_TIMESTAMP = 16,
        LHK_FRAME = 32,
        LHK_OTHER = 512,
        // Every stored packet, also those of no kind.
        LHK_ALL = 575
    };

    // The managers and the table are not owned; any may be null.
    LogHistoryBase(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbolMgr);
    ~LogHistoryBase() override = default;

    LogHistoryBase(const LogHistoryBase&) = delete;
    LogHistoryBase& operator=(const LogHistoryBase&) = delete;

    using ObserverBase::notify;

    virtual void getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out) = 0;
    virtual void getRecordRange(int first, int last, LogRecordMaps& out) = 0;
    virtual void clear() = 0;
    virtual void replayAll() = 0;
    virtual bool hasGPS() = 0;
    virtual void getGPSPoints(LogRecordMaps& out) = 0;
    // Kind 2: where configuration packets take effect; any other: type-146 packets.
    virtual void getEventRecords(std::vector<int>& out, int kind) = 0;
    virtual int getFrameCount() = 0;
    // The packets stay the history's.
    virtual void getFramePackets(int frame, std::vector<const VORUPacket*>& packets, int& count) = 0;
    virtual void getFramePacketIndexes(int frame, std::vector<int>& out) = 0;
    // The stored packet (null past the end) and the milliseconds to wait before the next one.
    virtual int playPacket(int packetIndex, const VORUPacket*& packet) = 0;
    virtual void processPacket(int packetIndex, VORUPacketProcesser* processor) = 0;
    virtual void processRecord(int index, VORUPacketProcesser* processor, int kind) = 0;
    virtual int getRecordCount(int kindMask) = 0;
    virtual void processFilter(int first, int last) = 0;
    // Milliseconds; 0 switches it off.
    virtual void setLambdaDelay(int milliseconds) = 0;
    virtual void setCursor(int index, bool notify) = 0;
    // From the ECU or a replay: index -1.
    virtual void addPacket(const VORUPacket& packet, int index) = 0;
    virtual void releaseDataManagers() = 0;
    // Empty while live.
    virtual wxString getFileName() = 0;
    virtual bool loadFromFile(const wxString& path) = 0;
    virtual wxStringToStringHashMap getHeader() = 0;
    virtual void refresh() = 0;
    // The records of getRecordsAt handed one at a time, in order, null where it gives none;
    // a map lasts only until the next is handed, so that a reader that keeps a few values of
    // each makes no map per record. After the operations above, whose order is fixed.
    virtual void visitRecordsAt(const std::vector<int>& indexes, const std::function<void(const DoubleHash*)>& visit);

    // Not owned; a filter registered twice is fed twice.
    void registerLogFilter(LogFilter* filter);
    // Removes the first entry of the filter, if any.
    void unregisterLogFilter(LogFilter* filter);
    const std::vector<LogFilter*>& getLogFilters() const { return m_filters; }

    // The record's values, null for an index that is no record.
    std::unique_ptr<DoubleHash> getRecord(int index);

    // Set from any thread to end a running filter pass after the record it decodes; the pass
    // clears it when it obeys.
    std::atomic<bool> m_stopFilter{false};

protected:
    void notifyObserversText(const wxString& text);
    void notifyObserversHistory(int value);

    RTDataMgrFacade* m_rtDataMgr;
    STDataMgrFacade* m_stDataMgr;
    SymbolMgr* m_symbolMgr;
    std::vector<LogFilter*> m_filters;
    // The record that a replay is feeding through addPacket; below 0: none.
    double m_currentTime = -1.0;
    int m_currentIndex = -1;

    wxDECLARE_ABSTRACT_CLASS(LogHistoryBase);
};
