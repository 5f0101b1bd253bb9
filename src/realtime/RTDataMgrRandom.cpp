#include "realtime/RTDataMgrRandom.h"

#include "realtime/RTDataViewerBase.h"

#include <cstdlib>

wxIMPLEMENT_ABSTRACT_CLASS(RTDataMgrRandom, RTDataMgrBase);

RTDataMgrRandom::RTDataMgrRandom() : RTDataMgrBase(nullptr)
{
    // Viewers may still be registered with it.
    m_viewers = new std::vector<RTDataViewerBase*>();
}

RTDataMgrRandom::~RTDataMgrRandom()
{
    delete m_viewers;
}

double RTDataMgrRandom::getValue(const wxString&)
{
    // The range was made for a generator of 15 bits; the C library's may give more.
    return static_cast<double>((std::rand() & 0x7FFF) / 1000 + 10);
}
