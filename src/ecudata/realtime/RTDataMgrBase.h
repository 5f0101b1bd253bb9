#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/SteadyClock.h"

#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

class RTDataViewerBase;
class SymbolMgr;

// Requests per symbol name; an entry stays once made, 0 meaning nobody wants the name.
using SymbolUseCounts = std::unordered_map<wxString, int32_t, wxStringHash, wxStringEqual>;

// The hub between the sources of live values and their viewers: it keeps the viewer
// registry, counts the requests for every symbol and hands its value map, which holds the
// requested names only, to every registered viewer. Viewers are never owned. The thread that
// feeds the current input owns the value map; the viewer list has a lock of its own, held
// through a push, so a viewer that leaves from another thread is never inside its refresh
// once it is out, and a registration never meets a push half-way.
class RTDataMgrBase : public wxObject
{
public:
    // Where live values come from: the ECU's link, and the GPS receiver's, whose position
    // packets arrive among the ECU's frames.
    enum LiveSource
    {
        SOURCE_ECU = 1,
        SOURCE_GPS = 2
    };

    // The symbol filter (the firmware description's symbols) may be null; it is not owned.
    explicit RTDataMgrBase(SymbolMgr* symbolFilter);
    ~RTDataMgrBase() override;

    RTDataMgrBase(const RTDataMgrBase&) = delete;
    RTDataMgrBase& operator=(const RTDataMgrBase&) = delete;

    virtual int poll() = 0;
    virtual bool accepts(int kind) = 0;
    virtual void reset() {}
    // Lets the current input bring the value map up to date; negative on failure.
    virtual int updateViewerModel() = 0;
    virtual double getValue(const wxString& name) = 0;
    // Whether the selected input delivers the name; a manager without inputs has none.
    virtual bool isSymbolAvailable(const wxString& name);

    // Appends the viewer without looking for an earlier registration of it.
    void registerViewer(RTDataViewerBase* viewer);
    // Empties the viewer's slots; they go at the next purge, so a walk over the viewers
    // never sees indices move.
    void unregisterViewer(RTDataViewerBase* viewer);
    void setViewersChanged();
    // Slots, empty ones included.
    int getViewerCount() const;

    // Names the description does not know are not counted (without a filter every name is).
    void requestSymbol(const wxString& name);
    // Never below 0; the last release takes the name out of the value map at once.
    void releaseSymbol(const wxString& name);
    // 0 for a name never requested.
    int getUseCount(const wxString& name) const;

    // After a change of the registry: drops the empty slots and lets every viewer bring its
    // symbol requests up to date.
    void purgeViewers();
    // Gives every requested name an entry in the value map and takes out those nobody wants
    // any more; keys that were never requested stay (others write there too).
    void rebuildValueMap();
    // Refreshes every registered viewer with the value map.
    void pushValues();
    // The link of the sources went: every requested value they give becomes LiveValue::kNone and stays
    // so whatever frame of another source comes until their own frames come again. Viewers are
    // told when the ECU went, and shown at once what another source still gives. An input that
    // cannot tell sources apart takes every value with the ECU. On the thread that feeds the
    // current input.
    void withdrawValues(int sources = SOURCE_ECU);
    // The push after a decoded packet: at most one per minimum refresh interval. A skipped
    // push is not made up; the next one carries the newest values.
    void notifyViewers();
    // Purge, input update, push; the input's result when it failed, else 0.
    int updateViewers();

    // Milliseconds; 0 pushes every packet.
    void setMinRefreshInterval(int milliseconds) { m_minRefreshInterval = milliseconds; }
    int getMinRefreshInterval() const { return m_minRefreshInterval; }
    // The clock of the minimum refresh interval, which starts again from its now.
    void setClock(SteadyClock clock);
    // Inputs decode into it and others add keys of their own ("time", a record index).
    DoubleHash* getValueMap() { return &m_values; }

protected:
    // Lets the current input withdraw the sources' values from the value map itself; false
    // when it cannot, and the manager takes them all.
    virtual bool withdrawFromInput(int /*sources*/) { return false; }

    // Created and freed by the concrete manager.
    std::vector<RTDataViewerBase*>* m_viewers;
    DoubleHash m_values;
    SymbolUseCounts m_useCounts;
    bool m_viewersChanged;
    SteadyClock m_clock;
    std::chrono::steady_clock::time_point m_lastPush;
    int m_minRefreshInterval;
    SymbolMgr* m_symbolFilter;
    // Over the viewer list and its changed mark. Recursive: a viewer may register or
    // unregister viewers while it is refreshed. Never held while the input waits for data.
    mutable std::recursive_mutex m_viewersLock;

private:
    wxDECLARE_ABSTRACT_CLASS(RTDataMgrBase);
};
