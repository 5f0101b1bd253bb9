#pragma once

#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

// The top-level windows there when it is made, to tell a window opened after them. Known by weak
// references, not addresses: a window that goes meanwhile (a notice ending its fade) can leave
// its address to the next one, which is new all the same.
class WindowsOpenedSince
{
public:
    WindowsOpenedSince()
    {
        for (wxWindow* window : wxTopLevelWindows)
            m_before.emplace_back(window);
    }

    bool wasThere(const wxWindow* window) const
    {
        return window != nullptr &&
               std::any_of(m_before.begin(), m_before.end(),
                           [window](const wxWeakRef<wxWindow>& was) { return was.get() == window; });
    }

    // A top-level window shown since and not on its way out; null while there is none.
    wxWindow* shown() const
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (!wasThere(window) && window->IsShown() && !window->IsBeingDeleted())
                return window;
        return nullptr;
    }

private:
    std::vector<wxWeakRef<wxWindow>> m_before;
};
