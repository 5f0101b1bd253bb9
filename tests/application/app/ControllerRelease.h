#pragma once

#include "application/app/QuorTuneController.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"

#include "support/EventPump.h"

#include <memory>

// The device stopped before the controller leaves the dispatcher and goes, so that no late
// notice reaches it; nothing when there is no controller.
inline void releaseController(std::unique_ptr<QuorTuneController>& controller, QuorTuneEventDispatcher& dispatcher)
{
    if (!controller)
        return;
    controller->getDevice()->stopDevice(true);
    EventPump::forMs(20);
    dispatcher.removeHandler(controller.get());
    controller.reset();
}
