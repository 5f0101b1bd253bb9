#include "comm/RegExRecognizer.h"

#include "comm/TxData.h"

RegExRecognizer::RegExRecognizer(const wxString& pattern) : m_pattern(pattern, wxRE_ADVANCED)
{
}

bool RegExRecognizer::push(char byte)
{
    m_received << wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(byte)));
    if (!m_pattern.IsValid() || !m_pattern.Matches(m_received))
        return false;
    m_captured = m_pattern.GetMatchCount() > 1 ? m_pattern.GetMatch(m_received, 1) : wxString();
    return true;
}

void RegExRecognizer::reset()
{
    m_received.clear();
    m_captured.clear();
}

TxData* RegExRecognizer::getData()
{
    return new TxData(m_captured);
}
