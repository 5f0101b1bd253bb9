#pragma once

#include <wx/string.h>

// Which addresses the program talks to for its own servers: the update server, the report
// server, the support-file base and every address a server hands back for a download or an
// upload. They are https; a test server (one on this machine, or one behind a test proxy) may
// use plain http only when the settings switch that on.
class ServerAddressPolicy
{
public:
    // Boolean in k5gui.cfg, false when missing: plain http is taken for a test server.
    static const char* const kAllowHttpTestServerKey;

    // An https address with a host, or, with the setting on, a plain http one.
    static bool isAllowed(const wxString& address);
    // What the user and the log are told about a refused address (its user info left out).
    static wxString refusal(const wxString& address);
    // The setting, read from configuration file 0.
    static bool httpTestServerAllowed();

private:
    ServerAddressPolicy() = delete;
};
