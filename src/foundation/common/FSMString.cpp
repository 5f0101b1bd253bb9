#include "foundation/common/FSMString.h"

size_t FSMString::feed(wxUniChar c)
{
    if (m_position == m_pattern.length())
        m_position = 0;
    if (m_position < m_pattern.length() && c == m_pattern[m_position])
        return ++m_position;
    m_position = 0;
    return 0;
}
