/*
 * Turns a stream of samples into a picture with one coloured pixel per histogram cell, kept in a
 * bitmap from paint to paint. A sample goes from refresh, as an event posted to the window, to
 * OnUpdateViewer, which queues its pixel and asks for a repaint. OnPaint composes the kept picture
 * and the new pixels in a buffer, stores the plot part as the new kept picture, adds the magnifier
 * and copies the buffer to the screen. Picture and magnifier state belong to the GUI thread;
 * refresh touches neither.
 */
#include "tuning/sparktest/Quor2DHistogramWidget.h"

#include "foundation/common/Logger.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include <algorithm>
#include <cmath>

namespace
{
const wxString kPhase("phase");
const wxString kAmplitude("ampl");

// Truncated toward zero, then the low 16 bits; what no 64-bit integer holds counts as 0.
uint16_t sixteenBitsOf(const wxVariantHash& values, const wxString& name)
{
    const wxVariantHash::const_iterator found = values.find(name);
    // A missing or null entry counts as 0, so an event without values marks cell (0, 0).
    if (found == values.end() || found->second.IsNull())
        return 0;
    const double value = found->second.GetDouble();
    // Negated so that NaN, for which the comparison is false, also leaves here; casting it or a
    // value beyond 64 bits would be undefined.
    if (!(std::fabs(value) < 9.0e18))
        return 0;
    // The detour over the signed type keeps the bits of a negative value: -1 becomes 65535, 65537
    // becomes 1.
    return static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}
}

Quor2DHistogramWidget::Quor2DHistogramWidget(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style, wxDefaultValidator, wxControlNameStr),
      m_canvas(kCanvasWidth, kCanvasHeight)
{
    // OnPaint covers the whole client area itself, so the system must not erase it first, which
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    SetSize(size);
    Bind(wxEVT_PAINT, &Quor2DHistogramWidget::OnPaint, this);
    Bind(wxEVT_MIDDLE_DOWN, &Quor2DHistogramWidget::OnMiddleDown, this);
    Bind(wxEVT_RIGHT_DOWN, &Quor2DHistogramWidget::OnRightDown, this);
    Bind(wxEVT_MOUSEWHEEL, &Quor2DHistogramWidget::OnMouseWheel, this);
    Bind(wxEVT_MOTION, &Quor2DHistogramWidget::makeZoomFrame, this);
    Bind(wxEVT_UPDATE_VIEWER, &Quor2DHistogramWidget::OnUpdateViewer, this);
    Refresh(false);
}

