#include "foundation/common/Logger.h"

#include "foundation/common/BuildVariant.h"
#include "foundation/common/LogFileTarget.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/platform/ConsoleAttribute.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{
LogFileTarget* g_fileTarget = nullptr;
// What worker threads log to: the file target, or the chain in front of it.
wxLog* g_threadTarget = nullptr;

// The toolkit deletes the active target at its clean-up; nothing may reach it afterwards.
class FileTarget : public LogFileTarget
{
public:
    using LogFileTarget::LogFileTarget;
    ~FileTarget() override
    {
        if (g_fileTarget == this)
        {
            g_fileTarget = nullptr;
            g_threadTarget = nullptr;
        }
    }
};

// In the console build the chain is what the toolkit deletes, and the file target outlives
// it: its pending counts are written when the program ends. Registered at run time, so it
// runs while the toolkit's own statics still live.
void flushAtExit()
{
    Logger::flushRepeats();
}

// What initStartupLog sets in the console build; initLog replaces and deletes it.
class StartupTarget : public wxLogStderr
{
public:
    StartupTarget() : wxLogStderr(stderr) {}
};

// Lines logged on a worker thread go straight to the file instead of waiting for the
// GUI thread's next idle time, so a hang or crash still leaves them on disk.
void bindWorkerThread()
{
    if (g_threadTarget && !wxThread::IsMain())
        wxLog::SetThreadActiveTarget(g_threadTarget);
}
}

void Logger::initStartupLog()
{
    wxLog::DontCreateOnDemand();
    delete wxLog::SetActiveTarget(BuildVariant::isConsole() ? new StartupTarget : nullptr);
}

void Logger::initLog(const wxString& path)
{
    FILE* file = std::fopen(static_cast<const char*>(path.mb_str()), "w");
    const int openError = errno;
    // A target replaced here may still be in a worker's hands: it is only told to finish.
    if (g_fileTarget)
        g_fileTarget->flushRepeats();
    g_fileTarget = new FileTarget(file);
    if (file)
        g_fileTarget->noteLossAs(path);
    else
        WriteTroubleNotice::noteLogLost(path, WriteTroubleNotice::describe(openError ? openError : ENOENT));
    static const bool registered = std::atexit(flushAtExit) == 0;
    (void)registered;
    // Any other target before it belongs to whoever set it.
    wxLog* previous = wxLog::SetActiveTarget(g_fileTarget);
    if (dynamic_cast<StartupTarget*>(previous))
        delete previous;
    g_threadTarget = g_fileTarget;
    if (BuildVariant::isConsole())
    {
        // The chain passes each line to the file target and to standard error.
        auto* chain = new wxLogChain(new wxLogStderr(stderr));
        g_threadTarget = chain;
    }
    ConsoleAttribute::save();
    log(LEVEL_MESSAGE, "Logger::initLog() Finished! - " + path);
}

void Logger::logFormatted(const wxString& text)
{
    emit(LEVEL_MESSAGE, text);
    ConsoleAttribute::restore();
}

void Logger::log(int level, const wxString& text)
{
    emit(level, text);
}

void Logger::logTimestamped(int level, const wxString& text)
{
    log(level, wxDateTime::UNow().Format("%l") + text);
}

void Logger::setConsoleColour(const wxColour& colour)
{
    const bool intense = colour.Red() >= 128 || colour.Green() >= 128 || colour.Blue() >= 128;
    ConsoleAttribute::setColour(colour.Red() != 0, colour.Green() != 0, colour.Blue() != 0, intense);
}

wxLog* Logger::getFileTarget()
{
    return g_fileTarget;
}

void Logger::flushRepeats()
{
    if (g_fileTarget)
        g_fileTarget->flushRepeats();
}

void Logger::emit(int level, const wxString& text)
{
    bindWorkerThread();
    switch (level)
    {
    case LEVEL_WARNING:
        wxLogWarning("%s", text);
        break;
    case LEVEL_ERROR:
        wxLogError("%s", text);
        break;
    default:
        wxLogMessage("%s", text);
        break;
    }
}
