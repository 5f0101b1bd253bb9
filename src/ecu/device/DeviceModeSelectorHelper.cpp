/*
 * Carries out a mode switch on the controller's link and turns its outcome into a GeneralEvent for
 * the window. selectMode remembers the target and installs a DeviceModeSelector with this object
 * as both of its listeners, so the helper must outlive the switch. The selector's answer comes
 * back through OnDeviceModeSelected, which compares it with the target, or through OnTimeout, and
 * both report through post.
 */
#include "ecu/device/DeviceModeSelectorHelper.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/SessionAnswer.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/event.h>
#include <wx/variant.h>

DeviceModeSelectorHelper::DeviceModeSelectorHelper(wxEvtHandler* handler, int eventId,
                                                   QuorDeviceControllerBase* controller)
    : m_controller(controller), m_handler(handler), m_eventId(eventId), m_targetMode(ECUInfo::Boot)
{
}

DeviceModeSelectorHelper::~DeviceModeSelectorHelper() = default;

bool DeviceModeSelectorHelper::usesAltBootEntry(QuorDeviceControllerBase& controller)
{
    if (!controller.isOrbelDevice())
        return false;
    // Only the minor number counts, whatever the major one: 1.4 gives false, 1.5 gives true. The
    // firmware info must be present for an Orbel device.
    return controller.getFirmwareInfo()->getVersion().m_minor > 4;
}

void DeviceModeSelectorHelper::selectMode(ECUInfo::EcuMode target)
{
    // Set before the exchange starts, since OnDeviceModeSelected judges the answer by it. Without
    // a controller the target still changes, but no switch starts and no event follows.
    m_targetMode = target;
    if (!m_controller)
        return;
    const bool altBootEntry = usesAltBootEntry(*m_controller);
    auto* selector = new DeviceModeSelector(this, this, m_controller->getCommunicationBase(),
                                            *m_controller->getBaudrates(),
                                            static_cast<ECUInfo::EcuMode>(m_controller->getDeviceMode()), target,
                                            nullptr, altBootEntry);
    m_controller->setCommunicationClient(selector);
    m_controller->startCommunication();
}

void DeviceModeSelectorHelper::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    if (mode == m_targetMode)
    {
        post(SessionAnswer::kResultOkText, true, static_cast<long>(mode));
        return;
    }
    Logger::logMessage(0, "%s in line:%d reached %s instead of %s", __PRETTY_FUNCTION__, __LINE__,
                       ECUInfo::deviceModeToString(mode), ECUInfo::deviceModeToString(m_targetMode));
    // The window waits for an answer to its switch: another mode is a failure it must hear of.
    post(SessionAnswer::kResultErrorText, true, static_cast<long>(mode));
}

void DeviceModeSelectorHelper::OnTimeout()
{
    // No mode was learned, so the event goes out without a "device_mode" entry.
    post(SessionAnswer::kResultTimeoutText, false, 0);
}

void DeviceModeSelectorHelper::post(const wxString& text, bool withMode, long mode)
{
    if (!m_handler)
        return;
    GeneralEvent event(m_eventId);
    event.setText(text);
    if (withMode)
        event.getValues()["device_mode"] = wxVariant(mode);
    // Queues a copy of the event, so the local one may go out of scope and the window's handler
    // does not run inside the listener call.
    m_handler->AddPendingEvent(event);
}
