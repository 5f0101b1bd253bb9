/*
 * Asks a data manager for a fixed set of names and keeps the last value seen of each. attach()
 * registers the viewer and then its symbols, refresh() copies values in, and value() reads them
 * under the same mutex. The manager is held as a bare pointer, so it must live until detach() or
 * the destructor has run.
 */
#pragma once

#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/string.h>

#include <map>
#include <mutex>
#include <vector>

// The live values of some names, as a gauge on the window takes them; read from any thread.
class LiveSymbolReadings : public RTDataViewerBase
{
public:
    explicit LiveSymbolReadings(std::vector<wxString> names) : m_names(std::move(names)) {}
    ~LiveSymbolReadings() override { detach(); }
    void attach(RTDataMgrBase* manager)
    {
        // Set first, since registerSymbols() does nothing while the pointer is null.
        m_manager = manager;
        manager->registerViewer(this);
        registerSymbols();
    }
    void detach()
    {
        // A second call, or the destructor after an explicit detach(), ends here.
        if (m_manager == nullptr)
            return;
        unregisterSymbols();
        m_manager->unregisterViewer(this);
        m_manager = nullptr;
    }
    // -1 until the name had a value.
    double value(const wxString& name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_values.find(name);
        return found == m_values.end() ? -1.0 : found->second;
    }
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const wxString& name : m_names)
        {
            // A name missing from this round keeps its earlier reading.
            const auto found = values->find(name);
            if (found != values->end())
                m_values[name] = found->second;
        }
    }
    void registerSymbols() override
    {
        if (m_manager == nullptr)
            return;
        for (const wxString& name : m_names)
            m_manager->requestSymbol(name);
    }
    void unregisterSymbols() override
    {
        if (m_manager == nullptr)
            return;
        for (const wxString& name : m_names)
            m_manager->releaseSymbol(name);
    }
    void SetValueIdx(int) override {}

private:
    const std::vector<wxString> m_names;
    mutable std::mutex m_mutex;
    std::map<wxString, double> m_values;
};
