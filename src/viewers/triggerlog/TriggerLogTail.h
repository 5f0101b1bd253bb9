#pragma once

#include "viewers/triggerlog/TriggerLogEvt.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <cstdint>

// Follows a trigger-log file that another program appends to: every 200 ms it looks at the
// file, and when it changed since the last look it reads what was added and decodes it frame
// by frame; each complete frame goes to the target. A frame cut by the end of the file is
// finished by a later read.
class TriggerLogTail : public wxTimer, public TriggerLogEvt
{
public:
    static constexpr int kPeriodMs = 200;

    // Starts following at once; the first look reads the whole file. The target is not owned.
    TriggerLogTail(const wxString& fileName, wxEvtHandler* eventTarget);
    ~TriggerLogTail() override;

    void start();
    void stop();
    // One look at the file.
    void Notify() override;

    uint64_t getReadPosition() const { return m_readPosition; }

private:
    // Feeds the bytes after the read position to the decoder; the position moves over what
    // was fed, never further. False when the file could not be opened or read to its end.
    bool readNewData(const wxString& path);

    wxString m_fileName;
    wxFileName m_path;
    wxDateTime m_lastModification;
    uint64_t m_readPosition = 0;
};
