#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/string.h>

#include <map>

class CommandRequestBase;
class STDataMgrBase;
class STDataViewerCalibration;

// A calibration that a control panel's Start Cal. and Stop Cal. drive. It is a live-data
// viewer too: what it watches comes from the manager it is registered with.
class CalibrationBase : public RTDataViewerBase
{
public:
    ~CalibrationBase() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;

    // Not owned; without one, a calibration sends nothing.
    void setCommandRequest(CommandRequestBase* commandRequest) { m_commandRequest = commandRequest; }
    void setDataMgr(STDataMgrBase* dataMgr) { m_dataMgr = dataMgr; }
    STDataMgrBase* getDataMgr() const { return m_dataMgr; }
    // Not owned; an entry of the same name is replaced.
    void addStaticViewer(const wxString& symbolName, STDataViewerCalibration* viewer)
    {
        m_staticViewers[symbolName] = viewer;
    }
    STDataViewerCalibration* getStaticViewer(const wxString& symbolName) const
    {
        const auto it = m_staticViewers.find(symbolName);
        return it == m_staticViewers.end() ? nullptr : it->second;
    }

protected:
    CommandRequestBase* m_commandRequest = nullptr;
    STDataMgrBase* m_dataMgr = nullptr;
    std::map<wxString, STDataViewerCalibration*> m_staticViewers;
};
