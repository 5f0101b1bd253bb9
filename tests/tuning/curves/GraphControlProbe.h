/*
 * Shows a curve graph of a fixed 400 x 400 pixels and records the general events that reach its
 * parent and the repaints it asks for. A test sets the points, paints once so that the scales
 * match them, turns curve values into mouse positions and then looks at the recorded events or
 * counters.
 */
#pragma once

#include "tuning/curves/AggGraphControl.h"
#include "foundation/events/GeneralEvent.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <cmath>
#include <vector>

// The graph control counting the repaints it asks for, in a frame that records what it posts.
namespace GraphControlProbe
{
class CountingGraph : public AggGraphControl
{
public:
    using AggGraphControl::AggGraphControl;
    void Refresh(bool erase = true, const wxRect* rect = nullptr) override
    {
        // The conditional yields one of the two counters itself, so the increment lands on the
        // chosen one. The base call must follow, or nothing would be painted.
        ++(erase ? erasingRefreshes : plainRefreshes);
        AggGraphControl::Refresh(erase, rect);
    }
    int erasingRefreshes = 0;
    int plainRefreshes = 0;
};

// An event without coordinates leaves hasPoint false and px and py at 0; one without an index
// leaves idx at -1.
struct Posted
{
    wxString name;
    bool hasPoint;
    double px;
    double py;
    long idx;
};

class GraphFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, frameTitle(), wxPoint(30, 30), wxSize(460, 460));
        // A plain panel between: the frame would stretch its only child over the whole client.
        host = new wxPanel(frame);
        graph = new CountingGraph(host);
        graph->SetSize(0, 0, 400, 400);
        host->Bind(wxEVT_GENERAL, [this](GeneralEvent& e) {
            Posted p{e.getText(), false, 0, 0, -1};
            wxVariantHash& v = e.getValues();
            // Looked up with find() first, because the subscript would add an empty entry to the
            // event's own values.
            if (v.find("px") != v.end() && v.find("py") != v.end())
            {
                p.hasPoint = true;
                p.px = v["px"].GetDouble();
                p.py = v["py"].GetDouble();
            }
            if (v.find("idx") != v.end())
                p.idx = v["idx"].GetLong();
            posted.push_back(p);
        });
        frame->Show();
        EventPump::forMs(100);
    }
    void TearDown() override
    {
        frame->Destroy();
        EventPump::forMs(20);
    }
    virtual wxString frameTitle() const { return "graph control"; }

    void setPoints(const std::vector<AggGraphControl::Point>& points)
    {
        graph->m_points.clear();
        for (const auto& p : points)
            graph->addPoint(p.first, p.second);
    }
    // Layout and bitmaps as the next paint makes them.
    void paintNow()
    {
        // This repaint is counted too, as an erasing one, so a test of the counters has to take
        // its starting numbers after this call.
        graph->Refresh();
        graph->Update();
        EventPump::forMs(30);
    }
    wxPoint pixelOf(double x, double y) const
    {
        // Rounded to whole pixels, so converting back can miss the value by up to half a pixel.
        return wxPoint(int(std::round(graph->toPixelX(x))), int(std::round(graph->toPixelY(y))));
    }
    std::vector<Posted> named(const wxString& name) const
    {
        std::vector<Posted> out;
        for (const Posted& p : posted)
            if (p.name == name)
                out.push_back(p);
        return out;
    }

    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
    CountingGraph* graph = nullptr;
    std::vector<Posted> posted;
};
} // namespace GraphControlProbe
