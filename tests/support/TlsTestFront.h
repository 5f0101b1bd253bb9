#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <memory>
#include <string>

// HTTPS on 127.0.0.1 in front of a plain test server (HttpTestServer): a certificate authority
// made for this test alone, a certificate for 127.0.0.1 signed by it, and a forwarder that
// passes each decrypted connection to the backend port. A client trusts it only when told
// to trust caFile().
class TlsTestFront
{
public:
    explicit TlsTestFront(int backendPort);
    ~TlsTestFront();
    TlsTestFront(const TlsTestFront&) = delete;
    TlsTestFront& operator=(const TlsTestFront&) = delete;

    // False when the certificates could not be made or the forwarder did not start.
    bool ready() const { return m_ready; }
    const std::string& caFile() const { return m_caFile; }
    // "https://127.0.0.1:<port>"
    std::string baseUrl() const { return "https://127.0.0.1:" + m_port; }

private:
    TempDir m_dir;
    bool m_ready = false;
    std::string m_caFile;
    std::string m_port;
    std::unique_ptr<ChildProcess> m_forwarder;
};
