#pragma once

#include "staticdata/STDataViewerBase.h"
#include "widgets/QuorWidgetBase.h"

// The grid of expression values over the configuration image (gauge type 10).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class QuorExpressionGridWidget : public QuorWidgetBase, public STDataViewerBase
{
public:
    QuorExpressionGridWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                             GaugeDescManager* descManager, GaugeProperties& properties);
    // The configuration manager must not keep a destroyed viewer.
    ~QuorExpressionGridWidget() override { detachFromDataMgr(); }

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    int getUpdateCount() const { return m_updates; }

private:
    int m_updates = 0;
};
