#pragma once

#include "foundation/common/RunTimeProviderBase.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/gdicmn.h>
#include <wx/stopwatch.h>

#include <memory>
#include <vector>

class FolderLock;
class MainGuiConfig;
class MainFrame;
class wxFrame;
class wxTimer;

// The application object of both programs: brings the program up in a fixed order, watches
// every event for the program's global keys, turns an exception that escapes an event
// handler into a dialog, and takes the program down again.
class MyApp : public wxApp, public RunTimeProviderBase
{
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;
    int OnExit() override;
    // -1 lets the event be processed, 1 swallows it.
    int FilterEvent(wxEvent& event) override;
    // Runs every handler inside the exception guard. Handlers bound as methods reach it
    // through HandleEvent, the others (lambdas, functors) through CallEventHandler.
    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override;
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;

    // Null before the main window exists and after it is gone.
    MainFrame* getMainFrame() const { return m_mainFrame; }
    long getRunTime() const override { return m_startWatch.Time(); }

    static wxString getVersionText();
    void showSplash();
    // Makes the directory part of the path the process's current directory.
    static void setWorkingDirectory(const wxString& path);
    // Shows the exception dialog with the text and carries out the button chosen.
    void showExceptionDialog(const wxString& text) const;

    // The program directory for a program path: its directory part, or the current directory
    // when that begins with ".".
    static wxString programDirFromPath(const wxString& programPath);
    // Reads the first argument after the program path; one switch at most is recognised. With
    // a base folder, a relative file after the switch is made absolute against it.
    static void parseCommandLine(const wxArrayString& args, wxStringToStringHashMap& options,
                                 const wxString& baseDir = wxString());
    // The text for "--help" or "--version" as the first argument, empty for any other command
    // line; printed before the window system is touched, so it needs no display.
    static wxString infoSwitchText(const wxArrayString& args);
    static wxString usageText(const wxString& programName);
    // A stored window position moved back on screen: x at or beyond the display width, y at
    // or beyond its height, or a window wholly left of or above the display, goes to 50.
    static wxPoint clampWindowPosition(const wxPoint& position, const wxSize& windowSize, const wxSize& display);
    // The main window's first place. Without stored geometry: the default size, no larger than
    // the primary display, centred on it. With it: kept when it shows on a display; otherwise
    // the position clamped as above, then 50, 50 of the primary display (the first one) when
    // it still shows on none, and the size cut to what fits from there.
    static wxRect placeMainWindow(bool stored, const wxRect& storedRect, const std::vector<wxRect>& displays);

    // Ends the program from outside (SIGTERM, SIGINT): the main window closes as if the user
    // had closed it and confirmed.
    void closeFromOutside();

    // Set by main when it turned the toolkit's GL visual probe off for the start.
    static bool s_glProbeDisabled;

    // How long a handled key locks out the keys and menu commands it may produce again.
    static constexpr int kKeyLockMs = 500;

    // How long an outside close waits for an ended box's loop to return.
    static constexpr long kBoxWaitMs = 2000;

private:
    // Ends the open boxes and closes the main window once their loops have returned.
    void closeOnceNoBoxStands();
    template <class Work>
    void runGuarded(Work&& work) const;
    // The last step of the start-up, from the event loop: takes the splash away and carries
    // out a close asked for while starting.
    void finishStartup();
    // Steps of OnInit.
    void initToolkit();
    void installProgramHooks();
    void showMainFrame(const wxPoint& position, const wxSize& size, const wxStringToStringHashMap& options,
                       const MainGuiConfig& layout, const wxString& path);
    // Logs, once the loop first idles with the main window up, how long the start took (with
    // TUNEBENCH_START_REPORT set on standard error too, for the start benchmark), then reads
    // what the start left for later.
    void reportWindowUp(wxIdleEvent& event);
    // The ECU and GPS links start once, in the first idle pass after the start-up: right
    // after the window is up, so the search window and the port notice do not hold it back.
    // The window hears then that it is up, for the work it kept until then.
    void startLinks();
    // Claims the writable tree for this process; the one that gets it clears away what saves
    // cut short left there, any other holds its settings back.
    void claimWritableTree();
    // Once the window is up: the user hears that this copy shares the tree, and what follows.
    void tellTreeShared();
    bool keyLocked() const;
    void lockKeys();
    // Locks the keys unless they are locked already; false then, so that a held key acts once.
    bool takeKeys();

    MainFrame* m_mainFrame = nullptr;
    std::unique_ptr<FolderLock> m_treeLock;
    // Another copy held the writable tree when this one started.
    bool m_treeShared = false;
    wxTimer* m_keyTimer = nullptr;
    wxFrame* m_splashFrame = nullptr;
    bool m_closeRequested = false;
    bool m_closeForced = false;
    // Started when an outside close first waits for a box's loop to return.
    wxStopWatch m_boxWait;
    bool m_waitingForBox = false;
    wxStopWatch m_startWatch;
    // Runs from the program object on, unlike the run time, which starts again in OnInit.
    wxStopWatch m_sinceCreated;
};

wxDECLARE_APP(MyApp);
