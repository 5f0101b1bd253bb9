#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/Observable.h"

#include <wx/string.h>

#include <atomic>

class RTDataMgrBase;

// A source of live values behind the live-data manager. The manager that takes it in gives
// it the value map to write the requested values into, and marks it active while it is the
// current input.
class RTDataInputBase : public Observable
{
public:
    RTDataInputBase() = default;
    ~RTDataInputBase() override = default;

    RTDataInputBase(const RTDataInputBase&) = delete;
    RTDataInputBase& operator=(const RTDataInputBase&) = delete;

    // Runs before each packet the manager hands over.
    virtual void prepare() = 0;
    virtual int updateViewerModel() = 0;
    virtual int poll() = 0;
    virtual double getValue(const wxString& name) = 0;
    virtual bool accepts(int kind) = 0;
    virtual bool isReady() = 0;
    virtual int getId() = 0;
    virtual void reset() = 0;
    // An input decodes every name it is asked for.
    virtual bool isSymbolAvailable(const wxString& /*name*/) { return true; }

    void setValueMap(DoubleHash* values) { m_values = values; }
    DoubleHash* getValueMap() const { return m_values; }
    void setManager(RTDataMgrBase* manager) { m_manager = manager; }
    RTDataMgrBase* getManager() const { return m_manager; }
    // Written by the manager's thread, read by a consumer that may be waiting elsewhere.
    // Virtual: a blocking input wakes its waiting consumer when it stops being current.
    virtual void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

protected:
    DoubleHash* m_values = nullptr;
    RTDataMgrBase* m_manager = nullptr;
    std::atomic<bool> m_active{false};
};
