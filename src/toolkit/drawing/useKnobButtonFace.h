#pragma once

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"

// The face of the round push buttons drawn on the device pictures: a slanted ramp from white
// to dark blue, without an outline.
inline void useKnobButtonFace(wxAgg2& context)
{
    if (wxAggBrush* brush = context.getBrush())
    {
        brush->setStyle(wxAggBrush::STYLE_GRADIENT);
        brush->setColour2(wxColour(30, 30, 60, 255));
        brush->setColour(wxColour(255, 255, 255, 255));
        brush->setGradientAngle(45);
    }
    context.setTransparentPen();
}
