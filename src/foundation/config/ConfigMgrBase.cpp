/*
 * Holds what the managers share: turning stored text into a bounded int, and writing the borrowed
 * file with a failure report.
 */
#include "foundation/config/ConfigMgrBase.h"

#include "foundation/config/ConfigFile.h"
#include "foundation/config/SaveFailureNotice.h"

#include <climits>

int ConfigMgrBase::toInt(const wxString& text)
{
    auto it = text.begin();
    while (it != text.end() && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\f' || *it == '\v'))
        ++it;
    bool negative = false;
    if (it != text.end() && (*it == '-' || *it == '+'))
    {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it)
    {
        // Digits are no longer added once value exceeds INT_MAX + 1, so a long run cannot overflow
        // the long long. With a 32-bit int, "99999999999" stops at 9999999999 and is then cut to
        // 2147483647.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (static_cast<int>(*it) - '0');
    }
    // The sign comes before the limits so that INT_MIN, one larger in magnitude than INT_MAX, is
    // kept exactly.
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool ConfigMgrBase::saveFile()
{
    // The pointer is used untested: callers check m_configFile first.
    m_configFile->flush();
    return SaveFailureNotice::check(m_configFile->save(), m_configFile->getFilePath());
}
