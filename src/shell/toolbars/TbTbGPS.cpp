#include "shell/toolbars/TbTbGPS.h"

#include "foundation/common/Logger.h"
#include "foundation/common/RealtimeInputId.h"
#include "viewers/widgets/ToolbarCode.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "shell/gui/ConfigPages.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbGPS, QuorToolBarToolBase);

TbTbGPS::TbTbGPS(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_CONNECTED, "tbGPS48-true.png", "tbGPS-true.png");
    addStateFiles(STATE_NO_DATA, "tbGPS48-warning.png", "tbGPS-warning.png");
    addStateFiles(STATE_NOT_FOUND, "tbGPS48-false.png", "tbGPS-false.png");
    addStateFiles(STATE_DISABLED, "tbGPS48-offline.png", "tbGPS-offline.png");
}

void TbTbGPS::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_DISABLED), nullptr);
    addNeed(kControllerCode);
    addNeed(kGpsStateCode);
    addNeed(kGpsRunningCode);
    setShortHelp("GPS Disabled!");
    setLongHelp("Show the GPS State");
}

bool TbTbGPS::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kControllerCode)
        return true;
    Logger::logMessage(0, "TbTbGPS::SendObject() - id == TN_QuorController");
    if (!m_controller.take(object, "TbTbGPS::SendObject() dynamic_cast failed!"))
        return false;
    m_controller.bind(wxEVT_GPS, &TbTbGPS::OnGPSEvent, this);
    m_controller.bind(wxEVT_GPS_COMM, &TbTbGPS::OnGPSCommEvent, this);
    return true;
}

void TbTbGPS::SendValue(int code, int value)
{
    if (code == kGpsStateCode)
        m_gpsState = value;
    else if (code == kGpsRunningCode)
        m_gpsCommState = value;
    else
        return;
    show();
}

void TbTbGPS::OnGPSCommEvent(GPSCommEvent& event)
{
    m_gpsCommState = event.getState();
    show();
    event.Skip();
}

void TbTbGPS::OnGPSEvent(GPSEvent& event)
{
    m_gpsState = event.getState();
    show();
    event.Skip();
}

void TbTbGPS::show()
{
    Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) +
                              wxString::Format("m_gpsCommState: %d", m_gpsCommState));
    int state = -1;
    wxString help;
    if (m_gpsCommState == 0)
    {
        state = STATE_DISABLED;
        help = "GPS Disabled!";
    }
    else if (m_gpsState == 0)
    {
        state = STATE_NOT_FOUND;
        help = "GPS not found!";
    }
    else if (m_gpsState == 1)
    {
        state = STATE_CONNECTED;
        help = "GPS Connected!";
    }
    else if (m_gpsState == 2)
    {
        state = STATE_NO_DATA;
        help = "No GPS Data!";
    }
    if (state >= 0)
    {
        setToolBitmap(getStateBitmap(state), true);
        setShortHelp(help);
    }
    applyHelp();
}

void TbTbGPS::OnTool(wxCommandEvent&)
{
    QuorTuneControllerIF* controller = m_controller.get();
    if (controller == nullptr || controller->getRealtimeInputId() != kRtInputEcu)
        return;
    // The picture follows the controller's events, not this click.
    controller->enableGPS(!controller->isGPSRunning());
}

void TbTbGPS::OnToolR(wxCommandEvent&)
{
    showGPSConfigDialog(getToolBar() != nullptr ? getToolBar()->GetParent() : nullptr);
}