Quor2DHistogramWidget::~Quor2DHistogramWidget()
{
    // Waits for a push under way: the consumer thread never calls a viewer being destroyed.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void Quor2DHistogramWidget::refresh(DoubleHash* table)
{
    const double phase = LiveReading::valueOrAdded(table, kPhase);
    const double amplitude = LiveReading::valueOrAdded(table, kAmplitude);
    // A sample of a lost input is no spark: its mark would land on the last column.
    if (!LiveValue::isLive(phase) || !LiveValue::isLive(amplitude))
        return;
    UpdateViewerEvent update(0);
    wxVariantHash& values = update.getValues();
    values[kPhase] = phase;
    values[kAmplitude] = amplitude;
    GetEventHandler()->AddPendingEvent(update);
}

void Quor2DHistogramWidget::setHistogram(const Histogram* histogram)
{
    // The counts are read only in later paints and updates, so the histogram must outlive its
    // attachment. Assigning the inherited pointer directly would not ask for the full draw.
    m_histogram = histogram;
    m_drawAll = true;
    Refresh(false);
}

// Scales the count to 0..767 and walks three bands of 256: pale yellow to yellow, yellow to red,
// red to black. The count should not exceed the largest, or the scale leaves that range.
wxColour Quor2DHistogramWidget::countColour(uint16_t count, uint16_t largest)
{
    if (count == 0)
        return wxColour(255, 255, 255);
    // The histogram's largest count is never below 1; a caller's 0 must not divide.
    const uint32_t divisor = largest == 0 ? 1u : largest;
    // 50 of at most 100 gives 50 * 767 / 100 = 383, hence the colour (255, 128, 0); 100 of 100
    // gives 767, which is black.
    const uint16_t g = static_cast<uint16_t>(uint32_t(count) * 767u / divisor);
    // Without this floor a rare cell would look empty: 1 of 1000 scales to 0, which the next band
    // would turn into pure white.
    if (g <= 55)
        return wxColour(255, 255, 200);
    if (g <= 255)
        return wxColour(255, 255, static_cast<unsigned char>(255 - g));
    if (g <= 511)
        return wxColour(255, static_cast<unsigned char>(511 - g), 0);
    return wxColour(static_cast<unsigned char>(255 - g % 256), 0, 0);
}

void Quor2DHistogramWidget::OnUpdateViewer(UpdateViewerEvent& event)
{
    wxASSERT_MSG(wxThread::IsMain(), "the histogram view changes only on the GUI thread");
    const wxVariantHash& values = event.getValues();
    uint16_t phase = sixteenBitsOf(values, kPhase);
    const uint16_t row = sixteenBitsOf(values, kAmplitude);
    if (row > Histogram::kRows - 1 || m_histogram == nullptr)
        return;
    phase = std::min<uint16_t>(phase, Histogram::kColumns - 1);
    // The event carries no count. The colour reflects the histogram at handling time, so two
    // queued samples of one cell may get the same colour.
    const uint16_t count = m_histogram->count(row, phase);
    const uint16_t largest = m_histogram->maxCount();
    m_pointX = phase + kOriginX;
    // Window y grows downwards, so the row is subtracted: row 10, phase 100 lands at x 135, y 255.
    m_pointY = kOriginY - row;
    m_pointColour = countColour(count, largest);
    m_hasPoint = true;
    // A view that is not painted (hidden) would gather them without end: past a whole
    // histogram's worth the next paint draws every cell instead.
    if (m_pending.size() < size_t(Histogram::kRows) * Histogram::kColumns)
        m_pending.push_back({m_pointX, m_pointY, m_pointColour});
    else
    {
        m_pending.clear();
        m_drawAll = true;
    }
    Refresh(false);
}

void Quor2DHistogramWidget::OnPaint(wxPaintEvent& /*event*/)
{
    wxASSERT_MSG(wxThread::IsMain(), "the histogram view paints only on the GUI thread");
    wxPaintDC screen(this);
    const wxSize client = GetClientSize();
    const wxSize area(std::max(client.x, kCanvasWidth), std::max(client.y, kCanvasHeight));
    // A new bitmap loses its contents, which does no harm because each paint rebuilds the buffer
    // from the canvas.
    if (!m_buffer.IsOk() || m_buffer.GetSize() != area)
        m_buffer.Create(area);
    wxMemoryDC dc(m_buffer);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Has to precede the copying of the canvas below, and to happen once: PaintBackGround clears
    // the canvas and would wipe the cells kept in it.
    if (m_axesDirty)
    {
        Logger::logMessage(0, L"Quor2DHistogramWidget::OnPaint bsgem");
        PaintBackGround();
        m_axesDirty = false;
    }

    if (m_drawAll)
    {
        wxImage picture = m_canvas.ConvertToImage();
        if (m_histogram != nullptr)
        {
            // Pixels are set in the image: a pen per cell costs seconds for a full histogram.
            const uint16_t largest = m_histogram->maxCount();
            unsigned char* rgb = picture.GetData();
            wxColour last;
            for (int row = 0; row < Histogram::kRows; ++row)
                for (int phase = 0; phase < Histogram::kColumns; ++phase)
                {
                    const uint16_t count = m_histogram->count(row, phase);
                    // Skipping empty cells leaves the grid and axes under them visible; their
                    // white would cover both.
                    if (count == 0)
                        continue;
                    last = countColour(count, largest);
                    // Three bytes per pixel, canvas rows from the top: cell (0, 0) is pixel (35,
                    // 265), at byte 3 * (265 * 800 + 35) = 636105.
                    unsigned char* pixel = rgb + 3 * ((kOriginY - row) * kCanvasWidth + kOriginX + phase);
                    pixel[0] = last.Red();
                    pixel[1] = last.Green();
                    pixel[2] = last.Blue();
                }
            // The magnifier's frame takes the pen of the last cell drawn.
            if (last.IsOk())
                dc.SetPen(wxPen(last, 1, wxPENSTYLE_SOLID));
        }
        dc.DrawBitmap(wxBitmap(picture), 0, 0);
        m_drawAll = false;
        m_pending.clear();
    }
    else
    {
        dc.DrawBitmap(m_canvas, 0, 0);
        for (const Point& point : m_pending)
        {
            dc.SetPen(wxPen(point.colour, 1, wxPENSTYLE_SOLID));
            dc.DrawPoint(point.x, point.y);
        }
        // The copy back into the canvas below preserves these points, so later paints need not
        // draw them again.
        m_pending.clear();
        // Also runs when nothing was queued, and leaves the newest point's colour as the pen for
        // the magnifier's frame.
        if (m_hasPoint)
        {
            dc.SetPen(wxPen(m_pointColour, 1, wxPENSTYLE_SOLID));
            dc.DrawPoint(m_pointX, m_pointY);
        }
    }

    {
        // The block ends this DC's hold on the canvas before drawMagnifier cuts a piece out of the
        // same bitmap.
        wxMemoryDC kept(m_canvas);
        kept.SetBackground(*wxWHITE_BRUSH);
        kept.Clear();
        kept.Blit(0, 0, kCanvasWidth, kCanvasHeight, &dc, 0, 0);
    }

    // Drawn into the buffer only: the kept picture never holds the magnifier.
    if (m_zoomState == 1)
        drawMagnifier(dc);
    screen.Blit(0, 0, client.x, client.y, &dc, 0, 0);
}

void Quor2DHistogramWidget::drawMagnifier(wxDC& dc)
{
    Logger::logMessage(0, L"Quor2DHistogramWidget::OnPaint state = 1");
    const wxRect region(m_zoomX - m_zoomHalfWidth, m_zoomY - m_zoomHalfHeight, 2 * m_zoomHalfWidth,
                        2 * m_zoomHalfHeight);
    // The region is 50 pixels wide; factor 4 shows it 100 wide and factor 8 shows it 200 wide, so
    // each axis grows by half the factor.
    const int width = m_zoomFactor * m_zoomHalfWidth;
    const int height = m_zoomFactor * m_zoomHalfHeight;
    const int left = m_zoomX - width / 2;
    const int top = m_zoomY - height / 2;
    dc.DrawRectangle(left - 2, top - 2, width + 4, height + 4);
    // GetSubBitmap needs a region wholly inside the bitmap. With the mouse at x = 20 the region
    // would start at -5, so only the frame and texts are drawn.
    if (wxRect(0, 0, kCanvasWidth, kCanvasHeight).Contains(region))
    {
        const wxImage enlarged =
            m_canvas.GetSubBitmap(region).ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_NORMAL);
        dc.DrawBitmap(wxBitmap(enlarged), left, top);
    }
    wxString label;
    int offset;
    if (m_zoomFactor == 4)
    {
        dc.SetFont(*wxSMALL_FONT);
        label = "4XZOOM";
        offset = 15;
    }
    else
    {
        label = "8XZOOM";
        offset = 20;
    }
    // Undoes the plot offset: x = 135 reads as phase 100, and a position left of the axis reads
    // negative.
    dc.DrawText(wxString::Format("Sparkphase =%d", m_zoomX - kOriginX), left - 2, top - 2);
    dc.DrawText(label, left - offset, top - offset);
}

