#pragma once

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/log.h>

// The application object of the benchmarks that need the GUI toolkit. A line logged with no
// target set goes to standard error: the toolkit's own target would keep it for a modal box
// at the next idle time, and nobody closes that box in a benchmark run.
class BenchApp : public wxApp
{
protected:
    wxAppTraits* CreateTraits() override { return new Traits; }

private:
    class Traits : public wxGUIAppTraits
    {
    public:
        wxLog* CreateLogTarget() override { return new wxLogStderr; }
    };
};
