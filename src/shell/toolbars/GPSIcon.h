#pragma once

#include "foundation/common/ObserverBase.h"
#include "shell/toolbars/QuorToolIconBase.h"

class GPSCommEvent;
class GPSEvent;
class RTDataMgrFacade;
class wxBitmapLayer;
class wxMenu;

// Shows the GPS reception: offline, no position, receiving or warning. Follows the GPS events
// of its source once connectEvents is called; takes no clicks.
class GPSIcon : public QuorToolIconBase, public ObserverBase
{
public:
    GPSIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position, wxEvtHandler* eventSource,
            RTDataMgrFacade* manager);
    ~GPSIcon() override;

    void connectEvents();
    void show();
    void initBitmap() override;
    void setRTDataMgr(RTDataMgrFacade* manager);
    void refreshInput();
    void updateInput();
    int getInputId();
    void popupMenu();
    void repaint();

    int getGpsState() const { return m_gpsState; }
    int getGpsCommState() const { return m_gpsCommState; }
    RTDataMgrFacade* getRTDataMgr() const { return m_manager; }
    wxBitmapLayer* getWarningBitmap() const { return m_warning; }
    wxBitmapLayer* getTrueBitmap() const { return m_true; }
    wxBitmapLayer* getFalseBitmap() const { return m_false; }
    wxBitmapLayer* getOfflineBitmap() const { return m_offline; }

    void notify(int) override {}
    void notify(int, int) override {}
    void notify(const wxString&) override {}
    void notify(const wxString&, const wxString&, int) override {}
    using ObserverBase::notify;

    void OnGpsEvent(GPSEvent& event);
    void OnGpsCommEvent(GPSCommEvent& event);
    void OnActivate(wxActivateEvent& event);

private:
    // On the event source, which must be there.
    void routeEvents(bool on);

    RTDataMgrFacade* m_manager = nullptr;
    wxEvtHandler* m_eventSource = nullptr;
    wxMenu* m_menu = nullptr;
    wxBitmapLayer* m_warning = nullptr;
    wxBitmapLayer* m_true = nullptr;
    wxBitmapLayer* m_false = nullptr;
    wxBitmapLayer* m_offline = nullptr;
    int m_gpsState = 0;
    int m_gpsCommState = 1;
    bool m_connected = false;

    wxDECLARE_EVENT_TABLE();
};
