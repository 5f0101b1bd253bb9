#include "ecudata/staticdata/STDataViewerBase.h"

#include "ecudata/staticdata/STDataMgrBase.h"

void STDataViewerBase::moveCursorToPosition(int /*column*/, int /*row*/)
{
}

wxString STDataViewerBase::getName()
{
    return "STDataViewerBase";
}

SymbolArray STDataViewerBase::getSymbols()
{
    return SymbolArray();
}

void STDataViewerBase::detachFromDataMgr()
{
    if (m_dataMgr != nullptr)
        m_dataMgr->unregisterViewer(this);
}
