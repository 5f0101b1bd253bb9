/*
 * Turns the last value its base class received into a table number or a file name suffix.
 */
#include "ecudata/realtime/ConfigSwitchState.h"

#include <climits>
#include <cmath>

ConfigSwitchState::ConfigSwitchState(const wxString& symbolName, SymbolMgr* symbols)
    : RTSymbolViewer(symbolName, symbols)
{
}

int ConfigSwitchState::getTableIndex() const
{
    if (!m_hasValue || std::isnan(m_value))
        return -1;
    // Casting a double outside int's range is undefined, so such values are pinned first; 1.9
    // becomes 1.
    if (m_value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (m_value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(m_value);
}

wxString ConfigSwitchState::getFileSuffix() const
{
    if (!m_hasValue)
        return wxString();
    if (m_value == 0.0)
        return "-A";
    if (m_value == 1.0)
        return "-B";
    return wxString();
}
