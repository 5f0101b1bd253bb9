#include "gui/ConfigDownloadDirector.h"

#include "common/Logger.h"

wxDEFINE_EVENT(wxEVT_CONFIG_DOWNLOADED, wxCommandEvent);

ConfigDownloadDirector::ConfigDownloadDirector(wxWindow* mainFrame, QuorDeviceController* device)
    : m_mainFrame(mainFrame), m_device(device)
{
}

void ConfigDownloadDirector::saveDeviceConfig(bool ask)
{
    Logger::logMessage(0, "ConfigDownloadDirector::saveDeviceConfig() ask %d: not available in this build", ask ? 1 : 0);
}
