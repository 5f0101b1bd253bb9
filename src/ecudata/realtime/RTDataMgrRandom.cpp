/*
 * Answers each value request with a fresh pseudo-random number, whatever name is asked for, and
 * owns the viewer list it creates until it is destroyed.
 */
#include "ecudata/realtime/RTDataMgrRandom.h"

#include "foundation/common/PseudoRandom.h"
#include "ecudata/realtime/RTDataViewerBase.h"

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
    return static_cast<double>(PseudoRandom::next() / 1000 + 10);
}
