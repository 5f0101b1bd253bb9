#pragma once

#include "FuzzTempDir.h"

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/string.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// An error that wx itself logs while a parser runs (a refused encoding or regex subject, a
// file it cannot read) is a finding too, so it stops the run like a crash.
class TrapOnErrorLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        // A damaged store set aside for a fresh one is the store's own answer to bad bytes.
        if (level <= wxLOG_Error && !text.Contains("wxSqliteHelper::OpenStore() The database "))
            __builtin_trap();
    }
};

// A failed wx assertion only prints and goes on in the program, so nobody would see it
// here: it stops the run like a crash.
inline void abortOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                            const wxString& msg)
{
    std::fprintf(stderr, "wx assertion failed at %s:%d in %s: %s (%s)\n", file.ToAscii().data(), line,
                 func.ToAscii().data(), cond.ToAscii().data(), msg.ToAscii().data());
    std::abort();
}

inline void initFuzzEnvironment()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    wxInitialize();
    wxSetAssertHandler(abortOnWxAssert);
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
    wxSetAssertHandler(abortOnWxAssert);
    wxLog::EnableLogging(false);
}

// A broken invariant stops the run like a crash.
inline void fuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A path in the directory of the process for the files a target writes; the run cannot go
// on without one.
inline wxString fuzzTempPath(const char* name)
{
    static FuzzTempDir dir;
    if (dir.path().empty())
    {
        std::fprintf(stderr, "cannot make a temporary directory\n");
        std::abort();
    }
    return wxString::FromUTF8((dir.path() + "/" + name).c_str());
}

// The readers take whole files: the input becomes the file's bytes. False when it cannot be
// written. The last input's file goes first: truncating it would make the file system write
// it out to disk at every run.
inline bool writeFuzzInput(const wxString& path, const uint8_t* data, size_t size)
{
    std::remove(path.utf8_str());
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}
