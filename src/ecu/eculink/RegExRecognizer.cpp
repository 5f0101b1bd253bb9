#include "ecu/eculink/RegExRecognizer.h"

#include "ecu/eculink/TxData.h"

RegExRecognizer::RegExRecognizer(const wxString& pattern) : m_pattern(pattern, wxRE_ADVANCED)
{
}

namespace
{
// A device that keeps talking must not make every byte cost more: only the newest bytes are
// searched, far more than any answer the clients look for.
const size_t kMaxReceived = 512;
const size_t kKeptReceived = 256;
}

bool RegExRecognizer::push(char byte)
{
    m_received << wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(byte)));
    if (m_received.length() > kMaxReceived)
        m_received.erase(0, m_received.length() - kKeptReceived);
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
