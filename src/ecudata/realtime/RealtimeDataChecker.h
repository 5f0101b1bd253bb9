#pragma once

#include "ecudata/realtime/RTDataViewerBase.h"

#include <cstdint>

class QuorTuneControllerIF;

// Watches the ECU's seconds counter "secl" and counts the frames in a row in which it
// neither stayed nor advanced by one. It never asks for "secl": it sees the counter only
// while another viewer does.
class RealtimeDataChecker : public RTDataViewerBase
{
public:
    // The controller is not owned and not used by the check.
    explicit RealtimeDataChecker(QuorTuneControllerIF* controller);
    ~RealtimeDataChecker() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override {}
    // It requested nothing, so it gives nothing back: releasing "secl" here would take
    // another viewer's request away.
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

    int getIrregularCount() const { return m_irregularCount; }
    uint8_t getLastCounter() const { return m_lastCounter; }
    QuorTuneControllerIF* getController() const { return m_controller; }

private:
    QuorTuneControllerIF* m_controller;
    uint8_t m_lastCounter;
    int m_irregularCount;
};
