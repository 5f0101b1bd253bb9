/*
 * Fills a URLDesc with the web service's proxy settings from the configuration file. A password
 * stored in protected form is decoded with the key file; one stored as plain text is used as it is
 * and written back protected.
 */
#include "config/ConfigMgrProxySettings.h"

#include "common/DirHelper.h"
#include "common/Logger.h"
#include "common/URLDesc.h"
#include "config/ConfigFile.h"
#include "platform/SecretProtector.h"

// Protecting and unprotecting both take the key path from here. With a different path, passwords
// already stored could no longer be matched with their key.
wxString ConfigMgrProxySettings::getKeyFilePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "proxy_secret.key";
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
    m_configFile->read("port", number, -1L);
    desc->m_proxyPort = static_cast<wxInt32>(number);
    desc->m_proxyUsername = m_configFile->read("username", wxString());

    const wxString stored = m_configFile->read("password", wxString());
    if (SecretProtector::isProtected(stored))
    {
        wxString password;
        // The value itself never reaches the log, only that it could not be read.
        if (SecretProtector::unprotect(stored, getKeyFilePath(), password) != SecretProtector::OK)
            Logger::logMessage(0, "ConfigMgrProxySettings::load() the stored proxy password cannot be read");
        desc->m_proxyPassword = password;
        return;
    }
    desc->m_proxyPassword = stored;
    if (stored.empty())
        return;
    const wxString protectedForm = protectPassword(stored);
    // An empty result means there is no protected form to store. The entry is then left as it was,
    // since writing the empty string would lose the password.
    if (!protectedForm.empty())
        m_configFile->write("password", protectedForm);
}

void ConfigMgrProxySettings::save(wxObject*) {}
