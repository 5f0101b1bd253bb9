/*
 * Paints a lamp as one filled square: draw() records state and position, picks a colour from the
 * state and paints through a borrowed context.
 */
#include "toolkit/drawing/LedLamp.h"

#include "toolkit/drawing/wxAgg2.h"

#include <wx/colour.h>

namespace
{
wxColour colourOfState(int state)
{
    switch (state)
    {
    case LedLamp::STATE_GOOD:
        return wxColour(173, 252, 56, 224);
    case LedLamp::STATE_FAULT:
        return wxColour(255, 0, 0, 224);
    case LedLamp::STATE_WARNING:
        return wxColour(252, 167, 67, 224);
    case LedLamp::STATE_DARK:
        return wxColour(0, 0, 0, 255);
    default:
        return wxColour(20, 20, 20, 224);
    }
}
}

LedLamp::LedLamp(double size) : m_rect(0.0, 0.0, size, size)
{
}

void LedLamp::draw(int state, double x, double y)
{
    // Stored before the context test, so getState() and getRect() are current even when nothing is
    // drawn.
    m_state = state;
    m_rect.x = x;
    m_rect.y = y;
    if (!m_context)
        return;
    const wxColour colour = colourOfState(state);
    // The pen and brush set below are for the lamp alone, hence the save and restore around them.
    m_context->saveState();
    m_context->setPenColour(colour);
    if (wxAggBrush* brush = m_context->getBrush())
        brush->setStyle(wxAggBrush::STYLE_SOLID);
    m_context->setBrushColour(colour);
    m_context->drawRect(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
    m_context->restoreState();
}
