#pragma once

#include <wx/string.h>

class CurlHttpClient;
class URLDesc;

// Every transfer gives up on a server that does not answer or stops sending.
const long kWebConnectTimeoutSeconds = 30;
const long kWebLowSpeedSeconds = 15;
// The whole of a short reply, when the settings give no "/webservice/timeout_insec"; a file
// may take longer.
const long kWebTextTimeoutSeconds = 15;
const long kWebFileTimeoutSeconds = 1800;

// The most a transfer takes, by what it brings; each far above any real answer.
// An address, a version text, an upload's reply.
const long long kWebTextMaxBytes = 1024LL * 1024;
// A package list, the support-file list, the report statuses.
const long long kWebListMaxBytes = 16LL * 1024 * 1024;
// A firmware or boot-loader file, which the updaters hold in memory.
const long long kWebUpdateFileMaxBytes = 64LL * 1024 * 1024;
// A support file, written to disk.
const long long kWebSupportFileMaxBytes = 64LL * 1024 * 1024;
// A package of the download panel, written to disk.
const long long kWebPackageMaxBytes = 1024LL * 1024 * 1024;

enum WebTransferKind
{
    // A list or another short reply.
    WEB_TRANSFER_TEXT,
    // A package, an image or an upload.
    WEB_TRANSFER_FILE
};

// Follows redirections, names the program as the user-agent, sets the time-outs of the kind,
// the description's proxy when it asks for one and, with the flag, the server's credentials.
void applyURLDesc(CurlHttpClient& client, const URLDesc& desc, bool withCredentials, WebTransferKind kind);
// "/webservice/timeout_insec" of the program settings, else kWebTextTimeoutSeconds.
long webTextTimeoutSeconds();
// Why the client's last transfer gave no whole answer with status 200, for the user: the server
// unreachable, its status, cut off, too many redirections, timed out or cancelled, too large, a
// redirection refused; empty for a
// whole answer with 200.
wxString describeTransferFailure(const CurlHttpClient& client);
// "Host=<url>" with the user name, proxy use, proxy host, proxy user name and port; never a
// password, and the addresses without their user info.
wxString describeForLog(const URLDesc& desc);
