#pragma once

#include <gtest/gtest.h>

#include <wx/log.h>

// The target a test program's application makes when a line is logged with no target set.
// The toolkit's own would keep errors and warnings for a modal box at the next idle time,
// and nobody closes it in a test: here they fail the running test with their text. Every
// line also goes to standard error.
class TestLogTarget : public wxLogStderr
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        if (level == wxLOG_FatalError || level == wxLOG_Error || level == wxLOG_Warning)
            ADD_FAILURE() << "logged with no log target, a box would wait for OK: " << msg.utf8_str();
        wxLogStderr::DoLogRecord(level, msg, info);
    }
};
