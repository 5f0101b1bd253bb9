#pragma once

#include "common/wxVariantHash.h"

#include <wx/frame.h>
#include <wx/hashmap.h>

class wxActivateEvent;
class wxCloseEvent;

// The main window. For now a plain frame that keeps the command-line options and asks
// before the windowed program closes.
class MainFrame : public wxFrame
{
public:
    // The options are the command-line switch and its value; the window acts on them when it
    // is first activated.
    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
              const wxStringToStringHashMap& options);

    // Full screen with every decoration hidden, or back.
    void applyFullScreen(bool fullScreen);
    // Entering full screen first tells the user how to leave it.
    void toggleFullScreen();
    // +1 the next document page, -1 the previous one, wrapping at both ends.
    void selectNextPage(int direction);
    // Reopens the newest of the recent log files, if there is one.
    void openLastLogFile();
    void setProgramPath(const wxString& path);
    const wxString& getProgramPath() const { return m_programPath; }
    const wxStringToStringHashMap& getOptions() const { return m_options; }
    // An error report of the kind (0: from the exception dialog) with the message in "msg".
    void createErrorReport(int kind, const wxVariantHash& values);

    // Asks whether the program may close; the console build never asks.
    static bool confirmExit(wxWindow* parent);

    // The command of the GUI command event that opens a log file.
    static constexpr int kCommandOpenLogFile = 8;

private:
    void OnClose(wxCloseEvent& event);
    void OnActivate(wxActivateEvent& event);
    void actOnOptions();

    wxStringToStringHashMap m_options;
    wxString m_programPath;
    bool m_optionsDone = false;
};
