#pragma once

#include "viewers/widgets/GaugeCarrierBase.h"

#include <wx/frame.h>

#include <functional>

class wxActivateEvent;
class wxCloseEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxSizeEvent;

// A top-level frame carrying one gauge. A frame made with wxFRAME_SHAPED takes its gauge's
// shape, and a double-click switches it between that shape and a plain resizable frame. Whenever it is
// asked to close it posts itself a command-enter event with kClosedId, so that whoever built
// it learns of the close.
class GaugeCarrierFrame : public wxFrame, public GaugeCarrierBase
{
public:
    static const int kClosedId = 42;

    GaugeCarrierFrame(wxWindow* parent, wxWindowID id, const wxString& title, QuorContext* context,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);
    ~GaugeCarrierFrame() override;

    void connectKeys(wxWindow* window) override;
    // The active widget's theme; the default theme without one.
    wxString getThemeName() override;
    void showCarrier(bool show) override { Show(show); }
    void CloseCarrier() override;
    // A frame keeps its one gauge until it goes itself.
    void CloseGauge(int /*windowId*/, bool /*remove*/) override {}
    void resetPeaks() override;
    // Only -1 moves the focus: to the active widget, or to the frame without one.
    void setFocusGauge(int windowId) override;
    void onGroupCommand(wxVariantHash& command) override;

    // While set, the frame's destruction takes its active widget off the live data first.
    void setUnregisterOnDestroy(bool unregister) { m_unregisterOnDestroy = unregister; }
    bool getUnregisterOnDestroy() const { return m_unregisterOnDestroy; }
    int getGraphicsQuality() const { return m_quality; }
    // Runs first in the destructor, while the widgets and whatever sits in the frame's handler
    // chain are still alive and no event of the frame is being handled.
    void setDestroyHook(std::function<void()> hook) { m_destroyHook = std::move(hook); }

    void OnLeftDown(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnFrameClose(wxCloseEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnKeyDown(wxKeyEvent& event);

private:
    // A plain frame after a double-click keeps its whole area as its shape.
    void OnSize(wxSizeEvent& event);

    bool m_unregisterOnDestroy = true;
    bool m_plain = false;
    bool m_constructed = false;
    std::function<void()> m_destroyHook;
};
