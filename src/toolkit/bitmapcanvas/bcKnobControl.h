#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxAgg2;

// A rotary knob: a dial with ticks and numbers and a pointer showing a value between a
// minimum and a maximum. Set with the arrow and page keys, by dragging round the dial, or by
// the owner through SetValue; it sends no events, the owner reads GetValue. The scale (and
// the shaded body of styles 2 and 3) is rendered once per size into cached bitmaps.
//
// Angles are degrees, 0 to the right and counter-clockwise positive as on paper.
class bcKnobControl : public wxControl
{
public:
    bcKnobControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~bcKnobControl() override;

    // Held within the range; repaints only when the value changes.
    virtual void SetValue(double value);
    virtual double GetValue() const { return m_value; }

    // Owner settings. A range that is empty or reversed is refused (false, nothing changes);
    // the value and a wider major step are brought into a new range.
    bool setRange(double minimum, double maximum);
    // Negative steps and a major step beyond the range are refused; 0 picks the whole range
    // (major) or the major step (minor).
    bool setSteps(double minorStep, double majorStep);
    // The arrow keys' step without snapping; must be above 0.
    bool setKeyStep(double step);
    void setAngles(double startAngle, double endAngle);
    void setClockwise(bool clockwise);
    // 0 flat shadow colour, 1 flat dark, 2 shaded light, 3 shaded dark, above 3 no body.
    void setKnobStyle(int style);
    // 1 a line, 2 a dot, other values none.
    void setPointerStyle(int style);
    // 1 draws a ridged grip ring round the body.
    void setRingStyle(int style);
    void setShowNumbers(bool show);
    void setSnap(bool snap);

    double getMin() const { return m_min; }
    double getMax() const { return m_max; }
    double getKeyStep() const { return m_keyStep; }
    double getMinorStep() const { return m_minorStep; }
    double getMajorStep() const { return m_majorStep; }
    int getMinorCount() const { return m_minorCount; }
    int getMajorCount() const { return m_majorCount; }
    double getStartAngle() const { return m_startAngle; }
    double getEndAngle() const { return m_endAngle; }
    int getKnobStyle() const { return m_knobStyle; }
    int getPointerStyle() const { return m_pointerStyle; }
    int getRingStyle() const { return m_ringStyle; }
    bool isClockwise() const { return m_clockwise; }
    bool isShowingNumbers() const { return m_showNumbers; }
    bool isSnapping() const { return m_snap; }
    bool isDragging() const { return m_dragging; }
    bool hasCachedScale() const { return m_scaleBitmap != nullptr; }
    const wxBitmap* getScaleBitmap() const { return m_scaleBitmap; }

    // The degrees the scale spans, and where the pointer points for a value.
    double getSweep() const;
    double angleForValue(double value) const;
    // Half the smaller side: the dial sits in the top-left square of the window.
    double getRadius() const;
    double getBodyRadius() const;
    // The numbers the scale shows, in order.
    std::vector<wxString> scaleLabels();

    // The angle of the window point about the dial's centre; 0 for none (outside the dial,
    // the centre, or straight right of it).
    double angleAt(int x, int y) const;
    // Limited to the range at both ends and snapped like a key step when snapping.
    void addValue(double delta);

protected:
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    virtual void OnMotion(wxMouseEvent& event);
    virtual void OnFocus(wxFocusEvent& event);
    virtual void createBitmaps();

private:
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // Makes the steps divide the range and counts the ticks.
    void normaliseTicks();
    double snapped(double value) const;
    void store(double value);
    void dropBitmaps();
    // The scale's numbers and ticks, then the knob's body and its pointer dot.
    void drawScale(wxAgg2& context, double R);
    void drawBody(wxAgg2& context, double R, double K);
    void drawGripRing(wxAgg2& context, double startAngle, double radius, double width, int segments,
                      const wxColour& colour);

    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 100.0;
    double m_keyStep = 1.0;
    int m_minorCount = 0;
    int m_majorCount = 0;
    double m_minorStep = 10.0;
    double m_majorStep = 20.0;
    double m_startAngle = 225.0;
    double m_endAngle = 315.0;
    double m_lastAngle = 0.0;
    int m_knobStyle = 3;
    bool m_clockwise = true;
    bool m_showNumbers = true;
    int m_pointerStyle = 2;
    bool m_snap = false;
    int m_ringStyle = 0;
    wxBitmap* m_scaleBitmap = nullptr;
    wxBitmap* m_pointerBitmap = nullptr;
    bool m_dragging = false;

    wxDECLARE_EVENT_TABLE();
};
