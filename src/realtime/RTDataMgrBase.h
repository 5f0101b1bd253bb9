#pragma once

#include "common/DoubleHash.h"

#include <wx/object.h>

#include <vector>

class RTDataViewerBase;
class SymbolMgr;

// The hub between the sources of live values and their viewers: it keeps the viewer
// registry and hands its value map to every registered viewer. Viewers are never owned.
class RTDataMgrBase : public wxObject
{
public:
    // The symbol filter (the firmware description's symbols) may be null; it is not owned.
    explicit RTDataMgrBase(SymbolMgr* symbolFilter);
    ~RTDataMgrBase() override;

    RTDataMgrBase(const RTDataMgrBase&) = delete;
    RTDataMgrBase& operator=(const RTDataMgrBase&) = delete;

    // Lets the current input bring the value map up to date; negative on failure.
    virtual int updateViewerModel() = 0;

    // Appends the viewer without looking for an earlier registration of it.
    void registerViewer(RTDataViewerBase* viewer);
    // Empties the viewer's slots; they go at the next purge, so a walk over the viewers
    // never sees indices move.
    void unregisterViewer(RTDataViewerBase* viewer);
    void setViewersChanged();
    // Slots, empty ones included.
    int getViewerCount() const;

    // After a change of the registry: drops the empty slots and lets every viewer bring its
    // symbol requests up to date.
    void purgeViewers();
    // Refreshes every registered viewer with the value map.
    void pushValues();
    // Purge, input update, push; the input's result when it failed, else 0.
    int updateViewers();

protected:
    // Created and freed by the concrete manager.
    std::vector<RTDataViewerBase*>* m_viewers;
    DoubleHash m_values;
    bool m_viewersChanged;
    SymbolMgr* m_symbolFilter;

private:
    wxDECLARE_ABSTRACT_CLASS(RTDataMgrBase);
};
