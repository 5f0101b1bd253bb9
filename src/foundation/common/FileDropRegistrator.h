#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>

#include <vector>

class FileDropTargetBase;

// The drop targets of one drop manager, in the order they registered. Not owned. Windows of
// lower areas find the main window's one in the registry under "FileDropRegistrator".
class FileDropRegistrator : public wxObject
{
public:
    void RegisterTarget(FileDropTargetBase* target);
    void UnregisterTarget(FileDropTargetBase* target);
    // Offers the files to each accepting target until one takes them.
    bool offer(const wxArrayString& files);
    const std::vector<FileDropTargetBase*>& getTargets() const { return m_targets; }

private:
    std::vector<FileDropTargetBase*> m_targets;
};
