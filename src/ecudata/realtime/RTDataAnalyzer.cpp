/*
 * Folds each push of live values into two running maxima and a count of error onsets. The counters
 * are plain ints; getResults copies them into the result map, so a pointer kept from an earlier
 * call shows old maxima until it is called again.
 */
#include "ecudata/realtime/RTDataAnalyzer.h"

#include <climits>
#include <cmath>

namespace
{
const wxString kRpm = "rpm";
const wxString kMap = "map";
const wxString kTriggerError = "isTriggerError";

// Cut toward zero; a value beyond int stops at its end, one that is no number is left out.
bool toInt(double value, int& result)
{
    if (std::isnan(value))
        return false;
    // The ends are caught before the cast, since casting a double beyond int's range is undefined.
    if (value >= static_cast<double>(INT_MAX))
        result = INT_MAX;
    else if (value <= static_cast<double>(INT_MIN))
        result = INT_MIN;
    else
        result = static_cast<int>(value);
    return true;
}

void raiseMaximum(const DoubleHash& values, const wxString& name, int& maximum)
{
    const auto found = values.find(name);
    int value = 0;
    // A missing or NaN value leaves the maximum alone. From the starting -1, a reading of 0
    // already counts.
    if (found != values.end() && toInt(found->second, value) && maximum < value)
        maximum = value;
}
}

RTDataAnalyzer::RTDataAnalyzer()
    : m_rpmMax(-1), m_mapMax(-1), m_triggerErrors(0), m_triggerErrorActive(false), m_results(100)
{
    resetResults();
    wxArrayString names;
    names.Add(kRpm);
    names.Add(kMap);
    names.Add(kTriggerError);
    setSymbols(names);
}

RTDataAnalyzer::~RTDataAnalyzer() = default;

void RTDataAnalyzer::analyze(DoubleHash* values)
{
    if (values == nullptr)
        return;
    raiseMaximum(*values, kRpm, m_rpmMax);
    raiseMaximum(*values, kMap, m_mapMax);
    const auto found = values->find(kTriggerError);
    if (found == values->end())
        return;
    // Counts onsets, not pushes: 0, 1, 1, 0, 1 adds two. A push without the name returns earlier
    // and keeps the state, so 1, missing, 1 adds one.
    if (found->second == 0.0)
        m_triggerErrorActive = false;
    else if (!m_triggerErrorActive)
    {
        ++m_triggerErrors;
        m_triggerErrorActive = true;
    }
}

void RTDataAnalyzer::resetResults()
{
    m_rpmMax = -1;
    m_mapMax = -1;
    m_triggerErrors = 0;
    m_results["rpmMax"] = -1.0;
    m_results["mapMax"] = -1.0;
    m_results["triggerError"] = 0.0;
}

DoubleHash* RTDataAnalyzer::getResults()
{
    m_results["rpmMax"] = m_rpmMax;
    m_results["mapMax"] = m_mapMax;
    m_results["triggerError"] = m_triggerErrors;
    return &m_results;
}
