#include "gui/FirmwareDirector.h"

#include "common/Logger.h"

FirmwareDirector::FirmwareDirector(wxWindow* mainFrame, QuorDeviceController* device)
    : m_mainFrame(mainFrame), m_device(device)
{
}

void FirmwareDirector::uploadFirmware()
{
    Logger::logMessage(0, "FirmwareDirector::uploadFirmware(): not available in this build");
}

void FirmwareDirector::verifyFirmware()
{
    Logger::logMessage(0, "FirmwareDirector::verifyFirmware(): not available in this build");
}
