/*
 * Constructs the state by handing the state machine to the base class.
 */
#include "device/Connected.h"

Connected::Connected(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}
