#pragma once

#include <cstdint>

class QUORLogBuffer;
class VORUPacket;

// The log history as far as replay needs it: the records of a log buffer by index, with the
// pause that the recording had before the next one.
class LogHistoryMgr
{
public:
    static constexpr int kAllRecords = 575;
    static constexpr int kPauseOtherFrameMs = 80;
    static constexpr int kPauseOtherRecordMs = 5;

    // Not owned; null: a history without a record buffer.
    explicit LogHistoryMgr(QUORLogBuffer* records = nullptr);
    virtual ~LogHistoryMgr() = default;

    LogHistoryMgr(const LogHistoryMgr&) = delete;
    LogHistoryMgr& operator=(const LogHistoryMgr&) = delete;

    void setRecordBuffer(QUORLogBuffer* records) { m_records = records; }
    QUORLogBuffer* getRecordBuffer() const { return m_records; }

    // Records of the kinds in the mask (575: all).
    int getRecordCount(int kinds) const;
    // The record at the index (null past the end); the result is the pause in milliseconds
    // before the next one: the recorded step for real-time frames of pages 1 to 3, 80 for
    // other real-time frames, 5 for anything else or when there is no record.
    int getRecord(int index, const VORUPacket*& record) const;
    void setReadPosition(int index);
    // The overall index of the n-th record of the kind, -1 without such a record.
    int getKindIndex(int kind, int n) const;

private:
    int recordedStep(int index) const;

    QUORLogBuffer* m_records;
};
