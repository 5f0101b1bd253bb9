#pragma once

#include "viewers/widgets/GaugeCarrierBase.h"

#include <wx/panel.h>

class wxKeyEvent;

// A panel that embeds gauges in another window (a wizard page, a dialog, a notebook page).
// It never belongs to a gauge group; closing it empties it and takes it off its notebook
// page, whose text is the panel's name.
class GaugeCarrierPanel : public wxPanel, public GaugeCarrierBase
{
public:
    GaugeCarrierPanel(wxWindow* parent, QuorContext* context, wxWindowID id, const wxString& name);

    void connectKeys(wxWindow* window) override;
    wxString getThemeName() override { return wxString(); }
    // The panel shows with its parent.
    void showCarrier(bool /*show*/) override {}
    // Every widget out of service, then off the notebook pages named after the panel.
    void CloseCarrier() override;
    // Hides the widget, takes it off its live data and out of the list; the window stays a
    // hidden child until the panel goes.
    void CloseGauge(int windowId, bool remove) override;
    void resetPeaks() override;
    void setFocusGauge(int /*windowId*/) override {}

    const wxString& getCarrierName() const { return m_name; }

    void OnKeyDown(wxKeyEvent& event);

private:
    wxString m_name;
};
