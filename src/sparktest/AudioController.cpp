#include "sparktest/AudioController.h"

#include "realtime/RTDataMgrFacade.h"

AudioController::AudioController() : m_dataMgr(nullptr), m_generatorRpm(0)
{
}

AudioController::~AudioController()
{
    delete m_dataMgr;
}

void AudioController::initDataInput()
{
    if (m_dataMgr == nullptr)
        m_dataMgr = new RTDataMgrFacade(nullptr);
}

void AudioController::setRpm(int16_t rpm)
{
    m_generatorRpm = static_cast<uint16_t>(rpm);
}
