/*
 * Reads the web proxy's settings into a URLDesc and keeps the stored password protected. A
 * protected password is decoded with the key file that getKeyFilePath locates; a clear one is used
 * as it is and, on the main thread, rewritten in protected form and saved straight away. Asking
 * for the key's path also moves a key left in the old folder, so loading can change files on disk.
 */
#include "foundation/config/ConfigMgrProxySettings.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/URLDesc.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/platform/PrivateConfigDir.h"
#include "foundation/platform/SecretProtector.h"

#include <wx/filename.h>
#include <wx/thread.h>

namespace
{
const char* const kKeyFileName = "proxy_secret.key";

// Older versions kept the key beside the settings files, so a copy of the folder carried both.
void moveKeyOutOfTheProgramTree(const wxString& keyFile)
{
    const wxString oldKey = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kKeyFileName;
    // With the no-follow flag a symbolic link is tested itself, not its target, so a dangling link
    // counts as an existing file.
    if (!wxFileName::Exists(oldKey, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        return;
    // A key already at the new place wins: the old one is neither copied over it nor deleted, only
    // reported.
    if (wxFileName::Exists(keyFile, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
    {
        Logger::log(Logger::LEVEL_WARNING, "ConfigMgrProxySettings: an old key is left in " + oldKey +
                                               ", there is one in " + keyFile + " already");
        return;
    }
    if (SecretProtector::moveKey(oldKey, keyFile))
        Logger::logMessage(0, "%s", "ConfigMgrProxySettings: the proxy key moved to " + keyFile);
    else
        Logger::log(Logger::LEVEL_ERROR, "ConfigMgrProxySettings: cannot move the proxy key from " + oldKey);
}
}

wxString ConfigMgrProxySettings::getKeyFilePath()
{
    wxString reason;
    const wxString folder = PrivateConfigDir::ensure(reason);
    if (folder.empty())
    {
        Logger::log(Logger::LEVEL_ERROR, "ConfigMgrProxySettings: no private folder for the proxy key: " + reason);
        return wxString();
    }
    const wxString keyFile = folder + "/" + kKeyFileName;
    // Done before the path is returned, so the caller's next step already finds a moved key. It
    // runs on every request and ends at its first test once the old key is gone. If the move
    // fails, the new path is returned all the same.
    moveKeyOutOfTheProgramTree(keyFile);
    return keyFile;
}

wxString ConfigMgrProxySettings::protectPassword(const wxString& password)
{
    return SecretProtector::protect(password, getKeyFilePath());
}

void ConfigMgrProxySettings::load(wxObject* record)
{
    auto* desc = castRecord<URLDesc>(record, nullptr);
    if (!desc || !m_configFile)
        return;
    m_configFile->setPath("/webservice/proxy_settings");
    long number = 0;
    m_configFile->read("use_proxy", number, 0L);
    desc->m_isUseProxy = number != 0;
    desc->m_proxyHost = m_configFile->read("host", wxString());
    // The variable is reused with a default of its own: without an entry the port becomes -1, not
    // the use_proxy number read before.
    m_configFile->read("port", number, -1L);
    desc->m_proxyPort = static_cast<wxInt32>(number);
    desc->m_proxyUsername = m_configFile->read("username", wxString());

    const wxString stored = m_configFile->read("password", wxString());
    if (SecretProtector::isProtected(stored))
    {
        wxString password;
        // The value itself never reaches the log, only that it could not be read.
        const SecretProtector::Result result = SecretProtector::unprotect(stored, getKeyFilePath(), password);
        // This result is told apart because a reason can be logged for it; other failures get the
        // plain line.
        if (result == SecretProtector::NO_LIBRARY)
            Logger::logMessage(0, "%s", "ConfigMgrProxySettings::load() the stored proxy password cannot be read: " +
                                            SecretProtector::unavailableReason());
        else if (result != SecretProtector::OK)
            Logger::logMessage(0, "ConfigMgrProxySettings::load() the stored proxy password cannot be read");
        // Set after a failure too, and the return leaves the stored text in the file untouched.
        desc->m_proxyPassword = password;
        return;
    }
    // The record is filled before protection is tried, so a failure further down does not cost the
    // caller the password.
    desc->m_proxyPassword = stored;
    // The settings file is the GUI thread's; a read elsewhere leaves the rewrite to the next one.
    if (stored.empty() || !wxIsMainThread())
        return;
    const wxString protectedForm = protectPassword(stored);
    // An empty form means protection failed. Writing it would wipe the user's only stored
    // password, so the entry stays as it is.
    if (protectedForm.empty())
    {
        const wxString why = SecretProtector::unavailableReason();
        if (!why.empty())
            Logger::logMessage(0, "%s", "ConfigMgrProxySettings::load() the proxy password stays unprotected: " + why);
        return;
    }
    // Saved at once: the clear text must not wait on disk for some later save of the file.
    m_configFile->write("password", protectedForm);
    // The file is saved directly and not through saveFile, so a failure here is only logged and
    // does not pass through SaveFailureNotice.
    if (!m_configFile->save())
        Logger::logMessage(0, "ConfigMgrProxySettings::load() the proxy password cannot be stored protected in " +
                                  m_configFile->getFilePath());
}

// Returns true although nothing is written, so that callers do not take it for a failed save.
bool ConfigMgrProxySettings::save(wxObject*)
{
    return true;
}
