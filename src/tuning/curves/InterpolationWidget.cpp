/*
 * Shows a line through two editable points, with a cursor at the live x reading. The constructor
 * creates graph and fields, draws the points and only then registers for live data. Edits reach
 * the graph through updateGraph(), which reads the field texts. Live values take the way from
 * refresh() over a queued event to OnUpdateViewer(), which looks up the cursor's height on the
 * line.
 */
#include "tuning/curves/InterpolationWidget.h"

#include "foundation/common/LiveValue.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/InterpolationWidgetTextCtrl.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "formats/description/InterpolationWidgetDescriptor.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(InterpolationWidget, wxPanel);

namespace
{
// These numbers are also the indices into m_fields and the order of the labels in
// createControls(), so they must stay 0 to 3.
enum FieldId
{
    FIELD_X0 = 0,
    FIELD_X1 = 1,
    FIELD_Y0 = 2,
    FIELD_Y1 = 3
};

wxString unitsText(const wxString& units)
{
    // No unit gives an empty text instead of a bare "[]".
    return units.empty() ? wxString() : "[" + units + "]";
}
}

InterpolationWidget::InterpolationWidget() : StaticViewersController(nullptr, wxString()) {}

InterpolationWidget::InterpolationWidget(wxWindow* parent, const InterpolationWidgetDescriptor* descriptor,
                                         STDataMgrBase* dataMgr, RTDataMgrBase* rtDataMgr, SymbolMgr* symbols)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      StaticViewersController(nullptr, wxString()),
      m_descriptor(descriptor),
      m_rtDataMgr(rtDataMgr)
{
    // Comes before createControls(), which hands getDataMgr() to each field.
    setDataMgr(dataMgr);
    if (m_descriptor)
        m_realtimeName = m_descriptor->realtime;
    Bind(wxEVT_UPDATE_VIEWER, &InterpolationWidget::OnUpdateViewer, this);
    createControls(symbols);
    // Fields that never update (numbers, invalid entries) still give their points.
    updateGraph();
    // Live data needs the graph, a symbol name and a manager; without any one of them the widget
    // only edits.
    if (m_graph && !m_realtimeName.empty() && m_rtDataMgr)
    {
        m_graph->m_showCursor = true;
        m_graph->m_cursorX = m_graph->m_xMin;
        // Uses the points, so updateGraph() has to have run.
        m_graph->m_cursorY = m_graph->interpolate(m_graph->m_xMin);
        m_rtDataMgr->registerViewer(this);
        // Doubles as the mark that registration took place: the destructor tests it before
        // unregistering.
        m_manager = m_rtDataMgr;
        registerSymbols();
        m_rtDataMgr->setViewersChanged();
    }
    // Runs after the fields exist, so that the refresh can include them.
    if (dataMgr)
        dataMgr->refreshViewers();
}

// Leaves the live manager before the graph goes, and only if the constructor registered.
InterpolationWidget::~InterpolationWidget()
{
    if (m_rtDataMgr && m_manager == m_rtDataMgr)
    {
        m_rtDataMgr->unregisterViewer(this);
        unregisterSymbols();
        m_rtDataMgr->setViewersChanged();
    }
    delete m_graph;
    m_graph = nullptr;
}

