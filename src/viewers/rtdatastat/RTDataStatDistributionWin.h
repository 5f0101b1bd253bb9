#pragma once

#include "foundation/common/DoubleObjArray.h"
#include "toolkit/drawing/ColourArray.h"
#include "foundation/geometry/RealPointArray.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

#include <cstdint>
#include <memory>

class StatChart;

// A statistics cell's values as a 15-bin histogram with labelled curves over it, on one
// horizontal range. Hidden by its close box, never destroyed by it; the whole picture is
// drawn anew on every paint.
class RTDataStatDistributionWin : public wxFrame
{
public:
    RTDataStatDistributionWin(wxWindow* parent, const wxPoint& position, const wxSize& size);
    ~RTDataStatDistributionWin() override;

    // Copies are kept; the next redraw shows them.
    void addSeries(const RealPointArray& points, const wxString& label, const wxColour& colour);
    void clearSeries();
    void setValues(double min, double max, const DoubleObjArray& values);
    void redraw();
    // "No data" until the next addSeries or setValues; what is stored stays.
    void setNoData();
    // Rounds up to 0.1, 0.3, 0.5, 0.75 or 1; the picture keeps its vertical range of 0 to 1.
    void setScale(double value);

    bool hasData() const { return m_hasData; }
    size_t seriesCount() const { return m_series.GetCount(); }
    double scale() const { return m_scale; }
    const StatChart& chart() const { return *m_chart; }
    const RealPointArray& series(size_t i) const { return m_series[i]; }
    const wxString& seriesLabel(size_t i) const { return m_labels[i]; }
    const wxColour& seriesColour(size_t i) const { return m_colours[i]; }
    const DoubleObjArray& values() const { return m_values; }

    double m_xMin = 0;
    double m_xMax = 0;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_hasData = false;
    ColourArray m_colours;
    RealPointArrayArray m_series;
    wxArrayString m_labels;
    double m_scale = 1.0;
    double m_cellMin = 0;
    double m_cellMax = 0;
    DoubleObjArray m_values;
    uint32_t m_valueCount = 0;
    std::unique_ptr<StatChart> m_chart;
};
