#pragma once

#include <wx/string.h>

class CurlHttpClient;
class URLDesc;

// Every transfer gives up on a server that does not answer or stops sending.
const long kWebConnectTimeoutSeconds = 30;
const long kWebLowSpeedSeconds = 60;

// Follows redirections, sets the time-outs, the description's proxy when it asks for one and,
// with the flag, the server's credentials.
void applyURLDesc(CurlHttpClient& client, const URLDesc& desc, bool withCredentials);
// "Host=<url>" with the user name, proxy use, proxy host, proxy user name and port; never a
// password, and the addresses without their user info.
wxString describeForLog(const URLDesc& desc);
