#pragma once

#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <vector>

class wxAgg2;
class wxDC;

// The picture of the trigger wheel: its teeth with the missing-tooth gap, the cylinders'
// trigger teeth, the TDC mark, tooth labels, the firing spiral and the direction of rotation.
// It keeps its own copy of the settings; the settings panel pushes them in, asks for a check
// and repaints. Every paint draws afresh into an off-screen buffer.
class TriggerGearPanel : public wxPanel
{
public:
    TriggerGearPanel(wxWindow* parent, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);

    // These only store; validate and a repaint come from the caller.
    void setTriggerType(bool missingToothWheel, bool singleGap);
    void setSpecialTrigger(int code) { m_specialTrigger = code; }
    void setTdcAfterTrigger(double degrees) { m_tdcAfterTrigger = degrees; }
    void setTeeth(int teeth) { m_teeth = teeth; }
    void setFirstTriggerTooth(int tooth) { m_firstTriggerTooth = tooth; }
    void setCylinders(int cylinders) { m_cylinders = cylinders; }

    bool isMissingToothWheel() const { return m_missingToothWheel; }
    bool isSingleGap() const { return m_singleGap; }
    int getSpecialTrigger() const { return m_specialTrigger; }
    double getTdcAfterTrigger() const { return m_tdcAfterTrigger; }
    int getTeeth() const { return m_teeth; }
    int getFirstTriggerTooth() const { return m_firstTriggerTooth; }
    int getCylinders() const { return m_cylinders; }

    // Checks the settings; with report set, a value out of range is told in a message box.
    // Only a user's change reports: building the panel or reloading the configuration does not.
    bool validate(bool report);
    bool isValid() const { return m_valid; }
    bool isEliseWheel() const;

    // What the picture is made of, worked out before anything is drawn.
    enum ToothKind
    {
        TOOTH_PLAIN,
        TOOTH_ZERO,
        TOOTH_GAP,
        TOOTH_CYLINDER
    };
    struct Tooth
    {
        int position = 0;
        ToothKind kind = TOOTH_PLAIN;
        std::vector<wxRealPoint> outline;
        // The TDC mark is drawn with this tooth.
        bool tdc = false;
    };
    struct Label
    {
        int position = 0;
        wxString text;
        // A trigger event on a missing tooth, which the ECU cannot see.
        bool warn = false;
        // The label is centred on this point.
        wxRealPoint anchor;
    };
    struct Arc
    {
        double radius = 0;
        double start = 0;
        double sweep = 0;
    };
    struct Shape
    {
        // False: only "Could not display wheel!" is shown.
        bool drawable = false;
        int positions = 0;
        std::vector<int> gaps;
        std::vector<int> cylinders;
        std::vector<Tooth> teeth;
        wxRealPoint tdcMark;
        std::vector<Label> labels;
        // Two cylinders: one circle of this radius instead of arcs.
        double circleRadius = 0;
        std::vector<Arc> arcs;
        // The steps inwards between the arcs.
        std::vector<std::pair<wxRealPoint, wxRealPoint>> steps;
        // "Invalid settings", "ELISE trigger" or nothing.
        wxString message;
    };
    Shape shape(int width, int height, double wheelRadius, double toothHeight) const;

    // The whole picture for a window of that size, copied onto dc at (0, 0).
    void drawWheel(wxDC& dc, int width, int height, double hubRadius, double wheelRadius, double toothHeight);
    static void drawMessage(const wxString& text, wxAgg2& context);

    // The positions drawn as the gap of missing teeth, as the current settings give them.
    std::vector<int> gapPositions(int positions) const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void addTeeth(Shape& shape, double cx, double cy, double wheelRadius, double toothHeight) const;
    void addLabels(Shape& shape, double cx, double cy, double wheelRadius, double toothHeight) const;
    void addSpiral(Shape& shape, double wheelRadius) const;
    static void drawTeeth(wxAgg2& context, const Shape& shape, double cx, double cy);
    static void drawLabels(wxAgg2& context, const Shape& shape);
    static void drawSpiral(wxAgg2& context, const Shape& shape, double cx, double cy);
    static void drawArrow(wxAgg2& context, double cx, double cy, double hubRadius);

    bool m_missingToothWheel = false;
    bool m_singleGap = false;
    int m_specialTrigger = -1;
    double m_tdcAfterTrigger = -1.0;
    int m_teeth = -1;
    int m_firstTriggerTooth = -1;
    int m_cylinders = -1;
    bool m_valid = false;
    // A message box takes the focus, and a field losing it checks again: one box at a time.
    bool m_reporting = false;

    wxDECLARE_EVENT_TABLE();
};
