/*
 * Moves a device controller's record to and from the settings file. ConnectionKeys handles the
 * connection entries, and this manager adds the protocol and the real-time read command, which are
 * kept as text. Loading names a group in each read; saving depends on the current group, so the
 * order of its steps matters.
 */
#include "foundation/config/ConfigMgrQuorDeviceController.h"

#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConnectionKeys.h"
#include "foundation/config/QuorDeviceControllerConfig.h"

void ConfigMgrQuorDeviceController::load(wxObject* record)
{
    auto* config = castRecord<QuorDeviceControllerConfig>(
        record, "virtual void ConfigMgrQuorDeviceController::load() in line:24 cast failed!");
    if (!config || !m_configFile)
        return;
    ConnectionKeys::load(*m_configFile, *config);
    config->protocol = m_configFile->readFromGroup("/devices/", "protocol", "VORU");
    config->readRealtime = m_configFile->readFromGroup("/devices/", "read_realtime", "VORU_RT_MT_EXT");
}

bool ConfigMgrQuorDeviceController::save(wxObject* record)
{
    auto* config = castRecord<QuorDeviceControllerConfig>(
        record, "virtual void ConfigMgrQuorDeviceController::save() in line:78 cast failed!");
    if (!config || !m_configFile)
        return false;
    ConnectionKeys::saveRoot(*m_configFile, *config);
    ConnectionKeys::saveSdCard(*m_configFile, *config);
    // saveSdCard has left the current group at "/sdcard/", so it must be changed before the two
    // writes below. saveLink sets its own groups and can follow directly.
    m_configFile->setPath("/devices/");
    m_configFile->write("protocol", config->protocol);
    m_configFile->write("read_realtime", config->readRealtime);
    ConnectionKeys::saveLink(*m_configFile, *config);
    return saveFile();
}
