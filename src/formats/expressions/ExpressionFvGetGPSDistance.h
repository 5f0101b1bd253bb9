#pragma once

#include "formats/expressions/ExpressionBase.h"

// getGpsDistance(longitude, latitude) in metres: the length of the step from the last
// accepted position (haversine, Earth radius 6376.5 km). Note the argument order, the
// reverse of getGpsCourse. Positions are accepted as there.
class ExpressionFvGetGPSDistance : public ExpressionBase
{
public:
    ExpressionFvGetGPSDistance() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "getGpsDistance"; }

private:
    double m_lastLatitude = 0.0;
    double m_lastLongitude = 0.0;
};
