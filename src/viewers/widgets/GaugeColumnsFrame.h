#pragma once

#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/frame.h>

class GaugeProperties;
class QuorControlBase;
class wxBoxSizer;

// A small window floating over its parent: a column of panels on the left and, beside it,
// live gauges in carriers of their own, one column each.
class GaugeColumnsFrame : public wxFrame
{
protected:
    GaugeColumnsFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                      int gaugeColumns, long style);

    // The record's gauge in the next column; null, leaving no empty carrier behind, when no
    // widget could be built from it.
    QuorControlBase* addCarriedGauge(GaugeProperties& properties);

    // Takes every gauge of a map of window id to gauge off its live-data manager.
    template <typename Gauges>
    static void unregisterGauges(const Gauges& gauges)
    {
        for (const auto& entry : gauges)
            if (auto* viewer = dynamic_cast<RTDataViewerBase*>(entry.second))
                if (viewer->m_manager != nullptr)
                    viewer->m_manager->unregisterViewer(viewer);
    }

    wxBoxSizer* m_panelColumn = nullptr;
};
