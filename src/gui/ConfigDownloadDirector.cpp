#include "gui/ConfigDownloadDirector.h"

#include "common/Logger.h"

#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_CONFIG_DOWNLOADED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CONFIG_DOWNLOAD_FAILED, wxCommandEvent);

ConfigDownloadDirector::ConfigDownloadDirector(wxWindow* mainFrame, QuorDeviceController* device)
    : m_mainFrame(mainFrame), m_device(device)
{
}

void ConfigDownloadDirector::saveDeviceConfig(bool ask)
{
    Logger::logMessage(0, "ConfigDownloadDirector::saveDeviceConfig() ask %d: not available in this build", ask ? 1 : 0);
    downloadFailed("the config download is not available in this build");
}

void ConfigDownloadDirector::downloadFailed(const wxString& reason)
{
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, reason);
    if (!m_mainFrame)
        return;
    wxCommandEvent event(wxEVT_CONFIG_DOWNLOAD_FAILED);
    event.SetString(reason);
    m_mainFrame->GetEventHandler()->AddPendingEvent(event);
}
