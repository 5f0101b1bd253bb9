#pragma once

#include "foundation/geometry/wxRealRect.h"

class wxAgg2;

// A small square indicator whose colour follows its state alone.
class LedLamp
{
public:
    // The states a caller draws; any other number is the dim "off" colour.
    enum State : int
    {
        STATE_DARK = -1,
        STATE_OFF = 0,
        STATE_GOOD = 1,
        STATE_FAULT = 2,
        STATE_WARNING = 3,
    };

    explicit LedLamp(double size);
    virtual ~LedLamp() = default;

    // Not owned; null draws nothing.
    void setContext(wxAgg2* context) { m_context = context; }
    // Stores state and position, then draws when a context is set.
    void draw(int state, double x, double y);

    int getState() const { return m_state; }
    const wxRealRect& getRect() const { return m_rect; }

private:
    wxAgg2* m_context = nullptr;
    int m_state = STATE_OFF;
    wxRealRect m_rect;
};
