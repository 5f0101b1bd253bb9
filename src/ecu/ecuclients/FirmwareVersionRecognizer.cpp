#include "ecu/ecuclients/FirmwareVersionRecognizer.h"

#include "ecu/eculink/TxData.h"

namespace
{
const int kComplete = 6;

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}
}

FirmwareVersionRecognizer::FirmwareVersionRecognizer() : m_step(0), m_inLongerNumber(false)
{
}

bool FirmwareVersionRecognizer::push(char byte)
{
    // What each step expects: d . d . d d
    static const bool wantsDigit[kComplete] = {true, false, true, false, true, true};
    if (m_step == kComplete)
        return true;
    if (m_inLongerNumber)
    {
        // The rest of a number with more digits than a version's first part.
        if (!isDigit(byte))
            m_inLongerNumber = false;
        return false;
    }
    const bool fits = wantsDigit[m_step] ? isDigit(byte) : byte == '.';
    if (fits)
    {
        m_version << byte;
        ++m_step;
    }
    else if (m_step == 1 && isDigit(byte))
    {
        // "12.3.45" is no version of ours, and its tail "2.3.45" is not one either.
        m_version.clear();
        m_step = 0;
        m_inLongerNumber = true;
    }
    else
    {
        m_version.clear();
        m_step = 0;
        // A digit that breaks the version lies inside a number: none of that number's
        // digits may begin a version.
        m_inLongerNumber = isDigit(byte);
    }
    return m_step == kComplete;
}

void FirmwareVersionRecognizer::reset()
{
    m_version.clear();
    m_step = 0;
    m_inLongerNumber = false;
}

TxData* FirmwareVersionRecognizer::getData()
{
    return new TxData(m_version);
}
