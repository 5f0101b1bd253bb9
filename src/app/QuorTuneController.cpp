/*
 * Answers start requests by reading the communication settings afresh, and hands out the
 * connection record. A stop request returns before the settings are touched.
 */
#include "app/QuorTuneController.h"

#include "common/Logger.h"
#include "config/ConfigFile.h"
#include "config/ConfigMgrCommunication.h"

QuorTuneController::QuorTuneController(MainFrame* mainFrame)
    : m_mainFrame(mainFrame), m_deviceController(nullptr)
{
}

QuorTuneController::~QuorTuneController() = default;

void QuorTuneController::startDevice(bool start)
{
    // Until the device controller exists nothing runs, so there is nothing to stop.
    if (!start)
        return;

    // Reloaded on each start request, so the check below judges the current settings, not those of
    // an earlier start.
    ConfigMgrCommunication manager(getConfigFile(0));
    manager.load(&m_commConfig);
    if (m_commConfig.commEnabled == 0)
    {
        Logger::logMessage(0, "void QuorTuneController::startDevice(bool) communication is disabled");
        return;
    }
    if (m_deviceController == nullptr)
        Logger::logMessage(0, "void QuorTuneController::startDevice(bool) no device controller to start");
}

DeviceInfo QuorTuneController::getConnectionInfo() const
{
    // Returned by value, so the caller's copy does not follow later changes.
    return m_connectionInfo;
}
