/*
 * Constructs the state by handing the state machine to the base class.
 */
#include "device/BootMode.h"

BootMode::BootMode(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}
