#include "ecu/device/QuorDeviceControllerState.h"

void QuorDeviceControllerState::OnDeviceFound(PortScannerEvent& /*event*/)
{
}

void QuorDeviceControllerState::OnDeviceNotFound()
{
}

void QuorDeviceControllerState::OnFirmwareInfoFetched(const FirmwareInfo& /*info*/)
{
}

void QuorDeviceControllerState::OnFirmwareDataSynced()
{
}

void QuorDeviceControllerState::OnTimeout()
{
}

void QuorDeviceControllerState::OnDeviceModeSelected(ECUInfo::EcuMode /*mode*/)
{
}

void QuorDeviceControllerState::OnBaudrateChanged(size_t /*baudRate*/)
{
}

void QuorDeviceControllerState::OnDeviceProtected(const wxString& /*serial*/)
{
}

void QuorDeviceControllerState::OnDeviceNotProtected(const wxString& /*serial*/)
{
}

void QuorDeviceControllerState::OnPageReadFinished(InputEvent& /*event*/)
{
}

void QuorDeviceControllerState::OnBootStateDetected(const FirmwareInfo& /*info*/)
{
}
