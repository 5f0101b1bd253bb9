#pragma once

#include "viewers/widgets/WindowRestorerBase.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

// The program's windows: the main window and every window below it, recorded with their
// shown state so that they can all be hidden and brought back, and the registered top-level
// windows that were maximised, to maximise them again after the main window comes back from
// the tray.
class WindowReg : public WindowRestorerBase
{
public:
    explicit WindowReg(wxWindow* mainWindow) : m_mainWindow(mainWindow) {}
    ~WindowReg() override = default;

    // A window registered again keeps its one entry; windows gone since are dropped.
    void registerWindow(wxTopLevelWindow* window);
    bool isRegistered(const wxTopLevelWindow* window) const;
    // Records the current maximised state of every registered window.
    void recordStates();
    // Records the main window and every window below it, depth first, with its shown state.
    void UpdateList();
    // Hides every recorded window, in list order.
    void Minimize();
    // Shows again the recorded windows that were shown, then maximises again the registered
    // windows that were maximised.
    void Maximize() override;
    size_t count() const { return m_windows.size(); }
    size_t listCount() const { return m_list.size(); }

private:
    void record(wxWindow* window);

    wxWindow* m_mainWindow;
    std::vector<wxWeakRef<wxTopLevelWindow>> m_windows;
    std::vector<bool> m_maximised;
    std::vector<wxWeakRef<wxWindow>> m_list;
    std::vector<bool> m_shown;
};
