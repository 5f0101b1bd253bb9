#include "device/Syncing.h"

Syncing::Syncing(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}
