#include "shell/toolbars/GPSIcon.h"

#include "foundation/common/Logger.h"
#include "toolkit/drawing/wxBitmapLayer.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "shell/gui/EventRoute.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "shell/toolbars/LayerHandler.h"

#include <wx/log.h>
#include <wx/menu.h>

wxBEGIN_EVENT_TABLE(GPSIcon, QuorToolIconBase)
    EVT_ACTIVATE(GPSIcon::OnActivate)
wxEND_EVENT_TABLE()

GPSIcon::GPSIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position,
                 wxEvtHandler* eventSource, RTDataMgrFacade* manager)
    : QuorToolIconBase(parent, id, bitmapDir, position, "tbGPS-offline.png", wxSize(100, 100), wxNO_BORDER)
{
    m_menu = new wxMenu();
    wxLogNull quiet;
    m_warning = new wxBitmapLayer(0, bitmapDir + "tbGPS-warning.png", wxBITMAP_TYPE_PNG);
    m_true = new wxBitmapLayer(0, bitmapDir + "tbGPS-true.png", wxBITMAP_TYPE_PNG);
    m_false = new wxBitmapLayer(0, bitmapDir + "tbGPS-false.png", wxBITMAP_TYPE_PNG);
    m_offline = new wxBitmapLayer(0, bitmapDir + "tbGPS-offline.png", wxBITMAP_TYPE_PNG);
    m_eventSource = eventSource;
    if (manager)
    {
        m_manager = manager;
        refreshInput();
    }
    m_gpsState = 0;
    m_gpsCommState = 1;
}

GPSIcon::~GPSIcon()
{
    if (m_connected && m_eventSource)
        routeEvents(false);
    delete m_menu;
    delete m_warning;
    delete m_true;
    delete m_false;
    delete m_offline;
}

void GPSIcon::connectEvents()
{
    if (!m_eventSource || m_connected)
        return;
    routeEvents(true);
    m_connected = true;
}

void GPSIcon::routeEvents(bool on)
{
    routeEventFrom(*m_eventSource, on, wxEVT_GPS, &GPSIcon::OnGpsEvent, this);
    routeEventFrom(*m_eventSource, on, wxEVT_GPS_COMM, &GPSIcon::OnGpsCommEvent, this);
}

void GPSIcon::show()
{
    Logger::logMessage(0, "GPSIcon::show() m_gpsState=%i,m_gpsCommState=%i", m_gpsState, m_gpsCommState);
    wxBitmapLayer* bitmap = nullptr;
    if (m_gpsCommState == 0)
        bitmap = m_offline;
    else if (m_gpsState == 0)
        bitmap = m_false;
    else if (m_gpsState == 1)
        bitmap = m_true;
    else if (m_gpsState == 2)
        bitmap = m_warning;
    if (bitmap)
        m_layerHandler->setLayer(bitmap);
    Refresh(false);
}

void GPSIcon::OnGpsEvent(GPSEvent& event)
{
    m_gpsState = event.getState();
    show();
    event.Skip();
}

void GPSIcon::OnGpsCommEvent(GPSCommEvent& event)
{
    m_gpsCommState = event.getState();
    show();
    event.Skip();
}

void GPSIcon::initBitmap()
{
    setBitmap(m_false);
}

void GPSIcon::OnActivate(wxActivateEvent&)
{
    Logger::logMessage(0, "GPSIcon::OnActivate()");
}

void GPSIcon::setRTDataMgr(RTDataMgrFacade* manager)
{
    if (!manager)
        return;
    m_manager = manager;
    refreshInput();
}

void GPSIcon::refreshInput()
{
    if (m_manager)
        Refresh(false);
}

void GPSIcon::updateInput()
{
    refreshInput();
}

int GPSIcon::getInputId()
{
    return m_manager ? m_manager->getCurrentInputId() : 0;
}

void GPSIcon::popupMenu()
{
    refreshInput();
    popUp(m_menu);
}

void GPSIcon::repaint()
{
    Refresh(false);
}
