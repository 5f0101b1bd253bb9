#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/stopwatch.h>

class MainFrame;
class wxFrame;
class wxTimer;

// The application object of both programs: brings the program up in a fixed order and
// takes it down again.
class MyApp : public wxApp
{
public:
    MyApp();

    bool OnInit() override;
    int OnExit() override;

    MainFrame* getMainFrame() const { return m_mainFrame; }
    long getRunTime() const { return m_startWatch.Time(); }

    static wxString getVersionText();
    // Makes the directory part of the path the process's current directory.
    static void setWorkingDirectory(const wxString& path);
    // The program directory for a program path: its directory part, or the current directory
    // when that begins with ".".
    static wxString programDirFromPath(const wxString& programPath);
    // Reads the first argument after the program path; one switch at most is recognised.
    static void parseCommandLine(const wxArrayString& args, wxStringToStringHashMap& options);

private:
    MainFrame* m_mainFrame = nullptr;
    wxTimer* m_keyTimer = nullptr;
    wxFrame* m_splashFrame = nullptr;
    wxStopWatch m_startWatch;
};

wxDECLARE_APP(MyApp);
