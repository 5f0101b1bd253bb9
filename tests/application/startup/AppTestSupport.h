#pragma once

#include <wx/app.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

// Helpers of the tests that run inside the started application.
namespace AppTestSupport
{
// The writable tree the start-up used.
inline wxString writableRoot()
{
    const char* root = std::getenv("QUORDIR_RW");
    return root ? wxString::FromUTF8(root) : wxString();
}

// Runs the event loop for the time, or until the condition holds.
inline bool pump(int ms, const std::function<bool()>& until = {})
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        wxTheApp->Yield(true);
        if (until && until())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return until ? until() : true;
}

inline wxTopLevelWindow* topLevelWithTitle(const wxString& title)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetLabel() == title && !w->IsBeingDeleted())
            return wxDynamicCast(w, wxTopLevelWindow);
    return nullptr;
}
}
