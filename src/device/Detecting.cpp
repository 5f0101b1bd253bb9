/*
 * Constructs the state by handing the state machine to the base class.
 */
#include "device/Detecting.h"

Detecting::Detecting(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}