// Without a description it creates nothing, so m_graph stays null; the other methods test for
// that.
void InterpolationWidget::createControls(SymbolMgr* symbols)
{
    if (!m_descriptor)
        return;
    const InterpolationWidgetDescriptor& desc = *m_descriptor;

    m_graph = new AggGraphControl(this);
    m_graph->SetInitialSize(wxSize(400, 400));
    // An axis the description leaves out keeps the graph's own range and labels.
    if (desc.xAxisMax > desc.xAxisMin)
    {
        m_graph->m_xMin = desc.xAxisMin;
        m_graph->m_xMax = desc.xAxisMax;
    }
    // An axis needs a label at each end, so a count below 2 is taken as not given.
    if (desc.xAxisGridLines >= 2)
        m_graph->m_xLabelCount = desc.xAxisGridLines;
    if (desc.yAxisMax > desc.yAxisMin)
    {
        m_graph->m_yMin = desc.yAxisMin;
        m_graph->m_yMax = desc.yAxisMax;
    }
    if (desc.yAxisGridLines >= 2)
        m_graph->m_yLabelCount = desc.yAxisGridLines;

    auto* xTitle = new wxStaticText(this, wxID_ANY, desc.xAxisLabel);
    wxFont bold = xTitle->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    xTitle->SetFont(bold);
    auto* xUnits = new wxStaticText(this, wxID_ANY, unitsText(desc.xAxisUnit));
    auto* yTitle = new wxStaticText(this, wxID_ANY, desc.yAxisLabel);
    yTitle->SetFont(bold);
    auto* yUnits = new wxStaticText(this, wxID_ANY, unitsText(desc.yAxisUnit));

    // This order is also the keyboard's order between the fields.
    const struct
    {
        int id;
        const InterpolationPoint* entry;
    } order[] = {{FIELD_Y1, &desc.y1}, {FIELD_Y0, &desc.y0}, {FIELD_X0, &desc.x0}, {FIELD_X1, &desc.x1}};
    for (const auto& field : order)
    {
        // Created in keyboard order but stored by id: y1 is made first and still lands at index 3.
        m_fields[field.id] = new InterpolationWidgetTextCtrl(this, field.id, *field.entry, getDataMgr(), symbols);
        m_fields[field.id]->SetInitialSize(wxSize(60, -1));
    }

    wxStaticText* labels[4] = {};
    // Listed in the order of the ids, so labels[i] belongs to m_fields[i].
    const InterpolationPoint* entries[4] = {&desc.x0, &desc.x1, &desc.y0, &desc.y1};
    for (int i = 0; i < 4; ++i)
    {
        labels[i] = new wxStaticText(this, wxID_ANY, entries[i]->label);
        labels[i]->SetFont(bold);
    }

    // wx refuses expand together with an alignment in a grid: the labels are centred only.
    auto* grid = new wxFlexGridSizer(3, 4, 1, 1);
    // The grid fills row by row with four columns, so the order of these calls is the layout:
    // headings and units, then x0 beside y0, then x1 beside y1.
    grid->Add(xTitle, 0, wxEXPAND | wxLEFT, 5);
    grid->Add(xUnits, 0, wxEXPAND, 0);
    grid->Add(yTitle, 0, wxEXPAND | wxLEFT, 5);
    grid->Add(yUnits, 0, wxEXPAND, 0);
    grid->Add(labels[0], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    grid->Add(m_fields[FIELD_X0], 0, wxEXPAND, 0);
    grid->Add(labels[2], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    grid->Add(m_fields[FIELD_Y0], 0, wxEXPAND, 0);
    grid->Add(labels[1], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    grid->Add(m_fields[FIELD_X1], 0, wxEXPAND, 0);
    grid->Add(labels[3], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    grid->Add(m_fields[FIELD_Y1], 0, wxEXPAND, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_graph, 1, wxEXPAND, 0);
    sizer->Add(grid, 0, wxTOP | wxBOTTOM, 5);
    SetSizer(sizer);
}

InterpolationWidgetTextCtrl* InterpolationWidget::getField(int id) const
{
    // An id outside 0 to 3 gives null instead of reading past the array.
    return id >= 0 && id < 4 ? m_fields[id] : nullptr;
}

// Rebuilds the graph from the present texts with at most two points.
void InterpolationWidget::updateGraph()
{
    if (!m_descriptor || !m_graph)
        return;
    m_graph->m_points.clear();
    std::vector<AggGraphControl::Point> points;
    const auto take = [&](int xId, int yId) {
        double x = 0.0;
        double y = 0.0;
        // A point counts only when both its fields exist and hold numbers; a half-filled pair is
        // dropped, not drawn at 0.
        if (m_fields[xId] && m_fields[yId] && STArrayViewerTextCtrl::parseNumber(m_fields[xId]->GetValue(), x) &&
            STArrayViewerTextCtrl::parseNumber(m_fields[yId]->GetValue(), y))
            points.emplace_back(x, y);
    };
    take(FIELD_X0, FIELD_Y0);
    take(FIELD_X1, FIELD_Y1);
    // The graph draws and interpolates in increasing x.
    std::stable_sort(points.begin(), points.end(),
                     [](const AggGraphControl::Point& a, const AggGraphControl::Point& b) { return a.first < b.first; });
    // With x0 = 80 and x1 = 20 the sort puts the second pair first. The fields keep their texts;
    // only the drawing order changes.
    for (const AggGraphControl::Point& point : points)
        m_graph->addPoint(point.first, point.second);
    m_graph->Refresh(true);
}

// Posts the reading unchanged, without limiting it to the axis. A missing reading posts nothing,
// so the cursor stays where it is.
void InterpolationWidget::refresh(DoubleHash* values)
{
    if (!values || m_realtimeName.empty())
        return;
    double reading = LiveValue::kNone;
    if (!LiveReading::read(values, m_realtimeName, reading))
        return;
    // The graph changes on the GUI thread only.
    auto* event = new UpdateViewerEvent(0);
    event->getValues()["data"] = reading;
    QueueEvent(event);
}

void InterpolationWidget::withdrawValues()
{
    if (m_realtimeName.empty())
        return;
    // Queued behind any value posted before, so none of them shows afterwards.
    auto* event = new UpdateViewerEvent(0);
    event->getValues()["data"] = LiveValue::kNone;
    QueueEvent(event);
}

void InterpolationWidget::OnUpdateViewer(UpdateViewerEvent& event)
{
    const auto at = event.getValues().find("data");
    double x = 0.0;
    // Convert() fills x only on success, so an event without a number ends here and changes
    // nothing.
    if (!m_graph || at == event.getValues().end() || at->second.IsNull() || !at->second.Convert(&x))
        return;
    // Without a live value no cursor stands where the last one left it.
    m_graph->m_showCursor = x > LiveValue::kNone;
    if (!m_graph->m_showCursor)
    {
        m_graph->Refresh(true);
        return;
    }
    // The cursor sits on the line: x is the reading and y follows from the two points.
    m_graph->m_cursorX = x;
    m_graph->m_cursorY = m_graph->interpolate(x);
    m_graph->Refresh(true);
}

void InterpolationWidget::registerSymbols()
{
    // The flag keeps requests and releases paired, however often the two methods are called.
    if (m_symbolsRegistered || m_realtimeName.empty() || !m_rtDataMgr)
        return;
    m_rtDataMgr->requestSymbol(m_realtimeName);
    m_symbolsRegistered = true;
}

void InterpolationWidget::unregisterSymbols()
{
    if (!m_symbolsRegistered || !m_rtDataMgr)
        return;
    m_rtDataMgr->releaseSymbol(m_realtimeName);
    m_symbolsRegistered = false;
}
