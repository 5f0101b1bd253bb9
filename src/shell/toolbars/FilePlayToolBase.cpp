/*
 * Set-up and hand-over shared by the replay tools: initPlayTool states the need of the commander's
 * code, and takeCommander later answers the delivery by registering the tool under its key.
 */
#include "shell/toolbars/FilePlayToolBase.h"

FilePlayToolBase::FilePlayToolBase(int toolId, const wxString& key, int readyState)
    : QuorToolBarToolBase(toolId), m_commander(this), m_key(key), m_readyState(readyState)
{
}

FilePlayCommanderIF* FilePlayToolBase::getCommander() const
{
    return m_commander.get();
}

void FilePlayToolBase::initPlayTool(int activeState, int inactiveState, const wxString& shortHelp,
                                    const wxString& longHelp)
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(activeState), getStateBitmap(inactiveState));
    setShortHelp(shortHelp);
    setLongHelp(longHelp);
    addNeed(FilePlayCommanderLink::kCommanderCode);
}

bool FilePlayToolBase::takeCommander(int code, wxObject* object, const wxString& where)
{
    if (code != FilePlayCommanderLink::kCommanderCode)
        return true;
    if (!m_commander.take(object, m_key, where))
        return false;
    // 0 is a valid state, so a readyState of 0 changes the picture while -1 does not.
    if (m_readyState >= 0)
        setToolBitmap(getStateBitmap(m_readyState), true);
    return true;
}
