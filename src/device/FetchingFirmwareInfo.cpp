/*
 * Constructs the state by handing the state machine to the base class.
 */
#include "device/FetchingFirmwareInfo.h"

FetchingFirmwareInfo::FetchingFirmwareInfo(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}
