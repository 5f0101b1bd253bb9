#pragma once

#include "foundation/config/ConfigMgrBase.h"

// The HTTP proxy of the web transfers, from "/webservice/proxy_settings" of k5gui.cfg, into
// the proxy fields of a URLDesc. The password is kept protected in the file (see
// SecretProtector); a clear-text one found there is taken as it is and replaced by its
// protected form, and the file is saved at once so the clear text is gone from the disk.
class ConfigMgrProxySettings : public ConfigMgrBase
{
public:
    explicit ConfigMgrProxySettings(ConfigFile* file) : ConfigMgrBase(file) {}

    // Leaves the file's current group at "/webservice/proxy_settings".
    void load(wxObject* record) override;
    // Nothing in the program edits the proxy: the file is left alone.
    bool save(wxObject* record) override;

    // The stored form of a password; empty when it cannot be protected.
    static wxString protectPassword(const wxString& password);
    // The key of the protected passwords, in the user's private configuration folder (see
    // PrivateConfigDir), never in the program's writable tree: a key found there from an
    // older version is moved out first. Empty, and logged, when there is no such folder.
    static wxString getKeyFilePath();
};
