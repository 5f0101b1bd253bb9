#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/drawing/wxAggFont.h"

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/timer.h>

// Style bits of the progress bar.
enum
{
    // Moving slanted stripes instead of the value, for work of unknown length.
    BCPB_ANIMATED = 0x1,
    BCPB_SHOW_VALUE = 0x2,
    // The title goes directly before the value, with no separator of its own.
    BCPB_SHOW_TITLE = 0x4
};

// A drawn progress bar: the share of its frame between the minimum and the maximum filled, with
// an optional title and formatted value on it; or, animated, a band of stripes its timer moves.
class bcProgressBar : public BitmapCanvasWidgetBase
{
public:
    enum : unsigned
    {
        PROP_VALUE = 42000,
        PROP_MINIMUM = 42001,
        PROP_MAXIMUM = 42002,
        PROP_TITLE = 42003,
        // A printf format given one double; empty for no value text.
        PROP_FORMAT = 42004,
        PROP_INTERVAL = 42005,
        // Pixels per tick; 0 for a thirteenth of the height.
        PROP_STEP = 42006
    };

    // Made by class name: unattached, no properties.
    bcProgressBar();
    bcProgressBar(BitmapCanvasParentBase* parent, int id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);
    ~bcProgressBar() override;

    void DrawWidget() override;

    // Changes below 0.0001 are ignored; others store and redraw.
    void setValue(double value);
    void setMinimum(double value);
    void setMaximum(double value);
    double getValue() const;
    double getMinimum() const;
    double getMaximum() const;
    double getStep() const;

    // Only for an animated bar.
    void startTimer();
    void setTimerInterval(long milliseconds);
    void stopTimer();
    bool isTimerRunning() const { return m_timer.IsRunning(); }

    // The title and value as drawn on the bar, empty for none.
    wxString getDisplayText() const;
    // Of the text on the bar.
    double getFontSize() const;
    double getStripeOffset() const { return m_stripeOffset; }

    // Public so that a test can step the stripes without waiting for the clock.
    void OnTimer(wxTimerEvent& event);

private:
    void setIfChanged(unsigned id, double value);

    wxTimer m_timer;
    double m_stripeOffset = 0.0;
    // Loaded once per file and size: a caller may redraw the bar thousands of times a second.
    wxAggFont m_font;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(bcProgressBar);
    wxDECLARE_EVENT_TABLE();
};
