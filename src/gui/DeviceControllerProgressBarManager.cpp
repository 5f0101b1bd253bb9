#include "gui/DeviceControllerProgressBarManager.h"

#include "comm/QuorDeviceControllerEvent.h"
#include "common/CommunicationEvent.h"

DeviceControllerProgressBarManager::DeviceControllerProgressBarManager(wxWindow* mainFrame)
    : m_mainFrame(mainFrame)
{
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &DeviceControllerProgressBarManager::OnDeviceEvent, this);
    Bind(wxEVT_COMMUNICATION, &DeviceControllerProgressBarManager::OnCommunicationEvent, this);
}

void DeviceControllerProgressBarManager::OnDeviceEvent(QuorDeviceControllerEvent& event)
{
    ++m_deviceEvents;
    event.Skip();
}

void DeviceControllerProgressBarManager::OnCommunicationEvent(CommunicationEvent& event)
{
    event.Skip();
}
