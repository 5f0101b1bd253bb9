#pragma once

#include "foundation/config/SymbolTable.h"

#include <wx/string.h>

class STDataMgrBase;

// Anything that shows or edits values of the configuration image. The manager refreshes it,
// asks it for the pages it needs and has it store and commit what the user typed.
class STDataViewerBase
{
public:
    STDataViewerBase() = default;
    STDataViewerBase(const STDataViewerBase&) = delete;
    STDataViewerBase& operator=(const STDataViewerBase&) = delete;
    virtual ~STDataViewerBase() = default;

    virtual void update() = 0;
    virtual void moveCursorToPosition(int column, int row);
    virtual void requestRead() = 0;
    virtual void storeValues() = 0;
    virtual void commitValues() = 0;
    virtual wxString getName();
    virtual SymbolArray getSymbols();

    // The manager calls it on every registration.
    void setDataMgr(STDataMgrBase* manager) { m_dataMgr = manager; }
    STDataMgrBase* getDataMgr() const { return m_dataMgr; }
    // For the destructors of derived viewers; the back-pointer stays.
    void detachFromDataMgr();

protected:
    STDataMgrBase* m_dataMgr = nullptr;
};
