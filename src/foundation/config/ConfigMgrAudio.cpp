/*
 * Copies three audio settings between an AudioConfig record and the "/audio" group of the borrowed
 * settings file. Loading checks the record's type and the file pointer, then hands over to
 * getConfig, which is public, may be called without load and so tests the pointer again. Saving
 * writes the entries as decimal text and ends in the base class's saveFile, which puts the file on
 * disk.
 */
#include "foundation/config/ConfigMgrAudio.h"

#include "foundation/common/Logger.h"
#include "foundation/config/AudioConfig.h"
#include "foundation/config/ConfigFile.h"

void ConfigMgrAudio::load(wxObject* record)
{
    Logger::logMessage(0, "ConfigMgrAudio::load START 10");
    auto* config = castRecord<AudioConfig>(record, "ConfigMgrAudio::load START 20 cast failed");
    if (!config || !m_configFile)
        return;
    Logger::logMessage(0, "ConfigMgrAudio::load START 30");
    getConfig(*config);
}

void ConfigMgrAudio::getConfig(AudioConfig& config)
{
    if (!m_configFile)
        return;
    m_configFile->setPath("/audio");
    // Shared by the three reads, so each result is copied into the record before the next read
    // reuses it.
    long value = 0;
    m_configFile->read("inputDevice", value, 0L);
    config.inputDevice = static_cast<int>(value);
    m_configFile->read("outputDevice", value, 0L);
    config.outputDevice = static_cast<int>(value);
    m_configFile->read("sampleRate", value, 44100L);
    config.sampleRate = static_cast<int>(value);
    Logger::logMessage(0, "ConfigMgrAudio::getConfig(): inputDevice: %i", config.inputDevice);
    Logger::logMessage(0, "ConfigMgrAudio::getConfig(): outputDevice: %i", config.outputDevice);
}

bool ConfigMgrAudio::save(wxObject* record)
{
    // The null failure line makes a foreign record fail without a log entry, unlike in load.
    auto* config = castRecord<AudioConfig>(record, nullptr);
    if (!config || !m_configFile)
        return false;
    m_configFile->setPath("/audio");
    m_configFile->write("inputDevice", wxString::Format("%i", config->inputDevice));
    m_configFile->write("outputDevice", wxString::Format("%i", config->outputDevice));
    m_configFile->write("sampleRate", wxString::Format("%i", config->sampleRate));
    m_configFile->setPath("/");
    return saveFile();
}
