/*
 * Keeps a set of symbol names, requests them from the manager once, and hands each refresh to the
 * subclass's analyze. Set the names before registering: releasing walks the set as it is then, not
 * as it was when requested.
 */
#include "ecudata/realtime/RTDataAnalyzerBase.h"

#include "ecudata/realtime/RTDataMgrBase.h"

RTDataAnalyzerBase::RTDataAnalyzerBase() : m_values(nullptr), m_symbols(100), m_symbolsRequested(false)
{
}

RTDataAnalyzerBase::~RTDataAnalyzerBase()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
    unregisterSymbols();
}

void RTDataAnalyzerBase::refresh(DoubleHash* values)
{
    m_values = values;
    analyze(values);
    m_values = nullptr;
}

void RTDataAnalyzerBase::registerSymbols()
{
    // The flag keeps requests and releases paired: a second call requests nothing more, and
    // without a manager it stays unset so a later call can still register.
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    for (const wxString& name : m_symbols)
        m_manager->requestSymbol(name);
    m_symbolsRequested = true;
}

void RTDataAnalyzerBase::unregisterSymbols()
{
    if (!m_symbolsRequested || m_manager == nullptr)
        return;
    for (const wxString& name : m_symbols)
        m_manager->releaseSymbol(name);
    m_symbolsRequested = false;
}

void RTDataAnalyzerBase::setSymbols(const wxArrayString& names)
{
    m_symbols.clear();
    for (const wxString& name : names)
        m_symbols.insert(name);
}
