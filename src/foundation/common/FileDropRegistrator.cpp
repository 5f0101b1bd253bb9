#include "foundation/common/FileDropRegistrator.h"

#include "foundation/common/Logger.h"
#include "foundation/common/FileDropTargetBase.h"

#include <algorithm>

void FileDropRegistrator::RegisterTarget(FileDropTargetBase* target)
{
    if (!target)
        return;
    Logger::logMessage(0, "FileDropRegistrator::RegisterTarget() %p", static_cast<void*>(target));
    m_targets.push_back(target);
}

void FileDropRegistrator::UnregisterTarget(FileDropTargetBase* target)
{
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), target), m_targets.end());
}

bool FileDropRegistrator::offer(const wxArrayString& files)
{
    // A copy: a target may sign off while it handles the drop.
    const std::vector<FileDropTargetBase*> targets = m_targets;
    for (FileDropTargetBase* target : targets)
        if (target->acceptsDrops() && target->DropFiles(files))
            return true;
    return false;
}
