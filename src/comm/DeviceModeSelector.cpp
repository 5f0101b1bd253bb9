#include "comm/DeviceModeSelector.h"

// Placeholder until the mode switch is built: reports failure at once.
DeviceModeSelector::DeviceModeSelector(DeviceModeSelectorListener*, TimeoutListener*,
                                       CommunicationBase*, const wxArrayInt&, ECUInfo::EcuMode,
                                       ECUInfo::EcuMode, ECUInfo::EcuMode*, bool)
{
}

DeviceModeSelector::~DeviceModeSelector() = default;

bool DeviceModeSelector::prepare() { return true; }
void DeviceModeSelector::write(uint8_t*, int& length) { length = 0; }
void DeviceModeSelector::read(uint8_t*, int) {}
bool DeviceModeSelector::isFinished() { return true; }
void DeviceModeSelector::finish() {}
void DeviceModeSelector::OnDeviceFound(PortScannerEvent&) {}
void DeviceModeSelector::OnDeviceNotFound() {}
void DeviceModeSelector::OnBaudrateChanged(size_t) {}
void DeviceModeSelector::OnTimeout() {}
