#pragma once

#include <wx/panel.h>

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

    // The whole picture for a window of that size, copied onto dc at (0, 0).
    void drawWheel(wxDC& dc, int width, int height, double hubRadius, double wheelRadius, double toothHeight);
    static void drawMessage(const wxString& text, wxAgg2& context);

    // The positions drawn as the gap of missing teeth, as the current settings give them.
    std::vector<int> gapPositions(int positions) const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void drawTeeth(wxAgg2& context, int positions, const std::vector<int>& gaps, const std::vector<int>& cylinders,
                   double cx, double cy, double wheelRadius, double toothHeight);
    void drawLabels(wxAgg2& context, int positions, const std::vector<int>& gaps, const std::vector<int>& cylinders,
                    double cx, double cy, double wheelRadius, double toothHeight);
    void drawSpiral(wxAgg2& context, int positions, const std::vector<int>& cylinders, double cx, double cy,
                    double wheelRadius);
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
