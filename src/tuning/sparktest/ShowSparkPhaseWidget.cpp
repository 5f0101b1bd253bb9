/*
 * Plots spark, dwell and speed values as a strip chart that scrolls once it is full. refresh, on
 * the consumer thread, folds each value set into min/max records under m_stateMutex and posts an
 * update request at limited intervals. OnUpdateViewer, on the GUI thread, moves to the next column
 * and asks for a repaint; OnPaint then joins the previous column's values to the current ones. The
 * curves live in a bitmap between paints, and the axes are a separate transparent image laid over
 * them.
 */
#include "tuning/sparktest/ShowSparkPhaseWidget.h"

#include "foundation/common/Logger.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// One table row describes one check box. The constructor pairs rows and boxes by index, so a new
// box needs its row at the position of its enum value.
struct BoxSpec
{
    const char* label;
    int y;
    bool checked;
    unsigned char red, green, blue;
};

// In the order of ShowSparkPhaseWidget::Box.
const BoxSpec kBoxes[ShowSparkPhaseWidget::BOX_COUNT] = {
    {"rpm", 10, true, 213, 32, 82},
    {"dwell_ch1", 50, true, 40, 131, 30},
    {"spark_ch1", 100, true, 0, 0, 194},
    {"missing1_ch1", 150, true, 166, 147, 45},
    {"pulse_width_ch1", 200, false, 0, 0, 194},
    {"dwell_ch2", 250, true, 91, 255, 30},
    {"spark_ch2", 300, true, 92, 207, 194},
    {"missing1_ch2", 350, true, 255, 201, 56},
    {"pulse_width_ch2", 400, false, 0, 0, 194},
    {"dwell phase ch1", 450, false, 6, 255, 194},
    {"dwell phase ch2", 500, false, 6, 255, 194},
};

int64_t toolkitMilliseconds()
{
    // The outer GetValue turns wxLongLong into a plain 64-bit integer of milliseconds.
    return wxDateTime::UNow().GetValue().GetValue();
}

// Truncated toward zero, then the low 16 bits; what no 64-bit integer holds counts as 0.
uint16_t sixteenBits(double value)
{
    // NaN fails the comparison as well and gives 0 instead of an undefined cast.
    if (!(std::fabs(value) < 9.0e18))
        return 0;
    return static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

uint16_t valueOf(DoubleHash* table, const wxString& name)
{
    // The map is dereferenced directly, so refresh has to be given a non-null table.
    return sixteenBits((*table)[name]);
}

// Made once: a set comes many thousand times a second.
const wxString kDwell2("dwell2");
const wxString kPhase2("phase2");
const wxString kDwellPhase2("Dphase2");
const wxString kDwell("dwell");
const wxString kPhase("phase");
const wxString kDwellPhase("Dphase");
const wxString kRpm("rpm");
const wxString kPulseWidth("pulse_width");
const wxString kPulseWidth2("pulse_width2");
const wxString kSparkPos("sparkPos");
const wxString kSparkPos2("sparkPos2");
const wxString kDwellPos("dwellPos");
const wxString kDwellPos2("dwellPos2");
const wxString kMissing("missing");
const wxString kMissing2("missing2");

// Percentage of set flags in the history, rounded down, plus the offset: a quarter of the flags at
// 1 gives 25 + offset. The 16-bit product is exact only for sums up to 655, which presumes flags
// of 0 or 1.
uint8_t ratioOf(const uint8_t (&history)[ShowSparkPhaseWidget::kHistory], int offset)
{
    uint16_t sum = 0;
    for (uint8_t flag : history)
        sum = static_cast<uint16_t>(sum + flag);
    return static_cast<uint8_t>(static_cast<uint16_t>(sum * 100) / ShowSparkPhaseWidget::kHistory + offset);
}

void countMissing(uint16_t missing, uint16_t& count)
{
    if (missing == 0)
        return;
    ++count;
    // After 11520 the count goes on at 1. OnPaint draws it divided by 16, so its line stays at or
    // below 11520 / 16 = 720.
    if (count > 11520)
        count = static_cast<uint16_t>(count - 11520);
}
}

