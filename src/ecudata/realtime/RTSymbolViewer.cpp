/*
 * Keeps one symbol's latest value and balances its request at the manager. configUpdated checks
 * the description and reports a change to the manager; registerSymbols then compares the validity
 * with m_requested and requests or releases the symbol to match. refresh takes values only while
 * both flags are set.
 */
#include "ecudata/realtime/RTSymbolViewer.h"

#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

namespace
{
// The line numbers the log has always shown for these reports; tools that read the log
// know them.
const int kLineFlagBefore = 59;
const int kLineFlagAfter = 68;
const int kLineMissing = 76;
const int kLineNotLive = 80;
}

// The symbol starts as not valid, so registerSymbols and refresh do nothing until a configUpdated
// has found it in the description.
RTSymbolViewer::RTSymbolViewer(const wxString& symbolName, SymbolMgr* symbols)
    : m_symbols(symbols), m_symbolName(symbolName), m_value(0.0), m_requested(false), m_isSymbolValid(false),
      m_hasValue(false)
{
}

RTSymbolViewer::~RTSymbolViewer()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void RTSymbolViewer::refresh(DoubleHash* values)
{
    if (!m_requested || !m_isSymbolValid || values == nullptr)
        return;
    if (!LiveReading::read(values, m_symbolName, m_value))
        return;
    m_hasValue = true;
}

void RTSymbolViewer::registerSymbols()
{
    if (m_manager == nullptr)
        return;
    // m_requested pairs each request with one release, so calling this again without a change in
    // validity does nothing.
    if (m_requested && !m_isSymbolValid)
    {
        m_manager->releaseSymbol(m_symbolName);
        m_requested = false;
    }
    else if (!m_requested && m_isSymbolValid)
    {
        m_manager->requestSymbol(m_symbolName);
        m_requested = true;
    }
}

void RTSymbolViewer::unregisterSymbols()
{
    if (!m_requested || m_manager == nullptr)
        return;
    m_manager->releaseSymbol(m_symbolName);
    m_requested = false;
}

bool RTSymbolViewer::isSymbolValid()
{
    const Symbol* symbol = m_symbols != nullptr ? m_symbols->find(m_symbolName) : nullptr;
    if (symbol == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d Symbol %s doesn't exist!", __PRETTY_FUNCTION__, kLineMissing,
                           m_symbolName);
        return false;
    }
    if (symbol->m_isConst)
    {
        Logger::logMessage(0, "%s in line:%d Symbol %s isn't realtime!", __PRETTY_FUNCTION__, kLineNotLive,
                           m_symbolName);
        return false;
    }
    return true;
}

void RTSymbolViewer::configUpdated()
{
    Logger::logMessage(0, "%s in line:%d m_isSymbolValid: %d", __PRETTY_FUNCTION__, kLineFlagBefore,
                       m_isSymbolValid ? 1 : 0);
    // An unchanged result leaves value and request alone, so loading a description that still
    // holds the symbol loses nothing.
    if (isSymbolValid() == m_isSymbolValid)
        return;
    m_isSymbolValid = isSymbolValid();
    // m_value keeps its old number; hasValue is what tells a caller that it no longer counts.
    m_hasValue = false;
    // The request itself is not touched here. Without a manager, the new validity just waits for
    // registerSymbols.
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    Logger::logMessage(0, "%s in line:%d m_isSymbolValid: %d", __PRETTY_FUNCTION__, kLineFlagAfter,
                       m_isSymbolValid ? 1 : 0);
}
