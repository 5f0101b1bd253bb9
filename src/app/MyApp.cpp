/*
 * Starts the program and shuts it down. OnInit() works out the program path first, because the
 * directories, the log file, the working directory and the frame's program path all derive from
 * it; the options are parsed before the main frame, which receives them. The static helpers work
 * only on their arguments and the process's current directory, not on the application object.
 */
#include "app/MyApp.h"

#include "common/DirHelper.h"
#include "common/Logger.h"
#include "common/LoggerHelper.h"
#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"
#include "common/QuorMessageHashHelper.h"
#include "common/QuorVersion.h"
#include "gui/DisplayHelper.h"
#include "gui/MainFrame.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include <clocale>
#include <cstdio>

namespace
{
// Compared whole and case-sensitively with the first argument; the matching text also becomes the
// option's key.
const char* const kSwitches[] = {"-convert", "-play", "-quickupload", "-quickfirmwareupload",
                                 "-quickconfigupload"};

// The program path: the executable itself, since a program started through PATH has a bare
// name in its first argument.
wxString programPath(const wxArrayString& args)
{
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    if (!exe.empty())
        return exe;
    return args.empty() ? wxString() : args[0];
}
}

MyApp::MyApp()
{
    m_startWatch.Start();
}

bool MyApp::OnInit()
{
    // Restarts the watch begun in the constructor, so getRunTime() counts from here once start-up
    // begins.
    m_startWatch.Start();
    // wxWidgets needs this on the main thread before other threads use sockets.
    wxSocketBase::Initialize();
    QuorContext::createInstance();
    wxInitAllImageHandlers();
    DisplayHelper::installDisplaySize();
    m_keyTimer = new wxTimer();
    // Gives the C library a decimal point whatever the user's locale, so 1.5 is not printed as
    // 1,5.
    std::setlocale(LC_ALL, "C");

    const wxArrayString args = argv.GetArguments();
    const wxString path = programPath(args);
    // Must precede setWorkingDirectory(): for a path beginning with "." the result is the current
    // directory, which that call may change.
    const wxString programDir = programDirFromPath(path);
    DirHelper::init(programDir);

    LoggerHelper::setLogDir(DirHelper::getDir(DirHelper::DIR_LOGS, true));
    Logger::initLog(LoggerHelper::makeLogFileName());
    Logger::logMessage(0, getVersionText());
    LoggerHelper::keepNewestLogFiles(10);

    wxStringToStringHashMap options;
    setWorkingDirectory(path);
    parseCommandLine(args, options);

    // If the object is missing or of another type the cast gives null, and start-up goes on
    // without loading messages.
    if (auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass")))
        QuorMessageHashHelper::LoadMessages(*catalogue);

    // wxWidgets destroys top-level windows itself, so OnExit() does not delete the frame.
    m_mainFrame = new MainFrame("QuorTune", wxPoint(50, 50), wxSize(300, 200), options);
    m_mainFrame->Show(true);
    m_mainFrame->setProgramPath(wxFileName(path).GetPath(wxPATH_GET_VOLUME));
    m_mainFrame->SendSizeEvent();
    return true;
}

int MyApp::OnExit()
{
    if (m_keyTimer)
        m_keyTimer->Stop();
    std::fputs(" MyApp::OnExit() ", stdout);
    std::fflush(stdout);
    delete m_keyTimer;
    m_keyTimer = nullptr;
    return wxApp::OnExit();
}

wxString MyApp::getVersionText()
{
    return wxString(QuorVersion::kProductName) + " " +
           wxString::Format("%u.%u.%u", QuorVersion::kMajor, QuorVersion::kMinor, QuorVersion::kBuild) +
           " (" + QuorVersion::kYear + "." + QuorVersion::kMonth + "." + QuorVersion::kDay + ")";
}

void MyApp::setWorkingDirectory(const wxString& path)
{
    const wxString dir = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
    // A bare program name has no directory part and leaves the current directory alone.
    if (!dir.empty())
        wxSetWorkingDirectory(dir);
}

wxString MyApp::programDirFromPath(const wxString& programPath)
{
    // "/opt/app/tool" gives "/opt/app", while "./tool" gives the current directory.
    const wxString dir = wxFileName(programPath).GetPath(wxPATH_GET_VOLUME);
    if (dir.StartsWith("."))
        return wxGetCwd();
    return dir;
}

void MyApp::parseCommandLine(const wxArrayString& args, wxStringToStringHashMap& options)
{
    if (args.size() < 2)
        return;
    for (const char* name : kSwitches)
    {
        if (args[1] == name)
        {
            // "tool -play a.log" stores "a.log" under "-play"; "tool -play" stores an empty
            // string, so the key's presence marks the switch.
            options[name] = args.size() > 2 ? args[2] : wxString();
            return;
        }
    }
}
