#include "device/CheckingPassword.h"

CheckingPassword::CheckingPassword(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}
