/*
 * Moves one serial-port entry between the settings file and a SerialConfig. load checks the
 * record's type and leaves the reading to getConfig, which names the group with each read; save
 * instead makes the group current, writes the three keys and then stores the file.
 */
#include "ecu/eculink/SerialConfigMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/SerialConfig.h"

void SerialConfigMgr::load(wxObject* record)
{
    Logger::logMessage(0, "SerialConfigMgr::load START 10");
    auto* config = castRecord<SerialConfig>(record, "SerialConfigMgr::load START 20 cast failed");
    if (!config)
        return;
    Logger::logMessage(0, "SerialConfigMgr::load START 30");
    getConfig(m_group, *config);
}

void SerialConfigMgr::getConfig(const wxString& group, SerialConfig& config)
{
    if (!m_configFile)
        return;
    // Missing keys give an enabled COM1 at 9600, so a file without the entry still yields a usable
    // record.
    const wxString port = m_configFile->readFromGroup(group, "port", "COM1");
    const wxString baud = m_configFile->readFromGroup(group, "baudrate", "9600");
    const wxString enabled = m_configFile->readFromGroup(group, "enabled", "1");
    config.setPortName(port);
    config.setBaudRate(toInt(baud));
    const int enabledNumber = toInt(enabled);
    config.m_enabled = enabledNumber != 0;
    Logger::logMessage(0, "%s", "SerialConfigMgr::getConfig(): path: " + group + " port: " + port);
    Logger::logMessage(0, "SerialConfigMgr::getConfig(): baud:%i", config.getBaudRate());
    Logger::logMessage(0, "SerialConfigMgr::getConfig(): enabled:%i", enabledNumber);
}

bool SerialConfigMgr::save(wxObject* record)
{
    auto* config = castRecord<SerialConfig>(record, nullptr);
    // A record of another type and a missing settings file both end here, before anything is
    // written.
    if (!config || !m_configFile)
        return false;
    // The writes below name no group and land in the current one, so this must come first.
    m_configFile->setPath(m_group);
    m_configFile->write("port", config->getPortName());
    // As a number: a rate stored in another spelling of the same number stays as written.
    m_configFile->write("baudrate", static_cast<long>(config->getBaudRate()));
    m_configFile->write("enabled", config->m_enabled ? "1" : "0");
    m_configFile->setPath("/");
    return saveFile();
}