// The literal coordinates follow kOriginX and kOriginY and must change with them: phase 720 is x =
// 35 + 720 = 755, and the horizontal axis at y = 266 runs just below row 0.
void Quor2DHistogramWidget::PaintBackGround()
{
    Logger::logMessage(0, L">>>> Quor2DHistogramWidget::PaintBackGround()1");
    wxMemoryDC dc(m_canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Logger::logMessage(0, L">>>> Quor2DHistogramWidget::PaintBackGround()2");

    dc.SetFont(*wxSMALL_FONT);
    dc.DrawText("720", 745, 270);
    dc.DrawText("65536", 0, 0);
    dc.DrawText("32768", 0, 10);
    dc.DrawText("0", 25, 270);
    Logger::logMessage(0, L">>>> Quor2DHistogramWidget::PaintBackGround()3");

    paintGrid(dc, 10);
    // Each label starts 10 pixels left of its column to sit roughly centred: "100" starts at 125
    // for the column at 135.
    for (int i = 0; i <= 6; ++i)
        dc.DrawText(wxString::Format("%d", 100 * i), 25 + 100 * i, 270);
    Logger::logMessage(0, L">>>> Quor2DHistogramWidget::PaintBackGround()4");

    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(35, 0, 35, 295);
    dc.DrawLine(0, 266, 764, 266);
    dc.DrawLine(30, 9, 40, 9);
    dc.DrawLine(755, 260, 755, 270);
    Logger::logMessage(0, L">>>> Quor2DHistogramWidget::PaintBackGround()5");

    for (int x = 45; x <= 755; x += 10)
        dc.DrawLine(x, 266, x, 270);
    Logger::logMessage(0, L">>>> Quor2DHistogramWidget::PaintBackGround() END");
}

void Quor2DHistogramWidget::paintGrid(wxDC& dc, int spacing)
{
    dc.SetPen(wxPen(wxColour(240, 240, 240), 1, wxPENSTYLE_SOLID));
    // The first line stands 10 from the axis whatever the spacing; later ones follow from there.
    for (int x = 45; x <= 755; x += spacing)
        dc.DrawLine(x, 9, x, 270);
    for (int y = 255; y >= 15; y -= spacing)
        dc.DrawLine(35, y, 755, y);
}

void Quor2DHistogramWidget::OnMiddleDown(wxMouseEvent& event)
{
    m_zoomState = m_zoomState == 0 ? 1 : 0;
    m_zoomX = event.GetX();
    m_zoomY = event.GetY();
    Refresh(false);
}

void Quor2DHistogramWidget::OnRightDown(wxMouseEvent& /*event*/)
{
    // wxWidgets destroys the frame when it is closed or its parent goes, so no pointer is kept.
    auto* frame = new wxFrame(this, wxID_ANY, "new widget test", wxPoint(400, 400), wxSize(320, 120));
    frame->Show();
}

void Quor2DHistogramWidget::OnMouseWheel(wxMouseEvent& /*event*/)
{
    if (m_zoomState != 1)
        return;
    // Alternates between 4 and 8, whichever way the wheel turns.
    m_zoomFactor = m_zoomFactor == 4 ? 8 : m_zoomFactor / 2;
    Refresh(false);
}

void Quor2DHistogramWidget::makeZoomFrame(wxMouseEvent& event)
{
    // Passes the motion on to other handlers, also while the magnifier is off.
    event.Skip();
    if (m_zoomState != 1)
        return;
    Logger::logMessage(0, L"Quor2DHistogramWidget::makeZoomFrame");
    m_zoomX = event.GetX();
    m_zoomY = event.GetY();
    Refresh(false);
}
