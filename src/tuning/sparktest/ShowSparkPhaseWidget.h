#pragma once

#include "tuning/sparktest/MinMax.h"
#include "tuning/sparktest/RTSignalViewerBase.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/image.h>

#include <atomic>
#include <cstdint>
#include <mutex>

class UpdateViewerEvent;
class wxCheckBox;
class wxCommandEvent;
class wxPaintEvent;

// The spark tester's live strip chart: for both channels, one 5-pixel column a second with
// the spread of spark phase, dwell phase, dwell and pulse width, the engine speed's spread,
// the running missing-spark counts and the missing share of the last 50 value sets, under a
// fixed overlay of axes, scale, titles and legend. Check boxes choose traces and log lines.
class ShowSparkPhaseWidget : public wxControl, public RTSignalViewerBase
{
public:
    enum Quantity
    {
        PULSE_WIDTH1,
        PULSE_WIDTH2,
        DWELL1,
        DWELL2,
        RPM,
        PHASE1,
        PHASE2,
        DWELL_PHASE1,
        DWELL_PHASE2,
        QUANTITY_COUNT
    };
    // In the order the boxes stand, top to bottom.
    enum Box
    {
        BOX_RPM,
        BOX_DWELL1,
        BOX_SPARK1,
        BOX_MISSING1,
        BOX_PULSE_WIDTH1,
        BOX_DWELL2,
        BOX_SPARK2,
        BOX_MISSING2,
        BOX_PULSE_WIDTH2,
        BOX_DWELL_PHASE1,
        BOX_DWELL_PHASE2,
        BOX_COUNT
    };
    static constexpr int kColumns = 150;
    static constexpr int kPlotSize = 800;
    static constexpr int kBaseLine = 740;
    static constexpr int kHistory = 50;
    // Milliseconds, from whatever clock the widget reads.
    using Clock = int64_t (*)();

    ShowSparkPhaseWidget(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0);
    ~ShowSparkPhaseWidget() override;

    // Consumer thread: takes the value set and, at most once a second, asks for a column.
    void refresh(DoubleHash* table) override;
    void OnUpdateViewer(UpdateViewerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void drawAxes();

    // The widget's clock; the toolkit's current time unless a test sets one before any value.
    void setClock(Clock clock)
    {
        m_clock.store(clock);
        m_nextPaint = clock();
    }

    wxCheckBox* getBox(Box box) const { return m_boxes[box]; }
    int getColumn() const { return m_column; }
    int getWraps() const { return m_wraps; }
    // The records of the column drawn last.
    MinMax getPrevious(Quantity quantity) const { return m_previous[quantity]; }
    uint16_t getMissingCount(int channel) const;
    uint8_t getMissingRatio(int channel) const;
    // The traces as they stand, without the overlay.
    wxImage getPlotImage() const { return m_plotBitmap.ConvertToImage(); }

private:
    void OnBox(wxCommandEvent& event);
    int64_t now() const { return m_clock.load()(); }

    // Shared by the consumer thread and the GUI thread.
    mutable std::mutex m_stateMutex;
    MinMax m_current[QUANTITY_COUNT];
    uint16_t m_missingCount = 0;
    uint16_t m_missingCount2 = 0;
    uint8_t m_missingHistory[kHistory] = {};
    uint8_t m_missingHistory2[kHistory] = {};
    uint16_t m_historyPos = 0;
    uint8_t m_missingRatio = 100;
    uint8_t m_missingRatio2 = 100;
    // The boxes' states as the consumer thread reads them; the controls stay on the GUI thread.
    std::atomic<bool> m_checked[BOX_COUNT];
    std::atomic<Clock> m_clock;

    // Consumer thread only.
    int64_t m_lastPost = -1;
    int64_t m_postInterval = 1000;

    // GUI thread only.
    MinMax m_previous[QUANTITY_COUNT];
    uint16_t m_previousMissingCount = 0;
    uint16_t m_previousMissingCount2 = 0;
    uint8_t m_previousMissingRatio = 100;
    uint8_t m_previousMissingRatio2 = 100;
    uint16_t m_column = 0;
    uint16_t m_wraps = 0;
    bool m_firstPaint = true;
    bool m_newData = false;
    int64_t m_nextPaint;
    wxBitmap m_plotBitmap;
    wxImage m_axesImage;
    wxCheckBox* m_boxes[BOX_COUNT];

    wxDECLARE_EVENT_TABLE();
};
