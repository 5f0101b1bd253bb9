#include "ecudata/staticdata/STDataViewerHash.h"

#include "ecudata/staticdata/STDataMgrBase.h"

#include <cmath>
#include <cstdint>

STDataViewerHash::STDataViewerHash(DoubleHash* target) : m_target(target)
{
}

STDataViewerHash::~STDataViewerHash()
{
    detachFromDataMgr();
}

void STDataViewerHash::update()
{
    if (m_dataMgr == nullptr || m_target == nullptr)
        return;
    const long double value = m_dataMgr->getValue(m_symbol, 0, 0);
    if (m_symbol.m_bitLo == -1)
    {
        (*m_target)[m_symbol.m_name] = static_cast<double>(value);
        return;
    }
    // The manager already gives the field's own bits (shifted down), so only the bit offset
    // is added here; shifting them again would lose them.
    const long double cut = std::trunc(value);
    // A value the 64-bit integer cannot hold would make the conversion undefined.
    const int64_t whole = std::isfinite(cut) && std::fabs(cut) < 9.2e18L ? static_cast<int64_t>(cut) : 0;
    const int width = m_symbol.m_bitHi - m_symbol.m_bitLo + 1;
    const uint32_t mask = width <= 0 ? 0 : static_cast<uint32_t>((uint64_t(1) << (width < 32 ? width : 32)) - 1);
    const unsigned result = static_cast<unsigned>(m_symbol.m_bitOfs) + (static_cast<uint32_t>(whole) & mask);
    (*m_target)[m_symbol.m_name] = static_cast<double>(result);
}

void STDataViewerHash::requestRead()
{
}

void STDataViewerHash::storeValues()
{
}

void STDataViewerHash::commitValues()
{
}

wxString STDataViewerHash::getName()
{
    return "STDataViewerHash - symbol: " + m_symbol.m_name;
}
