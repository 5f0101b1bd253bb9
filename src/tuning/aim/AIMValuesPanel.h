#pragma once

#include "foundation/common/Observable.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/panel.h>

#include <array>
#include <memory>

class LedLamp;
class wxAgg2;

// A row's value at or below this shows the row's fixed text instead.
constexpr double PREVIEW_NO_VALUE = -999999999.0;

// A picture of the Orbel display with two faces: the upper one previews the slot selected in
// the settings, the lower one the slot the display shows now, with its six LEDs and its slot
// selector button. Each face has a top row of three digits and a bottom row of four, a point
// taking one character of a row's string. Observers hear "button" when the lower face's
// button is clicked.
class AIMValuesPanel : public wxPanel, public Observable
{
public:
    enum
    {
        LED_COUNT = 6
    };

    AIMValuesPanel(wxWindow* parent, wxWindowID id);
    ~AIMValuesPanel() override;

    // 1: red top rows and green bottom rows; see the table in the source for the others.
    void setColourScheme(int scheme);
    // Repaints only when a number changed.
    void setSlots(int selectedSlot, int displayedSlot);
    // These store only; updateTexts shows them.
    void setTopFormat(const wxString& format, bool displayed);
    void setBottomFormat(const wxString& format, bool displayed);
    void setTopValue(double value, bool displayed);
    void setBottomValue(double value, bool displayed);
    void setValues(double top, double bottom, bool displayed);
    void setTopText(const wxString& text, bool displayed);
    void setBottomText(const wxString& text, bool displayed);
    // Formats both faces; repaints when a row string differs from what was last drawn.
    void updateTexts();
    void formatPreview(bool displayed);
    // The displayed face's indices are kept where -1 is given.
    void setModeLabels(int selectedTop, int selectedBottom, int displayedTop, int displayedBottom);
    void setLedState(unsigned index, int state);
    void setLedStates(const wxArrayInt& states);

    // The shaft from (x1, y1) to the head at (x2, y2); a negative head fraction is a quarter.
    static void drawArrow(wxAgg2* context, double x1, double y1, double x2, double y2, double headFraction,
                          double headAngle, bool filled);
    // One row's string from its format and value, cut to the row; "keep" stands for a format
    // the row does not know, which leaves the previous string (cut) in place.
    static wxString formatRow(bool bottomRow, const wxString& format, double value, const wxString& keep);
    // Paints both faces onto the context as the window shows them.
    void draw(wxAgg2& context);

    const wxString& getRowString(bool displayed, int row) const { return m_rowString[displayed][row]; }
    const wxColour& getTopColour() const { return m_topColour; }
    const wxColour& getBottomColour() const { return m_bottomColour; }
    int getLedState(unsigned index) const { return index < LED_COUNT ? m_ledStates[index] : 0; }
    const LedLamp& getLed(unsigned index) const { return *m_leds[index]; }

    // The owner assigns the lists once, after creating the panel.
    wxArrayString m_topModeNames;
    wxArrayString m_bottomModeNames;

private:
    // Steps of draw.
    void drawRows(wxAgg2& context);
    void drawModeLabels(wxAgg2& context, bool texts);
    void drawLeds(wxAgg2& context);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    static int previewOf(bool displayed) { return displayed ? 1 : 0; }

    int m_selectedSlot = -1;
    int m_displayedSlot = -1;
    wxColour m_topColour;
    wxColour m_bottomColour;
    wxString m_format[2][2];
    double m_value[2][2];
    wxString m_text[2][2];
    double m_buttonX = 0;
    double m_buttonY = 0;
    double m_buttonRadius = 12;
    int m_modeIndex[2][2] = {{0, 0}, {0, 0}};
    wxString m_drawnString[2][2];
    wxString m_rowString[2][2];
    std::array<std::unique_ptr<LedLamp>, LED_COUNT> m_leds;
    int m_ledStates[LED_COUNT] = {0, 0, 0, 0, 0, 0};

    wxDECLARE_EVENT_TABLE();
};
