/*
 * Moves the converter's file extension and autoclose flag between a CSVConfig record and the
 * settings file. Loading goes through getConfig, which names the group in each read, while saving
 * sets the current group first and finishes with the base class's saveFile.
 */
#include "foundation/config/ConfigMgrLogConverter.h"

#include "foundation/common/Logger.h"
#include "foundation/config/CSVConfig.h"
#include "foundation/config/ConfigFile.h"

void ConfigMgrLogConverter::load(wxObject* record)
{
    Logger::logMessage(0, "ConfigMgrLogConverter::load START 10");
    auto* config = castRecord<CSVConfig>(record, "ConfigMgrLogConverter::load START 20 cast failed");
    if (!config || !m_configFile)
        return;
    Logger::logMessage(0, "ConfigMgrLogConverter::load START 30");
    getConfig(*config);
}

void ConfigMgrLogConverter::getConfig(CSVConfig& config)
{
    if (!m_configFile)
        return;
    config.extension = m_configFile->readFromGroup("/quorlog_converter", "extension", "csv");
    const int autoclose = toInt(m_configFile->readFromGroup("/quorlog_converter", "autoclose", "1"));
    // Any number but 0 counts as true. A stored 5 is logged below as 5, yet the next save writes
    // it back as 1.
    config.autoclose = autoclose != 0;
    // The extension is text from the file, so it is passed as an argument to "%s"; inside the
    // format string a percent sign in it would be taken as a directive.
    Logger::logMessage(0, "%s", "ConfigMgrLogConverter::getConfig(): extension: " + config.extension);
    Logger::logMessage(0, "ConfigMgrLogConverter::getConfig(): autoclose: %i", autoclose);
}

bool ConfigMgrLogConverter::save(wxObject* record)
{
    auto* config = castRecord<CSVConfig>(record, nullptr);
    if (!config || !m_configFile)
        return false;
    m_configFile->setPath("/quorlog_converter");
    m_configFile->write("extension", config->extension);
    m_configFile->write("autoclose", wxString::Format("%i", config->autoclose ? 1 : 0));
    m_configFile->setPath("/");
    return saveFile();
}
