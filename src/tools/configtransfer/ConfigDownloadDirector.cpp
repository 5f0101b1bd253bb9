#include "tools/configtransfer/ConfigDownloadDirector.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "tools/configtransfer/ConfigSaver2.h"
#include "ecu/device/ConfigDownloadController.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_CONFIG_DOWNLOADED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CONFIG_DOWNLOAD_FAILED, wxCommandEvent);

namespace
{
const uint8_t kDownloadEndPacketType = 143;
const char* const kDialogPathsGroup = "/dialogpaths";
const char* const kDownloadFolderKey = "configdownload_fw";
}

ConfigDownloadDirector::ConfigDownloadDirector(wxWindow* mainFrame, QuorDeviceController* device)
    : m_mainFrame(mainFrame),
      m_device(device),
      m_downloadController(new ConfigDownloadController()),
      m_saver(new ConfigSaver2())
{
    // The saver's handler is bound last and so runs first: the file is written before the
    // end packet reaches onInputEvent.
    Bind(wxEVT_INPUT, &ConfigDownloadDirector::onInputEvent, this);
    Bind(wxEVT_INPUT, &ConfigSaver2::onInputEvent, m_saver);
    // Bound for good and heeded only while a download runs: unbound in its own dispatch, the
    // failure box's loop could prune the table under the dispatch still walking it.
    Bind(wxEVT_COMMUNICATION, &ConfigDownloadDirector::onCommunicationEvent, this);
}

ConfigDownloadDirector::~ConfigDownloadDirector()
{
    routeCommunicationEvents(false);
    Unbind(wxEVT_COMMUNICATION, &ConfigDownloadDirector::onCommunicationEvent, this);
    Unbind(wxEVT_INPUT, &ConfigSaver2::onInputEvent, m_saver);
    Unbind(wxEVT_INPUT, &ConfigDownloadDirector::onInputEvent, this);
    delete m_downloadController;
    delete m_saver;
}

bool ConfigDownloadDirector::canSaveDeviceConfig() const
{
    return m_device && m_device->isConnected() && m_device->isK5Device();
}

void ConfigDownloadDirector::showEcuNotDetected()
{
    UserLog::logById("ecu_not_found_1", 5, 0);
    wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK | wxCENTRE, m_mainFrame);
}

bool ConfigDownloadDirector::chooseTargetDirectory(wxString& folder)
{
    ConfigFile* gui = getConfigFile(SETTINGS_WINDOWS);
    const wxString start = gui ? gui->readFromGroup(kDialogPathsGroup, kDownloadFolderKey, folder) : folder;
    wxDirDialog dialog(m_mainFrame, wxDirSelectorPromptStr, start);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return false;
    folder = dialog.GetPath();
    if (!folder.EndsWith(DirHelper::getSeparator()))
        folder += DirHelper::getSeparator();
    if (gui)
    {
        gui->writeToGroup(kDialogPathsGroup, kDownloadFolderKey, folder);
        gui->save();
    }
    return true;
}

void ConfigDownloadDirector::saveDeviceConfig(bool chooseFolder, bool keepLink)
{
    m_keepLink = keepLink;
    if (!canSaveDeviceConfig())
    {
        showEcuNotDetected();
        return;
    }
    wxString folder = DirHelper::getEcuSaveDir(true);
    // Cancel means no download: the link stays as it is and no file is made.
    if (chooseFolder && !chooseTargetDirectory(folder))
    {
        Logger::logMessage(0, "void ConfigDownloadDirector::saveDeviceConfig() cancelled: nothing downloaded");
        UserLog::log(UserLog::KIND_ERROR, "Config download cancelled: nothing was downloaded.");
        return;
    }
    m_targetFileName.clear();
    startDownload(folder);
}

