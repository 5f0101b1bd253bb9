#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/panel.h>
#include <wx/string.h>

class AggGraphControl;
class InterpolationWidgetDescriptor;
class InterpolationWidgetTextCtrl;
class RTDataMgrBase;
class STDataMgrBase;
class SymbolMgr;
class UpdateViewerEvent;

// A straight line through (x0, y0) and (x1, y1) on a graph, with the four values as fields
// below it. Symbol fields write to the configuration image when they lose the focus; the
// fields register at the configuration-image manager themselves, so the controller's own
// list stays empty. A live symbol named by the description moves the graph's cursor.
class InterpolationWidget : public wxPanel, public RTDataViewerBase, public StaticViewersController
{
public:
    // An empty panel, for the run-time class information.
    InterpolationWidget();
    // Descriptor, managers and symbol table are not owned.
    InterpolationWidget(wxWindow* parent, const InterpolationWidgetDescriptor* descriptor, STDataMgrBase* dataMgr,
                        RTDataMgrBase* rtDataMgr, SymbolMgr* symbols);
    ~InterpolationWidget() override;

    // The points from the fields' texts, in increasing x; a text that is no number leaves its
    // point out.
    void updateGraph();

    using StaticViewersController::refresh;
    // Takes the live value only and posts it to itself: safe on any thread.
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    // The link went: the live cursor goes until a live value comes again.
    void withdrawValues() override;
    void reserved() override {}
    void SetValueIdx(int /*index*/) override {}

    AggGraphControl* getGraph() const { return m_graph; }
    // By window id: 0 x0, 1 x1, 2 y0, 3 y1.
    InterpolationWidgetTextCtrl* getField(int id) const;
    const wxString& getRealtimeName() const { return m_realtimeName; }
    bool areSymbolsRegistered() const { return m_symbolsRegistered; }

    void OnUpdateViewer(UpdateViewerEvent& event);

private:
    void createControls(SymbolMgr* symbols);

    const InterpolationWidgetDescriptor* m_descriptor = nullptr;
    AggGraphControl* m_graph = nullptr;
    InterpolationWidgetTextCtrl* m_fields[4] = {nullptr, nullptr, nullptr, nullptr};
    wxString m_realtimeName;
    RTDataMgrBase* m_rtDataMgr = nullptr;
    bool m_symbolsRegistered = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(InterpolationWidget);
};
