#pragma once

#include <wx/frame.h>
#include <wx/hashmap.h>

class wxCloseEvent;

// The main window. For now a plain frame that keeps the command-line options and asks
// before the windowed program closes.
class MainFrame : public wxFrame
{
public:
    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
              const wxStringToStringHashMap& options);

    void applyFullScreen(bool fullScreen);
    void toggleFullScreen();
    void selectNextPage(int direction);
    void openLastLogFile();
    void setProgramPath(const wxString& path);
    const wxString& getProgramPath() const { return m_programPath; }
    const wxStringToStringHashMap& getOptions() const { return m_options; }

    // Asks whether the program may close; the console build never asks.
    static bool confirmExit(wxWindow* parent);

private:
    void OnClose(wxCloseEvent& event);

    wxStringToStringHashMap m_options;
    wxString m_programPath;
};
