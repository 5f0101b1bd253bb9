/*
 * Tells the user once per file that settings could not be saved, and once per run that saving is
 * held back. Both entry points decide under g_toldMutex whether the notice is new, release the
 * lock, and then deliver it on the GUI thread: directly, or through CallAfter with cloned strings,
 * so that the threads share no string data.
 */
#include "foundation/config/SaveFailureNotice.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/WriteTroubleNotice.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/thread.h>

#include <mutex>
#include <set>

namespace
{
std::mutex g_toldMutex;

// Callers must hold g_toldMutex while they use the set.
std::set<wxString>& toldFiles()
{
    static std::set<wxString> files;
    return files;
}

// Guarded by g_toldMutex and not reset, so later calls stay silent even with another path or
// reason.
bool g_toldHeldBack = false;

void tellHeldBack(const wxString& folder, const wxString& reason)
{
    const wxString text = "Settings are not saved: " + reason + " (" + folder +
                          "). What you change in this TuneBench lasts until it closes; the settings files stay as "
                          "the other one saves them.";
    Logger::log(Logger::LEVEL_WARNING, "Settings held back for the run: " + text);
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "settings_held_back", text, StringHelper::escapeHtml(text)));
}

void tellUser(const wxString& path)
{
    const wxString text = "Settings could not be saved to " + path +
                          ". Changes made now will be lost when the program closes.";
    // A catalogue-style message waits for the log window when it is not there yet.
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "settings_not_saved", text, StringHelper::escapeHtml(text)));
}
}

bool SaveFailureNotice::check(bool saved, const wxString& path)
{
    if (saved)
        return true;
    // The log entry and the trouble note come before the once-only test, so repeated failures are
    // still recorded.
    Logger::log(Logger::LEVEL_ERROR, "Settings not saved: " + path);
    WriteTroubleNotice::noteFile(path, "settings not saved");
    {
        std::lock_guard<std::mutex> lock(g_toldMutex);
        // The insert both tests and marks the path. A later successful save does not remove it, so
        // a file that fails, saves and fails again is told once.
        if (!toldFiles().insert(path).second)
            return false;
    }
    // The user log belongs to the GUI thread; a worker hands the notice over.
    if (wxIsMainThread())
        tellUser(path);
    else if (wxTheApp)
        wxTheApp->CallAfter([copy = path.Clone()] { tellUser(copy); });
    // The caller learns of the failure whether or not the user was told this time.
    return false;
}

void SaveFailureNotice::heldBack(const wxString& path, const wxString& reason)
{
    {
        std::lock_guard<std::mutex> lock(g_toldMutex);
        if (g_toldHeldBack)
            return;
        g_toldHeldBack = true;
    }
    const wxString folder = wxFileName(path).GetPath();
    if (wxIsMainThread())
        tellHeldBack(folder, reason);
    else if (wxTheApp)
        wxTheApp->CallAfter([folder = folder.Clone(), reason = reason.Clone()] { tellHeldBack(folder, reason); });
}
