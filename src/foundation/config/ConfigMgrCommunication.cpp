/*
 * Moves the ECU connection record to and from the settings file. The entries shared with the
 * device-controller manager go through ConnectionKeys, and comm_enabled is added here.
 */
#include "foundation/config/ConfigMgrCommunication.h"

#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConnectionKeys.h"

void ConfigMgrCommunication::load(wxObject* record)
{
    auto* config = castRecord<CommunicationConfig>(record, "virtual void ConfigMgrCommunication::load() in line:23 cast failed!");
    if (!config || !m_configFile)
        return;
    ConnectionKeys::load(*m_configFile, *config);
    // A missing entry gives 1, but text without leading digits, such as "yes", gives 0.
    config->commEnabled = toInt(m_configFile->readFromGroup("/", "comm_enabled", "1"));
}

bool ConfigMgrCommunication::save(wxObject* record)
{
    auto* config = castRecord<CommunicationConfig>(record, "virtual void ConfigMgrCommunication::save() in line:79 cast failed!");
    if (!config || !m_configFile)
        return false;
    ConnectionKeys::saveRoot(*m_configFile, *config);
    // Must stay between these two calls: write uses the current group, which saveRoot leaves at
    // the root and saveSdCard moves to "/sdcard/".
    m_configFile->write("comm_enabled", ConnectionKeys::decimal(config->commEnabled));
    ConnectionKeys::saveSdCard(*m_configFile, *config);
    ConnectionKeys::saveLink(*m_configFile, *config);
    return saveFile();
}
