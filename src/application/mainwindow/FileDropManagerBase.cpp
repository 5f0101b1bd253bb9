/*
 * Keeps a list of weak window references and walks it at each drop, calling the file drop target
 * of each live window until one returns true. Adding skips a window already listed, and removing
 * also clears out the entries whose window is gone.
 */
#include "application/mainwindow/FileDropManagerBase.h"

#include "foundation/common/Logger.h"

#include <wx/dnd.h>

#include <algorithm>

bool FileDropManagerBase::onDropFiles(const wxArrayString& filenames)
{
    // A copy: a window may sign off while it handles the drop.
    const std::vector<wxWeakRef<wxWindow>> windows = m_dropWindows;
    for (const wxWeakRef<wxWindow>& ref : windows)
    {
        // The copied references are weak too, so a window destroyed by an earlier target reads as
        // null here.
        wxWindow* window = ref.get();
        if (window == nullptr)
            continue;
        Logger::logMessage(0, "FileDropManagerBase::onDropFiles target=%p", static_cast<void*>(window));
        // Null when the window has no drop target or one of another kind; the next window is then
        // tried.
        auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
        if (target != nullptr && target->OnDropFiles(0, 0, filenames))
            break;
    }
    return true;
}

void FileDropManagerBase::addDropWindow(wxWindow* window)
{
    if (window == nullptr)
        return;
    const bool known = std::any_of(m_dropWindows.begin(), m_dropWindows.end(),
                                   [window](const wxWeakRef<wxWindow>& ref) { return ref.get() == window; });
    if (!known)
        m_dropWindows.emplace_back(window);
}

void FileDropManagerBase::removeDropWindow(wxWindow* window)
{
    m_dropWindows.erase(std::remove_if(m_dropWindows.begin(), m_dropWindows.end(),
                                       [window](const wxWeakRef<wxWindow>& ref)
                                       { return ref.get() == window || ref.get() == nullptr; }),
                        m_dropWindows.end());
}
