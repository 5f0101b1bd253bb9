#pragma once

#include "ecudata/realtime/InterpolateViewerData.h"
#include "ecudata/realtime/TextLogWriterBase.h"

#include <wx/string.h>

#include <atomic>
#include <string>
#include <vector>

// Writes live values as a tab text log in blocks from one GPS capture record to the record
// before the next, with a steady "time" rebuilt from the ECU's seconds counter "secl", the
// capture line count "gpsCaptureLine" and "distanceSum" spread over each block.
class RTDataLogWriter : public TextLogWriterBase
{
public:
    // The entries are the caller's and must outlive the writer.
    explicit RTDataLogWriter(const std::vector<DatalogEntry>* entries);
    // Held records are written before the file closes.
    ~RTDataLogWriter() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void SetValueIdx(int index) override {}

    const wxString& getFilePath() const { return m_path; }
    wxString getFileName() const;
    bool open();
    // Writes the held records and closes; false when anything since open was not written.
    bool close();

    // The held records are written; flush keeps them held, flushAndDrop forgets them.
    bool flush();
    bool flushAndDrop();

    void resetTime();
    void rebuildTime(DoubleHash& values);
    void updateCaptureLine(DoubleHash& values);

    // The owner's "position captured" flag, read once per record; none means no capture.
    void setCaptureFlag(const std::atomic<bool>* flag) { m_captureFlag = flag; }

private:
    // The rebuilt time: its step, the records and "secl" changes so far, the seconds seen.
    double m_interval = 0.1;
    unsigned m_recordCount = 0, m_seclChanges = 0;
    double m_time = 0.0, m_lastSecl = 0.0, m_currentSecl = 0.0;
    int m_recordsSinceChange = 0;
    int m_captureLine = 0;
    InterpolateViewerData m_block;
    const std::atomic<bool>* m_captureFlag = nullptr;
};
