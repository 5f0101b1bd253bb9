// Any bytes as the program settings file read for the proxy (`ConfigMgrProxySettings::load`,
// "/webservice/proxy_settings"): the stored password in plain or protected form, a key of any
// bytes beside it (byte 0 odd: the bytes up to the first NUL), every other field any text. Two
// reads agree; a plain password is the one read, stored protected at once and read back the
// same from the file; a protected one that cannot be opened gives no password.
#include "foundation/common/URLDesc.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrProxySettings.h"
#include "foundation/platform/SecretProtector.h"

#include "FuzzSupport.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
bool sameProxy(const URLDesc& a, const URLDesc& b)
{
    return a.m_isUseProxy == b.m_isUseProxy && a.m_proxyHost == b.m_proxyHost &&
           a.m_proxyUsername == b.m_proxyUsername && a.m_proxyPassword == b.m_proxyPassword &&
           a.m_proxyPort == b.m_proxyPort;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    // The key of the protected passwords lives in the user's private folder: the run's own.
    const wxString home = fuzzTempPath("home");
    std::error_code ignored;
    std::filesystem::create_directories(std::string(home.utf8_str()), ignored);
    wxSetEnv("HOME", home);
    wxSetEnv("XDG_CONFIG_HOME", home + "/.config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const wxString path = fuzzTempPath("k5gui.cfg");
    const wxString key = ConfigMgrProxySettings::getKeyFilePath();
    fuzzCheck(!key.empty());
    std::remove(key.utf8_str());
    // Byte 0 odd: the bytes up to the first NUL are the key file, the rest the settings file.
    size_t at = 1;
    if ((data[0] & 1) != 0)
    {
        while (at < size && data[at] != 0)
            ++at;
        writeFuzzInput(key, data + 1, at - 1);
        if (at < size)
            ++at;
    }
    if (!writeFuzzInput(path, data + at, size - at))
        return 0;

    URLDesc first;
    wxString stored;
    {
        ConfigFile file(path);
        stored = file.read("/webservice/proxy_settings/password", wxString());
        ConfigMgrProxySettings(&file).load(&first);
        if (SecretProtector::isProtected(stored))
        {
            wxString secret;
            if (SecretProtector::unprotect(stored, key, secret) != SecretProtector::OK)
                fuzzCheck(first.m_proxyPassword.empty());
        }
        else
            fuzzCheck(first.m_proxyPassword == stored);
        URLDesc again;
        ConfigMgrProxySettings(&file).load(&again);
        fuzzCheck(sameProxy(first, again));
        // Anything else than a proxy description is left alone.
        wxObject other;
        ConfigMgrProxySettings(&file).load(&other);
    }
    ConfigFile reread(path);
    URLDesc fromFile;
    ConfigMgrProxySettings(&reread).load(&fromFile);
    if (!stored.empty() && !SecretProtector::isProtected(stored))
    {
        // Stored protected at once, unless the file could not take it.
        const wxString now = reread.read("/webservice/proxy_settings/password", wxString());
        if (now != stored)
            fuzzCheck(SecretProtector::isProtected(now) && fromFile.m_proxyPassword == stored);
    }
    return 0;
}
