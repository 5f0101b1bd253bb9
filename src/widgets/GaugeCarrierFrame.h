#pragma once

#include "widgets/GaugeCarrierBase.h"

#include <wx/frame.h>

#include <functional>

class wxCloseEvent;

// A top-level frame carrying gauges. When it is closed it posts itself a command-enter event
// with kClosedId, so that whoever built it learns of the close.
class GaugeCarrierFrame : public wxFrame, public GaugeCarrierBase
{
public:
    static const int kClosedId = 42;

    GaugeCarrierFrame(wxWindow* parent, wxWindowID id, const wxString& title, QuorContext* context,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE);
    ~GaugeCarrierFrame() override;

    virtual void showCarrier(bool show) { Show(show); }

    // While set, the frame's destruction takes its active widget off the live data first.
    void setUnregisterOnDestroy(bool unregister) { m_unregisterOnDestroy = unregister; }
    bool getUnregisterOnDestroy() const { return m_unregisterOnDestroy; }
    int getGraphicsQuality() const { return m_graphicsQuality; }
    // Runs first in the destructor, while the widgets and whatever sits in the frame's handler
    // chain are still alive and no event of the frame is being handled.
    void setDestroyHook(std::function<void()> hook) { m_destroyHook = std::move(hook); }

private:
    void onClose(wxCloseEvent& event);

    bool m_unregisterOnDestroy = true;
    int m_graphicsQuality = 1;
    std::function<void()> m_destroyHook;
};
