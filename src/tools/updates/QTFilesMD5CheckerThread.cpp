/*
 * Finds which listed files are missing or differ from their digest, in a single pass per object.
 * The list of changed names is complete before the event is posted, and an aborted pass posts
 * none.
 */
#include "tools/updates/QTFilesMD5CheckerThread.h"

#include "foundation/common/DirHelper.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/platform/Md5Digest.h"
#include "foundation/web/SupportFileList.h"

#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/utils.h>

QTFilesMD5CheckerThread::QTFilesMD5CheckerThread(wxEvtHandler* owner, const std::map<wxString, wxString>& digests,
                                                 const wxString& baseDir)
    : m_owner(owner), m_digests(digests), m_baseDir(baseDir)
{
}

QTFilesMD5CheckerThread::~QTFilesMD5CheckerThread()
{
    // The flag goes up before the wait, which looks every 5 ms for at most about 10 seconds, so
    // that the pass is no longer using the members when they are destroyed.
    m_abort = true;
    // A digest reads its file in blocks and looks at the flag between them.
    for (int waited = 0; m_passRunning && waited < 10000; waited += 5)
        wxMilliSleep(5);
    if (isRunning())
        stop();
}

bool QTFilesMD5CheckerThread::process()
{
    if (m_done)
        return false;
    m_passRunning = true;
    m_done = true;
    m_changed.clear();
    for (const auto& entry : m_digests)
    {
        if (m_abort)
            break;
        wxString path = SupportFileList::localPath(m_baseDir, entry.first);
        // A name without a local path is left out of the result altogether, so it is never offered
        // for download.
        if (path.empty())
            continue;
        // The copy the program reads: an earlier update's, else the shipped one.
        path = DirHelper::updatedFile(path);
        if (!wxFileExists(path) || Md5Digest::ofFile(path, &m_abort).CmpNoCase(entry.second) != 0)
            m_changed.Add(entry.first);
    }
    if (!m_abort)
    {
        GeneralEvent event(kCheckDone);
        event.setSender(this);
        m_owner->AddPendingEvent(event);
    }
    m_passRunning = false;
    return false;
}
