// WebInterfacePanel, split by concern: installing the local packages, one by one on a worker, and the dropped files.
#include "shell/gui/WebInterfacePanel.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/web/ItemStatusCheckerBase.h"
#include "foundation/web/PackageInstallServiceBase.h"
#include "foundation/web/PackageListReader.h"

#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

bool WebInterfacePanel::installSelected()
{
    if (!m_desc.installService)
        return false;
    m_installQueue.Clear();
    for (long row : selectedRows(m_localList))
        m_installQueue.Add(getItemText(m_localList, row, COL_NAME));
    if (!m_installQueue.empty())
        installNext();
    return true;
}

void WebInterfacePanel::installNext()
{
    if (m_installQueue.empty())
    {
        postToSelf(ID_INSTALL_DONE);
        return;
    }
    wxVariantHash parameters;
    parameters["filename"] = m_installQueue[0];
    m_installQueue.RemoveAt(0);
    const int remaining = static_cast<int>(m_installQueue.size());
    if (!m_installProgress)
    {
        m_installProgress = new bcProgressDialog("Install", "Install", remaining + 1, nullptr,
                                                 wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE, 200);
        wxSafeYield(m_installProgress);
        m_installProgress->setValueFormat(wxString());
        m_installProgress->Show();
    }
    const int batch = m_installProgress->getMaximum();
    m_installProgress->Update(batch - remaining, wxString::Format("Installing: %i / %i", batch - remaining, batch));
    // The previous step has posted its end; its thread is about to go.
    finishWebWorker(m_installWorker.get(), nullptr, 60000);
    m_installWorker =
        std::make_unique<ThreadProcessFunc<WebInterfacePanel>>(this, &WebInterfacePanel::installOne, parameters);
    m_installWorker->start(50);
}

bool WebInterfacePanel::installOne(wxVariantHash& parameters)
{
    const wxString fileName = parameters["filename"].GetString();
    wxString message = fileName;
    if (m_desc.installService)
    {
        m_desc.installService->install(fileName, m_desc);
        // The status follows the name after the last line break; names never end in one.
        if (m_desc.statusChecker)
            message += "\n" + m_desc.statusChecker->getStatus(fileName, m_desc);
    }
    wxCommandEvent event(wxEVT_TEXT_ENTER, ID_INSTALL_STEP);
    event.SetString(wxString(message.wc_str()));
    event.SetInt(m_desc.installService && m_desc.statusChecker ? 1 : 0);
    AddPendingEvent(event);
    return false;
}

void WebInterfacePanel::OnInstallStep(wxCommandEvent& event)
{
    if (event.GetId() == ID_INSTALL_DONE)
    {
        if (m_installProgress)
        {
            m_installProgress->Destroy();
            m_installProgress = nullptr;
        }
        return;
    }
    if (event.GetId() != ID_INSTALL_STEP)
        return;
    if (event.GetInt() == 1)
    {
        const wxString text = event.GetString();
        const size_t split = text.rfind('\n');
        const wxString name = text.substr(0, split);
        const long row = findItem(m_localList, COL_NAME, name);
        if (row >= 0)
            setItemText(m_localList, row, COL_STATUS, text.substr(split + 1));
    }
    if (m_installProgress && m_installProgress->m_cancelled)
    {
        m_installProgress->Destroy();
        m_installProgress = nullptr;
        m_installQueue.Clear();
        return;
    }
    installNext();
}

bool WebInterfacePanel::installPackage(const wxString& name)
{
    if (!m_desc.installService)
        return false;
    const bool ok = m_desc.installService->install(name, m_desc) != 0;
    const long row = findItem(m_localList, COL_NAME, name);
    if (row >= 0 && m_desc.statusChecker)
        setItemText(m_localList, row, COL_STATUS, m_desc.statusChecker->getStatus(name, m_desc));
    return ok;
}

bool WebInterfacePanel::installItem(long row)
{
    const wxString name = getItemText(m_localList, row, COL_NAME);
    if (name.empty())
        return false;
    return installPackage(name);
}

bool WebInterfacePanel::OnDropFiles(const wxArrayString& files)
{
    if (!m_initialised)
        return true;
    const wxString folder = m_desc.localPath();
    for (const wxString& path : files)
    {
        if (!wxFileExists(path))
            continue;
        const wxFileName source(path);
        const wxString name = source.GetFullName();
        const wxString destination = folder + name;
        if (!PackageListReader::isSafeName(name) || wxFileExists(destination) ||
            !PackageListReader::matchesPattern(name, m_desc.filePattern))
            continue;
        if (!wxCopyFile(path, destination, true))
            continue;
        if (!m_desc.installService)
            continue;
        if (installPackage(name))
        {
            const wxFileName copied(destination);
            const wxULongLong length = copied.GetSize();
            const wxDateTime modified = copied.GetModificationTime();
            addPackageRow(name + "|" + length.ToString() + "|" +
                              (modified.IsValid() ? modified.Format("%Y.%m.%d. %H:%M") : wxString()),
                          m_localList);
        }
    }
    return true;
}

void WebInterfacePanel::OnAutoInstallClick(wxCommandEvent& event)
{
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
    {
        settings->write("/webservice/auto_install", event.IsChecked());
        settings->save();
    }
}

void WebInterfacePanel::OnInstallMenu(wxCommandEvent& event)
{
    if (event.GetId() == ID_INSTALL_MENU)
        installSelected();
}
