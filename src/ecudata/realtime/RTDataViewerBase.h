#pragma once

#include "foundation/common/DoubleHash.h"

class RTDataMgrBase;

// The interface of every consumer of live values. Whoever registers a viewer stores the
// manager in m_manager; the manager alone sets and clears m_registered.
class RTDataViewerBase
{
public:
    RTDataViewerBase() = default;
    // A concrete viewer's destructor unregisters it from m_manager.
    virtual ~RTDataViewerBase() = default;

    RTDataViewerBase(const RTDataViewerBase&) = delete;
    RTDataViewerBase& operator=(const RTDataViewerBase&) = delete;

    virtual void reserved() = 0;
    // The manager's value map, on every push.
    virtual void refresh(DoubleHash* values) = 0;
    // Brings the viewer's symbol requests at m_manager up to date.
    virtual void registerSymbols() = 0;
    // Releases every symbol the viewer requested.
    virtual void unregisterSymbols() = 0;
    // Picks which of several symbols a widget shows.
    virtual void SetValueIdx(int index) = 0;
    // The values pushed last are no longer live (the link they came from went); a viewer that
    // shows them shows that it has none. GUI thread.
    virtual void withdrawValues() {}

    RTDataMgrBase* m_manager = nullptr;
    bool m_registered = false;
};