void ConfigDownloadDirector::saveDeviceConfigAs(const wxString& target)
{
    m_keepLink = false;
    if (!canSaveDeviceConfig())
    {
        showEcuNotDetected();
        return;
    }
    m_targetFileName = target;
    startDownload(wxFileName(target).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
}

bool ConfigDownloadDirector::moveOntoTarget()
{
    if (m_targetFileName.empty() || m_targetFileName == m_currentFileName)
        return true;
    if (!wxRenameFile(m_currentFileName, m_targetFileName, true))
        return false;
    m_currentFileName = m_targetFileName;
    return true;
}

void ConfigDownloadDirector::startDownload(const wxString& folder)
{
    const FirmwareInfo identity = *m_device->getFirmwareInfo();
    m_currentFileName = DirHelper::makeDatedFileName(identity.getSerialNumber() + ".quorcfg", folder, true, true);
    const wxString header = RawLogHelper::getAsFileString(identity);
    // A named file is written beside itself first; the log names the file the user gets.
    if (m_targetFileName.empty())
        Logger::logMessage(0, "void ConfigDownloadDirector::saveDeviceConfig() file: %s", m_currentFileName);
    else
        Logger::logMessage(0, "void ConfigDownloadDirector::saveDeviceConfig() file: %s (downloaded into %s first)",
                           m_targetFileName, m_currentFileName);
    Logger::logMessage(0, "void ConfigDownloadDirector::saveDeviceConfig() header: %s", header);
    // Checked before the connection is stopped: a folder nobody can write loses nothing.
    if (!m_saver->open(m_currentFileName, header))
    {
        wxMessageBox("Config download failed!\n" + m_currentFileName + " cannot be written.", "Error",
                     wxOK | wxICON_ERROR, m_mainFrame);
        downloadFailed("the file cannot be written: " + m_currentFileName);
        return;
    }
    m_device->stopDevice(true);
    m_linkTaken = true;
    m_downloadController->setDeviceController(m_device);
    m_downloadController->setEventHandler(this);
    routeCommunicationEvents(true);
    m_downloadController->start();
}

void ConfigDownloadDirector::routeCommunicationEvents(bool on)
{
    m_communicationConnected = on;
}

void ConfigDownloadDirector::onInputEvent(InputEvent& event)
{
    event.Skip();
    if (!m_communicationConnected)
        return;
    // The saver gave up on a download past its bound: whatever comes next ends it here.
    if (!m_saver->getFailure().empty())
    {
        abandonDownload();
        return;
    }
    if (event.getPacket().getType() != kDownloadEndPacketType)
        return;
    routeCommunicationEvents(false);
    // The saver has had the end packet: the file exists only when it could write it. A failed
    // download gives the link back before its box waits for the user.
    if (!wxFileExists(m_currentFileName))
    {
        downloadFailed("the file could not be saved: " + m_currentFileName);
        wxMessageBox("Config download failed!", "Error", wxOK | wxICON_ERROR, m_mainFrame);
        return;
    }
    if (!moveOntoTarget())
    {
        downloadFailed("the file cannot be replaced: " + m_targetFileName);
        wxMessageBox("Config download failed!\n" + m_targetFileName + " cannot be replaced; the configuration is in " +
                         m_currentFileName + ".",
                     "Error", wxOK | wxICON_ERROR, m_mainFrame);
        return;
    }
    // The download is over: the link is live again while the box waits for the user, or goes
    // on to the firmware upload that waited for the download.
    const bool kept = m_keepLink;
    m_keepLink = false;
    if (kept)
        m_linkTaken = false;
    else
        giveLinkBack(false);
    if (!m_targetFileName.empty())
        UserLog::logHtml(UserLog::KIND_SUCCESS, "Config Saved!");
    wxMessageBox("Config download completed successfully!\n" + m_currentFileName, "Information",
                 wxOK | wxICON_INFORMATION, m_mainFrame);
    if (m_mainFrame)
    {
        wxCommandEvent done(wxEVT_CONFIG_DOWNLOADED, -1);
        done.SetInt(kept ? 1 : 0);
        m_mainFrame->GetEventHandler()->AddPendingEvent(done);
    }
}

void ConfigDownloadDirector::abandonDownload()
{
    routeCommunicationEvents(false);
    // The ECU is still sending: the link is taken back before the box waits for the user.
    giveLinkBack(false);
    wxMessageBox("Config download failed!\n" + m_saver->getFailure(), "Error", wxOK | wxICON_ERROR, m_mainFrame);
    downloadFailed(m_saver->getFailure());
}

void ConfigDownloadDirector::onCommunicationEvent(CommunicationEvent& event)
{
    event.Skip();
    if (!m_communicationConnected)
        return;
    Logger::logMessage(0, "void ConfigDownloadDirector::onCommunicationEvent() %s", event.getTypeName());
    routeCommunicationEvents(false);
    m_saver->close();
    m_saver->removeFile();
    // The download is over: detection runs while the box waits, so an ECU that answers again
    // meanwhile is live at once.
    downloadFailed(event.getTypeName(), event.GetId() == CommunicationEvent::TIMEOUT);
    wxMessageBox("Config download failed!", "Error", wxOK | wxICON_ERROR, m_mainFrame);
}

void ConfigDownloadDirector::giveLinkBack(bool lost)
{
    if (!m_linkTaken || !m_device)
        return;
    m_linkTaken = false;
    if (lost)
        m_device->onConnectionLost();
    else
        m_device->restartDetection();
}

void ConfigDownloadDirector::downloadFailed(const wxString& reason, bool linkLost)
{
    m_keepLink = false;
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, reason);
    // The window hears of the failure before the link's own events of its restart: a firmware
    // upload waiting for the download is told it does not follow.
    if (m_mainFrame)
    {
        wxCommandEvent event(wxEVT_CONFIG_DOWNLOAD_FAILED);
        event.SetString(reason);
        m_mainFrame->GetEventHandler()->AddPendingEvent(event);
    }
    // Whichever way it failed (a file that cannot be replaced too), live data flows again.
    giveLinkBack(linkLost);
}
