#pragma once

#include <wx/arrstr.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

// Offers files dropped on the main window to the windows registered for drops, in the order
// they registered, until one takes them.
class FileDropManagerBase
{
public:
    virtual ~FileDropManagerBase() = default;

    // Always true: a drop nobody took is not an error.
    virtual bool onDropFiles(const wxArrayString& filenames);

    void addDropWindow(wxWindow* window);
    void removeDropWindow(wxWindow* window);

protected:
    // Weak, so a window closed without signing off is skipped rather than used.
    std::vector<wxWeakRef<wxWindow>> m_dropWindows;
};
