#include "shell/toolbars/TbTbECUState.h"

#include "ecu/eculink/QuorDeviceControllerEvent.h"

wxIMPLEMENT_DYNAMIC_CLASS(TbTbECUState, QuorToolBarToolBase);

namespace
{
const int kEcuStateBootMode = 11;
}

TbTbECUState::TbTbECUState(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_FALSE, "tbEcuState48-false.png", "tbEcuState-false.png");
    addStateFiles(STATE_OFFLINE, "tbEcuState48-offline.png", "tbEcuState-offline.png");
    addStateFiles(STATE_BOOT, "tbEcuState48-boot.png");
    addStateFiles(STATE_RUNTIME, "tbEcuState48-rt.png");
    addStateFiles(STATE_LOCKED, "tbEcuState48-locked.png");

    using E = QuorDeviceControllerEvent;
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkOffline, this, E::QDC_EVENT_CANNOT_OPEN_PORT);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkLost, this, E::QDC_EVENT_DEVICE_NOT_FOUND);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkUp, this, E::QDC_EVENT_DEVICE_FOUND);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkUp, this, E::QDC_EVENT_DEVICE_CONNECTED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkLost, this, E::QDC_EVENT_DEVICE_DISCONNECTED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkUp, this, E::QDC_EVENT_DEVICE_RECONNECTED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkOffline, this, E::QDC_EVENT_STOPPED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkUp, this, E::QDC_EVENT_RESUMED);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &TbTbECUState::OnLinkLocked, this, E::QDC_EVENT_DEVICE_PROTECTED);
}

void TbTbECUState::initTool()
{
    loadStateBitmaps();
    setShortHelp("EcuState");
    setLongHelp("EcuState");
    setInitialBitmaps(getStateBitmap(STATE_OFFLINE), nullptr);
}

bool TbTbECUState::SendObject(int, wxObject*, const wxString&)
{
    return true;
}

void TbTbECUState::OnLinkOffline(QuorDeviceControllerEvent&)
{
    setState(STATE_OFFLINE, true);
}

void TbTbECUState::OnLinkLost(QuorDeviceControllerEvent&)
{
    setState(STATE_FALSE, true);
}

void TbTbECUState::OnLinkUp(QuorDeviceControllerEvent& event)
{
    setState(event.getDeviceMode() == kEcuStateBootMode ? STATE_BOOT : STATE_RUNTIME, true);
}

void TbTbECUState::OnLinkLocked(QuorDeviceControllerEvent&)
{
    setState(STATE_LOCKED, true);
}
