#include "device/Resuming.h"

Resuming::Resuming(QuorDeviceControllerFSM* fsm, bool rereadPagesFlag)
    : QuorDeviceControllerState(fsm), rereadPages(rereadPagesFlag)
{
}
