#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

// Remembers which of the program's windows were maximised, to maximise them again after the
// main window comes back from the tray.
class WindowReg
{
public:
    explicit WindowReg(wxWindow* mainWindow) : m_mainWindow(mainWindow) {}

    void registerWindow(wxTopLevelWindow* window);
    // Records the current maximised state of every registered window.
    void recordStates();
    void Maximize();
    size_t count() const { return m_windows.size(); }

private:
    [[maybe_unused]] wxWindow* m_mainWindow;
    std::vector<wxWeakRef<wxTopLevelWindow>> m_windows;
    std::vector<bool> m_maximised;
};
