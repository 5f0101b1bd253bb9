#include "foundation/web/UnpackBudget.h"

#include <algorithm>

UnpackBudget::UnpackBudget(wxFileOffset archiveBytes, wxFileOffset maxTotalBytes, size_t maxEntries)
    : m_archiveBytes(std::max<wxFileOffset>(archiveBytes, 0)), m_maxTotalBytes(maxTotalBytes), m_maxEntries(maxEntries)
{
    const wxFileOffset byRatio = std::max(kRatioFreeBytes, m_archiveBytes * kMaxRatio);
    m_limit = std::min(m_maxTotalBytes, byRatio);
}

bool UnpackBudget::admitEntry()
{
    if (m_refusal != REFUSED_NONE)
        return false;
    if (++m_entries > m_maxEntries)
        m_refusal = REFUSED_ENTRIES;
    return m_refusal == REFUSED_NONE;
}

bool UnpackBudget::take(size_t bytes)
{
    if (m_refusal != REFUSED_NONE)
        return false;
    if (static_cast<wxFileOffset>(bytes) > m_limit - m_taken)
    {
        m_refusal = m_limit < m_maxTotalBytes ? REFUSED_RATIO : REFUSED_TOTAL;
        return false;
    }
    m_taken += static_cast<wxFileOffset>(bytes);
    return true;
}

wxString UnpackBudget::describe() const
{
    switch (m_refusal)
    {
    case REFUSED_TOTAL:
        return wxString::Format("The archive unpacks to more than %lld bytes.",
                                static_cast<long long>(m_maxTotalBytes));
    case REFUSED_ENTRIES:
        return wxString::Format("The archive holds more than %zu entries.", m_maxEntries);
    case REFUSED_RATIO:
        return wxString::Format("The archive of %lld bytes unpacks to more than %lld bytes (over %lld times its size).",
                                static_cast<long long>(m_archiveBytes), static_cast<long long>(m_limit),
                                static_cast<long long>(kMaxRatio));
    default:
        return wxString();
    }
}
