#pragma once

#include <cstdint>

class RTDataMgrFacade;

// The sound-card trigger-signal generator. The audio panel owns it.
class AudioController
{
public:
    AudioController();
    virtual ~AudioController();

    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;

    // Creates the live-data manager whose pushes reach the generator's viewers.
    void initDataInput();
    // The generator's target speed; it runs on the 16-bit value.
    void setRpm(int16_t rpm);

    // Null before initDataInput.
    RTDataMgrFacade* getDataMgr() const { return m_dataMgr; }
    uint16_t getGeneratorRpm() const { return m_generatorRpm; }

private:
    RTDataMgrFacade* m_dataMgr;
    // Stands in for the trigger-wave generator's target speed.
    uint16_t m_generatorRpm;
};
