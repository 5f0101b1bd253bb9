#pragma once

#include "tuning/sparktest/RTSignalViewerBase.h"

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/file.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>

class UpdateViewerEvent;

// The spark tester's recorder: every value set after a warm-up of 100 becomes one
// tab-separated line of a text file of its own in the logs folder, with running counts and
// the share over the last 50 sets of missing sparks on both channels. Each line goes to the
// file with one unbuffered write, so a reader outside sees whole lines only.
class WriteInFileByTime : public wxEvtHandler, public RTSignalViewerBase
{
public:
    static constexpr int kWarmUp = 100;
    static constexpr int kRingSize = 50;

    WriteInFileByTime();
    // The file is named after the given time.
    explicit WriteInFileByTime(const wxDateTime& created);
    ~WriteInFileByTime() override;

    // "test" and the local time as month_day_year_hours_minutes_seconds, before ".txt".
    static wxString baseNameFor(const wxDateTime& created);
    // Folds a phase into the SparkW columns: 130 to 230 stay, the rest are drawn towards
    // that band at a tenth of their distance.
    static long foldPhase(long phase);

    // Consumer thread: counts the set into the rings and hands its values to the GUI thread.
    void refresh(DoubleHash* table) override;
    // GUI thread: writes the line.
    void OnUpdateViewer(UpdateViewerEvent& event);

    // Empty when no file could be made.
    const wxString& getFilePath() const { return m_path; }
    bool isFileOpen() const { return m_file.IsOpened(); }

private:
    void openFile(const wxDateTime& created);
    void writeText(const wxString& text);

    wxFile m_file;
    wxString m_path;
    int32_t m_missingCount = 0;
    int32_t m_missingCount2 = 0;
    int32_t m_refreshCount = 0;
    std::atomic<uint8_t> m_missingRatio{0};
    std::atomic<uint8_t> m_missingRatio2{0};
    uint8_t m_missingRing[kRingSize] = {};
    uint8_t m_missingRing2[kRingSize] = {};
    uint16_t m_ringPos = 0;
};
