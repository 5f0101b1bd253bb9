#pragma once

#include "foundation/common/ProcessBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <map>

class wxEvtHandler;

// Compares the listed support files with their digests on a worker, over its own copy of the
// list, and posts one GeneralEvent (id kCheckDone, sender this checker) to the owner when
// done. The result names the files that are missing or differ; digests compare without
// regard to case.
class QTFilesMD5CheckerThread : public ProcessBase
{
public:
    static constexpr int kCheckDone = 300;

    QTFilesMD5CheckerThread(wxEvtHandler* owner, const std::map<wxString, wxString>& digests,
                            const wxString& baseDir);
    // Ends a running pass early; nothing more reaches the owner.
    ~QTFilesMD5CheckerThread() override;

    bool process() override;
    void reset() override {}
    void finished() override {}

    // Read on the GUI thread once the result event has come.
    const wxArrayString& getChanged() const { return m_changed; }
    const std::map<wxString, wxString>& getDigests() const { return m_digests; }

private:
    wxEvtHandler* m_owner;
    std::map<wxString, wxString> m_digests;
    wxString m_baseDir;
    wxArrayString m_changed;
    bool m_done = false;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_passRunning{false};
};
