/*
 * Collects write failures from any thread under one mutex and turns the new ones into a single
 * text. The note functions add an entry and then call noted, which queues at most one call to the
 * GUI thread. That call fetches the teller and the text separately and runs the teller with the
 * mutex released. Entries stay listed after being told, which is what keeps repeated failures
 * quiet until reset.
 */
#include "foundation/common/WriteTroubleNotice.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <mutex>
#include <vector>

namespace
{
// More file lines than this say little more than the folder's line does.
constexpr size_t kMaxFileLines = 6;

struct Entry
{
    wxString path;
    wxString reason;
    // Set once takeText has dealt with the entry, even when it got no line of its own.
    bool told = false;
};

struct State
{
    std::mutex mutex;
    std::vector<Entry> folders;
    std::vector<Entry> files;
    Entry log;
    bool logLost = false;
    WriteTroubleNotice::Teller teller;
    // A telling is on its way to the GUI thread.
    bool queued = false;
};

State& state()
{
    // Built on first use, so a failure noted early in the program's start finds it ready.
    static State s;
    return s;
}

// Adds the entry unless its path is there; true when it is new.
bool addOnce(std::vector<Entry>& entries, const wxString& path, const wxString& reason)
{
    for (const Entry& e : entries)
        if (e.path == path)
            return false;
    // The clones share no text buffer with the caller's strings, which may belong to another
    // thread.
    entries.push_back(Entry{path.Clone(), reason.Clone(), false});
    return true;
}

bool inNotedFolder(const std::vector<Entry>& folders, const wxString& path)
{
    const wxString sep(wxFileName::GetPathSeparator());
    // The separator is part of the comparison, so a noted "/data" covers "/data/a.txt" but not
    // "/database/a.txt".
    for (const Entry& folder : folders)
        if (path.StartsWith(folder.path.EndsWith(sep) ? folder.path : folder.path + sep))
            return true;
    return false;
}

void tellPending()
{
    WriteTroubleNotice::Teller teller;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // Cleared before the text is taken: a failure noted from here on queues a telling of its
        // own and cannot be missed. If this one already picks it up, the later telling finds no
        // text and stays silent.
        state().queued = false;
        teller = state().teller;
    }
    if (!teller)
        return;
    const wxString text = WriteTroubleNotice::takeText();
    // The mutex must be free here, since a teller that notes a failure itself would otherwise lock
    // it twice.
    if (!text.empty())
        teller(text);
}
}

void WriteTroubleNotice::reset()
{
    // The teller and the queued flag stay, as a telling may still be on its way; it then finds
    // nothing to say.
    std::lock_guard<std::mutex> lock(state().mutex);
    State& s = state();
    s.folders.clear();
    s.files.clear();
    s.log = Entry();
    s.logLost = false;
}

void WriteTroubleNotice::noteFolder(const wxString& folder, int error)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!addOnce(state().folders, folder, describe(error)))
            return;
    }
    // Called after the lock's block has ended, because noted takes the same mutex, which is not
    // recursive.
    noted();
}

void WriteTroubleNotice::noteFile(const wxString& path, const wxString& reason)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!addOnce(state().files, path, reason))
            return;
    }
    noted();
}

void WriteTroubleNotice::noteLogLost(const wxString& path, const wxString& reason)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        State& s = state();
        if (s.logLost)
            return;
        s.logLost = true;
        s.log = Entry{path.Clone(), reason.Clone(), false};
    }
    noted();
}

wxString WriteTroubleNotice::takeText()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    State& s = state();
    wxString text;
    for (Entry& folder : s.folders)
    {
        if (folder.told)
            continue;
        folder.told = true;
        text += "The folder " + folder.path + " cannot be written (" + folder.reason + ").\n";
    }
    size_t fileLines = 0;
    size_t more = 0;
    // Folders told in an earlier notice also cover their files here.
    for (Entry& file : s.files)
    {
        if (file.told)
            continue;
        file.told = true;
        // The folder's line says it already.
        if (inNotedFolder(s.folders, file.path))
            continue;
        // With nine files to tell, six get a line and the last three are only counted.
        if (fileLines++ < kMaxFileLines)
            text += file.path + " cannot be written (" + file.reason + ").\n";
        else
            ++more;
    }
    if (more > 0)
        text += wxString::Format("%zu more files cannot be written.\n", more);
    // Added before the log's line, so it speaks for folders and files only.
    if (!text.empty())
        text += "The program goes on with what it has; what is changed now is lost when it closes.\n";
    if (s.logLost && !s.log.told)
    {
        s.log.told = true;
        text += "The program log cannot be written (" + s.log.reason + "); this session's log " + s.log.path +
                " is lost.\n";
    }
    if (text.EndsWith("\n"))
        text.RemoveLast();
    return text;
}

void WriteTroubleNotice::setTeller(Teller teller)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().teller = std::move(teller);
        if (!state().teller)
            return;
    }
    // Runs directly on the calling thread, not through CallAfter.
    tellPending();
}

wxString WriteTroubleNotice::describe(int error)
{
    return wxSysErrorMsgStr(static_cast<unsigned long>(error));
}

void WriteTroubleNotice::noted()
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        State& s = state();
        // Without a teller or an application object the entry just waits in its list for the next
        // telling.
        if (!s.teller || s.queued || !wxTheApp)
            return;
        s.queued = true;
    }
    // The log's own failure may be noted on a worker, or inside a log call of the GUI thread.
    wxTheApp->CallAfter([] { tellPending(); });
}