wxBEGIN_EVENT_TABLE(ShowSparkPhaseWidget, wxControl)
    EVT_PAINT(ShowSparkPhaseWidget::OnPaint)
wxEND_EVENT_TABLE()

ShowSparkPhaseWidget::ShowSparkPhaseWidget(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
    : wxControl(parent, id, pos, size, style, wxDefaultValidator, wxControlNameStr),
      m_clock(&toolkitMilliseconds),
      m_nextPaint(toolkitMilliseconds()),
      m_plotBitmap(kPlotSize, kPlotSize)
{
    // wxBufferedPaintDC in OnPaint relies on this: the system must not erase the background before
    // it draws.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    for (int box = 0; box < BOX_COUNT; ++box)
    {
        const BoxSpec& spec = kBoxes[box];
        m_boxes[box] = new wxCheckBox(this, wxID_ANY, spec.label, wxPoint(780, spec.y));
        m_boxes[box]->SetValue(spec.checked);
        m_boxes[box]->SetForegroundColour(wxColour(spec.red, spec.green, spec.blue));
        // SetValue sends no checkbox event, so OnBox would not copy the starting state.
        m_checked[box].store(spec.checked);
    }
    Bind(wxEVT_CHECKBOX, &ShowSparkPhaseWidget::OnBox, this);
    Bind(wxEVT_UPDATE_VIEWER, &ShowSparkPhaseWidget::OnUpdateViewer, this);
    Refresh(false);
    m_postInterval = 1000;
}

ShowSparkPhaseWidget::~ShowSparkPhaseWidget()
{
    // Waits for a push under way: the consumer thread never calls a viewer being destroyed.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void ShowSparkPhaseWidget::OnBox(wxCommandEvent& event)
{
    // Copies the clicked box's state to m_checked, which refresh reads on its own thread instead
    // of touching the control.
    for (int box = 0; box < BOX_COUNT; ++box)
        if (event.GetEventObject() == m_boxes[box])
            m_checked[box].store(m_boxes[box]->GetValue());
}

uint16_t ShowSparkPhaseWidget::getMissingCount(int channel) const
{
    const std::lock_guard<std::mutex> guard(m_stateMutex);
    // Any channel number other than 2 means the first channel.
    return channel == 2 ? m_missingCount2 : m_missingCount;
}

uint8_t ShowSparkPhaseWidget::getMissingRatio(int channel) const
{
    const std::lock_guard<std::mutex> guard(m_stateMutex);
    return channel == 2 ? m_missingRatio2 : m_missingRatio;
}

void ShowSparkPhaseWidget::refresh(DoubleHash* table)
{
    uint16_t plot[QUANTITY_COUNT];
    // Divided by 20 to fit the plot, where one unit is one pixel: a dwell of 4000 is drawn 200
    // pixels above the base line.
    plot[DWELL2] = static_cast<uint16_t>(valueOf(table, kDwell2) / 20);
    plot[PHASE2] = valueOf(table, kPhase2);
    plot[DWELL_PHASE2] = valueOf(table, kDwellPhase2);
    plot[DWELL1] = static_cast<uint16_t>(valueOf(table, kDwell) / 20);
    plot[PHASE1] = valueOf(table, kPhase);
    plot[DWELL_PHASE1] = valueOf(table, kDwellPhase);
    // The factor 0.05 likewise turns a speed of 6000 into a height of 300.
    plot[RPM] = static_cast<uint16_t>(valueOf(table, kRpm) * 0.05);
    plot[PULSE_WIDTH1] = valueOf(table, kPulseWidth);
    plot[PULSE_WIDTH2] = valueOf(table, kPulseWidth2);

    // The log lines follow the check boxes, so a quantity that is switched off costs no logging at
    // the rate of the pushes.
    if (m_checked[BOX_PULSE_WIDTH1].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget::refresh pulse width1=%d", int(plot[PULSE_WIDTH1]));
    if (m_checked[BOX_PULSE_WIDTH2].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget::refresh pulse width2=%d", int(plot[PULSE_WIDTH2]));
    if (m_checked[BOX_SPARK1].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget ch1 spark pos=%2X", unsigned(valueOf(table, kSparkPos)));
    if (m_checked[BOX_SPARK2].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget ch2 spark pos=%2X", unsigned(valueOf(table, kSparkPos2)));
    if (m_checked[BOX_DWELL_PHASE1].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget ch1 dwell pos=%2X", unsigned(valueOf(table, kDwellPos)));
    if (m_checked[BOX_DWELL_PHASE2].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget ch2 dwell pos=%2X", unsigned(valueOf(table, kDwellPos2)));

    const uint16_t missing = valueOf(table, kMissing);
    const uint16_t missing2 = valueOf(table, kMissing2);
    uint8_t ratio;
    uint8_t ratio2;
    {
        // The table is read before and the log written after this block, which keeps the lock
        // short for the GUI thread.
        const std::lock_guard<std::mutex> guard(m_stateMutex);
        countMissing(missing, m_missingCount);
        countMissing(missing2, m_missingCount2);
        // Only the low byte is kept, as a flag for ratioOf to add up.
        m_missingHistory[m_historyPos] = static_cast<uint8_t>(missing);
        m_missingHistory2[m_historyPos] = static_cast<uint8_t>(missing2);
        // Both histories are rings sharing one position, so a new flag replaces the oldest one.
        if (++m_historyPos == kHistory)
            m_historyPos = 0;
        // The offset of 2 lifts channel 1's line above channel 2's at equal ratios, so neither
        // hides the other. getMissingRatio returns the value with this offset included.
        m_missingRatio = ratio = ratioOf(m_missingHistory, 2);
        m_missingRatio2 = ratio2 = ratioOf(m_missingHistory2, 0);
        for (int quantity = 0; quantity < QUANTITY_COUNT; ++quantity)
            m_current[quantity].add(plot[quantity]);
    }
    if (m_checked[BOX_MISSING1].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget::refresh m_missingRatio=%d", int(ratio));
    if (m_checked[BOX_MISSING2].load())
        Logger::logMessage(0, L"ShowSparkPhaseWidget::refresh m_missingRatio2=%d", int(ratio2));

    const int64_t time = now();
    // Limits the requests, not the data: every set is already in the records. With an interval of
    // 1000 and the last post at 5000, the next request goes out from 6001 on.
    if (time - m_postInterval > m_lastPost)
    {
        UpdateViewerEvent request(0);
        GetEventHandler()->AddPendingEvent(request);
        m_lastPost = time;
    }
}

void ShowSparkPhaseWidget::OnUpdateViewer(UpdateViewerEvent& /*event*/)
{
    wxASSERT_MSG(wxThread::IsMain(), "the spark phase plot changes only on the GUI thread");
    const int64_t time = now();
    // A request that comes too early is dropped without resetting the records, so their values go
    // into the next column.
    if (time < m_nextPaint)
        return;
    m_newData = true;
    m_nextPaint = time + 5;
    Refresh(false);
    // The column runs from 0 to kColumns. Once m_wraps is above 0, OnPaint scrolls and draws at
    // the right end whatever the column.
    if (m_column + 1 > kColumns)
    {
        m_column = 0;
        ++m_wraps;
    }
    else
        ++m_column;
    // refresh fills these records on its thread. Only the count is reset: min and max stay
    // readable for the paint just requested, which runs later.
    const std::lock_guard<std::mutex> guard(m_stateMutex);
    for (MinMax& record : m_current)
        record.count = 0;
}

void ShowSparkPhaseWidget::OnPaint(wxPaintEvent& /*event*/)
{
    wxASSERT_MSG(wxThread::IsMain(), "the spark phase plot paints only on the GUI thread");
    wxBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Has to come first, because drawAxes uses the plot bitmap as its scratch area and leaves it
    // white.
    if (m_firstPaint)
    {
        drawAxes();
        m_firstPaint = false;
    }
    // A paint caused by uncovering the window brings no new data; without this flag it would
    // scroll the chart and add a segment.
    if (m_newData)
    {
        m_newData = false;
        // Drawing works on copies, so the consumer thread waits only for the copying and not for
        // the drawing.
        MinMax current[QUANTITY_COUNT];
        uint16_t missingCount;
        uint16_t missingCount2;
        uint8_t ratio;
        uint8_t ratio2;
        {
            const std::lock_guard<std::mutex> guard(m_stateMutex);
            std::copy(std::begin(m_current), std::end(m_current), std::begin(current));
            missingCount = m_missingCount;
            missingCount2 = m_missingCount2;
            ratio = m_missingRatio;
            ratio2 = m_missingRatio2;
        }
        int h = m_column;
        if (m_wraps != 0)
        {
            // Everything from x = 35 on moves 5 pixels left, the width of one column, and the
            // newest segment goes to the last column. The sub-bitmap is a separate copy, so source
            // and target do not overlap.
            const wxBitmap shifted = m_plotBitmap.GetSubBitmap(wxRect(35, 0, kPlotSize - 35, kPlotSize));
            // A bitmap can be selected into one memory DC at a time; this one ends with the block,
            // before plot takes the bitmap.
            wxMemoryDC shift(m_plotBitmap);
            shift.DrawBitmap(shifted, 30, 0);
            h = kColumns;
        }
        wxMemoryDC plot(m_plotBitmap);
        // Each column is 5 pixels wide: h = 1 spans x 30 to 35, starting at the vertical axis.
        const int x1 = 5 * h + 25;
        const int x2 = 5 * h + 30;
        // Values are heights above kBaseLine. The line runs from the previous column's value on
        // the left to the current one on the right.
        auto segment = [&](unsigned char red, unsigned char green, unsigned char blue, int from, int to) {
            plot.SetPen(wxPen(wxColour(red, green, blue), 1, wxPENSTYLE_SOLID));
            plot.DrawLine(x1, kBaseLine - from, x2, kBaseLine - to);
        };
        // Draws two lines per quantity, the lowest and the highest value of the interval, each in
        // its own colour.
        auto spread = [&](Quantity quantity, const unsigned char (&minColour)[3], const unsigned char (&maxColour)[3]) {
            segment(minColour[0], minColour[1], minColour[2], m_previous[quantity].min, current[quantity].min);
            segment(maxColour[0], maxColour[1], maxColour[2], m_previous[quantity].max, current[quantity].max);
        };
        if (m_checked[BOX_DWELL1].load())
            spread(DWELL1, {31, 191, 30}, {40, 131, 30});
        if (m_checked[BOX_SPARK1].load())
            spread(PHASE1, {17, 145, 194}, {0, 0, 194});
        if (m_checked[BOX_DWELL_PHASE1].load())
            spread(DWELL_PHASE1, {6, 255, 194}, {12, 207, 194});
        if (m_checked[BOX_RPM].load())
            spread(RPM, {238, 109, 148}, {213, 32, 82});
        if (m_checked[BOX_MISSING1].load())
        {
            // The count is scaled down by 16, so 800 is drawn at height 50; the black line is the
            // ratio, unscaled.
            segment(166, 147, 45, m_previousMissingCount / 16, missingCount / 16);
            segment(0, 0, 0, m_previousMissingRatio, ratio);
        }
        if (m_checked[BOX_PULSE_WIDTH1].load())
            spread(PULSE_WIDTH1, {255, 201, 56}, {119, 119, 119});
        if (m_checked[BOX_DWELL2].load())
            spread(DWELL2, {162, 255, 30}, {91, 255, 30});
        if (m_checked[BOX_SPARK2].load())
            spread(PHASE2, {182, 255, 194}, {92, 207, 194});
        if (m_checked[BOX_DWELL_PHASE2].load())
            spread(DWELL_PHASE2, {6, 255, 194}, {12, 207, 194});
        if (m_checked[BOX_MISSING2].load())
        {
            segment(255, 201, 56, m_previousMissingCount2 / 16, missingCount2 / 16);
            segment(119, 119, 119, m_previousMissingRatio2, ratio2);
        }
        if (m_checked[BOX_PULSE_WIDTH2].load())
            spread(PULSE_WIDTH2, {255, 201, 56}, {119, 119, 119});
        // The bitmap has to leave the memory DC before it can be drawn onto another DC.
        plot.SelectObject(wxNullBitmap);
        dc.DrawBitmap(m_plotBitmap, 0, 0);

        // The next segment starts from these values, which keeps the curves connected. They change
        // only when a column was drawn.
        std::copy(std::begin(current), std::end(current), std::begin(m_previous));
        m_previousMissingCount = missingCount;
        m_previousMissingCount2 = missingCount2;
        m_previousMissingRatio = ratio;
        m_previousMissingRatio2 = ratio2;
    }
    else
        dc.DrawBitmap(m_plotBitmap, 0, 0);
    // Drawn last and with transparency, so the curves never cover the axes and labels.
    dc.DrawBitmap(wxBitmap(m_axesImage), 0, 0, true);
}

// Draws axes and labels into the plot bitmap, turns that into an image with a transparent
// background and clears the bitmap again. It wipes any curves, so it belongs before the first of
// them.
void ShowSparkPhaseWidget::drawAxes()
{
    wxMemoryDC dc(m_plotBitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.DrawLine(30, 0, 30, 770);
    dc.DrawLine(0, kBaseLine, 800, kBaseLine);
    dc.DrawLine(30, 0, 35, 10);
    dc.DrawLine(30, 0, 25, 10);
    dc.DrawLine(800, kBaseLine, 790, 745);
    dc.DrawLine(800, kBaseLine, 790, 735);

    dc.SetFont(*wxSMALL_FONT);
    for (int i = 0; i <= 5; ++i)
    {
        // Labels fall by 100 for every 100 pixels down, one pixel per unit: 600 at y = 140, 100 at
        // y = 640.
        const int y = 140 + 100 * i;
        dc.DrawText(wxString::Format("%d", 600 - 100 * i), 0, y);
        dc.DrawLine(20, y, 40, y);
    }
    dc.DrawText("720", 0, 20);
    dc.DrawLine(20, 20, 40, 20);
    dc.DrawText("10000", 35, 640);

    dc.DrawRotatedText("SparkPhase( degree )", 20, 120, 90);
    dc.DrawRotatedText("RPM", 30, 120, 90);
    dc.DrawText("time", 750, 740);

    dc.SetTextForeground(wxTheColourDatabase->Find("blue"));
    dc.DrawText("max", 0, 740);
    dc.SetTextForeground(wxTheColourDatabase->Find("Black"));
    dc.DrawText("max", 35, 740);
    dc.SetTextForeground(wxColour(128, 128, 128));
    dc.DrawText("missing", 70, 740);
    dc.SetPen(wxPen(*wxRED, 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(wxTheColourDatabase->Find("red"));
    dc.DrawText("min", 0, 750);
    dc.SetTextForeground(wxTheColourDatabase->Find("green"));
    dc.DrawText("min", 35, 750);
    // Released here because the image conversion and the second memory DC below need the bitmap
    // free.
    dc.SelectObject(wxNullBitmap);

    m_axesImage = m_plotBitmap.ConvertToImage();
    // InitAlpha may be called only on an image that has no alpha channel yet.
    if (!m_axesImage.HasAlpha())
        m_axesImage.InitAlpha();
    unsigned char* rgb = m_axesImage.GetData();
    unsigned char* alpha = m_axesImage.GetAlpha();
    const int pixels = m_axesImage.GetWidth() * m_axesImage.GetHeight();
    for (int i = 0; i < pixels; ++i)
    {
        // Only pure white becomes transparent; the greyish edge pixels of smoothed text stay
        // opaque.
        const bool white = rgb[3 * i] == 255 && rgb[3 * i + 1] == 255 && rgb[3 * i + 2] == 255;
        alpha[i] = white ? 0 : 255;
    }

    // Axes left in this bitmap would scroll away with the curves.
    wxMemoryDC clear(m_plotBitmap);
    clear.SetBackground(*wxWHITE_BRUSH);
    clear.Clear();
}
