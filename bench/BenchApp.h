#pragma once

#include "foundation/common/DirHelper.h"

#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <functional>

// The application object of the benchmarks that need the GUI toolkit. A line logged with no
// target set goes to standard error: the toolkit's own target would keep it for a modal box
// at the next idle time, and nobody closes that box in a benchmark run.
// The writable tree (settings such as k5gui.cfg) goes to a temporary directory, removed at
// exit, so that a run leaves nothing in the directory it was started from.
class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        m_writable = wxFileName::CreateTempFileName("tb-bench-rw");
        wxRemoveFile(m_writable);
        wxMkdir(m_writable);
        // Kept by a later DirHelper::init of a benchmark that reads the program tree.
        wxSetEnv("QUORDIR_RW", m_writable);
        DirHelper::init(m_writable);
        return true;
    }
    // The benchmarks end with wxEntryCleanup, which deletes the application without OnExit.
    ~BenchApp() override
    {
        if (!m_writable.empty())
            wxFileName::Rmdir(m_writable, wxPATH_RMDIR_RECURSIVE);
    }

protected:
    wxAppTraits* CreateTraits() override { return new Traits; }

private:
    class Traits : public wxGUIAppTraits
    {
    public:
        wxLog* CreateLogTarget() override { return new wxLogStderr; }
    };
    wxString m_writable;
};

// The toolkit started with the application above, the benchmark's own set-up run, the
// benchmarks run, and the toolkit ended; what a benchmark of windows needs around it.
inline int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& setUp = std::function<void()>())
{
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    if (setUp)
        setUp();
    const int result = runBenchmarksWithoutLog(argc, argv);
    wxEntryCleanup();
    return result;
}
