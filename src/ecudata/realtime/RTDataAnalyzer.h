#pragma once

#include "ecudata/realtime/RTDataAnalyzerBase.h"

// Follows rpm, map and isTriggerError while live data is recorded: the highest engine speed
// and manifold pressure, and how often the trigger error came up.
class RTDataAnalyzer : public RTDataAnalyzerBase
{
public:
    RTDataAnalyzer();
    ~RTDataAnalyzer() override;

    void analyze(DoubleHash* values) override;

    // Maxima -1, no trigger errors.
    void resetResults();
    // rpmMax, mapMax and triggerError; the map is the analyser's.
    DoubleHash* getResults();

private:
    int m_rpmMax;
    int m_mapMax;
    int m_triggerErrors;
    bool m_triggerErrorActive;
    DoubleHash m_results;
};
