#pragma once

#include <wx/init.h>
#include <wx/log.h>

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
