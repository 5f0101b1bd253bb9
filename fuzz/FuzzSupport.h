#pragma once

#include <wx/init.h>
#include <wx/string.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// An error that wx itself logs while a parser runs (a refused encoding or regex subject, a
// file it cannot read) is a finding too, so it stops the run like a crash.
class TrapOnErrorLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            __builtin_trap();
    }
};

inline void initFuzzEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    wxInitialize();
    delete wxLog::SetActiveTarget(new TrapOnErrorLog());
}

// For the link's receivers, which log a line for every bad byte or frame: wx up, its log off.
inline void initQuietFuzzEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    wxInitialize();
    wxLog::EnableLogging(false);
}

// A broken invariant stops the run like a crash.
inline void fuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The readers take whole files: the input becomes the file's bytes. False when it cannot be
// written.
inline bool writeFuzzInput(const wxString& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}
