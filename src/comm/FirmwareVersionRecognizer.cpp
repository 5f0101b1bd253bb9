#include "comm/FirmwareVersionRecognizer.h"

#include "comm/TxData.h"

namespace
{
const int kComplete = 6;

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}
}

FirmwareVersionRecognizer::FirmwareVersionRecognizer() : m_step(0)
{
}

bool FirmwareVersionRecognizer::push(char byte)
{
    // What each step expects: d . d . d d
    static const bool wantsDigit[kComplete] = {true, false, true, false, true, true};
    if (m_step == kComplete)
        return true;
    const bool fits = wantsDigit[m_step] ? isDigit(byte) : byte == '.';
    if (fits)
    {
        m_version << byte;
        ++m_step;
    }
    else if (m_step == 1 && isDigit(byte))
    {
        m_version = wxString(byte);
    }
    else
    {
        m_version.clear();
        m_step = 0;
    }
    return m_step == kComplete;
}

void FirmwareVersionRecognizer::reset()
{
    m_version.clear();
    m_step = 0;
}

TxData* FirmwareVersionRecognizer::getData()
{
    return new TxData(m_version);
}
