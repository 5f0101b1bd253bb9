#pragma once

#include "realtime/LogHistoryBase.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>

class QUORLogBuffer;
class RTDataMgrFacade;
class STDataMgrFacade;
class SymbolMgr;
class VORUDescriptor;
class VORUPacket;

// The in-memory log history: the records of the current input (live from the ECU or loaded
// from a data log) in a log buffer, and the road by which they reach the live-data manager
// (real-time packets) and the configuration manager (page packets). The log player replays
// its records by index, with the pause that the recording had before the next one. GUI
// thread, except the player's reads of a history that does not change while it plays.
class LogHistoryMgr : public LogHistoryBase
{
public:
    static constexpr int kAllRecords = 575;
    static constexpr int kPauseOtherFrameMs = 80;
    static constexpr int kPauseOtherRecordMs = 5;
    static constexpr int kPageSetMarker = 146;

    // A history over a buffer it does not own; null: a history without a record buffer.
    // It hands records to no manager.
    explicit LogHistoryMgr(QUORLogBuffer* records = nullptr);
    // A history with a buffer of its own that feeds the managers (not owned, null allowed).
    LogHistoryMgr(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbols);
    ~LogHistoryMgr() override;

    // The one registered as "LogHistoryBase"; created with the arguments and registered when
    // there is none, and then owned by the caller.
    static LogHistoryMgr* createInstance(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                         SymbolMgr* symbols);
    static LogHistoryMgr* getInstance();

    void setRecordBuffer(QUORLogBuffer* records) { m_records = records; }
    QUORLogBuffer* getRecordBuffer() const { return m_records; }

    // Empties the records, forgets the file and the current record, tells the observers.
    void clear();
    // False when the file is missing or its header cannot be read; the history is then empty.
    bool loadFile(const wxString& path);
    // The records of the path, read elsewhere, become the history's as loadFile would have
    // made them; `records` is left with the history's previous ones. False without a record
    // buffer. GUI thread.
    bool takeLoadedFile(const wxString& path, QUORLogBuffer& records, const wxStringToStringHashMap& header);
    wxStringToStringHashMap getHeader() const { return m_header; }
    // The loaded log's "LogVersion", 0 without one.
    long getLogVersion() const;
    bool isLoadedFromFile() const { return m_loadedFromFile; }

    // Stores the packet and hands it on; index -1 for packets of no numbered record.
    void addPacket(const VORUPacket& packet, int index);
    // Stores the packet only: for packets that the caller routes itself.
    void storePacket(const VORUPacket& packet);
    // Null past the last record.
    const VORUPacket* getPacket(int index) const;
    bool hasGpsData() const;
    // Makes the record current and hands it to the managers; a real-time record goes with the
    // page set in force when it came (between page-set markers). False without such a record.
    bool gotoRecord(int index, bool notify);
    void resendCurrent();
    int getCurrentIndex() const { return m_currentIndex; }
    // Keeps the page layout that the history's records follow.
    void setDescription(const VORUDescriptor* descriptor);
    const VORUDescriptor* getDescription() const { return m_descriptor; }
    SymbolMgr* getSymbols() const { return m_symbols; }

    // With true and records held, tells every observer the last record's index and then its
    // time as "%.2f"; otherwise tells them -2.
    void announceRange(bool announce);

    void clearHistory() override { clear(); }
    bool loadLogFile(const wxString& path) override { return loadFile(path); }
    // Records of the kinds in the mask (575: all).
    int getRecordCount(int kinds) const override;
    bool gotoRecord(int index, int kinds) override;
    const wxString& getFileName() const override { return m_fileName; }

    // The record at the index (null past the end); the result is the pause in milliseconds
    // before the next one: the recorded step for real-time frames of pages 1 to 3, 80 for
    // other real-time frames, 5 for anything else or when there is no record.
    int getRecord(int index, const VORUPacket*& record) const;
    void setReadPosition(int index);
    // The overall index of the n-th record of the kind, -1 without such a record.
    int getKindIndex(int kind, int n) const;

    static bool isLivePacket(int type);
    static bool isPagePacket(int type);

private:
    int recordedStep(int index) const;
    void finishLoading(const wxString& path);
    void route(const VORUPacket& packet);

    std::unique_ptr<QUORLogBuffer> m_ownRecords;
    QUORLogBuffer* m_records;
    RTDataMgrFacade* m_rtDataMgr = nullptr;
    STDataMgrFacade* m_stDataMgr = nullptr;
    SymbolMgr* m_symbols = nullptr;
    const VORUDescriptor* m_descriptor = nullptr;
    wxString m_fileName;
    wxStringToStringHashMap m_header;
    bool m_loadedFromFile = false;
    int m_currentIndex = -1;

    wxDECLARE_DYNAMIC_CLASS(LogHistoryMgr);
};
