#pragma once

#include "formats/expressions/ExpressionBase.h"

// getGpsCourse(latitude, longitude) in degrees: the course from the last accepted position,
// 0 toward growing latitude and 90 toward growing longitude. A position is accepted when
// either coordinate changed; a last position on the equator or the zero meridian counts as
// none.
class ExpressionFvGetGPSCourse : public ExpressionBase
{
public:
    ExpressionFvGetGPSCourse() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "getGpsCourse"; }

private:
    double m_lastLatitude = 0.0;
    double m_lastLongitude = 0.0;
    double m_course = 0.0;
};
